/*
 * These tests drive the quick-insert wizard through the fixture's ui.answerDialog hook. Each
 * queued callback fills the SearchPanel editors, clicks OK (BitBtn1) or Annulla (BitBtn2) and
 * returns the dialog result, which decides what Inserisci returns and whether it fills in the new
 * code. The helpers riga and righe commit the archive transaction and then read back what was
 * stored. A Messaggi event filter on the main window collects the DatiCambiati messages it
 * receives. The cases cover upper-casing, announcement, cancelling, unknown kinds, a failed post,
 * a required name, and each catalogue's caption, labels and defaults.
 */
#include "Master.h"
#include "WizardInserimentoRapido.h"
#include "../framework/MasterFixture.h"

#include "Messaggi.h"
#include "TipiDatabase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/EditPanel.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Records the change messages the main window receives.
class Messaggi : public QObject {
public:
    // One entry per DatiCambiati message, in arrival order, holding its WParam and LParam.
    QList<std::pair<qintptr, qintptr>> ricevuti;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (TMessaggio::Numero(e) == TMessaggio::DatiCambiati) {
            const auto* m = static_cast<TMessaggio*>(e);
            ricevuti.append({m->WParam, m->LParam});
        }
        // Returning false lets every event, including the recorded ones, still reach the main
        // window.
        return false;
    }
};

class WizardInserimentoRapidoTest : public MasterFixture<TfrmMaster> {
protected:
    void SetUp() override
    {
        MasterFixture::SetUp();
        // A skipped base setup leaves nothing to configure, so options are not written and nothing
        // is started.
        if (IsSkipped())
            return;
        scriviOpzioni();
        avvia();
    }

    // Types each text into the edit of its column, then presses OK or Annulla.
    static std::function<int(QDialog&)> compila(const QList<std::pair<const char*, const char*>>& valori, bool ok = true)
    {
        // The lambda captures by value because it runs later, when the wizard opens its dialog,
        // after the caller's list may be gone.
        return [valori, ok](QDialog& d) {
            auto& w = static_cast<TfrmWizardInserimentoRapido&>(d);
            w.show();
            for (const auto& [colonna, testo] : valori) {
                QWidget* edit = w.SearchPanel->editor(QString::fromLatin1(colonna));
                // A missing editor is a non-fatal failure, so the remaining columns are still
                // typed and the button is still pressed.
                if (!edit) {
                    ADD_FAILURE() << "no edit for " << colonna;
                    continue;
                }
                // Clearing first makes the typed text replace any preset value instead of being
                // appended to it.
                if (auto* riga = qobject_cast<QLineEdit*>(edit))
                    riga->clear();
                QTest::keyClicks(edit, QString::fromUtf8(testo));
            }
            (ok ? w.BitBtn1 : w.BitBtn2)->click();
            // The result is read right after the click and before hide, and is returned as the
            // dialog's answer.
            const int risultato = w.result();
            w.hide();
            return risultato;
        };
    }

    // Returns the first matching row's columns as text, with NULL shown as "<null>", or an empty
    // list when no row matches. A non-numeric codice binds as 0.
    QStringList riga(const QString& sql, const QString& codice)
    {
        archive->transaction().commit();
        fb::Statement st(archive->transaction(), sql);
        st.setParam(0, codice.toInt());
        st.execute();
        QStringList valori;
        if (st.fetch())
            for (int c = 0; c < st.columnCount(); ++c)
                valori << (st.value(c).isNull() ? QStringLiteral("<null>") : st.value(c).toString());
        return valori;
    }

    int righe(const char* tabella)
    {
        archive->transaction().commit();
        fb::Statement st(archive->transaction(), QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabella));
        st.execute();
        // -1 means the count query returned no row.
        return st.fetch() ? st.value(0).toInt() : -1;
    }
};

} // namespace

TEST_F(WizardInserimentoRapidoTest, AMunicipalityTypedInLowerCaseIsStoredUpperCaseAndItsCodeComesBack)
{
    Messaggi messaggi;
    master->installEventFilter(&messaggi);
    TfrmWizardInserimentoRapido wizard;
    ui.answerDialog(compila({{"DESCRIZIONE", "monza"}, {"CAP", "20900a"}, {"SIGLAPROVINCIA", "mb"},
                             {"PROVINCIA", "monza e brianza"}, {"STATO", "italia"}}));
    QString codice;
    ASSERT_TRUE(wizard.Inserisci(TTabella::Comuni, codice));
    EXPECT_EQ(wizard.windowTitle(), "Inserimento rapido Comune");
    EXPECT_GT(codice.toInt(), 0);
    // Name, province abbreviation, province and country come back upper-cased, while CAP keeps its
    // lowercase 'a' as typed.
    EXPECT_EQ(riga(QStringLiteral("SELECT DESCRIZIONE, CAP, SIGLAPROVINCIA, PROVINCIA, STATO FROM COMUNI WHERE CODICE = ?"), codice),
              QStringList({"MONZA", "20900a", "MB", "MONZA E BRIANZA", "ITALIA"}));
    // Announced to the main window, which relays it to the open forms: the municipalities, an insert.
    EXPECT_EQ(messaggi.ricevuti, (QList<std::pair<qintptr, qintptr>>{{TTabella::Comuni, 5}}));

    // A duty is not announced.
    messaggi.ricevuti.clear();
    // A separate wizard for duties; codice is reused and overwritten by this insert.
    TfrmWizardInserimentoRapido mansione;
    ui.answerDialog(compila({{"DESCRIZIONE", "saldatore"}}));
    ASSERT_TRUE(mansione.Inserisci(TTabella::Mansioni, codice));
    EXPECT_EQ(riga(QStringLiteral("SELECT DESCRIZIONE FROM MANSIONI WHERE CODICE = ?"), codice), QStringList{"SALDATORE"});
    EXPECT_TRUE(messaggi.ricevuti.isEmpty());
    master->removeEventFilter(&messaggi);
}

TEST_F(WizardInserimentoRapidoTest, CancellingLeavesNoRowAndAnUnknownKindShowsNothing)
{
    TfrmWizardInserimentoRapido wizard;
    // false makes the callback press Annulla instead of OK.
    ui.answerDialog(compila({{"DESCRIZIONE", "monza"}}, false));
    // A non-empty preset shows that a cancelled insert leaves codice untouched.
    QString codice = QStringLiteral("prima");
    const int prima = righe("COMUNI");
    EXPECT_FALSE(wizard.Inserisci(TTabella::Comuni, codice));
    EXPECT_EQ(codice, "prima");
    EXPECT_EQ(righe("COMUNI"), prima);

    TfrmWizardInserimentoRapido ignoto;
    // No answer is queued for this kind, and the single request checked below is the cancelled
    // Comuni dialog, so an unknown kind returns false without showing any dialog. Its title ends
    // in an empty suffix.
    EXPECT_FALSE(ignoto.Inserisci(TTabella::Malattie, codice));
    EXPECT_EQ(ignoto.windowTitle(), "Inserimento rapido ");
    EXPECT_TRUE(ui.requests().size() == 1);
}

TEST_F(WizardInserimentoRapidoTest, AFailedPostShowsTheErrorAndKeepsTheDialogOpen)
{
    // Without the initial archive's municipalities, whose names repeat across provinces.
    archive->run(QStringList{"DELETE FROM COMUNI", "CREATE UNIQUE INDEX UQ_COMUNI_DESCRIZIONE ON COMUNI (DESCRIZIONE)",
                             "INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (900, 'MILANO')"});
    // With the unique index and the existing MILANO row, typing "milano" becomes a duplicate once
    // it is upper-cased, so the first post fails.
    TfrmWizardInserimentoRapido wizard;
    bool apertoDopoErrore = false;
    int messaggiDopoErrore = 0;
    ui.answerDialog([&](QDialog& d) {
        auto& w = static_cast<TfrmWizardInserimentoRapido&>(d);
        w.show();
        auto* descrizione = qobject_cast<QLineEdit*>(w.SearchPanel->editor(QStringLiteral("DESCRIZIONE")));
        QTest::keyClicks(descrizione, QStringLiteral("milano"));
        w.BitBtn1->click();
        // The failed OK must leave the dialog visible and not accepted.
        apertoDopoErrore = w.isVisible() && w.result() != QDialog::Accepted;
        // Messages shown so far, expected to be only the duplicate error.
        messaggiDopoErrore = int(ui.messages().size());
        // The row typed is still being inserted.
        EXPECT_EQ(w.Ds->state(), DatasetState::Insert);
        EXPECT_EQ(w.Ds->dataset()->fieldByName(QStringLiteral("DESCRIZIONE"))->asString(), "MILANO");
        // A name that is not yet stored lets the second OK succeed and close the dialog.
        descrizione->clear();
        QTest::keyClicks(descrizione, QStringLiteral("monza"));
        w.BitBtn1->click();
        w.hide();
        return w.result();
    });
    QString codice;
    EXPECT_TRUE(wizard.Inserisci(TTabella::Comuni, codice));
    EXPECT_TRUE(apertoDopoErrore);
    EXPECT_EQ(messaggiDopoErrore, 1);
    ASSERT_FALSE(ui.messages().isEmpty());
    EXPECT_EQ(ui.messages().first().kind, MessageKind::Error);
    EXPECT_EQ(ui.messages().first().text, "Stai cercando di inserire un record già presente!!!");
    // Two rows: the MILANO inserted above and the new MONZA.
    EXPECT_EQ(righe("COMUNI"), 2);
    EXPECT_EQ(riga(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE CODICE = ?"), codice), QStringList{"MONZA"});
}

// OK on an empty or blank name says which field is missing and keeps the dialog with the cursor in
// that field; Annulla then stores nothing.
TEST_F(WizardInserimentoRapidoTest, ARowWithoutItsNameIsRefusedAndNothingIsStored)
{
    // The texts cover an empty name, several spaces and a single space, so blank input counts as
    // empty. Each message quotes that catalogue's field label.
    const struct {
        TTabella::Numero tipo;
        const char* tabella;
        const char* testo;
        const char* messaggio;
    } casi[] = {
        {TTabella::Comuni, "COMUNI", "", "Il campo \"Comune\" è obbligatorio: inserire un valore."},
        {TTabella::Rischi, "RISCHI", "   ", "Il campo \"Rischio\" è obbligatorio: inserire un valore."},
        {TTabella::CodiciIVA, "CODICI_IVA", " ", "Il campo \"Descrizione\" è obbligatorio: inserire un valore."},
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.tabella);
        // Baselines taken per case keep the checks independent of messages and rows left by
        // earlier cases.
        const qsizetype prima = ui.messages().size();
        const int righePrima = righe(caso.tabella);
        TfrmWizardInserimentoRapido wizard;
        bool aperto = false, fuocoSulCampo = false;
        ui.answerDialog([&](QDialog& d) {
            auto& w = static_cast<TfrmWizardInserimentoRapido&>(d);
            w.show();
            QWidget* descrizione = w.SearchPanel->editor(QStringLiteral("DESCRIZIONE"));
            QTest::keyClicks(descrizione, QString::fromLatin1(caso.testo));
            // As a click on OK leaves it: the keys on the button.
            w.BitBtn1->setFocus();
            w.BitBtn1->click();
            aperto = w.isVisible();
            fuocoSulCampo = w.focusWidget() == descrizione;
            // Annulla closes the dialog after the refusal, so Inserisci returns false.
            w.BitBtn2->click();
            return w.result();
        });
        QString codice;
        EXPECT_FALSE(wizard.Inserisci(caso.tipo, codice));
        EXPECT_TRUE(aperto);
        EXPECT_TRUE(fuocoSulCampo) << "typing after the message would go to OK";
        ASSERT_EQ(ui.messages().size(), prima + 1);
        EXPECT_EQ(ui.messages().constLast().text, QString::fromUtf8(caso.messaggio));
        EXPECT_EQ(righe(caso.tabella), righePrima);
    }
}

TEST_F(WizardInserimentoRapidoTest, EachCatalogueHasItsCaptionColumnsAndDefaults)
{
    // select reads back the columns whose stored defaults attesi lists, in the same order.
    struct Caso {
        TTabella::Numero tipo;
        const char* titolo;
        QStringList etichette;
        const char* select; // the defaults as stored
        QStringList attesi;
    };
    const Caso casi[] = {
        {TTabella::CodiciIVA, "Inserimento rapido Codice IVA", {"Descrizione", "Valore"},
         "SELECT DESCRIZIONE, VALORE FROM CODICI_IVA WHERE CODICE = ?", {"NUOVO", "0"}},
        {TTabella::Esami, "Inserimento rapido Esame", {"Esame"},
         "SELECT FREQUENZAPERIODICITA, TIPOPERIODICITA, FLAG_NASCONDI_RELAZIONE FROM ESAMI WHERE CODICE = ?",
         {"1", "AA", "N"}},
        {TTabella::Vaccini, "Inserimento rapido Vaccino", {"Vaccino"},
         "SELECT FREQUENZAPERIODICITA, TIPOPERIODICITA FROM VACCINI WHERE CODICE = ?", {"1", "AA"}},
        {TTabella::CondizioniPagamento, "Inserimento rapido Condizione di pagamento", {"Descrizione"},
         "SELECT PERC_RATA1, GG_RATA1, FINEMESE_RATA1, PERC_RATA4, GG_RATA4, FINEMESE_RATA4 "
         "FROM CONDIZIONI_PAGAMENTO WHERE CODICE = ?",
         {"100", "0", "N", "0", "0", "N"}},
        {TTabella::SostanzeChimiche, "Inserimento rapido Sostanza chimica", {"Descrizione", "Note brevi", "Note"},
         "SELECT DESCRIZIONE, NOTEBREVI, NOTE FROM SOSTANZE_CHIMICHE WHERE CODICE = ?", {"NUOVO", "<null>", "una nota"}},
        // Risks keep the case typed.
        {TTabella::Rischi, "Inserimento rapido Rischio", {"Rischio"}, "SELECT DESCRIZIONE FROM RISCHI WHERE CODICE = ?", {"nuovo"}},
    };
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.titolo);
        TfrmWizardInserimentoRapido wizard;
        QStringList etichette;
        ui.answerDialog([&](QDialog& d) {
            auto& w = static_cast<TfrmWizardInserimentoRapido&>(d);
            // Labels are read before typing from the first form layout in the SearchPanel; with no
            // layout, etichette stays empty and fails the comparison.
            auto* layout = w.SearchPanel->findChild<QFormLayout*>();
            for (int r = 0; layout && r < layout->rowCount(); ++r)
                etichette << static_cast<QLabel*>(layout->itemAt(r, QFormLayout::LabelRole)->widget())->text();
            // Only chemical substances also get NOTE filled; their NOTEBREVI is left empty and is
            // expected back as NULL.
            if (caso.tipo == TTabella::SostanzeChimiche)
                return compila({{"DESCRIZIONE", "nuovo"}, {"NOTE", "una nota"}})(d);
            return compila({{"DESCRIZIONE", "nuovo"}})(d);
        });
        QString codice;
        ASSERT_TRUE(wizard.Inserisci(caso.tipo, codice));
        EXPECT_EQ(wizard.windowTitle(), caso.titolo);
        EXPECT_EQ(etichette, caso.etichette);
        QStringList attesi = caso.attesi;
        QStringList letti = riga(QString::fromLatin1(caso.select), codice);
        for (QString& v : letti)
            if (v.contains(QLatin1Char('.')))
                v = QString::number(v.toDouble());
        EXPECT_EQ(letti, attesi);
    }
}
