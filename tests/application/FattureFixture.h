#pragma once

#include "ArchiviAziendaliFixture.h"
#include "Fatture.h"
#include "StatisticheBase.h"
#include "core/WallClock.h"

#include <QDate>

// The small practice of ArchiviAziendaliFixture working in 2024, on 15 June 2024 by the clock,
// with its own VAT codes IVA 22 (1) and IVA 10 (2) in place of the initial archive's, IVA 22 the
// practice's default, and the
// description VISITA MEDICA (60, "VISITA DI IDONEITA").
class FattureFixture : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        WallClock::set([] { return QDateTime(QDate(2024, 6, 15), QTime(10, 0)); });
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringList{
            "INSERT INTO ANNI (ANNO) VALUES (2024)",
            "DELETE FROM CODICI_IVA",
            "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (1, 'IVA 22', 22)",
            "INSERT INTO CODICI_IVA (CODICE, DESCRIZIONE, VALORE) VALUES (2, 'IVA 10', 10)",
            "UPDATE VALORIDEFAULT SET C_CODICE_IVA = 1, DES_CODICE_IVA = 'IVA 22', ALIQUOTAIVA = 22",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (60, 'VISITA MEDICA', 'VISITA DI IDONEITA')",
        });
        master->Anni->refresh();
        ASSERT_TRUE(master->Anni->locate(QStringLiteral("ANNO"), {2024}));
        ASSERT_EQ(master->GetAnnoCorrente(), 2024);
    }
    void TearDown() override
    {
        if (master)
            qDeleteAll(master->findChildren<TfrmStatisticheBASE*>());
        ArchiviAziendaliFixture::TearDown();
        WallClock::set({});
    }

    // An invoice of 2024 stored straight into the archive.
    void fattura(int numero, const QDate& data, const char* cliente = "A1", double spese = 0)
    {
        archive->run(QStringLiteral("INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, SPESE, PERC_RITENUTA) "
                                    "VALUES (2024, %1, '%2', '%3', %4, 0)")
                         .arg(numero)
                         .arg(data.toString(Qt::ISODate), QLatin1String(cliente))
                         .arg(spese));
    }

    using ArchiviAziendaliFixture::apri;
    TfrmFatture* apri(QPointer<TfrmFatture>& variabile) { return apriConPagine(variabile); }

    // Opened as the menu opens a summary.
    template <class T>
    T* apriStatistica(QPointer<T>& variabile)
    {
        master->ApriForm(variabile, [](QWidget* owner) -> QWidget* { return new T(owner); }, {},
                         &TfrmNucleoElenco::Inizializza);
        QCoreApplication::processEvents();
        return variabile.data();
    }
};
