#pragma once

#include "ArchiveTest.h"

#include <QStringList>

// A new archive with a small practice: companies ACME (SIGLA A1) and BETA (B2); risk RUMORE (10)
// calling for AUDIOMETRIA (20, every 6 months) and unused POLVERI (11); exams AUDIOMETRIA and
// SPIROMETRIA (21); generic duty SALDATORE (30) with RUMORE and its exam, and MAGAZZINIERE (31)
// with nothing; ACME has SALDATORE with the same risk and exam, and department OFFICINA (40).
// Workers of ACME: ROSSI MARIO (50, SALDATORE, OFFICINA, with RUMORE and its exam, two visits)
// and BIANCHI ANNA (51, nothing). The options name AUDIOMETRIA as the audiometry exam. ACME had an
// inspection in 2026 (91, no findings yet); the descriptions catalogue holds PERICOLO (90).
class SeededArchiveTest : public ArchiveTest {
protected:
    void SetUp() override
    {
        ArchiveTest::SetUp();
        if (HasFatalFailure())
            return;
        archive->run(QStringList{
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('A1', 'ACME')",
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE) VALUES ('B2', 'BETA')",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (10, 'RUMORE')",
            "INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (11, 'POLVERI')",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE, TIPOPERIODICITA, FREQUENZAPERIODICITA) "
            "VALUES (20, 'AUDIOMETRIA', 'MM', 6)",
            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (21, 'SPIROMETRIA')",
            "INSERT INTO RISCHI_ESAMI (C_RISCHIO, C_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA) "
            "VALUES (10, 20, 'MM', 6)",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (30, 'SALDATORE')",
            "INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (31, 'MAGAZZINIERE')",
            "INSERT INTO MANSIONI_RISCHI (C_MANSIONE, C_RISCHIO) VALUES (30, 10)",
            "INSERT INTO MANSIONI_RISCHI_ESAMI (C_MANSIONE, C_RISCHIO, C_ESAME) VALUES (30, 10, 20)",
            "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', 30)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 10)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME) "
            "VALUES ('A1', 30, 10, 20)",
            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (40, 'OFFICINA')",
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('A1', 40)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_MANSIONE, C_REPARTO) "
            "VALUES ('A1', 50, 'ROSSI', 'MARIO', 30, 40)",
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) "
            "VALUES ('A1', 51, 'BIANCHI', 'ANNA')",
            "INSERT INTO AZIENDE_LAVORATORI_RISCHI (SIGLAAZIENDA, C_LAVORATORE, C_RISCHIO) "
            "VALUES ('A1', 50, 10)",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_MANSIONE) "
            "VALUES ('A1', 60, 50, DATE '2026-03-01', 30)",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
            "VALUES ('A1', 61, 50, DATE '2026-05-02')",
            "INSERT INTO VALORIDEFAULT (CODICE, C_ESAME_AUDIOMETRIA) VALUES (1, 20)",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) "
            "VALUES (90, 'PERICOLO', 'SCALE SENZA PARAPETTO')",
            "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA) "
            "VALUES ('A1', 2026, 91, DATE '2026-04-10')",
        });
    }

    // Every row of a query as its values joined by "|", a null as an empty text.
    QStringList texts(const QString& sql, const QVariantList& params = {})
    {
        QStringList result;
        for (const QVariantList& row : rows(sql, params)) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QString() : v.toString().trimmed());
            result << values.join(QLatin1Char('|'));
        }
        return result;
    }
};
