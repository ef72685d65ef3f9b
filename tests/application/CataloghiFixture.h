#pragma once

#include "ArchivioCore.h"
#include "Master.h"
#include "../framework/MasterFixture.h"

#include "db/Dataset.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QCoreApplication>
#include <QPointer>

// The product's main window started on a small catalogue: risks RUMORE (10, calling for
// AUDIOMETRIA) and POLVERI (11); exams AUDIOMETRIA (20) and SPIROMETRIA (21); generic duty
// SALDATORE (30) with RUMORE and its exam; company ACME (A1) with the same duty, risk and exam, and
// its worker ROSSI MARIO (50) exposed to RUMORE with AUDIOMETRIA; the years 2025 and 2026, 2026 current.
class CataloghiFixture : public MasterFixture<TfrmMaster> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringList{
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('A1', 'ACME')",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (10, 'RUMORE')",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (11, 'POLVERI')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES (20, 'AUDIOMETRIA', 'MM', 6)",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (21, 'SPIROMETRIA')",
            "INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME) VALUES (10, 20)",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (30, 'SALDATORE')",
            "INSERT INTO MANSIONI_RISCHI (C_MANSIONE, C_RISCHIO) VALUES (30, 10)",
            "INSERT INTO MANSIONI_RISCHI_ESAMI (C_MANSIONE, C_RISCHIO, C_ESAME) VALUES (30, 10, 20)",
            "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', 30)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 10)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME) VALUES ('A1', 30, 10, 20)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 50, 'ROSSI', 'MARIO')",
            "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
            "VALUES ('A1', 50, 10, 'N')",
            "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) VALUES ('A1', 50, 10, 20)",
            "UPDATE OR INSERT INTO ANNI (ANNO) VALUES (2025) MATCHING (ANNO)",
            "UPDATE OR INSERT INTO ANNI (ANNO) VALUES (2026) MATCHING (ANNO)",
        });
        scriviOpzioni(QStringLiteral("[GENERALI]\nAZIENDA=ACME\nANNO=2026\n"));
        avvia();
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The forms' transactions end before the main window detaches.
        if (master)
            qDeleteAll(master->findChildren<TfrmArchivioCore*>());
        MasterFixture::TearDown();
    }

    // Opened as the menu opens a form: created, stored, then initialised.
    template <class T>
    T* apri(QPointer<T>& variabile, const QVariantList& valori = {},
            const TfrmMasterBASE::TInizializzaForm& inizializza = &TfrmArchivioCore::Inizializza)
    {
        master->ApriForm(variabile, [](QWidget* owner) -> QWidget* { return new T(owner); }, valori, inizializza);
        QCoreApplication::processEvents();
        return variabile.data();
    }

    // Rows of the archive, each as its values joined by "|" (a null as an empty text).
    QStringList righe(const QString& sql)
    {
        archive->transaction().commitRetaining();
        fb::Statement st(archive->transaction(), sql);
        st.execute();
        QStringList r;
        while (st.fetch()) {
            QStringList valori;
            for (int i = 0; i < st.columnCount(); ++i)
                valori << (st.value(i).isNull() ? QString() : st.value(i).toString().trimmed());
            r << valori.join(QLatin1Char('|'));
        }
        return r;
    }
};
