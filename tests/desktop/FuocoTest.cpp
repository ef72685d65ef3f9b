#include "ProgrammaDesktop.h"

namespace {

using Fuoco = ProgrammaDesktop;

// The box of the first check box in sight while a record is being inserted: a small lime square,
// where the edits are long lime bands. Empty when none shows.
QRect CasellaInserimento(const QImage& schermo)
{
    QRect casella;
    for (int y = 0; y < schermo.height(); ++y) {
        int inizio = -1;
        for (int x = 0; x <= schermo.width(); ++x) {
            const bool lime = x < schermo.width() && (schermo.pixel(x, y) & RGB_MASK) == (Inserimento & RGB_MASK);
            if (lime && inizio < 0)
                inizio = x;
            if (!lime && inizio >= 0) {
                if (x - inizio >= 6 && x - inizio <= 20 && (casella.isNull() || qAbs(inizio - casella.left()) < 3))
                    casella |= QRect(inizio, y, x - inizio, 1);
                inizio = -1;
            }
        }
        if (!casella.isNull() && y > casella.bottom() + 2)
            break;
    }
    return casella;
}

// A menu of the program shows: a window of the program's beside the main window.
void attendiMenu()
{
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            QString finestre;
            Desktop::xdotool({"search", "--onlyvisible", "--classname", "^quorvata$"}, &finestre);
            return finestre.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size() > 1;
        },
        Attesa));
}

} // namespace

// The quick insert opened from the keyboard takes what is typed; OK on an empty name is refused
// with the reason, Esc stores nothing, and the new municipality is the company's.
TEST_F(Fuoco, TheQuickInsertTakesTheKeysAndNeverStoresAnEmptyRow)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 0)); // Archivi, Aziende
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("dsk"));
    tasti(QStringLiteral("Tab"));
    scrivi(QStringLiteral("Prova"));
    // Indirizzo, Comune, then its "Nuovo".
    for (int i = 0; i < 3; ++i)
        tasti(QStringLiteral("Tab"));
    tasti(QStringLiteral("space"));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Inserimento rapido Comune")); }, Attesa))
        << Foto("aperto");

    tasti(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Errore")); }, Attesa)) << Foto("vuoto");
    tasti(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Inserimento rapido Comune")); }, Attesa))
        << Foto("ancora aperto");
    scrivi(QStringLiteral("Roccabarsi"));
    tasti(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::windows(QStringLiteral("^Inserimento rapido")).isEmpty(); }, Attesa))
        << Foto("confermato");

    // Again from the button, which kept the focus, and left with Esc.
    tasti(QStringLiteral("space"));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Inserimento rapido Comune")); }, Attesa))
        << Foto("riaperto");
    scrivi(QStringLiteral("Scartato"));
    tasti(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::windows(QStringLiteral("^Inserimento rapido")).isEmpty(); }, Attesa))
        << Foto("annullato");
    ASSERT_NO_FATAL_FAILURE(conferma());
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT COALESCE(DESCRIZIONE, '<vuoto>') FROM COMUNI "
                                   "WHERE DESCRIZIONE IS NULL OR DESCRIZIONE IN ('ROCCABARSI', 'SCARTATO')")),
              QStringList{QStringLiteral("ROCCABARSI")});
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAUTENTE, DES_COMUNE FROM AZIENDE")), QStringList{QStringLiteral("DSK|ROCCABARSI")});
}

// Enter moving from field to field onto the check box "Attivo?" draws the focus there, as Tab does.
TEST_F(Fuoco, EnterDrawsTheFocusOnTheCheckBoxItReaches)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 0)); // Archivi, Aziende
    ASSERT_NO_FATAL_FAILURE(nuovo());
    ASSERT_TRUE(Desktop::xdotool({"mousemove", "0", "0"}));
    QRect casella;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(casella = CasellaInserimento(Desktop::screen())).isNull(); }, Attesa))
        << Foto("casella");
    // The box with its caption and the frame around them.
    const QRect zona = casella.adjusted(-4, -4, 80, 4);
    // Sigla, Ragione sociale, Indirizzo, Comune, "Nuovo", CAP, Partita IVA.
    for (int i = 0; i < 6; ++i)
        tasti(QStringLiteral("Return"));
    QImage senza;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage ora = Desktop::screen().copy(zona);
            const bool ferma = ora == senza;
            senza = ora;
            return ferma;
        },
        Attesa));
    tasti(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Desktop::screen().copy(zona) != senza; }, 5000)) << Foto("attivo");
    tasti(QStringLiteral("F6"));
    ASSERT_NO_FATAL_FAILURE(esci());
}

// F2 and F3 with the details page shown put the cursor in its first field, wherever the keys were
// (here the page's tab, chosen by its letter): what is typed goes there, and Enter goes on from it
// to the check box "Attivo?" as Tab does.
TEST_F(Fuoco, AfterF2AndF3TheFirstFieldTakesTheKeysAndEnterStopsOnTheCheckBox)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        {"INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DSK1', 'DSK', 'AZIENDA DI PROVA')"}));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apriDallaBarra(0, 0)); // Archivi, Aziende
    const struct {
        const char* tasto;
        const char* sigla;
    } casi[] = {{"F2", "ZZ"}, {"F3", "NUOVA"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.tasto);
        tasti(QStringLiteral("alt+d"));
        tasti(QLatin1String(c.tasto));
        ASSERT_TRUE(QTest::qWaitFor([] { return inModifica() + inInserimento() > 2000; }, Attesa)) << Foto("modifica");
        scrivi(QString::fromLatin1(c.sigla).toLower());
        tasti(QStringLiteral("Return"));
        scrivi(QStringLiteral("prova"));
        // Indirizzo, Comune, its "Nuovo", CAP, Partita IVA, "Attivo?", unticked.
        for (int i = 0; i < 6; ++i)
            tasti(QStringLiteral("Return"));
        tasti(QStringLiteral("space"));
        tasti(QStringLiteral("F5"));
        ASSERT_TRUE(QTest::qWaitFor([] { return inModifica() + inInserimento() < 200; }, Attesa))
            << Foto("salvata") << " " << Domande().toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAUTENTE, FLAG_ATTIVO FROM AZIENDE ORDER BY SIGLAUTENTE")).join(QLatin1Char(' ')).toStdString(),
              "DSKZZ|N NUOVA|N");
}

// Alt with a menu's letter, F10 and Alt alone reach the main menu, whose letters open the forms.
TEST_F(Fuoco, TheMainMenuOpensTheFormsFromTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(avvia());
    const auto inserisci = [this](const QString& testo) {
        ASSERT_NO_FATAL_FAILURE(nuovo());
        scrivi(testo);
        ASSERT_NO_FATAL_FAILURE(conferma());
    };
    // Archivi, Comuni.
    tasti(QStringLiteral("alt+a"));
    ASSERT_NO_FATAL_FAILURE(attendiMenu()) << Foto("alt+a");
    tasti(QStringLiteral("c"));
    ASSERT_NO_FATAL_FAILURE(inserisci(QStringLiteral("Borgo")));
    // The first menu, its first command lit: Aziende.
    tasti(QStringLiteral("F10"));
    ASSERT_NO_FATAL_FAILURE(attendiMenu()) << Foto("F10");
    tasti(QStringLiteral("Return"));
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("dsk"));
    tasti(QStringLiteral("Tab"));
    scrivi(QStringLiteral("Prova"));
    ASSERT_NO_FATAL_FAILURE(conferma());
    // Alt alone enters the menu bar: Archivi, Comuni again.
    tasti(QStringLiteral("alt"));
    tasti(QStringLiteral("a"));
    ASSERT_NO_FATAL_FAILURE(attendiMenu()) << Foto("alt");
    tasti(QStringLiteral("c"));
    ASSERT_NO_FATAL_FAILURE(inserisci(QStringLiteral("Ceva")));
    ASSERT_NO_FATAL_FAILURE(esci());
    // The rows typed in: the initial archive's municipalities all have their province.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE PROVINCIA IS NULL ORDER BY 1")),
              (QStringList{QStringLiteral("BORGO"), QStringLiteral("CEVA")}));
    EXPECT_EQ(righe(QStringLiteral("SELECT SIGLAUTENTE FROM AZIENDE")), QStringList{QStringLiteral("DSK")});
}
