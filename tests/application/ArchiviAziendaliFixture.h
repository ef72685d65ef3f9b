#pragma once

#include "ArchivioCore.h"
#include "Master.h"
#include "../framework/MasterFixture.h"

#include "db/Dataset.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPointer>

// The product's main window started on a small practice, ACME (SIGLA A1) the current company:
// companies ACME and BETA (B2); departments OFFICINA (40) and MAGAZZINO (41), ACME has OFFICINA;
// risks RUMORE (10) and POLVERI (11), exams AUDIOMETRIA (20) and SPIROMETRIA (21), vaccine TETANO
// (22); duty SALDATORE (30), ACME's. Workers of ACME: ROSSI MARIO (50, SALDATORE, OFFICINA, risks
// RUMORE with AUDIOMETRIA and POLVERI with SPIROMETRIA, vaccine TETANO) and BIANCHI ANNA (51).
class ArchiviAziendaliFixture : public MasterFixture<TfrmMaster> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        if (IsSkipped())
            return;
        archive->run(QStringList{
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE, LAVORATORI_TIPOPERIOD, LAVORATORI_FREQPERIOD) "
            "VALUES ('A1', 'ACME', 'ACME SPA', 'MM', 18)",
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('B2', 'BETA', 'BETA SRL')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (40, 'OFFICINA')",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (41, 'MAGAZZINO')",
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 40)",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (10, 'RUMORE')",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (11, 'POLVERI')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (20, 'AUDIOMETRIA')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (21, 'SPIROMETRIA')",
            "INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (22, 'TETANO')",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (30, 'SALDATORE')",
            "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', 30)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_MANSIONE, C_REPARTO) "
            "VALUES ('A1', 50, 'ROSSI', 'MARIO', 30, 40)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('A1', 51, 'BIANCHI', 'ANNA')",
            "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
            "VALUES ('A1', 50, 10, 'N')",
            "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, FLAG_IMPORTAESAMI) "
            "VALUES ('A1', 50, 11, 'N')",
            "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) "
            "VALUES ('A1', 50, 10, 20)",
            "INSERT INTO AZIENDE_LAVOR_RISCHI_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO, C_ESAME) "
            "VALUES ('A1', 50, 11, 21)",
            "INSERT INTO AZIENDE_LAVOR_VACCINI (SIGLAAZIENDA, C_LAVORATORE, C_VACCINO) VALUES ('A1', 50, 22)",
        });
        scriviOpzioni(QStringLiteral("[GENERALI]\nAZIENDA=ACME\n"));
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
    T* apri(QPointer<T>& variabile)
    {
        master->ApriForm(variabile, [](QWidget* owner) -> QWidget* { return new T(owner); }, {},
                         &TfrmArchivioCore::Inizializza);
        QCoreApplication::processEvents();
        return variabile.data();
    }

    // With every page made and every list read, as once each page has been shown: the tests reach
    // the controls and lists of any page.
    template <class T>
    T* apriConPagine(QPointer<T>& variabile)
    {
        T* form = apri(variabile);
        if (form)
            form->PreparaPagine();
        return form;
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
                valori << st.value(i).toString().trimmed();
            r << valori.join(QLatin1Char('|'));
        }
        return r;
    }

    // The column titles a grid shows, in order.
    static QStringList titoli(const QAbstractItemView* griglia)
    {
        QStringList r;
        for (int i = 0; i < griglia->model()->columnCount(); ++i)
            r << griglia->model()->headerData(i, Qt::Horizontal).toString();
        return r;
    }

    // The values of one field of every row of a data set, from the first.
    static QStringList valori(AbstractDataset* dati, const char* campo)
    {
        QStringList r;
        for (dati->first(); !dati->eof(); dati->next())
            r << dati->fieldByName(QString::fromLatin1(campo))->asString();
        return r;
    }
};
