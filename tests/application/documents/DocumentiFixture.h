/*
 * Extends the invoices fixture with the rows the document templates read, and gives the tests
 * helpers to write a template, read a saved document, script the save dialog and find the name it
 * suggested. Templates and saved documents go into two temporary folders that live as long as the
 * fixture. The report form is reached through its shared instance, rtf().
 */
#pragma once

#include "../FattureFixture.h"
#include "RTFReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The practice of FattureFixture with what every document prints: the practice STUDIO VERDI;
// ACME SPA's employer, safety roles and data; SALDATORE with RUMORE calling for AUDIOMETRIA every
// 6 months; ROSSI MARIO's visit 60 of 10 March 2024 (periodic, fit with the prescription
// OCCHIALI and the limitation NO CARICHI, exams AUDIOMETRIA normal and SPIROMETRIA altered,
// audiometry class 01) and BIANCHI ANNA's visit 61 of 12 March 2024 (preventive, fit); the
// inspection 70 of 2024 with the finding SCALE; the plan 80 of 2024 with the content RUMORE;
// the health report 90 of 2024 counting both visits; invoice 2024/7 to ACME with one taxed and
// one exempt line.
class DocumentiFixture : public FattureFixture {
protected:
    void SetUp() override
    {
        FattureFixture::SetUp();
        // The seed below updates rows of the base fixture, so nothing runs when that fixture was
        // skipped or failed fatally.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each visit is inserted with its keys, then given its flags, judgement and link to report
        // 90 of 2024 by an UPDATE, so the report counts both visits. The invoice's first line is
        // taxed at 22 with VAT code 1, the second has rate 0 and no VAT code: 150,50 × 22% =
        // 33,11, and 150,50 + 80 + 33,11 = 263,61, the figures the invoice tests look for.
        archive->run(QStringList{
            "UPDATE VALORIDEFAULT SET RAGIONESOCIALE = 'STUDIO VERDI', INDIRIZZO = 'VIA ROMA 1', CAP = '20100', "
            "COMUNE = 'MILANO', SIGLAPROVINCIA = 'MI', TELEFONO = '02 555', PIVA = '01234567890', "
            "BANCAAPPOGGIO = 'BANCA POPOLARE', CCBANCARIO = 'IT60X0542811101000000123456'",
            "UPDATE AZIENDE SET INDIRIZZO = 'VIA DELLE OFFICINE 4', DES_COMUNE = 'BERGAMO', CAP = '24100', "
            "DES_SIGLAPROVINCIA = 'BG', PARTITAIVA = '09876543210', DATORELAVORO = 'GIALLI PAOLO', "
            "RSPP = 'NERI LUCA', RLS = 'BLU ELENA', DES_ATTIVITA = 'CARPENTERIA METALLICA' WHERE SIGLA = 'A1'",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) VALUES ('A1', 30, 10)",
            "INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, C_ESAME, "
            "TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES ('A1', 30, 10, 20, 'MM', 6)",
            "UPDATE AZIENDE_LAVORATORI SET DATANASCITA = DATE '1980-02-03', CODICEFISCALE = 'RSSMRA80B03F205X' "
            "WHERE SIGLAAZIENDA = 'A1' AND CODICE = 50",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (62, 'OCCHIALI')",
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (63, 'NO CARICHI')",
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATA, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES ('A1', 2024, 90, DATE '2024-12-20', DATE '2024-01-01', DATE '2024-12-31')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_REPARTO) "
            "VALUES ('A1', 60, 50, DATE '2024-03-10', 40)",
            "UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = 'E', FLAG_IDONEITA = 'U', "
            "DES_GIUDIZIO = 'IDONEO CON PRESCRIZIONI E LIMITAZIONI', CLASSE_AUDIOMETRIA = '01', "
            "DATAPROSSIMAVISITA = DATE '2025-03-10', ANNORELAZIONE = 2024, C_RELAZIONE = 90 "
            "WHERE SIGLAAZIENDA = 'A1' AND CODICE = 60",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_REPARTO) "
            "VALUES ('A1', 61, 51, DATE '2024-03-12', 40)",
            "UPDATE AZIENDE_LAVORATORI_VISITE SET FLAG_PREVENTIVA = 'P', FLAG_IDONEITA = 'I', DES_GIUDIZIO = 'IDONEO', "
            "ANNORELAZIONE = 2024, C_RELAZIONE = 90 WHERE SIGLAAZIENDA = 'A1' AND CODICE = 61",
            "INSERT INTO AZIENDE_LAV_VISITE_PRESCRIZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_PRESCRIZIONE) "
            "VALUES ('A1', 50, 60, 62)",
            "INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_LIMITAZIONE) "
            "VALUES ('A1', 50, 60, 63)",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA, ESITO) "
            "VALUES ('A1', 50, 60, 20, DATE '2024-03-10', 'O')",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, DATA, ESITO) "
            "VALUES ('A1', 50, 60, 21, DATE '2024-03-10', 'A')",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) "
            "VALUES (91, 'SCALE', 'SCALA SENZA CORRIMANO')",
            "INSERT INTO DESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) "
            "VALUES (92, 'RUMORE', 'AUDIOMETRIA SEMESTRALE')",
            "INSERT INTO AZIENDE_SOPRALLUOGHI (SIGLAAZIENDA, ANNO, CODICE, DATA, PRESCRIZIONI) "
            "VALUES ('A1', 2024, 70, DATE '2024-04-05', 'INSTALLARE IL CORRIMANO')",
            "INSERT INTO AZIENDE_SOPRALLUOGHI_DETT (SIGLAAZIENDA, ANNO, C_SOPRALLUOGO, C_DESCRIZIONE) "
            "VALUES ('A1', 2024, 70, 91)",
            "INSERT INTO AZIENDE_PIANISORVEGLIANZA (SIGLAAZIENDA, ANNO, CODICE, DATA) "
            "VALUES ('A1', 2024, 80, DATE '2024-02-01')",
            "INSERT INTO AZIENDE_PIANISORVEGLIANZA_DETT (SIGLAAZIENDA, ANNO, C_PIANO, C_DESCRIZIONE) "
            "VALUES ('A1', 2024, 80, 92)",
            "INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, DES_INDIRIZZO, DES_CAP, DES_COMUNE, "
            "DES_SIGLAPROVINCIA, PARTITAIVA, PERC_RITENUTA) VALUES (2024, 7, DATE '2024-06-15', 'A1', "
            "'VIA DELLE OFFICINE 4', '24100', 'BERGAMO', 'BG', '09876543210', 0)",
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, C_DESCRIZIONE, DES_DESCRIZIONE, IMPORTO, C_CODICE_IVA, "
            "ALIQUOTAIVA) VALUES (2024, 7, 1, NULL, 'SOPRALLUOGO', 150.5, 1, 22)",
            "INSERT INTO FATTURE_DETT (ANNO, NUMERO, CODICE, C_DESCRIZIONE, DES_DESCRIZIONE, IMPORTO, ALIQUOTAIVA) "
            "VALUES (2024, 7, 2, 60, 'VISITA MEDICA', 80, 0)",
        });
    }

    // The shared report form; tests call its methods but never own or delete it.
    TfrmRTFReport& rtf() { return *TfrmRTFReport::Istanza(); }

    // The template's text from a folder of the test's own.
    QString modello(const QString& nome, const QByteArray& testo)
    {
        // Writing truncates any earlier template of the same name in the folder.
        const QString file = modelli.filePath(nome);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(testo);
        // QFile closes when it leaves scope, so the text is on disk before the path is used.
        return file;
    }
    static QByteArray leggi(const QString& file)
    {
        QFile f(file);
        // A missing or unreadable file reads as empty, so content checks fail instead of throwing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Saves the next document as the file, not opening it.
    QString salvaCome(const QString& nome)
    {
        const QString file = documenti.filePath(nome);
        // Two answers are queued in order: the path for the save dialog, then No for the question
        // that follows it.
        ui.answerFile(file);
        ui.answer(UiButton::No);
        return file;
    }
    // The file name the save dialog suggested last.
    QString suggerito() const
    {
        // Walks the requests backwards, so the newest SaveFile wins; empty when no save dialog was
        // asked.
        for (qsizetype i = ui.requests().size() - 1; i >= 0; --i)
            if (ui.requests()[i].kind == ScriptedUi::Request::SaveFile)
                return ui.requests()[i].detail;
        return {};
    }

    // Templates and documents are kept in separate folders so a document never overwrites a
    // template.
    QTemporaryDir modelli;
    QTemporaryDir documenti;
};
