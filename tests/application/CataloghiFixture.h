#pragma once

#include "ArchiviAziendaliFixture.h"
#include "dialogInfoRisultatiBase.h"
#include "dialogSelezioneMultiplaBase.h"

#include <QListWidget>
#include <QTreeWidget>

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

    // Each row of a results dialog as "kind|operation|result".
    static QStringList risultati(const QDialog& d)
    {
        const auto& r = static_cast<const TdlgInfoRisultatiBASE&>(d);
        QStringList righe;
        for (int i = 0; i < r.lvOperazioni->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* riga = r.lvOperazioni->topLevelItem(i);
            righe << QStringLiteral("%1|%2|%3").arg(riga->data(0, Qt::UserRole).toInt()).arg(riga->text(1), riga->text(2));
        }
        return righe;
    }

    // The picker's items, all ticked, as their texts.
    static QStringList spuntaTutti(QDialog& d)
    {
        auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
        QStringList testi;
        for (int i = 0; i < s.CheckList->count(); ++i) {
            testi << s.CheckList->item(i)->text();
            s.CheckList->item(i)->setCheckState(Qt::Checked);
        }
        return testi;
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
