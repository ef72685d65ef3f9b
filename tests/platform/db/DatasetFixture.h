/*
 * Builds a fresh archive of departments and workers before each test, together with one
 * DbTransaction that every data set made by workers shares. Tests read what the archive holds
 * through archiveRows, which opens and commits its own fb::Transaction. They walk a data set's
 * column through column, which fetches further rows as it goes. SetUp runs the script before
 * creating the transaction, and TearDown drops the transaction before the archive it was opened
 * on.
 */
#pragma once

#include "TestArchive.h"
#include "db/Dataset.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <gtest/gtest.h>

#include <memory>

// A small archive: departments (unique description) and their workers (foreign key, generator,
// a trigger that fills the name and the department's description, one that refuses a surname,
// a computed column) and a selectable procedure answering ESITO / INFORMAZIONI.
class DatasetFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive = std::make_unique<TestArchive>();
        // The trigger builds NOMINATIVO from the surname and the name, so ROSSI MARIO. The
        // generator is set to 100, so the next code it gives is 101. Department 3 has no workers,
        // so the procedure returns no rows for it.
        archive->run(QStringList{
            "CREATE TABLE REPARTI (CODICE INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE VARCHAR(60) NOT NULL)",
            "CREATE UNIQUE INDEX UQ_REPARTI_DESCRIZIONE ON REPARTI (DESCRIZIONE)",
            "CREATE GENERATOR GEN_LAVORATORI",
            "CREATE EXCEPTION E_COGNOME 'Cognome non ammesso'",
            "CREATE TABLE LAVORATORI (CODICE INTEGER NOT NULL PRIMARY KEY,"
            " C_REPARTO INTEGER NOT NULL REFERENCES REPARTI (CODICE), COGNOME VARCHAR(40) NOT NULL,"
            " NOME VARCHAR(40), NOMINATIVO VARCHAR(81) NOT NULL, DES_REPARTO VARCHAR(60), DATANASCITA DATE,"
            " IMPORTO NUMERIC(15,2), FLAG_ATTIVO CHAR(1) DEFAULT 'S' NOT NULL, NOTE BLOB SUB_TYPE TEXT,"
            " SIGLA COMPUTED BY (SUBSTRING(COGNOME FROM 1 FOR 3)))",
            "CREATE TRIGGER LAVORATORI_BIU FOR LAVORATORI BEFORE INSERT OR UPDATE AS BEGIN"
            " IF (NEW.COGNOME = 'VIETATO') THEN EXCEPTION E_COGNOME;"
            " NEW.NOMINATIVO = NEW.COGNOME || ' ' || COALESCE(NEW.NOME, '');"
            " NEW.DES_REPARTO = (SELECT DESCRIZIONE FROM REPARTI WHERE CODICE = NEW.C_REPARTO); END",
            "CREATE PROCEDURE LAVORATORI_INFO (C_IN INTEGER) RETURNS (ESITO VARCHAR(10), INFORMAZIONI VARCHAR(100)) AS"
            " BEGIN FOR SELECT 'OK', NOMINATIVO FROM LAVORATORI WHERE C_REPARTO = :C_IN ORDER BY CODICE"
            " INTO :ESITO, :INFORMAZIONI DO SUSPEND; END",
            "INSERT INTO REPARTI VALUES (1, 'UFFICIO')",
            "INSERT INTO REPARTI VALUES (2, 'MAGAZZINO')",
            "INSERT INTO REPARTI VALUES (3, 'VUOTO')",
            "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME, IMPORTO) VALUES (1, 1, 'ROSSI', 'MARIO', 10.5)",
            "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) VALUES (2, 1, 'O''BRIEN', 'SEAN')",
            "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) VALUES (3, 1, '100% SANO', 'ANNA')",
            "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) VALUES (4, 2, '100X SANO', 'LUCA')",
            "INSERT INTO LAVORATORI (CODICE, C_REPARTO, COGNOME, NOME) VALUES (5, 2, 'BIANCHI', 'ROSSA')",
            "SET GENERATOR GEN_LAVORATORI TO 100",
        });
        tran = std::make_unique<DbTransaction>(archive->database());
    }

    void TearDown() override
    {
        tran.reset();
        archive.reset();
    }

    // A worker query as the archive forms write it.
    std::unique_ptr<Dataset> workers(const QString& sql = QStringLiteral("SELECT * FROM LAVORATORI ORDER BY CODICE"))
    {
        auto ds = std::make_unique<Dataset>();
        ds->setObjectName(QStringLiteral("Lavoratori"));
        ds->setTransaction(tran.get());
        ds->setSql(sql);
        // Links CODICE to GEN_LAVORATORI; the data set is not opened here, so the test opens it
        // once it has set the data set up.
        ds->setGeneratorLinks({QStringLiteral("CODICE=GEN_LAVORATORI")});
        return ds;
    }

    // What the archive holds, read by a transaction of its own: column values of the rows, in order.
    QStringList archiveRows(const QString& sql)
    {
        fb::Transaction t(archive->database());
        fb::Statement st(t, sql);
        st.execute();
        QStringList rows;
        while (st.fetch()) {
            QStringList values;
            for (int i = 0; i < st.columnCount(); ++i)
                values << (st.isNull(i) ? QStringLiteral("<null>") : st.value(i).toString());
            rows << values.join(QLatin1Char('|'));
        }
        t.commit();
        return rows;
    }

    static QStringList column(Dataset& ds, const QString& name)
    {
        QStringList values;
        // The loop goes on while rows are fetched or more can be. At the first unfetched row it
        // asks for up to 50 more and stops if none arrive, so with 5 rows and nothing more to
        // fetch it ends at r = 5.
        for (int r = 0; r < ds.fetchedCount() || ds.canFetchMore(); ++r) {
            if (r >= ds.fetchedCount() && ds.fetchMore(50) == 0)
                break;
            values << ds.valueAt(r, ds.fieldByName(name)->index()).toString();
        }
        return values;
    }

    std::unique_ptr<TestArchive> archive;
    std::unique_ptr<DbTransaction> tran;
};
