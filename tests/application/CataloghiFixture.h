#pragma once

#include "ArchiviAziendaliFixture.h"

// The small practice of the company archives with the catalogue's links: AUDIOMETRIA is repeated
// every 6 months and RUMORE calls for it; the generic duty SALDATORE has RUMORE and its exam, and
// so has ACME's.
class CataloghiFixture : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringList{
            "UPDATE ESAMI SET TIPOPERIODICITA = 'MM', FREQUENZAPERIODICITA = 6 WHERE CODICE = 20",
            "INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME) VALUES (10, 20)",
            "INSERT INTO MANSIONI_RISCHI (C_MANSIONE, C_RISCHIO) VALUES (30, 10)",
            "INSERT INTO MANSIONI_RISCHI_ESAMI (C_MANSIONE, C_RISCHIO, C_ESAME) VALUES (30, 10, 20)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 10)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME) VALUES ('A1', 30, 10, 20)",
        });
    }

    using ArchiviAziendaliFixture::apri;
    // Opened as the menu opens a form that takes set-up values.
    template <class T>
    T* apri(QPointer<T>& variabile, const QVariantList& valori, void (*inizializza)(QWidget*, const QVariantList&))
    {
        master->ApriForm(variabile, [](QWidget* owner) -> QWidget* { return new T(owner); }, valori, inizializza);
        QCoreApplication::processEvents();
        return variabile.data();
    }
};
