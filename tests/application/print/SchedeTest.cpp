/*
 * Checks that the company sheet, the worker sheet and the workers' list reach the preview with the
 * right report. Each test opens a form, makes a record current through its query, builds an
 * Anteprima on the scripted UI and triggers a print action. It then reads the captured report's
 * texts and named boxes.
 */
#include "../ArchiviAziendaliFixture.h"
#include "Anteprima.h"

#include "Aziende.h"
#include "FastReport.h"
#include "Lavoratori.h"
#include "QtPrinters.h"
#include "StampaAnagrafica.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

using SchedeTest = ArchiviAziendaliFixture;

} // namespace

// A company code with an apostrophe travels as a parameter: its sheet prints, with each of its
// departments and workers and their notes.
TEST_F(SchedeTest, TheCompanySheetListsItsDepartmentsAndWorkers)
{
    // Doubled quotes are SQL escapes, so the stored code is C'3 and the names hold an apostrophe;
    // the second department has no notes.
    archive->run(QStringList{
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE, CAP, INDIRIZZO, DES_SIGLAPROVINCIA) "
        "VALUES ('C''3', 'D''AMICO', 'D''AMICO SNC', '20100', 'VIA ROMA 1', 'MI')",
        "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO, NOTEBREVI, NOTE) VALUES ('C''3', 41, 'PIANO TERRA', 'ACCESSO DAL CORTILE')",
        "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('C''3', 40)",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, SESSO, NOTEBREVI) "
        "VALUES ('C''3', 60, 'VERDI', 'LUCA', 'M', 'TURNO NOTTE')",
    });
    QPointer<TfrmAziende> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("SIGLA"), {QStringLiteral("C'3")}));
    // The preview is captured only if Anteprima hooks the UI before the action fires.
    Anteprima anteprima(ui);
    form->mnuStampaScheda->trigger();
    ASSERT_EQ(anteprima.nome, "frAzienda");
    EXPECT_TRUE(anteprima.testi.contains("Scheda anagrafica aziendale"));
    EXPECT_TRUE(anteprima.testi.contains("D'AMICO"));
    EXPECT_TRUE(anteprima.testi.contains("D'AMICO SNC"));
    EXPECT_TRUE(anteprima.testi.contains("20100 VIA ROMA 1  (MI)"));
    // A text from another company would mean the sheet printed more than the current record.
    EXPECT_FALSE(anteprima.testi.contains("ACME SPA"));
    EXPECT_EQ(anteprima.righe("DatoReparti1"), (QStringList{"MAGAZZINO", "OFFICINA"}));
    // Short and long notes join with a newline, and the department without notes gives an empty
    // string, which keeps both lists aligned by row.
    EXPECT_EQ(anteprima.righe("DatoReparti2"), (QStringList{"PIANO TERRA\nACCESSO DAL CORTILE", ""}));
    EXPECT_EQ(anteprima.righe("DatoLavoratori1"), QStringList{"VERDI LUCA"});
    EXPECT_EQ(anteprima.righe("DatoLavoratori4"), QStringList{"TURNO NOTTE"});
    EXPECT_TRUE(anteprima.testi.contains("Pagina 1 di 1"));
}

// A worker without risks, exams or vaccines still prints the headings of those sections.
TEST_F(SchedeTest, TheWorkerSheetShowsItsSectionsWithOrWithoutRows)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    Anteprima anteprima(ui);
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {51}));
    form->mnuStampaScheda->trigger();
    ASSERT_EQ(anteprima.nome, "frLavoratore");
    EXPECT_TRUE(anteprima.testi.contains("BIANCHI ANNA"));
    EXPECT_FALSE(anteprima.testi.contains("ROSSI MARIO"));
    for (const char* sezione : {"Rischi", "Esami", "Vaccini"})
        EXPECT_TRUE(anteprima.testi.contains(QString::fromLatin1(sezione))) << sezione;
    // There are no rows, yet the section headings above still printed.
    EXPECT_TRUE(anteprima.righe("DatoRischi1").isEmpty());
    EXPECT_TRUE(anteprima.righe("DatoEsami1").isEmpty());
    EXPECT_TRUE(anteprima.righe("DatoVaccini1").isEmpty());

    // Only testi accumulates across previews; nome and pagine are replaced, so righe below reads
    // the second report alone.
    anteprima.testi.clear();
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {50}));
    form->mnuStampaScheda->trigger();
    EXPECT_TRUE(anteprima.testi.contains("ROSSI MARIO"));
    EXPECT_TRUE(anteprima.testi.contains("SALDATORE"));
    EXPECT_EQ(anteprima.righe("DatoRischi1"), (QStringList{"POLVERI", "RUMORE"}));
    EXPECT_EQ(anteprima.righe("DatoEsami1"), (QStringList{"SPIROMETRIA", "AUDIOMETRIA"}));
    EXPECT_EQ(anteprima.righe("DatoVaccini1"), QStringList{"TETANO"});
}

// The workers' list: the product's confirmation, then the company's workers only, in the list's order.
TEST_F(SchedeTest, TheWorkersListPrintsTheCurrentCompanysWorkers)
{
    QPointer<TfrmLavoratori> form;
    ASSERT_TRUE(apri(form));
    QString titolo;
    // Accepts the confirmation and keeps its title, so the test also checks which dialog asked.
    ui.answerDialog([&](QDialog& d) {
        titolo = d.windowTitle();
        return int(QDialog::Accepted);
    });
    Anteprima anteprima(ui);
    form->mnuStampaTabellare->trigger();
    EXPECT_EQ(titolo, "Stampa anagrafica");
    ASSERT_EQ(anteprima.nome, "frStampa");
    EXPECT_EQ(anteprima.righe("Dato1"), (QStringList{"BIANCHI ANNA", "ROSSI MARIO"}));
    // value(0) gives an empty string when no heading exists, so the check fails without going out
    // of range.
    EXPECT_EQ(anteprima.righe("Colonna1").value(0), "Nominativo");
}
