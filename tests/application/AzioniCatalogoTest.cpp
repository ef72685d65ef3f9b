/*
 * Drives the risk and exam catalogue forms through their menu commands against the fixture's small
 * archive. Answers are queued before each action with ui.answer for message boxes and
 * ui.answerDialog for dialogs: the first queued dialog answer goes to the first dialog the action
 * opens, the next to the following one. Lambdas read a dialog's contents into locals, and those
 * locals are checked after trigger returns. The archive is read back through righe, whose rows are
 * pipe-joined columns, so the UsiRumore query checks every table that refers to risk 10 in one
 * comparison.
 */
#include "CataloghiFixture.h"

#include "DialogInfoRisultati.h"
#include "DialogInfoUtilizzi.h"
#include "DialogSelezioneRischi.h"
#include "Esami.h"
#include "Rischi.h"

#include <QListWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

using AzioniCatalogoTest = CataloghiFixture;

// The uses of risk 10 in the archive, the risk itself first.
const char* const UsiRumore =
    "SELECT 'R', COUNT(*) FROM RISCHI WHERE CODICE = 10 UNION ALL "
    "SELECT 'RE', COUNT(*) FROM RISCHI_ESAMI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'MR', COUNT(*) FROM MANSIONI_RISCHI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'MRE', COUNT(*) FROM MANSIONI_RISCHI_ESAMI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'AMR', COUNT(*) FROM AZIENDE_MANSIONI_RISCHI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'AMRE', COUNT(*) FROM AZIENDE_MANSIONI_RISCHI_ESAMI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'LR', COUNT(*) FROM AZIENDE_LAVORATORI_RISCHI WHERE C_RISCHIO = 10 UNION ALL "
    "SELECT 'LRE', COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI WHERE C_RISCHIO = 10";

} // namespace

TEST_F(AzioniCatalogoTest, DeletingDefinitivelyListsWhatGoesAndNothingGoesUntilTheUserAccepts)
{
    QPointer<TfrmRischi> form;
    ASSERT_TRUE(apri(form));
    // Locating risk 10 makes it the current row, and mnuElimina acts on that row.
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {10}));
    const QStringList tutti = righe(QString::fromLatin1(UsiRumore));
    // The base archive and the fixture give exactly one row in each table, so each later count of
    // 0 or 1 shows whether that table was touched.
    ASSERT_EQ(tutti, QStringList({"R|1", "RE|1", "MR|1", "MRE|1", "AMR|1", "AMRE|1", "LR|1", "LRE|1"}));

    // Cancelled at the question: nothing runs.
    ui.answer(UiButton::Cancel);
    form->mnuElimina->trigger();
    EXPECT_EQ(ui.messages().constLast().text, "Sei sicuro di voler eliminare DEFINITIVAMENTE questa registrazione?");
    // No dialog request reached ui, so the deletion never got past the question.
    EXPECT_EQ(ui.requests().size(), 0);

    // "Annulla" in the list: the procedure ran, yet the risk and every use stay.
    QStringList elenco;
    QStringList durante;
    ui.answer(UiButton::Ok);
    // The lambda copies the results list while it is still shown and then rejects it. The
    // unchanged counts below show that rejecting discards what the procedure did.
    ui.answerDialog([&](QDialog& d) {
        elenco = risultati(d);
        return int(QDialog::Rejected);
    });
    form->mnuElimina->trigger();
    // Each row is kind|operation|result, as risultati builds it. The uses are listed from the
    // workers' exam links up through duties and exams, and the risk itself comes last.
    EXPECT_EQ(elenco, QStringList({"2|Esami rischi lavoratori - ACME - ROSSI MARIO - AUDIOMETRIA|OK",
                                   "2|Rischi lavoratori - ACME - ROSSI MARIO|OK",
                                   "2|Esami rischi mansioni aziendali - ACME - SALDATORE - AUDIOMETRIA|OK",
                                   "2|Rischi mansioni aziendali - ACME - SALDATORE|OK",
                                   "2|Esami rischi mansioni - SALDATORE - AUDIOMETRIA|OK", "2|Rischi mansioni - SALDATORE|OK",
                                   "2|Esami rischi - AUDIOMETRIA|OK", "2|Rischi - RUMORE|OK"}));
    // Comparing with tutti shows the procedure's deletions were undone, not just left out of the
    // list.
    EXPECT_EQ(righe(QString::fromLatin1(UsiRumore)), tutti);
    EXPECT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {10}));

    // OK: all gone, and the list no longer shows the risk.
    ui.answer(UiButton::Ok);
    // answerDialog also takes a fixed result in place of a lambda.
    ui.answerDialog(QDialog::Accepted);
    form->mnuElimina->trigger();
    // Accepting the list keeps the deletions, so every table now counts 0 for risk 10.
    EXPECT_EQ(righe(QString::fromLatin1(UsiRumore)), QStringList({"R|0", "RE|0", "MR|0", "MRE|0", "AMR|0", "AMRE|0", "LR|0", "LRE|0"}));
    EXPECT_FALSE(form->Query->locate(QStringLiteral("CODICE"), {10}));
    // Risks 10 and 11 were listed before, so one row is left once RUMORE is gone.
    EXPECT_EQ(form->stNumRighe->text(), "1");
}

TEST_F(AzioniCatalogoTest, AFailedDeletionSaysSoAndKeepsTheRecord)
{
    // A use the procedure does not know about stops the exam's own delete.
    archive->run(QStringLiteral("CREATE TABLE USI_ESAMI (C_ESAME INTEGER REFERENCES ESAMI (CODICE))"));
    // Exam 21 now has a referencing row in a table that the deletion procedure does not clear, so
    // deleting the exam itself fails.
    archive->run(QStringLiteral("INSERT INTO USI_ESAMI VALUES (21)"));
    QPointer<TfrmEsami> form;
    ASSERT_TRUE(apri(form));
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {21}));
    ui.answer(UiButton::Ok);
    form->mnuElimina->trigger();
    // The failure comes back as an error message rather than as an exception out of trigger.
    EXPECT_EQ(ui.messages().constLast().text, "Si è verificato un errore durante la cancellazione");
    EXPECT_EQ(ui.messages().constLast().kind, MessageKind::Error);
    // SPIROMETRIA is exam 21's stored description, so reading it again shows the row was kept.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM ESAMI WHERE CODICE = 21")), QStringList{"SPIROMETRIA"});
}

TEST_F(AzioniCatalogoTest, AddingAnExamToRisksWarnsForARiskThatHasItAndCancellingUndoesTheRun)
{
    QPointer<TfrmEsami> form;
    ASSERT_TRUE(apri(form));
    // The fixture already links exam 20 to risk 10, which is why RUMORE comes back as already
    // existing.
    ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {20}));
    const QString esamiRischi = QStringLiteral("SELECT C_RISCHIO, C_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA "
                                               "FROM RISCHI_ESAMI ORDER BY C_RISCHIO");
    struct Caso {
        const char* nome;
        int risposta;
        QStringList dopo;
    };
    // In the accepted case risk 11 gets the exam's own periodicity, MM every 6 as set by the
    // fixture, while the existing 10|20 row keeps AA|1.
    const Caso casi[] = {
        {"cancelled", QDialog::Rejected, {"10|20|AA|1"}},
        {"accepted", QDialog::Accepted, {"10|20|AA|1", "11|20|MM|6"}},
    };
    // Each pass queues two dialog answers: the first for the risk picker, the second for the
    // results list shown after the run.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QStringList offerti;
        QStringList elenco;
        ui.answerDialog([&](QDialog& d) {
            auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
            EXPECT_EQ(s.windowTitle(), "Aggiungere esame ai rischi...");
            for (int i = 0; i < s.CheckList->count(); ++i) {
                offerti << s.CheckList->item(i)->text();
                s.CheckList->item(i)->setCheckState(Qt::Checked);
            }
            return int(QDialog::Accepted);
        });
        ui.answerDialog([&](QDialog& d) {
            elenco = risultati(d);
            return c.risposta;
        });
        form->mnuAggiungiRischi->trigger();
        EXPECT_EQ(offerti, QStringList({"POLVERI", "RUMORE"}));
        // Both passes produce the same list, and only the answer given to it decides whether
        // RISCHI_ESAMI keeps the new row.
        EXPECT_EQ(elenco, QStringList({"2|POLVERI|OK", "1|RUMORE|Rischio già esistente"}));
        EXPECT_EQ(righe(esamiRischi), c.dopo);
    }

    // Nothing ticked: no run, no results.
    const qsizetype richieste = ui.requests().size();
    ui.answerDialog(QDialog::Accepted);
    form->mnuAggiungiRischi->trigger();
    // With nothing ticked, the accepted picker is the only dialog requested, and no results list
    // follows.
    EXPECT_EQ(ui.requests().size(), richieste + 1);

    // A run that lists nothing (the risk picked was deleted meanwhile) still shows its list, empty.
    archive->run(QStringLiteral("INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (12, 'VIBRAZIONI')"));
    // The new risk is committed, with the transaction retained, before the picker loads its items.
    archive->transaction().commitRetaining();
    ui.answerDialog([&](QDialog& d) {
        auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
        s.CheckList->findItems(QStringLiteral("VIBRAZIONI"), Qt::MatchExactly).constFirst()->setCheckState(Qt::Checked);
        // Risk 12 is deleted after it was ticked but before the picker closes, so the run has
        // nothing to add.
        archive->run(QStringLiteral("DELETE FROM RISCHI WHERE CODICE = 12"));
        archive->transaction().commitRetaining();
        return int(QDialog::Accepted);
    });
    // The list starts non-empty, so an empty value afterwards shows that the results dialog was
    // shown and read.
    QStringList vuoto{"not shown"};
    ui.answerDialog([&](QDialog& d) {
        vuoto = risultati(d);
        return int(QDialog::Accepted);
    });
    form->mnuAggiungiRischi->trigger();
    EXPECT_EQ(vuoto, QStringList());
    // Two requests since the last check: the picker and the empty results list.
    EXPECT_EQ(ui.requests().size(), richieste + 3);
}

TEST_F(AzioniCatalogoTest, UsesListWhereTheRecordIsUsedAndAnUnusedOneListsNothing)
{
    // Risk 12 has no uses, which gives the empty case.
    archive->run(QStringLiteral("INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (12, 'VIBRAZIONI')"));
    QPointer<TfrmRischi> form;
    ASSERT_TRUE(apri(form));
    struct Caso {
        int codice;
        QStringList righe;
    };
    const Caso casi[] = {
        {10, {"Rischi mansioni|SALDATORE", "Rischi mansioni aziendali|ACME - SALDATORE", "Rischi lavoratori|ACME - ROSSI MARIO"}},
        {11, {"Rischi lavoratori|ACME - ROSSI MARIO"}},
        {12, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.codice);
        ASSERT_TRUE(form->Query->locate(QStringLiteral("CODICE"), {c.codice}));
        QStringList mostrate;
        QString titolo;
        QStringList colonne;
        // trigger returns only after the uses dialog closes, so a zero-delay timer reads the
        // dialog from inside its event loop and then closes it.
        QTimer::singleShot(0, form, [&] {
            auto* d = form->findChild<TdlgInfoUtilizzi*>();
            ASSERT_TRUE(d);
            titolo = d->windowTitle();
            // The dialog's data source holds one row for each use of the current record.
            AbstractDataset* dati = d->Ds->dataset();
            for (const char* campo : {"DES_TABELLA", "DESCRIZIONE"})
                colonne << dati->fieldByName(QString::fromLatin1(campo))->displayLabel;
            for (dati->first(); !dati->eof(); dati->next())
                // The procedure's texts come padded from its union's literals.
                mostrate << dati->fieldByName(QStringLiteral("DES_TABELLA"))->asString().trimmed() + QLatin1Char('|')
                                + dati->fieldByName(QStringLiteral("DESCRIZIONE"))->asString();
            d->close();
        });
        form->mnuUtilizzi->trigger();
        EXPECT_EQ(titolo, "Utilizzi registrazione");
        EXPECT_EQ(colonne, QStringList({"Posizione", "Informazioni"}));
        EXPECT_EQ(mostrate, c.righe);
        // After each pass the dialog is no longer a child of the form and the form's InfoUtilizzi
        // query is closed, so the next pass starts from nothing.
        EXPECT_FALSE(form->findChild<TdlgInfoUtilizzi*>()) << "freed after use";
        EXPECT_FALSE(form->InfoUtilizzi->isOpen());
    }
}
