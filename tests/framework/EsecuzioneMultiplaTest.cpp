/*
 * Tests running a stored procedure over many targets and the two dialogs involved.
 * EseguiSuBersagli runs the procedure once per target code inside a DbTransaction, fills a
 * TdlgInfoRisultatiBASE with one row per answer, shows it, and keeps the work only when the user
 * accepts. EseguiSuSelezione first asks a TdlgSelezioneMultiplaBASE picker for the codes and then
 * runs them the same way. The fixture creates a table, an exception and a procedure in a
 * TestArchive and wires TEsecuzioneMultipla to its own transaction and query. ScriptedUi answers
 * the queued dialogs in order and records requests and messages.
 */
#include "EsecuzioneMultipla.h"
#include "dialogInfoRisultatiBase.h"
#include "dialogSelezioneMultiplaBase.h"

#include "TestArchive.h"
#include "core/ScriptedUi.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QHeaderView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>

namespace {

// A picker over fixed targets: (text, code, enabled).
class TSelezioneProva : public TdlgSelezioneMultiplaBASE {
public:
    // A fixed entry in the picker: its text, the code passed on when ticked, and whether the user
    // may tick it.
    struct Voce {
        const char* testo;
        int codice;
        bool abilitato;
    };
    QList<Voce> voci;
    QString filtro; // the value of the line FILTRO it was given
    bool illeggibile = false; // the list of targets cannot be read

    // Records the filter, fails before showing anything when the list is unreadable, fills the
    // list and shows it; on acceptance it appends each ticked code to Parametri.
    bool Seleziona(QStringList& Parametri) override
    {
        filtro = Valore(Parametri, QStringLiteral("filtro"));
        if (illeggibile)
            throw fb::Error(QStringLiteral("connection lost to database"), {335544741});
        CheckList->clear();
        for (const Voce& v : voci)
            AggiungiElemento(QString::fromLatin1(v.testo), v.codice, v.abilitato);
        if (!MostraSelezione(Parametri))
            return false;
        for (const QListWidgetItem* e : Spuntati())
            Parametri << QString::number(Oggetto(e).toInt());
        return true;
    }
};

QList<bool> spunte(const TdlgSelezioneMultiplaBASE& dialogo)
{
    QList<bool> s;
    for (int i = 0; i < dialogo.CheckList->count(); ++i)
        s << (dialogo.CheckList->item(i)->checkState() == Qt::Checked);
    return s;
}

// Each row of the results as "kind|operation|result".
QStringList righe(const TdlgInfoRisultatiBASE& risultati)
{
    QStringList r;
    for (int i = 0; i < risultati.lvOperazioni->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* riga = risultati.lvOperazioni->topLevelItem(i);
        // Column 0 holds the kind in UserRole, and columns 1 and 2 hold the texts, e.g.
        // "2|BERSAGLIO 1|Aggiunto".
        r << QStringLiteral("%1|%2|%3").arg(riga->data(0, Qt::UserRole).toInt()).arg(riga->text(1), riga->text(2));
    }
    return r;
}

// A procedure acting on one target: a new code is added ("OK" with INFORMAZIONI), an existing one
// answers "ESISTE", code 3 is added, answered, and then the procedure raises.
class EsecuzioneMultiplaTest : public ::testing::Test {
protected:
    // The procedure answers no row for a NULL code. Code 2 is inserted up front, so it answers
    // "ESISTE". Code 3 suspends its row and then raises, so its row is read but its statement
    // fails.
    void SetUp() override
    {
        archive = std::make_unique<TestArchive>();
        archive->run(QStringList{
            "CREATE TABLE BERSAGLI (CODICE INTEGER NOT NULL PRIMARY KEY)",
            "CREATE EXCEPTION E_BERSAGLIO 'bersaglio rifiutato'",
            "CREATE PROCEDURE BERSAGLI_AGGIUNGI (CODICE_IN INTEGER) "
            "RETURNS (DESCRIZIONE VARCHAR(30), ESITO VARCHAR(10), INFORMAZIONI VARCHAR(30)) AS BEGIN "
            "  IF (CODICE_IN IS NULL) THEN EXIT; "
            "  DESCRIZIONE = 'BERSAGLIO ' || CODICE_IN; "
            "  IF (EXISTS (SELECT 1 FROM BERSAGLI WHERE CODICE = :CODICE_IN)) THEN ESITO = 'ESISTE'; "
            "  ELSE BEGIN INSERT INTO BERSAGLI VALUES (:CODICE_IN); ESITO = 'OK'; INFORMAZIONI = 'Aggiunto'; END "
            "  SUSPEND; "
            "  IF (CODICE_IN = 3) THEN EXCEPTION E_BERSAGLIO; "
            "END",
            "INSERT INTO BERSAGLI VALUES (2)",
        });
        // The tested work runs in tran, apart from the archive's own transaction that bersagli()
        // reads through.
        tran = std::make_unique<DbTransaction>(archive->database());
        query = std::make_unique<Dataset>();
        query->setTransaction(tran.get());
        query->setSql(QStringLiteral("SELECT * FROM BERSAGLI_AGGIUNGI (:CODICE_IN)"));
        esecuzione.Tran = tran.get();
        esecuzione.Query = query.get();
        // A code that is not a number becomes -1, so "x" would run the procedure as target -1.
        esecuzione.ImpostaParametri = [](Dataset& q, const QString& codice) {
            bool numero = false;
            const int c = codice.toInt(&numero);
            q.setParam(QStringLiteral("CODICE_IN"), numero ? c : -1);
        };
        esecuzione.Operazione = [](const Dataset& q) { return q.fieldByName(QStringLiteral("DESCRIZIONE"))->asString(); };
        // The text shown for targets answering "ESISTE", which have no INFORMAZIONI.
        esecuzione.TestoEsistente = QStringLiteral("Bersaglio già esistente");
    }

    QStringList bersagli()
    {
        // The archive's own transaction is committed before reading; ordering by code lets tests
        // compare with a fixed list.
        archive->transaction().commit();
        QStringList codici;
        fb::Statement st(archive->transaction(), QStringLiteral("SELECT CODICE FROM BERSAGLI ORDER BY CODICE"));
        st.execute();
        while (st.fetch())
            codici << st.value(0).toString();
        return codici;
    }

    ScriptedUi ui;
    std::unique_ptr<TestArchive> archive;
    std::unique_ptr<DbTransaction> tran;
    std::unique_ptr<Dataset> query;
    TEsecuzioneMultipla esecuzione;
};

} // namespace

TEST(SelezioneMultiplaBase, TheActionsChangeOnlyTheEnabledItems)
{
    struct Caso {
        int azione;
        QList<bool> attese;
    };
    // Items: ticked enabled, unticked enabled, ticked disabled, unticked disabled.
    const Caso casi[] = {
        {-1, {true, false, true, false}},
        {TdlgSelezioneMultiplaBASE::SelezionaTutto, {true, true, true, false}},
        {TdlgSelezioneMultiplaBASE::DeselezionaTutto, {false, false, true, false}},
        {TdlgSelezioneMultiplaBASE::InvertiSelezione, {false, true, true, false}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.azione);
        TdlgSelezioneMultiplaBASE dialogo;
        int codice = 0;
        // Pre-increment gives the items codes 1 to 4.
        for (bool abilitato : {true, true, false, false})
            dialogo.AggiungiElemento(QStringLiteral("voce"), ++codice, abilitato);
        dialogo.CheckList->item(0)->setCheckState(Qt::Checked);
        dialogo.CheckList->item(2)->setCheckState(Qt::Checked);
        // Disabled items keep their ticks under every action.
        dialogo.cboAzioni->setCurrentIndex(caso.azione);
        dialogo.btnProcedi->click();
        EXPECT_EQ(spunte(dialogo), caso.attese);
    }
    TdlgSelezioneMultiplaBASE dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "SelezioneMultipla");
    EXPECT_EQ(dialogo.cboAzioni->itemText(2), "Inverti selezione");
    QStringList parametri{"SIGLAAZIENDA=A1"};
    // The base picker has no targets: it refuses and leaves the parameters as given.
    EXPECT_FALSE(dialogo.Seleziona(parametri));
    EXPECT_EQ(parametri, QStringList{"SIGLAAZIENDA=A1"});
}

TEST(InfoRisultatiBase, EachKindHasItsPictureAndTheRowsCanBeCleared)
{
    TdlgInfoRisultatiBASE risultati;
    EXPECT_EQ(risultati.windowTitle(), "Risultati");
    // isVisibleTo checks the checkbox's state relative to the dialog without showing the dialog.
    EXPECT_FALSE(risultati.chkMostraErrori->isVisibleTo(&risultati));
    // Kinds 0, 1 and 2 have a picture and 3 and 7 none; column 0 never holds text.
    for (int tipo : {0, 1, 2, 3, 7})
        risultati.AggiungiRisultato(std::uint8_t(tipo), QStringLiteral("op"), QStringLiteral("ris"));
    ASSERT_EQ(risultati.NumeroRisultati(), 5);
    for (int i = 0; i < 5; ++i) {
        const QTreeWidgetItem* riga = risultati.lvOperazioni->topLevelItem(i);
        EXPECT_EQ(riga->text(0), QString());
        EXPECT_EQ(!riga->icon(0).isNull(), i < 3) << i;
    }
    // Rows added in one go follow those already listed, in their order, with their kinds.
    risultati.AggiungiRisultati({{TdlgInfoRisultatiBASE::Eseguito, QStringLiteral("a"), QStringLiteral("OK")},
                                 {TdlgInfoRisultatiBASE::Errore, QStringLiteral("b"), QStringLiteral("rifiutato")}});
    ASSERT_EQ(risultati.NumeroRisultati(), 7);
    // Eseguito is stored as kind 2 and Errore as kind 0.
    for (const auto& [riga, testo, tipo] : {std::tuple{5, "a|OK", 2}, std::tuple{6, "b|rifiutato", 0}}) {
        const QTreeWidgetItem* r = risultati.lvOperazioni->topLevelItem(riga);
        EXPECT_EQ(r->text(1) + '|' + r->text(2), QLatin1String(testo));
        EXPECT_EQ(r->data(0, Qt::UserRole).toInt(), tipo);
    }
    risultati.SvuotaRisultati();
    EXPECT_EQ(risultati.NumeroRisultati(), 0);
}

// A long target and its result read whole: the columns widen to their texts, the dialog with them.
TEST(InfoRisultatiBase, ALongOperationIsNotCut)
{
    TdlgInfoRisultatiBASE risultati;
    const QString operazione = QString::fromUtf8("D'ANGELO NICCOLÒ - AGENTI CHIMICI PERICOLOSI - AUDIOMETRIA TONALE LIMINARE");
    risultati.AggiungiRisultati({{TdlgInfoRisultatiBASE::Eseguito, operazione, QStringLiteral("Rischio aggiunto correttamente")}});
    risultati.show();
    QCoreApplication::processEvents();
    QTreeWidget* elenco = risultati.lvOperazioni;
    for (int c = 1; c <= 2; ++c) {
        // Each column must be at least as wide as its text and end inside the viewport.
        EXPECT_GE(elenco->columnWidth(c), elenco->fontMetrics().horizontalAdvance(elenco->topLevelItem(0)->text(c))) << c;
        EXPECT_LE(elenco->header()->sectionViewportPosition(c) + elenco->columnWidth(c), elenco->viewport()->width()) << c;
    }
}

TEST_F(EsecuzioneMultiplaTest, OkKeepsTheDoneTargetsAndAFailingOneLeavesNothing)
{
    TdlgInfoRisultatiBASE risultati;
    QStringList mostrate;
    ui.answerDialog([&](QDialog& d) {
        mostrate = righe(static_cast<TdlgInfoRisultatiBASE&>(d));
        return int(QDialog::Accepted);
    });
    // Code 1 is added (kind 2), 2 exists (kind 1, TestoEsistente), 3 is refused with the
    // exception's message (kind 0), and 4 is added; on acceptance 1, 2 and 4 are kept, and 3's
    // insert is not.
    EXPECT_TRUE(EseguiSuBersagli(esecuzione, {"1", "2", "3", "4"}, risultati));
    EXPECT_EQ(mostrate, QStringList({"2|BERSAGLIO 1|Aggiunto", "1|BERSAGLIO 2|Bersaglio già esistente",
                                     "0|BERSAGLIO 3|bersaglio rifiutato", "2|BERSAGLIO 4|Aggiunto"}));
    EXPECT_EQ(bersagli(), QStringList({"1", "2", "4"}));
    // The explicit transaction has ended once the run is over.
    EXPECT_FALSE(tran->isExplicit());
}

TEST_F(EsecuzioneMultiplaTest, AnnullaOrNoRowsLeaveTheArchiveUnchanged)
{
    {
        TdlgInfoRisultatiBASE risultati;
        // Rejecting the results keeps nothing, so only the seeded 2 remains.
        ui.answerDialog(QDialog::Rejected);
        EXPECT_FALSE(EseguiSuBersagli(esecuzione, {"1", "3", "4"}, risultati));
        EXPECT_EQ(bersagli(), QStringList({"2"}));
    }
    // Only failures: error rows alone, and nothing kept.
    {
        TdlgInfoRisultatiBASE risultati;
        QStringList mostrate;
        ui.answerDialog([&](QDialog& d) {
            mostrate = righe(static_cast<TdlgInfoRisultatiBASE&>(d));
            return int(QDialog::Rejected);
        });
        EXPECT_FALSE(EseguiSuBersagli(esecuzione, {"3", "3"}, risultati));
        EXPECT_EQ(mostrate, QStringList({"0|BERSAGLIO 3|bersaglio rifiutato",
                                         "0|BERSAGLIO 3|bersaglio rifiutato"}));
        EXPECT_EQ(bersagli(), QStringList({"2"}));
    }
    // A procedure that answers no row shows nothing and keeps nothing.
    {
        TdlgInfoRisultatiBASE risultati;
        // A NULL code makes the procedure answer nothing, so no dialog is shown; the two requests
        // are the earlier ones.
        esecuzione.ImpostaParametri = [](Dataset& q, const QString&) { q.setParam(QStringLiteral("CODICE_IN"), QVariant()); };
        EXPECT_FALSE(EseguiSuBersagli(esecuzione, {"5"}, risultati));
        EXPECT_TRUE(ui.requests().size() == 2);
        EXPECT_FALSE(tran->isExplicit());
    }
    // Unless the command shows its empty list, so the user sees that it ran; kept or not, nothing changes.
    esecuzione.MostraSenzaRisultati = true;
    for (const int risposta : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        TdlgInfoRisultatiBASE risultati;
        int righeMostrate = -1;
        ui.answerDialog([&](QDialog& d) {
            righeMostrate = static_cast<TdlgInfoRisultatiBASE&>(d).NumeroRisultati();
            return risposta;
        });
        EXPECT_EQ(EseguiSuBersagli(esecuzione, {"5"}, risultati), risposta == QDialog::Accepted);
        EXPECT_EQ(righeMostrate, 0);
        EXPECT_EQ(bersagli(), QStringList({"2"}));
        EXPECT_FALSE(tran->isExplicit());
    }
}

TEST_F(EsecuzioneMultiplaTest, TheSelectionPicksTheTargetsAndNothingPickedStartsNothing)
{
    TSelezioneProva selezione;
    selezione.voci = {{"uno", 1, true}, {"tre", 3, false}, {"quattro", 4, true}};
    // Everything enabled ticked: the disabled target is not run.
    ui.answerDialog([](QDialog& d) {
        auto& s = static_cast<TSelezioneProva&>(d);
        s.cboAzioni->setCurrentIndex(TdlgSelezioneMultiplaBASE::SelezionaTutto);
        s.btnProcedi->click();
        return int(QDialog::Accepted);
    });
    ui.answerDialog(QDialog::Accepted);
    {
        TdlgInfoRisultatiBASE risultati;
        EXPECT_TRUE(EseguiSuSelezione(selezione, {"FILTRO=X"}, esecuzione, risultati));
        EXPECT_EQ(righe(risultati), QStringList({"2|BERSAGLIO 1|Aggiunto", "2|BERSAGLIO 4|Aggiunto"}));
    }
    // The line FILTRO=X reaches the picker, which reads it as "filtro".
    EXPECT_EQ(selezione.filtro, "X");
    EXPECT_EQ(bersagli(), QStringList({"1", "2", "4"}));

    // OK with nothing ticked, and cancel: no results dialog, no transaction.
    for (int risposta : {int(QDialog::Accepted), int(QDialog::Rejected)}) {
        // The picker is answered without ticking anything, so no results dialog follows.
        ui.answerDialog(risposta);
        TdlgInfoRisultatiBASE risultati;
        EXPECT_FALSE(EseguiSuSelezione(selezione, {}, esecuzione, risultati));
        EXPECT_EQ(risultati.NumeroRisultati(), 0);
        EXPECT_FALSE(tran->isExplicit());
    }
    // Four requests in all: the picker and results of the first run, then one picker for each pass
    // of the loop.
    EXPECT_EQ(ui.requests().size(), 4);
}

TEST_F(EsecuzioneMultiplaTest, APickerWhoseListCannotBeReadShowsWhyAndStartsNothing)
{
    TSelezioneProva selezione;
    // The picker throws a connection-lost error before showing, so the user sees the mapped text
    // and no transaction starts.
    selezione.illeggibile = true;
    TdlgInfoRisultatiBASE risultati;
    EXPECT_FALSE(EseguiSuSelezione(selezione, {}, esecuzione, risultati));
    ASSERT_EQ(ui.messages().size(), 1);
    EXPECT_EQ(ui.messages().first().text, "Connessione all'archivio interrotta.");
    EXPECT_FALSE(tran->isExplicit());
}
