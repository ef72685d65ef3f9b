/*
 * Tests the visits form TfrmVisite, its needed-exams dialog, clipboard copy and paste of visits,
 * and rows dropped from lookup windows. VisiteTest::SetUp adds three visits and catalogue entries,
 * and only visit 70 carries a duty, a report and a row in each detail list. apriVisite opens the
 * form with its pages made and moves to visit 70, and campo reads the current visit's fields
 * through the visite pointer. rigaZoom builds the MIME data a lookup window's drag carries, and
 * trascina feeds that data to the form's drag handlers directly, without a real drag. Each test
 * checks widget state and the archive rows read back with righe.
 */
#include "ArchiviAziendaliFixture.h"
#include "DialogEsamiNecessari.h"
#include "FunzioniArchivi.h"
#include "Lavoratori.h"
#include "Mansioni.h"
#include "MansioniAzienda.h"
#include "TipiDatabase.h"
#include "Visite.h"
#include "WizardInserimentoRapido.h"
#include "ZoomBase.h"

#include "ClipboardBase.h"
#include "db/DataSource.h"
#include "db/ui/DbGrid.h"
#include "db/ui/EditPanel.h"
#include "db/ui/IncSearch.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/StateColours.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDataStream>
#include <QDate>
#include <QDropEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

#include <algorithm>

namespace {

// On top of the small practice: ROSSI had two visits (70 on 2026-03-01, counted in report 5 of
// 2026, with every list; 71 on 2026-05-02) and BIANCHI one (72); the limitations catalogue holds
// NO CARICHI (80), the prescriptions catalogue OTOPROTETTORI (81), substances PIOMBO (82) and
// specialist exams ECG (83).
class VisiteTest : public ArchiviAziendaliFixture {
protected:
    void SetUp() override
    {
        ArchiviAziendaliFixture::SetUp();
        if (IsSkipped())
            return;
        // Only visit 70 has a duty, a report link and a row in the five detail lists, while 71 and
        // 72 have just a worker and a date. A copied list is therefore easy to tell from an empty
        // one.
        archive->run(QStringList{
            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (80, 'NO CARICHI', 'NON SOLLEVARE PESI')",
            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE, DESCRIZIONE_ESTESA) VALUES (81, 'OTOPROTETTORI', 'USARE CUFFIE')",
            "INSERT INTO SOSTANZE_CHIMICHE (CODICE, DESCRIZIONE) VALUES (82, 'PIOMBO')",
            "INSERT INTO ESAMI_SPECIALISTICI (CODICE, DESCRIZIONE) VALUES (83, 'ECG')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_MANSIONE, "
            "C_RELAZIONE, ANNORELAZIONE, FLAG_PREVENTIVA, DES_TIPOVISITA) "
            "VALUES ('A1', 70, 50, DATE '2026-03-01', 30, 5, 2026, 'P', 'preventiva')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) VALUES ('A1', 71, 50, DATE '2026-05-02')",
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) VALUES ('A1', 72, 51, DATE '2026-05-03')",
            "INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME, ESITO) VALUES ('A1', 50, 70, 20, 'O')",
            "INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_LIMITAZIONE) VALUES ('A1', 50, 70, 80)",
            "INSERT INTO AZIENDE_LAV_VISITE_PRESCRIZIONI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_PRESCRIZIONE) "
            "VALUES ('A1', 50, 70, 81)",
            "INSERT INTO AZIENDE_LAV_VISITE_SOST_CHIM (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_SOSTANZA_CHIMICA) VALUES ('A1', 50, 70, 82)",
            "INSERT INTO AZIENDE_LAV_VISITE_ESAMI_SPEC (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, C_ESAME_SPECIALISTICO) "
            "VALUES ('A1', 50, 70, 83)",
        });
    }

    using ArchiviAziendaliFixture::apri;
    // This overload takes QPointer<TfrmVisite> and builds every page as the form opens. Tests that
    // want the form without its pages call ArchiviAziendaliFixture::apri explicitly.
    TfrmVisite* apri(QPointer<TfrmVisite>& variabile) { return apriConPagine(variabile); }

    // A panel of the visit type: open, 112 high or what its controls need; else a line.
    static int altezza(const QWidget* pannello, bool aperto)
    {
        // For example, a panel whose controls need 140 pixels is expected at 140, one that needs
        // 90 at 112, and any closed panel at 1.
        return aperto ? std::max(112, pannello->minimumSizeHint().height()) : 1;
    }

    // The locate result is ignored, so the caller gets the form even if visit 70 is missing. The
    // result is null only when the form did not open.
    TfrmVisite* apriVisite()
    {
        TfrmVisite* form = apri(visite);
        if (form)
            form->Query->locate("CODICE", {70});
        return form;
    }
    // Reads the field from the visits form's main dataset, so it needs visite to be open.
    QString campo(const char* nome) const { return visite->Query->fieldByName(QString::fromLatin1(nome))->asString(); }

    // A row dragged from the lookup window of a kind, as its grid carries it.
    static std::unique_ptr<QMimeData> rigaZoom(int tipo, const QVariantMap& valori)
    {
        // The stream writes the kind as a qint32 and then the row's values, under
        // TfrmZoomBASE::TipoMime. The drop handlers must read the data in this order.
        QByteArray dati;
        QDataStream flusso(&dati, QIODevice::WriteOnly);
        flusso << qint32(tipo) << valori;
        auto mime = std::make_unique<QMimeData>();
        mime->setData(TfrmZoomBASE::TipoMime, dati);
        return mime;
    }
    // Whether the list takes the row dragged over the control, and the drop when it does.
    bool trascina(QWidget* controllo, const QMimeData& dati, bool rilascia)
    {
        // The limitations handlers serve every control passed to them. A refused drag returns
        // false and never reaches the drop.
        if (!visite->pnlLimitazioniDragOver(controllo, &dati))
            return false;
        if (rilascia)
            visite->pnlLimitazioniDragDrop(controllo, &dati);
        return true;
    }

    // Being a QPointer, it becomes null once the form is deleted, and apriVisite then opens a
    // fresh form.
    QPointer<TfrmVisite> visite;
};

TEST_F(VisiteTest, ANewVisitStartsTodayAsAPeriodicCheckCountedInTheReport)
{
    ASSERT_TRUE(apriVisite());
    // The expected defaults are those of a periodic visit counted in the report, and the tab and
    // focus move to the visit date on the details page.
    visite->Query->insert();
    EXPECT_EQ(visite->Query->fieldByName("DATA")->value().toDate(), QDate::currentDate());
    const std::pair<const char*, const char*> attesi[] = {
        {"FLAG_PREVENTIVA", "E"}, {"FLAG_MOTIVAZIONE", "S"}, {"FLAG_PERIODICA", "N"}, {"FLAG_ALLEGATO8AB", "N"},
        {"FLAG_ALLEGATO8AB_POSITIVO", "N"}, {"FLAG_ALCOOL", "N"}, {"FLAG_CONTEGGIA_RELAZIONE", "S"},
    };
    for (const auto& [nome, valore] : attesi)
        EXPECT_EQ(campo(nome), valore) << nome;
    EXPECT_EQ(visite->rgTipoVisitaPulsanti->checkedButton()->text(), "Visita periodica");
    EXPECT_TRUE(visite->eRichiesta->isReadOnly()) << "the layout rules, not the binders, have the last word";
    EXPECT_FALSE(visite->cboMotivazione->isEnabled());
    EXPECT_TRUE(visite->findChild<QCheckBox*>("cbFLAG_CONTEGGIA_RELAZIONE")->isChecked());
    EXPECT_EQ(visite->PageC->currentWidget(), visite->tsDettagli);
    EXPECT_EQ(visite->focusWidget(), visite->eDataVisita);

    // Saved for BIANCHI, who has no department: the archive gives the texts, the list shows them.
    visite->Query->fieldByName("C_LAVORATORE")->setValue(51);
    visite->Query->post();
    EXPECT_EQ(campo("DES_LAVORATORE"), "BIANCHI ANNA");
    EXPECT_TRUE(visite->Query->fieldByName("C_REPARTO")->isNull());
    // BIANCHI now has visit 72 and the new one.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE C_LAVORATORE = 51"), QStringList{"2"});
}

// Opened, the form reads its list alone; each page makes its controls, reads the lookups its
// combos show and the lists it holds the first time it is shown, and shows the current visit.
TEST_F(VisiteTest, EachPageIsMadeAndReadWhenFirstShown)
{
    // The base apri opens the form without building its pages, which is the state this test needs.
    ASSERT_TRUE(ArchiviAziendaliFixture::apri(visite));
    ASSERT_TRUE(visite->Query->locate("CODICE", {70}));
    const auto aperti = [this] {
        QStringList nomi;
        for (Dataset* q : {visite->Lavoratori, visite->AziendeMansioni, visite->Esami, visite->Limitazioni, visite->Prescrizioni,
                           visite->SostanzeChimiche, visite->EsamiSpecialistici, visite->VisiteEsami, visite->VisiteLimitazioni,
                           visite->VisitePrescrizioni, visite->VisiteSostanzeChimiche, visite->VisiteEsamiSpecialistici})
            if (q->isOpen())
                nomi << q->objectName();
        return nomi;
    };
    EXPECT_EQ(aperti(), QStringList{}) << "moving over the list reads nothing else";
    // The details page has not been made yet, so its date editor does not exist.
    EXPECT_EQ(visite->eDataVisita, nullptr);

    visite->PageC->setCurrentWidget(visite->tsDettagli);
    // Showing the details page opens only the two lookups its combos need, and the other ten
    // datasets stay closed.
    EXPECT_EQ(aperti(), (QStringList{"Lavoratori", "AziendeMansioni"}));
    ASSERT_NE(visite->eDataVisita, nullptr);
    EXPECT_TRUE(visite->eDataVisita->isVisible());
    EXPECT_EQ(visite->LULavoratore->currentText(), "ROSSI MARIO");
    EXPECT_EQ(visite->LUMansione->currentText(), "SALDATORE");
    EXPECT_EQ(visite->lblMansione->text(), "Nuova mansione") << "the layout rules apply as the page is made";

    visite->PageC->setCurrentWidget(visite->tsAnamnesi);
    EXPECT_EQ(visite->pnlAnamnesiLavorativa->height(), altezza(visite->pnlAnamnesiLavorativa, true))
        << "visit 70 is preventive";
    visite->PageC->setCurrentWidget(visite->tsGiudizi);
    // The limitations and prescriptions lists open only when the judgement page is shown.
    EXPECT_TRUE(visite->VisiteLimitazioni->isOpen() && visite->VisitePrescrizioni->isOpen());
    EXPECT_TRUE(visite->GrigliaLimitazioni->isVisible());
    EXPECT_EQ(visite->GrigliaLimitazioni->model()->rowCount(), 1);
    EXPECT_EQ(visite->findChild<QComboBox*>("LULimitazione")->currentText(), "NO CARICHI");
    visite->PageC->setCurrentWidget(visite->tsEsami);
    EXPECT_EQ(visite->LUEsame->currentText(), "AUDIOMETRIA");
    EXPECT_EQ(visite->GrigliaDettEsami->model()->rowCount(), 1);
    visite->PageC->setCurrentWidget(visite->tsAccertamenti);
    // The accertamenti page opens its two hidden lists too, so their rows can still be copied.
    EXPECT_TRUE(visite->VisiteSostanzeChimiche->isOpen() && visite->VisiteEsamiSpecialistici->isOpen());
    EXPECT_FALSE(visite->pnlEsamiLaboratorio->isVisible()) << "the hidden lists stay hidden";
    EXPECT_EQ(visite->VisiteEsamiSpecialistici->recordCount(), 1);
}

// Pasted from a form whose pages were never shown: the lists are read for it, and the duty the
// target company has is kept.
TEST_F(VisiteTest, APasteIntoAFormNeverShownCopiesTheListsAndKeepsADutyTheCompanyHas)
{
    // Company B2 has duty 30 and a worker named ROSSI MARIO, so the pasted visit 70 can find both
    // there.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('B2', 30)",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 150, 'ROSSI', 'MARIO')",
    });
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"B2"}));
    ASSERT_TRUE(ArchiviAziendaliFixture::apri(visite));
    // The item names visit 70 by its key fields, one KEY=VALUE pair per CRLF-ended line. The
    // quantity 1 marks a single visit.
    visite->IncollaDagliAppunti(TAppunto{TTabella::AziendeLavoratoriVisite, 1, "Visita", "SIGLAAZIENDA=A1\r\nC_LAVORATORE=50\r\nCODICE=70\r\n"});
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('\n').toStdString();
    // Because B2 has duty 30, the pasted visit keeps the code along with its description.
    EXPECT_EQ(righe("SELECT C_MANSIONE, DES_MANSIONE FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = 'B2'"),
              QStringList{"30|SALDATORE"});
    // The exam and specialist-exam lists were read for the paste even though no page showing them
    // was ever opened.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVOR_VISITE_ESAMI WHERE SIGLAAZIENDA = 'B2'"), QStringList{"1"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAV_VISITE_ESAMI_SPEC WHERE SIGLAAZIENDA = 'B2'"), QStringList{"1"});
}

TEST_F(VisiteTest, TheVisitTypeTextFollowsTheTypeAndTheReason)
{
    // Each case gives the visit-type button index, the reason's combo index, the request text and
    // the expected description. A type of -1 gives "-".
    const struct {
        int tipo;
        int motivo;
        const char* richiesta;
        const char* atteso;
    } casi[] = {
        {0, 1, "", "preventiva"},
        {0, 2, "DATORE", "preventiva"},
        {1, 6, "", "periodica"},
        {2, 1, "", "per cambio mansione"},
        {2, 0, "", "per idoneità a mansione specifica"},
        {2, 2, " del datore", "su richiesta del datore"},
        {2, 5, "SERT", "per assenza di sostanze stupefacenti e psicotropeSERT"},
        {2, 4, "", "per assenza per malattia superiore a 60 gg"},
        {-1, 2, "", "-"},
    };
    ASSERT_TRUE(apriVisite());
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        // The reason text comes from the combo item itself, so the expected descriptions follow
        // the combo's wording.
        const QString testo = visite->cboMotivazione->itemText(c.motivo);
        EXPECT_EQ(TfrmVisite::DesTipoVisita(c.tipo, c.motivo, testo, QString::fromUtf8(c.richiesta)), QString::fromUtf8(c.atteso));
    }

    // Through the form: clicks in browse change nothing; in edit they write the texts.
    visite->rgTipoVisitaPulsanti->button(2)->click();
    EXPECT_EQ(campo("DES_TIPOVISITA"), "preventiva");
    visite->Query->edit();
    // The request text is set before the click, because the click builds the description from it.
    visite->Query->fieldByName("DES_RICHIESTA")->setValue(QStringLiteral(" del medico"));
    visite->rgTipoVisitaPulsanti->button(2)->click();
    // Button 2 sets the type flag to A and the description to "su richiesta" followed by the
    // request text.
    EXPECT_EQ(campo("FLAG_PREVENTIVA"), "A");
    EXPECT_EQ(campo("DES_TIPOVISITA"), "su richiesta del medico");
    visite->cboMotivazione->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is emitted as a user's choice
    // would emit it.
    emit visite->cboMotivazione->activated(1);
    EXPECT_EQ(campo("FLAG_MOTIVAZIONE"), "C");
    EXPECT_EQ(campo("DES_TIPOVISITA"), "per cambio mansione");
    visite->cboGiudizio->setCurrentIndex(5);
    emit visite->cboGiudizio->activated(5);
    // Judgement index 5 writes flag U together with its description text.
    EXPECT_EQ(campo("FLAG_IDONEITA"), "U");
    EXPECT_EQ(campo("DES_GIUDIZIO"), "Idoneo con prescrizioni + limitazioni");
    visite->Query->post();
    EXPECT_EQ(righe("SELECT DES_TIPOVISITA, DES_GIUDIZIO FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 70"),
              QStringList{"per cambio mansione|Idoneo con prescrizioni + limitazioni"});
}

TEST_F(VisiteTest, TheLayoutFollowsTheVisitType)
{
    ASSERT_TRUE(apriVisite());
    // Each case sets the type and reason flags and gives the panel states, the writable controls
    // and the duty label the layout rules must produce.
    const struct {
        const char* tipo;
        const char* motivo;
        bool lavorativa, intercorrente;
        bool richiestaScrivibile, noteDpiScrivibile, personaleScrivibile, tipologiaAbilitata;
        const char* etichetta;
    } casi[] = {
        {"P", "S", true, false, false, false, true, false, "Nuova mansione"},
        {"E", "D", false, true, false, true, false, false, "Mansione"},
        {"A", "S", false, true, true, true, false, false, "Mansione"},
        {"A", "D", false, true, true, true, false, true, "Mansione"},
    };
    // Edit mode lets the rules make controls writable, so the expectations depend only on the
    // flags.
    visite->Query->edit();
    for (const auto& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + c.motivo);
        // The reason is set before the type, and each assignment reapplies the layout rules while
        // the row is still in edit.
        visite->Query->fieldByName("FLAG_MOTIVAZIONE")->setValue(QString::fromLatin1(c.motivo));
        visite->Query->fieldByName("FLAG_PREVENTIVA")->setValue(QString::fromLatin1(c.tipo));
        // An open panel is never lower than its memo and check box need.
        EXPECT_EQ(visite->pnlAnamnesiLavorativa->height(), altezza(visite->pnlAnamnesiLavorativa, c.lavorativa));
        EXPECT_EQ(visite->pnlProgrammaSorveglianza->height(), altezza(visite->pnlProgrammaSorveglianza, c.lavorativa));
        EXPECT_EQ(visite->pnlAnamnesiIntercorrente->height(), altezza(visite->pnlAnamnesiIntercorrente, c.intercorrente));
        EXPECT_EQ(!visite->eRichiesta->isReadOnly(), c.richiestaScrivibile);
        EXPECT_EQ(visite->cboMotivazione->isEnabled(), c.richiestaScrivibile);
        EXPECT_EQ(!visite->NoteDPI->isReadOnly(), c.noteDpiScrivibile);
        // A read-only NoteDPI also loses its frame.
        EXPECT_EQ(visite->NoteDPI->frameShape() == QFrame::NoFrame, !c.noteDpiScrivibile);
        EXPECT_EQ(!visite->MemoAnamnesiPersonale->isReadOnly(), c.personaleScrivibile);
        EXPECT_EQ(visite->cboTipologiaUtente->isEnabled(), c.tipologiaAbilitata);
        EXPECT_EQ(visite->lblMansione->text(), c.etichetta);
    }
    // Cancelling restores visit 70's preventive flags, so the anamnesis panel is open again.
    visite->Query->cancel();
    // Browsing, nothing is written: the rules keep every control read-only.
    EXPECT_TRUE(visite->eRichiesta->isReadOnly());
    EXPECT_FALSE(visite->cboTipologiaUtente->isEnabled());
    EXPECT_EQ(visite->pnlAnamnesiLavorativa->height(), altezza(visite->pnlAnamnesiLavorativa, true))
        << "visit 70 is preventive";
}

// The first visit of a company that has none follows the type chosen while it is inserted, before
// any F5; "Note DPI", which a preventive visit does not take, shows it is closed in its colour too.
TEST_F(VisiteTest, TheFirstVisitOfAnEmptyListFollowsTheTypeChosenWhileInserted)
{
    // With no visits, the inserted row is the first row of an empty list.
    archive->run(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_VISITE"));
    ASSERT_TRUE(apri(visite));
    ASSERT_TRUE(visite->Query->isEmpty());
    visite->Query->insert();
    // Button 0 sets the preventive type while the row is being inserted, and the layout follows at
    // once.
    visite->rgTipoVisitaPulsanti->button(0)->click();
    ASSERT_EQ(campo("FLAG_PREVENTIVA"), "P");
    EXPECT_EQ(visite->lblMansione->text(), "Nuova mansione");
    EXPECT_TRUE(visite->NoteDPI->isReadOnly());
    // While the row is in insert, the read-only NoteDPI takes the browse colour, so the control
    // looks closed.
    EXPECT_EQ(visite->NoteDPI->palette().color(QPalette::Base), StateColours::colourOf(DatasetState::Browse, visite->NoteDPI));
    EXPECT_EQ(visite->pnlAnamnesiLavorativa->height(), altezza(visite->pnlAnamnesiLavorativa, true));
    visite->rgTipoVisitaPulsanti->button(1)->click();
    EXPECT_EQ(visite->lblMansione->text(), "Mansione");
    // With the periodic type NoteDPI becomes writable and takes the insert colour.
    EXPECT_EQ(visite->NoteDPI->palette().color(QPalette::Base), StateColours::colourOf(DatasetState::Insert, visite->NoteDPI));
    visite->Query->cancel();
}

TEST_F(VisiteTest, UnlinkingFromTheReportClearsItsTwoColumnsOnlyAfterOk)
{
    ASSERT_TRUE(apriVisite());
    // Answering Cancel must leave the visit in Browse with report 5 still linked.
    ui.answer(UiButton::Cancel);
    visite->btnScollega->click();
    EXPECT_EQ(visite->Query->state(), DatasetState::Browse);
    EXPECT_EQ(campo("C_RELAZIONE"), "5");
    ui.answer(UiButton::Ok);
    visite->btnScollega->click();
    EXPECT_EQ(ui.messageTexts().last(), "Procedo a scollegare la visita selezionata dalla relazione di riferimento?");
    // Ok only puts the row in edit with the two columns cleared, and nothing is stored until the
    // post.
    EXPECT_EQ(visite->Query->state(), DatasetState::Edit);
    visite->Query->post();
    // COALESCE turns the two nulls into -1, so an emptied column is told apart from a stored
    // value.
    EXPECT_EQ(righe("SELECT COALESCE(C_RELAZIONE, -1), COALESCE(ANNORELAZIONE, -1) FROM AZIENDE_LAVORATORI_VISITE "
                    "WHERE CODICE = 70"),
              QStringList{"-1|-1"});
}

// Letters do not go into the weight; an incomplete date refuses the post and stays as typed with
// the rest of the visit, which is stored once the date is put right.
TEST_F(VisiteTest, WrongWeightAndDatesKeepTheRestOfTheTypedVisit)
{
    ASSERT_TRUE(apriVisite());
    // Page index 3 is the page that holds the PA, weight and next-visit editors.
    visite->PageC->setCurrentIndex(3);
    visite->Query->edit();
    auto* peso = visite->findChild<QLineEdit*>("ePESO");
    auto* pa = visite->findChild<QLineEdit*>("ePA");
    QTest::keyClicks(pa, "120/80");
    peso->selectAll();
    QTest::keyClicks(peso, "7x");
    // The weight editor takes the 7 and rejects the x.
    EXPECT_EQ(peso->text(), "7");
    auto* prossima = visite->findChild<QLineEdit*>("eDATAPROSSIMAVISITA");
    prossima->selectAll();
    // Typing only eight characters leaves the mask's last two places as underscores, and the
    // tooltip quotes them.
    QTest::keyClicks(prossima, "28/02/20");
    const QString rifiuto = QStringLiteral("\"28/02/20__\" non è un valore valido per il campo \"Prossima visita\".");
    EXPECT_EQ(prossima->toolTip(), rifiuto);
    // The post must throw a DatasetError that carries the same text as the tooltip. If no
    // exception is thrown, ADD_FAILURE marks the test failed.
    try {
        visite->Query->post();
        ADD_FAILURE() << "the visit was stored with an impossible date";
    } catch (const DatasetError& e) {
        EXPECT_EQ(e.message(), rifiuto);
    }
    // After the refusal the row stays in edit, and the incomplete date and the PA value stay as
    // typed.
    EXPECT_EQ(visite->Query->state(), DatasetState::Edit);
    EXPECT_EQ(prossima->displayText(), "28/02/20__");
    EXPECT_EQ(pa->text(), "120/80");
    prossima->selectAll();
    QTest::keyClicks(prossima, "28/02/2027");
    // Once the date is complete, the post stores PA, weight and date together.
    visite->Query->post();
    EXPECT_EQ(righe("SELECT PA, PESO, DATAPROSSIMAVISITA FROM AZIENDE_LAVORATORI_VISITE WHERE CODICE = 70"),
              QStringList{"120/80|7|2027-02-28"});
}

TEST_F(VisiteTest, PastingAllVisitsDuplicatesThemWithTheirListsForWorkersFoundByName)
{
    ASSERT_TRUE(apriVisite());
    // Copying all visits puts an item with quantity -1 whose data names only the company. Copying
    // one visit adds a second item keyed by company, worker and visit.
    visite->mnuCopiaTutteVisite->trigger();
    auto* appunti = qobject_cast<TfrmClipboardBASE*>(master->GetAppunti());
    ASSERT_TRUE(appunti);
    const TAppunto& tutte = appunti->AppuntoDiElemento(appunti->ListView->item(0));
    EXPECT_EQ(tutte.Tabella, TTabella::AziendeLavoratoriVisite);
    EXPECT_EQ(tutte.Quantita, -1);
    EXPECT_EQ(tutte.Dati, "SIGLAAZIENDA=A1\r\n");
    visite->mnuCopiaVisita->trigger();
    EXPECT_EQ(appunti->AppuntoDiElemento(appunti->ListView->item(1)).Dati, "SIGLAAZIENDA=A1\r\nC_LAVORATORE=50\r\nCODICE=70\r\n");

    // BETA has both workers by name, and the department MAGAZZINO for ROSSI; not the duty.
    archive->run(QStringList{
        "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES ('B2', 41)",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_REPARTO) VALUES ('B2', 150, 'ROSSI', 'MARIO', 41)",
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 151, 'BIANCHI', 'ANNA')",
    });
    // Switching the current company to B2 and running the event loop makes the form follow to B2,
    // which has no visits.
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"B2"}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(visite->Query->isEmpty());
    visite->IncollaDagliAppunti(tutte);
    EXPECT_TRUE(ui.messages().isEmpty()) << ui.messageTexts().join('\n').toStdString();

    // Each visit finds its worker in B2 by name and takes that worker's B2 department. Because B2
    // lacks duty 30, the code is empty but the duty's text is kept, and the copies lose the report
    // link.
    EXPECT_EQ(righe("SELECT DES_LAVORATORE, DATA, COALESCE(C_MANSIONE, 0), DES_MANSIONE, DES_REPARTO, "
                    "COALESCE(C_RELAZIONE, 0), DES_TIPOVISITA FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = 'B2' "
                    "ORDER BY DATA"),
              (QStringList{"ROSSI MARIO|2026-03-01|0|SALDATORE|MAGAZZINO|0|preventiva",
                           "ROSSI MARIO|2026-05-02|0||MAGAZZINO|0|periodica", "BIANCHI ANNA|2026-05-03|0|||0|periodica"}));
    // The copies receive new codes, and none of them reuses 70, 71 or 72.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = 'B2' AND CODICE IN (70, 71, 72)"),
              QStringList{"0"});
    // Pairs each detail table with an expression of the texts it copies, and the order matches
    // attesi.
    const char* liste[][2] = {
        {"AZIENDE_LAVOR_VISITE_ESAMI", "DES_ESAME || '/' || ESITO"},
        {"AZIENDE_LAV_VISITE_LIMITAZIONI", "DES_LIMITAZIONE || '/' || DES_LIMITAZIONE_ESTESA"},
        {"AZIENDE_LAV_VISITE_PRESCRIZIONI", "DES_PRESCRIZIONE"},
        {"AZIENDE_LAV_VISITE_SOST_CHIM", "DES_SOSTANZA_CHIMICA"},
        {"AZIENDE_LAV_VISITE_ESAMI_SPEC", "DES_ESAME_SPECIALISTICO"},
    };
    const QStringList attesi = {"AUDIOMETRIA/O|150", "NO CARICHI/NON SOLLEVARE PESI|150", "OTOPROTETTORI|150", "PIOMBO|150",
                                "ECG|150"};
    // Each detail row is joined to its visit by company and code, so a row counts only when it
    // points at a copied visit of worker 150.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(righe(QStringLiteral("SELECT %1, D.C_LAVORATORE FROM %2 D JOIN AZIENDE_LAVORATORI_VISITE V "
                                       "ON V.SIGLAAZIENDA = D.SIGLAAZIENDA AND V.CODICE = D.C_VISITA WHERE D.SIGLAAZIENDA = 'B2'")
                            .arg(QLatin1String(liste[i][1]), QLatin1String(liste[i][0]))),
                  QStringList{attesi[i]})
            << liste[i][0];
    EXPECT_EQ(visite->Query->recordCount(), 3);
    EXPECT_EQ(visite->Query->state(), DatasetState::Browse);

    // An item of another table does nothing.
    visite->IncollaDagliAppunti(TAppunto{TTabella::AziendeLavoratori, -1, "Lavoratori", "SIGLAAZIENDA=A1\r\n"});
    // An item from the workers table adds no visit, and the total stays at the three of A1 plus
    // the three of B2.
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE"), QStringList{"6"});
}

TEST_F(VisiteTest, AWorkerMissingByNameLeavesNothingOfThePaste)
{
    archive->run(QStringLiteral(
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('B2', 150, 'ROSSI', 'MARIO')"));
    ASSERT_TRUE(master->Aziende->locate("SIGLA", {"B2"}));
    ASSERT_TRUE(apri(visite));
    // BIANCHI has no worker of that name in B2. The error undoes the whole paste, ROSSI's visits
    // included.
    visite->IncollaDagliAppunti(TAppunto{TTabella::AziendeLavoratoriVisite, -1, "Visite", "SIGLAAZIENDA=A1\r\n"});
    EXPECT_EQ(ui.messageTexts(), (QStringList{"Impossibile trovare il lavoratore \"BIANCHI ANNA\"",
                                              "Si è verificato un errore durante la copia dei dati negli appunti"}));
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = 'B2'"), QStringList{"0"});
    EXPECT_EQ(righe("SELECT COUNT(*) FROM AZIENDE_LAVOR_VISITE_ESAMI WHERE SIGLAAZIENDA = 'B2'"), QStringList{"0"});
    EXPECT_TRUE(visite->Query->isEmpty());
    EXPECT_EQ(visite->Query->state(), DatasetState::Browse);
}

// At its size the dialog shows every column whole, its periodicity in the catalogue's words.
TEST_F(VisiteTest, TheNeededExamsShowEveryColumnAndThePeriodicityInWords)
{
    ASSERT_TRUE(apriVisite());
    TdlgEsamiNecessari dialogo(visite);
    dialogo.FormCreate();
    dialogo.ImpostaVisita("A1", 50, 71);
    // The dialog is shown and events are processed, so the grid has its real size before the
    // column edges are measured.
    dialogo.show();
    QCoreApplication::processEvents();
    DbGrid* griglia = dialogo.Griglia;
    ASSERT_GT(griglia->model()->rowCount(), 0);
    QStringList testi;
    for (int c = 0; c < griglia->model()->columnCount(); ++c) {
        const QModelIndex cella = griglia->model()->index(0, c);
        const auto* delegato = qobject_cast<const QStyledItemDelegate*>(griglia->itemDelegateForIndex(cella));
        // Only the Periodicità column is recorded, in the text its delegate would display.
        if (griglia->model()->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8("Periodicità"))
            testi << (delegato ? delegato->displayText(cella.data(), QLocale()) : cella.data().toString());
        // Each column's right edge, its viewport position plus its width, must lie within the
        // viewport, so no column is cut.
        const int destra = griglia->horizontalHeader()->sectionViewportPosition(c) + griglia->columnWidth(c);
        EXPECT_LE(destra, griglia->viewport()->width()) << griglia->model()->headerData(c, Qt::Horizontal).toString().toStdString();
    }
    EXPECT_EQ(testi, QStringList{"Anni"});
}

TEST_F(VisiteTest, TheNeededExamsButtonsAddAndRemoveTheExamsOfTheVisit)
{
    ASSERT_TRUE(apriVisite());
    ASSERT_TRUE(visite->Query->locate("CODICE", {71}));
    TdlgEsamiNecessari dialogo(visite);
    dialogo.FormCreate();
    dialogo.ImpostaVisita("A1", 50, 71);
    Dataset* esami = dialogo.AziendeLavVisiteTrovaEsami;
    // ROSSI's risks call for AUDIOMETRIA, done at visit 70, and SPIROMETRIA, never done.
    EXPECT_EQ(valori(esami, "DES_ESAME"), (QStringList{"AUDIOMETRIA", "SPIROMETRIA"}));
    // An empty last-visit date marks an exam never done.
    EXPECT_EQ(valori(esami, "ULTIMAVISITA"), (QStringList{"01/03/2026", ""}));
    const QString sql = QStringLiteral("SELECT DES_ESAME, DATA FROM AZIENDE_LAVOR_VISITE_ESAMI WHERE C_VISITA = 71 ORDER BY 1");
    // Each case names a dialog button by a member pointer, the exam to make current first, and the
    // exams of visit 71 expected afterwards.
    const struct {
        QToolButton* TdlgEsamiNecessari::*pulsante;
        const char* esameCorrente;
        QStringList attesi;
    } casi[] = {
        {&TdlgEsamiNecessari::btnAggiungiEsame, "SPIROMETRIA", {"SPIROMETRIA|2026-05-02"}},
        {&TdlgEsamiNecessari::btnAggiungiTutti, "AUDIOMETRIA", {"AUDIOMETRIA|2026-05-02", "SPIROMETRIA|2026-05-02"}},
        {&TdlgEsamiNecessari::btnEliminaEsame, "AUDIOMETRIA", {"SPIROMETRIA|2026-05-02"}},
        {&TdlgEsamiNecessari::btnAggiungiTutti, "AUDIOMETRIA", {"AUDIOMETRIA|2026-05-02", "SPIROMETRIA|2026-05-02"}},
        {&TdlgEsamiNecessari::btnEliminaEsami, "AUDIOMETRIA", {}},
    };
    int messaggi = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.esameCorrente);
        // Every exam takes visit 71's date, and removing the current AUDIOMETRIA leaves
        // SPIROMETRIA.
        ASSERT_TRUE(esami->locate("DES_ESAME", {c.esameCorrente}));
        (dialogo.*c.pulsante)->click();
        EXPECT_EQ(righe(sql), c.attesi);
        // Every click adds exactly one success message.
        EXPECT_EQ(ui.messageTexts().size(), ++messaggi);
        EXPECT_EQ(ui.messageTexts().last(), "Operazione completata con successo");
        // The visit's exams show the change at once.
        EXPECT_EQ(visite->VisiteEsami->recordCount(), c.attesi.size());
    }

    // A worker with no exams: the current-exam buttons do nothing, the others still run.
    dialogo.ImpostaVisita("A1", 51, 72);
    EXPECT_TRUE(esami->isEmpty());
    dialogo.btnAggiungiEsame->click();
    dialogo.btnEliminaEsame->click();
    // The two buttons that act on the current exam add no message, while the two that act on all
    // exams still report success.
    EXPECT_EQ(ui.messageTexts().size(), messaggi);
    dialogo.btnAggiungiTutti->click();
    dialogo.btnEliminaEsami->click();
    EXPECT_EQ(ui.messageTexts().size(), messaggi + 2);
}

TEST_F(VisiteTest, RowsOfALookupWindowDropOnlyOnTheirOwnList)
{
    ASSERT_TRUE(apriVisite());
    // The two rows carry the lookup kind and the catalogue fields. The limitation row brings an
    // extended text that differs from the catalogue's.
    const auto prescrizione = rigaZoom(TTabella::VisitePrescrizioni,
                                       {{"CODICE", 81}, {"DESCRIZIONE", "OTOPROTETTORI"}, {"DESCRIZIONE_ESTESA", "USARE CUFFIE"}});
    const auto limitazione = rigaZoom(TTabella::VisiteLimitazioni,
                                      {{"CODICE", 80}, {"DESCRIZIONE", "NO CARICHI"}, {"DESCRIZIONE_ESTESA", "ALTRO TESTO"}});
    QMimeData testo;
    testo.setText(QStringLiteral("OTOPROTETTORI"));
    auto* memoPrescrizione = visite->pnlDettaglioPrescrizione->findChild<QPlainTextEdit*>();
    const auto* sostanze = visite->findChild<QGroupBox*>("pnlEsamiLaboratorio");
    const struct {
        const char* dove;
        QWidget* controllo;
        const QMimeData* dati;
        bool accettato;
    } casi[] = {
        {"prescription on limitations", visite->pnlLimitazioni, prescrizione.get(), false},
        {"prescription on the limitations grid", visite->GrigliaLimitazioni->viewport(), prescrizione.get(), false},
        {"plain text on prescriptions", visite->pnlPrescrizioni, &testo, false},
        {"prescription on its memo", memoPrescrizione->viewport(), prescrizione.get(), true},
        {"prescription on its grid", visite->GrigliaPrescrizioni->viewport(), prescrizione.get(), true},
        {"limitation on its detail", visite->pnlDettaglioLimitazione, limitazione.get(), true},
        {"substance on the hidden list", const_cast<QGroupBox*>(sostanze), rigaZoom(TTabella::SostanzeChimiche, {{"CODICE", 82}}).get(),
         false},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.dove);
        EXPECT_EQ(trascina(c.controllo, *c.dati, false), c.accettato);
    }

    // Visit 71 has no prescriptions: the drop inserts one, still to be saved, and the form takes
    // the activation from the lookup window with the bars on the new row.
    ASSERT_TRUE(visite->Query->locate("CODICE", {71}));
    visite->PageC->setCurrentWidget(visite->tsGiudizi);
    // Clicking the prescriptions list's Importa opens the lookup window that GetFormZoom returns.
    for (const TfrmVisite::TListaVisita& lista : visite->Liste())
        if (lista.Query == visite->VisitePrescrizioni)
            lista.Importa->click();
    QWidget* zoom = master->GetFormZoom(TTabella::VisitePrescrizioni);
    ASSERT_TRUE(zoom);
    // Making the lookup window active stands for the user dragging from it.
    QApplication::setActiveWindow(zoom);
    ASSERT_EQ(QApplication::activeWindow(), zoom);
    ASSERT_TRUE(trascina(visite->GrigliaPrescrizioni->viewport(), *prescrizione, true));
    QCoreApplication::processEvents();
    // After the drop the visits form's window is active again, and the bars act on the
    // prescriptions.
    EXPECT_EQ(QApplication::activeWindow(), visite->window());
    EXPECT_EQ(master->DsPnlBars(), visite->DsVisitePrescrizioni);
    Dataset* prescrizioni = visite->VisitePrescrizioni;
    // The drop leaves the new row in insert with the three dragged values, and the post below
    // stores it.
    EXPECT_EQ(prescrizioni->state(), DatasetState::Insert);
    EXPECT_EQ(prescrizioni->fieldByName("C_PRESCRIZIONE")->asString(), "81");
    EXPECT_EQ(prescrizioni->fieldByName("DES_PRESCRIZIONE")->asString(), "OTOPROTETTORI");
    EXPECT_EQ(prescrizioni->fieldByName("DES_PRESCRIZIONE_ESTESA")->asString(), "USARE CUFFIE");
    prescrizioni->post();
    // The dragged texts go into the row as they are.
    ASSERT_TRUE(trascina(visite->pnlLimitazioni, *limitazione, true));
    visite->VisiteLimitazioni->post();
    // The dragged extended text is stored as it came, and the catalogue's text does not replace
    // it.
    EXPECT_EQ(righe("SELECT C_PRESCRIZIONE, DES_PRESCRIZIONE_ESTESA FROM AZIENDE_LAV_VISITE_PRESCRIZIONI WHERE C_VISITA = 71"),
              QStringList{"81|USARE CUFFIE"});
    EXPECT_EQ(righe("SELECT DES_LIMITAZIONE_ESTESA FROM AZIENDE_LAV_VISITE_LIMITAZIONI WHERE C_VISITA = 71"),
              QStringList{"ALTRO TESTO"});
}

TEST_F(VisiteTest, TheJudgementListsWaitForTheVisitAndKeepTheFocusWhileHalfTyped)
{
    ASSERT_TRUE(apriVisite());
    visite->PageC->setCurrentWidget(visite->tsGiudizi);
    visite->Query->edit();
    // Entering the list while the visit is still in edit beeps, and the bars and the focus stay
    // with the visit.
    visite->pnlLimitazioniEnter(visite->pnlLimitazioni);
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(master->DsPnlBars(), visite->Ds);
    EXPECT_EQ(visite->focusWidget(), visite->cboGiudizio);
    visite->Query->post();
    // Once the visit is posted, entering the list moves the bars to it, and leaving it gives them
    // back.
    visite->pnlLimitazioniEnter(visite->pnlLimitazioni);
    EXPECT_EQ(master->DsPnlBars(), visite->DsVisiteLimitazioni);
    EXPECT_TRUE(visite->pnlLimitazioniExit(visite->pnlLimitazioni));
    EXPECT_EQ(master->DsPnlBars(), visite->Ds);

    visite->VisitePrescrizioni->insert();
    // Leaving a list whose row is half typed is refused with a beep, and the focus stays in that
    // list's detail.
    EXPECT_FALSE(visite->pnlLimitazioniExit(visite->pnlPrescrizioni));
    EXPECT_EQ(ui.beeps(), 2);
    EXPECT_EQ(master->DsPnlBars(), visite->DsVisitePrescrizioni);
    EXPECT_TRUE(visite->pnlDettaglioPrescrizione->isAncestorOf(visite->focusWidget()));
    EXPECT_EQ(visite->DataSourceAttivo(), visite->DsVisitePrescrizioni);
    visite->VisitePrescrizioni->cancel();
    // Cancelling the row hands the active source back to the visit, and showing the exams page
    // makes the exams list active.
    EXPECT_EQ(visite->DataSourceAttivo(), visite->Ds);
    visite->PageC->setCurrentWidget(visite->tsEsami);
    EXPECT_EQ(visite->DataSourceAttivo(), visite->DsVisiteEsami);
}

TEST_F(VisiteTest, TheChecksPageAndTheHiddenListsGiveTheBarsToTheVisit)
{
    ASSERT_TRUE(apriVisite());
    visite->PageC->setCurrentWidget(visite->tsAccertamenti);
    // The limitations source is activated first, so the check shows that focusing the memo hands
    // the bars back to the visit.
    visite->AttivaDataSource(visite->DsVisiteLimitazioni);
    visite->findChild<QPlainTextEdit*>("MemoProgrammaSorveglianza")->setFocus();
    EXPECT_EQ(master->DsPnlBars(), visite->Ds);

    // The hidden specialist list sends the focus on to the spirometry.
    visite->AttivaDataSource(visite->DsVisiteEsamiSpecialistici);
    // Entering the hidden specialist list does not keep the bars; the bars return to the visit and
    // the focus moves into the spirometry panel.
    visite->pnlEsamiLaboratorioSpecialisticiEnter();
    EXPECT_EQ(master->DsPnlBars(), visite->Ds);
    EXPECT_TRUE(visite->pnlSpirometria->isAncestorOf(QApplication::focusWidget()));
}

TEST_F(VisiteTest, TheHiddenListsKeepTheirColumnWidths)
{
    ASSERT_TRUE(apriVisite());
    visite->GrigliaSostanzeChimiche->setColumnWidth(0, 123);
    visite->GrigliaEsamiSpecialistici->setColumnWidth(0, 321);
    // Deleting the form nulls the QPointer, so apriVisite builds a new form, which must read the
    // saved widths back.
    delete visite.data();
    ASSERT_TRUE(apriVisite());
    EXPECT_EQ(visite->GrigliaSostanzeChimiche->columnWidth(0), 123);
    EXPECT_EQ(visite->GrigliaEsamiSpecialistici->columnWidth(0), 321);
}

TEST_F(VisiteTest, ANewExamCarriesTheVisitsWorkerAndDateAndTheInfoWindowFollowsTheRow)
{
    ASSERT_TRUE(apriVisite());
    ASSERT_TRUE(visite->Query->locate("CODICE", {71}));
    visite->VisiteEsami->insert();
    // The new exam row takes visit 71's worker and date and an outcome of N.
    EXPECT_EQ(visite->VisiteEsami->fieldByName("DES_LAVORATORE")->asString(), "ROSSI MARIO");
    EXPECT_EQ(visite->VisiteEsami->fieldByName("DATA")->value().toDate(), QDate(2026, 5, 2));
    EXPECT_EQ(visite->VisiteEsami->fieldByName("ESITO")->asString(), "N");
    visite->VisiteEsami->fieldByName("C_ESAME")->setValue(21);
    visite->VisiteEsami->post();
    // The post fills the exam's name from code 21.
    EXPECT_EQ(visite->VisiteEsami->fieldByName("DES_ESAME")->asString(), "SPIROMETRIA");

    visite->btnInfoEsame->click();
    ASSERT_TRUE(visite->fltWinInfoEsami->isVisible());
    Dataset* info = visite->AziendeLavorVisiteEsamiCtrlParam;
    // The info window shows the exam's last date, which for the new row is visit 71's date.
    EXPECT_EQ(info->fieldByName("ULTIMAVISITA")->value().toDate(), QDate(2026, 5, 2));
    ASSERT_TRUE(visite->Query->locate("CODICE", {70}));
    // Moving to visit 70 changes the current exam row, and the info window follows it.
    EXPECT_EQ(info->fieldByName("ULTIMAVISITA")->value().toDate(), QDate(2026, 3, 1)) << "AUDIOMETRIA at visit 70";
    visite->btnInfoEsame->click();
    EXPECT_FALSE(visite->fltWinInfoEsami->isVisible());
}

TEST_F(VisiteTest, PositioningFindsTheVisitBeepsForAMissingOneAndWaitsWhileAListIsChanged)
{
    ASSERT_TRUE(apri(visite));
    // The company is given in lowercase and is still found. The form moves to visit 71 and shows
    // its details.
    PosizionaVisita(visite, "a1", 71);
    EXPECT_EQ(campo("CODICE"), "71");
    EXPECT_EQ(visite->PageC->currentWidget(), visite->tsDettagli);
    visite->PageC->setCurrentWidget(visite->tsElenco);
    PosizionaVisita(visite, "A1", 99);
    // A missing visit beeps and leaves the page as it was.
    EXPECT_EQ(ui.beeps(), 1);
    EXPECT_EQ(visite->PageC->currentWidget(), visite->tsElenco);
    visite->VisiteLimitazioni->insert();
    PosizionaVisita(visite, "A1", 72);
    // While a detail list is in insert, positioning is refused with a message and the current
    // visit stays 71.
    EXPECT_EQ(ui.messageTexts(), QStringList{"La schermata è occupata da un'operazione sulle registrazioni."});
    EXPECT_EQ(campo("CODICE"), "71");
    visite->VisiteLimitazioni->cancel();
}

// The list's "Ricerca" finds a visit by its date typed as the list shows it; the similarity search
// filters by what "Estesa" holds, and with "Estesa" empty shows every visit again, whatever
// "Ricerca" holds (that one only moves to a row).
TEST_F(VisiteTest, TheListsSearchFindsADateAsShownAndTheSimilaritySearchFiltersByEstesa)
{
    ASSERT_TRUE(apri(visite));
    visite->PageC->setCurrentWidget(visite->tsElenco);
    visite->Query->first();
    // Typing 03/05 finds visit 72, dated 2026-05-03, because the list shows dates as dd/MM.
    QTest::keyClicks(visite->IncSearch, QStringLiteral("03/05"));
    EXPECT_EQ(campo("CODICE"), "72");
    const auto elencate = [this] {
        QStringList codici;
        for (visite->Query->first(); !visite->Query->eof(); visite->Query->next())
            codici << campo("CODICE");
        return codici;
    };
    const QStringList tutte = elencate();
    visite->eRicercaLike->setText(QStringLiteral("bian"));
    visite->btnRicercaLike->click();
    // The similarity search keeps only BIANCHI's visit.
    EXPECT_EQ(elencate(), QStringList{"72"});
    visite->eRicercaLike->clear();
    QTest::keyClicks(visite->IncSearch, QStringLiteral("bian"));
    visite->btnRicercaLike->click();
    // With Estesa cleared, the search shows every visit again even though the Ricerca field holds
    // text.
    EXPECT_EQ(elencate(), tutte);
}

TEST_F(VisiteTest, TheRelatedCommandsOpenTheWorkerAndTheLookupWindows)
{
    ASSERT_TRUE(apriVisite());
    visite->mnuApriLavoratore->trigger();
    QCoreApplication::processEvents();
    // The worker's form opens on worker 50 and shows its details page.
    auto* lavoratori = FormAperto<TfrmLavoratori>(master.get());
    ASSERT_TRUE(lavoratori);
    EXPECT_EQ(lavoratori->Query->fieldByName("CODICE")->asString(), "50");
    EXPECT_EQ(lavoratori->PageC->currentWidget(), lavoratori->tsDettagli);
    // Visit 70 was for SALDATORE, ACME's duty and the catalogue's.
    visite->mnuApriMansioneAzienda->trigger();
    QCoreApplication::processEvents();
    auto* aziendali = FormAperto<TfrmMansioniAzienda>(master.get());
    ASSERT_TRUE(aziendali);
    EXPECT_EQ(aziendali->Query->fieldByName("C_MANSIONE")->asString(), "30");
    visite->mnuApriMansioneGenerica->trigger();
    QCoreApplication::processEvents();
    auto* generiche = FormAperto<TfrmMansioni>(master.get());
    ASSERT_TRUE(generiche);
    EXPECT_EQ(generiche->Query->fieldByName("CODICE")->asString(), "30");

    // "Importa" brings forward the lookup window of the list's catalogue.
    for (const TfrmVisite::TListaVisita& lista : visite->Liste()) {
        // Lists without an Importa button are skipped.
        if (!lista.Importa)
            continue;
        SCOPED_TRACE(lista.Query->objectName().toStdString());
        lista.Importa->click();
        QWidget* zoom = master->GetFormZoom(lista.Tipo);
        ASSERT_TRUE(zoom);
        EXPECT_TRUE(zoom->isVisible());
    }
}

TEST_F(VisiteTest, ThePrintCopyBindsTheCompanyAsAParameter)
{
    ASSERT_TRUE(apri(visite));
    AbstractDataset* stampa = visite->DatasetStampa();
    auto* copia = qobject_cast<Dataset*>(stampa);
    ASSERT_TRUE(copia);
    // The company's code does not appear in the copy's SQL, yet opening the copy yields A1's three
    // visits, so the company must be bound as a parameter.
    EXPECT_FALSE(copia->sql().contains("A1")) << copia->sql().toStdString();
    copia->open();
    // The copy is opened and closed here, so the printing dataset's state does not depend on the
    // form.
    EXPECT_EQ(valori(copia, "CODICE"), (QStringList{"70", "71", "72"}));
    copia->close();
    EXPECT_EQ(visite->TitoloStampa(), "Azienda: ACME SPA\r\nElenco visite lavoratori");
}

TEST_F(VisiteTest, ANewLimitationGoesIntoTheRowBeingInsertedAndOnlyIntoTheLookupWhileBrowsing)
{
    ASSERT_TRUE(apriVisite());
    ASSERT_TRUE(visite->Query->locate("CODICE", {71}));
    // The queued handler fills in the quick-insert wizard as a user would and confirms it, and its
    // result becomes the dialog's answer.
    auto nuova = [&](const char* descrizione) {
        ui.answerDialog([descrizione](QDialog& d) {
            auto& w = static_cast<TfrmWizardInserimentoRapido&>(d);
            w.show();
            QTest::keyClicks(w.SearchPanel->editor(QStringLiteral("DESCRIZIONE")), QString::fromLatin1(descrizione));
            w.BitBtn1->click();
            const int risultato = w.result();
            w.hide();
            return risultato;
        });
        visite->findChild<QToolButton*>("btnNuovaLimitazione")->click();
    };
    nuova("vibrazioni");
    // While browsing, the new limitation goes only into the catalogue lookup, and the visit's list
    // stays in Browse.
    EXPECT_EQ(visite->VisiteLimitazioni->state(), DatasetState::Browse);
    EXPECT_TRUE(visite->Limitazioni->locate("DESCRIZIONE", {"VIBRAZIONI"}));

    visite->VisiteLimitazioni->insert();
    nuova("quota");
    // With a row being inserted, the new limitation fills that row, which stays in insert until
    // the post stores the uppercase QUOTA.
    EXPECT_EQ(visite->VisiteLimitazioni->state(), DatasetState::Insert);
    visite->VisiteLimitazioni->post();
    EXPECT_EQ(righe("SELECT DES_LIMITAZIONE FROM AZIENDE_LAV_VISITE_LIMITAZIONI WHERE C_VISITA = 71"), QStringList{"QUOTA"});
}

} // namespace

// At the form's own size the judgement page shows its lists, memos and transmission data apart,
// with room for a few rows in each list.
TEST_F(VisiteTest, TheJudgementPageFitsItsListsAndMemosAtTheDefaultSize)
{
    // A work area that holds the form's default size, as on a 1400 x 1000 screen.
    master->setGeometry(0, 0, 1400, 1000);
    // The form opens within the work area set just above.
    ASSERT_TRUE(apriVisite());
    visite->PageC->setCurrentWidget(visite->tsGiudizi);
    QCoreApplication::processEvents();
    QWidget* pagina = visite->tsGiudizi;
    // Collects the two lists plus the page's memos, the next-visit date editor and the report
    // check box, in that order.
    QList<QWidget*> parti = {visite->pnlLimitazioni, visite->pnlPrescrizioni};
    for (const char* nome : {"MemoOsservazioni", "MemoNoteGiudizio", "MemoReferto", "MemoDenuncia", "eDATAPROSSIMAVISITA",
                             "cbFLAG_CONTEGGIA_RELAZIONE"})
        parti << pagina->findChild<QWidget*>(QLatin1String(nome));
    // Maps each widget to page coordinates, so widgets nested in different panels can be compared.
    auto riquadro = [pagina](const QWidget* w) { return QRect(w->mapTo(pagina, QPoint(0, 0)), w->size()); };
    // Each part must be visible and lie inside the page, and the nested loop checks every pair of
    // parts once for overlap.
    for (qsizetype i = 0; i < parti.size(); ++i) {
        ASSERT_TRUE(parti[i]);
        SCOPED_TRACE(parti[i]->objectName().toStdString());
        EXPECT_TRUE(parti[i]->isVisible());
        EXPECT_TRUE(pagina->rect().contains(riquadro(parti[i])));
        for (qsizetype j = i + 1; j < parti.size(); ++j)
            EXPECT_FALSE(riquadro(parti[i]).intersects(riquadro(parti[j]))) << parti[j]->objectName().toStdString();
    }
    for (DbGrid* griglia : {visite->GrigliaLimitazioni, visite->GrigliaPrescrizioni})
        EXPECT_GE(griglia->viewport()->height(), 3 * griglia->verticalHeader()->defaultSectionSize());
    // parti[2] and parti[3] are MemoOsservazioni and MemoNoteGiudizio.
    for (QWidget* memo : {parti[2], parti[3]})
        EXPECT_GE(memo->height(), 40);
    // Each list's detail: the lookup shows a description, the memo a few lines, and the memo takes
    // the height its panel has left.
    for (QGroupBox* dettaglio : {visite->pnlDettaglioLimitazione, visite->pnlDettaglioPrescrizione}) {
        SCOPED_TRACE(dettaglio->objectName().toStdString());
        const auto* combo = dettaglio->findChild<LookupCombo*>();
        const auto* memo = dettaglio->findChild<QPlainTextEdit*>();
        ASSERT_TRUE(combo && memo);
        EXPECT_GE(combo->width(), 200);
        // Dividing the viewport height by the line spacing gives the number of whole lines shown,
        // which must be at least four.
        EXPECT_GE(memo->viewport()->height() / memo->fontMetrics().lineSpacing(), 4);
        EXPECT_LE(dettaglio->contentsRect().bottom() - memo->geometry().bottom(), 16) << "nothing empty under the memo";
    }
}
