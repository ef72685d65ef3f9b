#include "ProgrammaDesktop.h"

namespace {

using DataEntry = ProgrammaDesktop;

} // namespace

TEST_F(DataEntry, ACompanyTypedAfterF3OnTheArchiveOpenedFromTheSideBarIsStored)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 0)); // Archivi, Aziende
    ASSERT_NO_FATAL_FAILURE(nuovo());
    // The first control takes the keys; Tab goes on to the name, whose blanks press nothing.
    scrivi(QStringLiteral("dsk"));
    tasti(QStringLiteral("Tab"));
    scrivi(QStringLiteral("L'Albero & C. à ș"));
    ASSERT_NO_FATAL_FAILURE(conferma());
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAUTENTE, RAGIONESOCIALE FROM AZIENDE")),
              QStringList{QStringLiteral("DSK|L'ALBERO & C. À Ș")});
}

TEST_F(DataEntry, AWorkerTypedAfterF3IsStoredForTheCurrentCompany)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        {"INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DSK1', 'DSK', 'AZIENDA DI PROVA')"}));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(1, 2)); // Archivi aziendali, Lavoratori
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("D'Amico & Ș"));
    tasti(QStringLiteral("Tab"));
    scrivi(QStringLiteral("Ștefan à"));
    ASSERT_NO_FATAL_FAILURE(conferma());
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAAZIENDA, COGNOME, NOME FROM AZIENDE_LAVORATORI")),
              QStringList{QStringLiteral("DSK1|D'AMICO & Ș|ȘTEFAN À")});
}

TEST_F(DataEntry, ACatalogueRowTypedAfterF3IsStored)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 1)); // Archivi, Comuni
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("Sant'Angelo & à ș"));
    ASSERT_NO_FATAL_FAILURE(conferma());
    ASSERT_NO_FATAL_FAILURE(esci());
    // The rows typed in: the initial archive's municipalities all have their province.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE PROVINCIA IS NULL")),
              QStringList{QStringLiteral("SANT'ANGELO & À Ș")});
}

// The program closed while a record is being changed asks that form's question, whose "No" keeps
// the program open with the typed change, which can then be saved.
TEST_F(DataEntry, ClosingTheProgramWithAPendingChangeAsksTheFormAndNoKeepsTheChange)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        {"INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DSK1', 'DSK', 'AZIENDA DI PROVA')"}));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 0)); // Archivi, Aziende
    tasti(QStringLiteral("F2"));
    ASSERT_TRUE(QTest::qWaitFor([] { return inModifica() > 2000; }, Attesa)) << Foto("modifica");
    tasti(QStringLiteral("ctrl+a"));
    scrivi(QStringLiteral("NUOVA"));

    tasti(QStringLiteral("alt+F4"));
    // "Operazione in corso. Procedo lo stesso alla chiusura?", named after its form: "Sì" or "No".
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Archivio Aziende")); }, Attesa)) << Foto("domanda");
    tasti(QStringLiteral("n"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::windows(QStringLiteral("^Archivio Aziende$")).isEmpty(); }, Attesa))
        << Foto("no") << " " << Domande().toStdString();
    EXPECT_TRUE(Desktop::windows(QStringLiteral("^Conferma$")).isEmpty()) << Foto("programma");
    EXPECT_EQ(programma->process().state(), QProcess::Running);
    EXPECT_GT(inModifica(), 2000) << Foto("ancora");

    tasti(QStringLiteral("F5"));
    ASSERT_TRUE(QTest::qWaitFor([] { return inModifica() < 200; }, Attesa)) << Foto("salvata");
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAUTENTE FROM AZIENDE")), QStringList{QStringLiteral("NUOVA")});
}

// A limitation and then a prescription being inserted, each list's "Nuova" opens the quick insert:
// the focus rule that keeps a half-typed row in its panel used to chase the focus into the dialog
// without end, and the program died.
TEST_F(DataEntry, NewOnTheVisitsListsWhileARowIsBeingInsertedOpensTheQuickInsert)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        {"INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DSK1', 'DSK', 'AZIENDA DI PROVA')",
         "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('DSK1', 50, 'ROSSI', 'MARIO')",
         "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA) "
         "VALUES ('DSK1', 71, 50, DATE '2026-05-02')"}));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(1, 5)); // Archivi aziendali, Visite
    // The visits' list, then the judgement page with its two lists.
    ASSERT_TRUE(QTest::qWaitFor([] { return ListeVuote(Desktop::screen()).size() == 1; }, Attesa)) << Foto("visite");
    tasti(QStringLiteral("alt+u"));
    QList<QPoint> liste;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (liste = ListeVuote(Desktop::screen())).size() == 2; }, Attesa))
        << Foto("giudizi") << " " << liste.size();

    for (const QPoint& lista : std::as_const(liste)) {
        SCOPED_TRACE(lista.x());
        clic(lista.x(), lista.y());
        tasti(QStringLiteral("F3"));
        // The new row's long description, alone in lime: the list, not the visit, is inserting (a
        // visit being inserted colours the page's every memo and edit, well over 100,000 pixels).
        ASSERT_TRUE(QTest::qWaitFor([] { return inInserimento() > 1000; }, Attesa)) << Foto("riga");
        ASSERT_LT(inInserimento(), 60000) << Foto("visita");
        // "Nuova" is clicked as a user does; it sits four rows above the long description.
        const QPoint nuova = AngoloInserimento(Desktop::screen()) + QPoint(75, -89);
        clic(nuova.x(), nuova.y());
        ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Inserimento rapido.*")); }, Attesa))
            << Foto("nuova") << " " << (programma->process().state() == QProcess::Running ? "running" : "ended");
        tasti(QStringLiteral("Escape"));
        ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::windows(QStringLiteral("^Inserimento rapido")).isEmpty(); }, Attesa))
            << Foto("annullata");
        // The row is still there, being inserted, and can be dropped.
        EXPECT_GT(inInserimento(), 1000) << Foto("ancora");
        tasti(QStringLiteral("F6"));
        ASSERT_TRUE(QTest::qWaitFor([] { return inInserimento() < 200; }, Attesa)) << Foto("annullo");
    }
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAV_VISITE_LIMITAZIONI")), QStringList{QStringLiteral("0")});
}
