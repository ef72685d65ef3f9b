/*
 * Tests how a change posted in one form reaches the queries of other open forms. An edit marks the
 * other queries' rows stale in place, while an insert or delete re-runs them and puts them back on
 * the same record. Queries being edited, excluded by their form, or in a form whose main query is
 * closed are left alone. Conteggio counts the two signals that tell these cases apart, and the
 * tests flush events after each post before checking. Registrations kept by TRegistroQuery are
 * tested for duplicates and for how they step the progress bar.
 */
#include "ArchivioFixture.h"

#include "Messaggi.h"
#include "RegistroQuery.h"

#include <QProgressBar>

namespace {

using BroadcastTest = ArchivioFixture;

// How a query was brought up to date: re-run (records reset) or rows marked stale in place.
struct Conteggio {
    // Connects to the two dataset signals that mark a re-run and a re-read.
    explicit Conteggio(Dataset* q)
    {
        QObject::connect(q, &AbstractDataset::recordsReset, &contesto, [this] { ++rieseguita; });
        // Only a negative row counts, the signal that marks every row rather than one.
        QObject::connect(q, &AbstractDataset::recordChanged, &contesto, [this](int riga) { riletta += riga < 0; });
    }
    // The connections use contesto as their context, so Qt drops them when the Conteggio is
    // destroyed and the lambdas never use a dead this.
    QObject contesto; // the counts go with it
    int rieseguita = 0;
    int riletta = 0;
};

} // namespace

TEST_F(BroadcastTest, AnEditUpdatesTheOtherFormInPlaceAndAnInsertOrDeleteReRunsItOnItsRow)
{
    QPointer<TfrmCatalogo> catalogo;
    QPointer<TfrmUsi> usi;
    apri(catalogo);
    apri(usi);
    ASSERT_TRUE(catalogo && usi);
    // Registered: its deletes are told by the message alone.
    catalogo->RegistraQuery(catalogo->Query, 1);
    Dataset* lookup = usi->qryCatalogo;
    ASSERT_TRUE(lookup->locate(QStringLiteral("CODICE"), {3}));
    // Counting starts after the lookup is positioned, so opening and locating are not counted.
    const Conteggio conteggio(lookup);

    // Edit: re-read in place, nothing re-run, the row stays.
    ASSERT_TRUE(catalogo->Query->locate(QStringLiteral("CODICE"), {3}));
    catalogo->Query->edit();
    catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("GAMMA NUOVA"));
    catalogo->Query->post();
    QCoreApplication::processEvents();
    EXPECT_EQ(conteggio.rieseguita, 0);
    EXPECT_EQ(conteggio.riletta, 1);
    EXPECT_EQ(lookup->fieldByName("CODICE")->asInteger(), 3);
    EXPECT_EQ(lookup->valueAt(lookup->recNo(), 1).toString(), "GAMMA NUOVA");
    // The receiving form logs one entry in dopo each time qryCatalogo is brought up to date.
    EXPECT_EQ(usi->dopo, QStringList{"qryCatalogo:4"});

    // Insert and delete: re-run, back on the same record.
    catalogo->Query->insert();
    catalogo->Query->fieldByName("CODICE")->setValue(0);
    catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("ZERO"));
    catalogo->Query->post();
    QCoreApplication::processEvents();
    // The insert of code 0 re-runs the lookup once: 6 rows, still on CODICE 3.
    EXPECT_EQ(conteggio.rieseguita, 1);
    EXPECT_EQ(lookup->recordCount(), 6);
    EXPECT_EQ(lookup->fieldByName("CODICE")->asInteger(), 3);

    ASSERT_TRUE(catalogo->Query->locate(QStringLiteral("CODICE"), {4}));
    ui.answer(UiButton::Yes);
    catalogo->Query->deleteRecord();
    catalogo->Query->post();
    QCoreApplication::processEvents();
    // The delete of code 4 re-runs it again: 5 rows, still on CODICE 3.
    EXPECT_EQ(conteggio.rieseguita, 2);
    EXPECT_EQ(lookup->recordCount(), 5);
    EXPECT_EQ(lookup->fieldByName("CODICE")->asInteger(), 3);
    EXPECT_EQ(usi->dopo, (QStringList{"qryCatalogo:4", "qryCatalogo:5", "qryCatalogo:6"}));
}

TEST_F(BroadcastTest, AQueryBeingEditedTheOwnTableAndAClosedFormAreLeftAlone)
{
    QPointer<TfrmCatalogo> catalogo;
    QPointer<TfrmUsi> usi;
    apri(catalogo);
    apri(usi);
    ASSERT_TRUE(catalogo && usi);
    // The sender's own registration on its own table.
    auto* propria = new Dataset(catalogo);
    propria->setTransaction(catalogo->Tran);
    propria->setSql(QStringLiteral("SELECT CODICE, DESCRIZIONE FROM CATALOGO"));
    propria->open();
    catalogo->RegistraQuery(propria, 1);
    const Conteggio suPropria(propria);
    const Conteggio suLookup(usi->qryCatalogo);

    auto inserisci = [&](int codice) {
        catalogo->Query->insert();
        catalogo->Query->fieldByName("CODICE")->setValue(codice);
        catalogo->Query->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("NUOVO"));
        catalogo->Query->post();
        QCoreApplication::processEvents();
    };

    // Being edited: the typed value stays.
    usi->qryCatalogo->edit();
    usi->qryCatalogo->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("SCRITTO"));
    inserisci(30);
    EXPECT_EQ(usi->qryCatalogo->state(), DatasetState::Edit);
    EXPECT_EQ(usi->qryCatalogo->fieldByName("DESCRIZIONE")->asString(), "SCRITTO");
    EXPECT_EQ(suLookup.rieseguita, 0);
    usi->qryCatalogo->cancel();
    EXPECT_EQ(suPropria.rieseguita, 0);

    // Left out by the form's own exclusion.
    usi->escluso = usi->qryCatalogo;
    inserisci(31);
    EXPECT_EQ(suLookup.rieseguita, 0);
    usi->escluso = nullptr;

    // A receiver whose main query is closed.
    usi->Query->close();
    inserisci(32);
    EXPECT_EQ(suLookup.rieseguita, 0);
    EXPECT_EQ(suPropria.rieseguita, 0);
    // None of the three skipped cases shows an error.
    EXPECT_TRUE(ui.messages().isEmpty());
}

TEST_F(BroadcastTest, ARegistrationIsKeptOnceAndAListDetailFormRegistersEveryPair)
{
    QPointer<TfrmUsi> usi;
    apri(usi);
    ASSERT_TRUE(usi);
    // Opening the form registers one pair; registering it again keeps the count at 1.
    // RegistraQueries adds every query with every number: 2 queries times 2 numbers make 4, and
    // the pair already held is not counted twice.
    EXPECT_EQ(usi->QueryRegistrate().Conta(), 1);
    usi->RegistraQuery(usi->qryCatalogo, 1);
    EXPECT_EQ(usi->QueryRegistrate().Conta(), 1);
    usi->RegistraQueries({usi->qryCatalogo, usi->qryDettaglio}, {1, 2});
    EXPECT_EQ(usi->QueryRegistrate().Conta(), 4);
    usi->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(usi);
}

TEST_F(BroadcastTest, ATableTheMapLacksIsReportedThroughTheHandlerOnEveryMessage)
{
    QPointer<TfrmCatalogo> sconosciuta;
    apri(sconosciuta);
    ASSERT_TRUE(sconosciuta);
    // With a table name the map lacks, each message reports the error through the handler, so the
    // count of messages rises to 1 and then 2.
    sconosciuta->tabella = QStringLiteral("SCONOSCIUTA");
    for (int volta = 1; volta <= 2; ++volta) {
        PostaMessaggio(sconosciuta, TMessaggio::DatiCambiati, 1, 4);
        QCoreApplication::processEvents();
        ASSERT_EQ(ui.messages().size(), volta);
        EXPECT_EQ(ui.messages().constLast().text, "Si è verificato un errore: \nSCONOSCIUTA non definito");
    }
    // Closed: not asked.
    sconosciuta->Query->close();
    PostaMessaggio(sconosciuta, TMessaggio::DatiCambiati, 1, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(ui.messages().size(), 2);
}

TEST_F(BroadcastTest, ADeleteInAFormThatRegisteredNothingRefreshesTheOtherFormsQueriesOnTheTable)
{
    QPointer<TfrmCatalogo> catalogo;
    QPointer<TfrmUsi> usi;
    apri(catalogo);
    apri(usi);
    ASSERT_TRUE(catalogo && usi);
    // The lookup is not registered here: only the FROM names the table.
    usi->SvuotaQueryRegistrate();
    ASSERT_TRUE(usi->qryCatalogo->locate(QStringLiteral("CODICE"), {2}));
    const Conteggio conteggio(usi->qryCatalogo);
    ASSERT_TRUE(catalogo->Query->locate(QStringLiteral("CODICE"), {4}));
    ui.answer(UiButton::Yes);
    catalogo->Query->deleteRecord();
    catalogo->Query->post();
    QCoreApplication::processEvents();
    EXPECT_GE(conteggio.rieseguita, 1);
    // The delete of code 4 leaves 4 rows, and the lookup stays on CODICE 2.
    EXPECT_EQ(usi->qryCatalogo->recordCount(), 4);
    EXPECT_EQ(usi->qryCatalogo->fieldByName("CODICE")->asInteger(), 2);
}

TEST(RegistroQuery, ClosedOrOtherTablesQueriesAreSkippedAndProgressIsStepped)
{
    // No database needed: closed queries are never touched.
    Dataset a;
    Dataset b;
    TRegistroQuery registro;
    registro.Registra(&a, 1);
    registro.Registra(&b, 2);
    // The repeated pair (a, 1) is dropped, leaving 3 registrations.
    registro.Registra(&a, 1);
    registro.Registra(&a, 2);
    EXPECT_EQ(registro.Conta(), 3);
    QProgressBar barra;
    barra.setRange(0, 3);
    barra.setValue(0);
    int chiamate = 0;
    TOpzioniRefresh opzioni;
    opzioni.Barra = &barra;
    opzioni.Escludi = [&](Dataset*, int) { ++chiamate; return false; };
    registro.Aggiorna(1, 5, opzioni);
    // The bar is stepped once for each of the 3 registrations even though the closed queries are
    // skipped, and Escludi is never called for them.
    EXPECT_EQ(barra.value(), 3);
    EXPECT_EQ(chiamate, 0);
    registro.Svuota();
    EXPECT_TRUE(registro.Vuoto());
}
