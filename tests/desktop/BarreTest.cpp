#include "ProgrammaDesktop.h"

#include <QMap>

namespace {

// The current row of a list that has the focus.
constexpr QRgb RigaScelta = qRgb(48, 140, 198);
// The MDI area's background.
constexpr QRgb Sfondo = qRgb(159, 159, 159);

// The main menu's commands used here: menu and item, as comando() counts them.
struct Voce {
    int menu;
    int voce;
};
constexpr Voce Aziende{0, 0};
constexpr Voce Comuni{0, 1};
constexpr Voce Esercizi{0, 2};
constexpr Voce Lavoratori{1, 2};
constexpr Voce Vaccinazioni{1, 8};
constexpr Voce RiepilogoAttivita{1, 9};
constexpr Voce EventiScadenza{2, 0};
constexpr Voce MinimizzaTutte{6, 4};
constexpr Voce SistemaIcone{6, 2};

const QStringList Azienda = {
    "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('DSK1', 'DSK', 'AZIENDA DI PROVA')",
    "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES ('DSK1', 50, 'ROSSI', 'MARIO')"};

// A case of a table over the window modes, named after its mode.
std::string NomeModalita(const ::testing::TestParamInfo<Modalita>& info)
{
    return info.param == Modalita::Fisse ? "Fisse" : info.param == Modalita::Espandibili ? "Espandibili" : "SchermoIntero";
}

class Barre : public ProgrammaDesktop {
protected:
    void esegui(const Voce& voce) { ASSERT_NO_FATAL_FAILURE(comando(voce.menu, voce.voce)); }

    // Runs the command that opens a form and waits until its title bar shows: beside the others in
    // a sub-window, in place of the one in front when embedded; or until its tab does, for a
    // sub-window put where another's title bar was.
    void apri(const Voce& voce)
    {
        const int prima = Desktop::count(Desktop::screen(), LineaTitolo);
        const QImage davanti = titolo();
        const QImage schede = striscia();
        ASSERT_NO_FATAL_FAILURE(esegui(voce));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QImage ora = titolo();
                return Desktop::count(Desktop::screen(), LineaTitolo) > prima + 200 || (!ora.isNull() && ora != davanti)
                       || (!schede.isNull() && striscia() != schede);
            },
            Attesa))
            << Foto("apertura");
    }

    // The bottom of the work area, with the window strip: it shows a tab for a window that opens
    // inside the main window, where no window of the window manager's tells of it.
    static QImage striscia()
    {
        const QImage schermo = Desktop::screen();
        const int barra = ColonnaBarra + 40;
        return schermo.copy(QRect(barra, schermo.height() * 4 / 5, schermo.width() - barra, schermo.height() / 5));
    }

    // The top left corner of the lowest current row on screen (the agenda opens below the form it
    // covers, whose list keeps its row drawn); null when none shows.
    static QPoint rigaScelta(const QImage& schermo)
    {
        QPoint riga;
        for (int x = schermo.width() / 3; !schermo.isNull() && x < schermo.width(); x += 8)
            for (const auto& [primo, ultimo] : Desktop::runsDown(schermo, x, RigaScelta))
                if (ultimo - primo >= 12 && ultimo - primo <= 30 && (riga.isNull() || primo > riga.y())) {
                    int sinistra = x;
                    while (sinistra > 0 && (schermo.pixel(sinistra - 1, primo + 2) & RGB_MASK) == (RigaScelta & RGB_MASK))
                        --sinistra;
                    riga = QPoint(sinistra, primo);
                }
        return riga;
    }

    static bool aperta(const QString& titolo) { return !Desktop::windows(QStringLiteral("^%1$").arg(titolo)).isEmpty(); }

    // The window with this caption opens, holding the keys, and Escape closes it.
    void rinuncia(const QString& titolo)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return domandaAttiva(titolo); }, Attesa)) << Foto("dialogo") << " " << Domande().toStdString();
        tasti(QStringLiteral("Escape"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aperta(titolo); }, Attesa)) << Foto("chiuso");
    }
};

// The agenda's buttons, from the top left corner of its list's current row.
const QPoint EliminaEvento(292, -123);
const QPoint ModificaData(402, -123);

struct CasoAgenda {
    const char* nome;
    Modalita modalita;
    QPoint pulsante;
    const char* dialogo;
};

class BarreAgenda : public Barre, public ::testing::WithParamInterface<CasoAgenda> {};

} // namespace

// A dialog of the agenda, which covers the vaccinations' form, gives the keys back to the agenda:
// F4 must not delete the vaccination the user does not see.
TEST_P(BarreAgenda, AfterADialogOfTheAgendaTheKeysServeNoFormItCovers)
{
    const CasoAgenda& caso = GetParam();
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        Azienda
        + QStringList{"INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (1, 'ANTITETANICA')",
                      "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                      "VALUES ('DSK1', 7, 50, DATE '2026-05-02', 1)",
                      "INSERT INTO EVENTI (CODICE, SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA) "
                      "VALUES (900, 'DSK1', 'A', 'SCADENZA DI PROVA', CURRENT_DATE + 10)"}));
    ASSERT_NO_FATAL_FAILURE(finestre(caso.modalita));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apri(Vaccinazioni));
    // The vaccinations' list shows its current row until the agenda's own shows below it.
    QPoint vaccinazione;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(vaccinazione = rigaScelta(Desktop::screen())).isNull(); }, Attesa))
        << Foto("vaccinazioni");
    ASSERT_NO_FATAL_FAILURE(esegui(EventiScadenza));
    QPoint riga;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            riga = rigaScelta(Desktop::screen());
            return !riga.isNull() && riga != vaccinazione;
        },
        Attesa))
        << Foto("agenda");

    // The list takes the keys (F4 would drop a list box down).
    clic(riga.x() + 40, riga.y() + 4);
    const auto premi = [&riga](const QPoint& pulsante) { clic(riga.x() + pulsante.x(), riga.y() + pulsante.y()); };
    premi(caso.pulsante);
    ASSERT_NO_FATAL_FAILURE(rinuncia(QLatin1String(caso.dialogo)));

    tasti(QStringLiteral("F4"));
    // The agenda's own dialog opens once F4 has been handled; the question of a delete would be
    // in its way.
    premi(ModificaData);
    ASSERT_TRUE(QTest::qWaitFor([] { return aperta(QStringLiteral("Modifica data evento")) || aperta(QStringLiteral("Conferma")); },
                                Attesa))
        << Foto("dopo F4");
    if (aperta(QStringLiteral("Conferma"))) {
        // What the user who answers as asked gets: the vaccination behind is deleted.
        ADD_FAILURE() << "F4 reached the form behind the agenda " << Foto("cancella");
        tasti(QStringLiteral("Return"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !aperta(QStringLiteral("Conferma")); }, Attesa));
        tasti(QStringLiteral("F5"));
    } else {
        ASSERT_NO_FATAL_FAILURE(rinuncia(QStringLiteral("Modifica data evento")));
    }
    ASSERT_NO_FATAL_FAILURE(esci());
    EXPECT_EQ(righe(QStringLiteral("SELECT CODICE FROM AZIENDE_LAVOR_VACCINAZIONI")), QStringList{QStringLiteral("7")});
}

INSTANTIATE_TEST_SUITE_P(Finestre, BarreAgenda,
                         ::testing::Values(CasoAgenda{"Fisse", Modalita::Fisse, ModificaData, "Modifica data evento"},
                                           CasoAgenda{"Espandibili", Modalita::Espandibili, EliminaEvento, "Conferma"}),
                         [](const ::testing::TestParamInfo<CasoAgenda>& info) { return std::string(info.param.nome); });

namespace {

// The shared bars' buttons, along the main window's strip below its menu: the middle of the strip
// from the window's origin, where the last of the search bar ends, and a step narrower than any
// button.
constexpr int MezzoBarre = 42;
constexpr int FineBarre = 1100;
constexpr int PassoBarre = 15;
// "Modifica", on the update bar.
constexpr int XModifica = 355;

constexpr Voce Attivita{0, 3};
constexpr Voce SelezioneAziendaAnno{5, 0};

class BarreNonScelte : public Barre, public ::testing::WithParamInterface<Modalita> {
protected:
    // A click on every command of the shared bars, from the last: a command that acted leaves its
    // mark (a search, an insert, an edit, a question that takes the keys) before an earlier one
    // could undo it.
    static void clicSulleBarre()
    {
        const QPoint angolo = origine(principale());
        QStringList clic;
        for (int x = FineBarre; x > 0; x -= PassoBarre)
            clic << "mousemove" << QString::number(angolo.x() + x) << QString::number(angolo.y() + MezzoBarre) << "click" << "1";
        ASSERT_TRUE(Desktop::xdotool(clic));
    }

    // The window with this caption is closed by Escape once it has the keys (a window of its own)
    // or at once (a sub-window of the main window, the agenda among MDI forms): the clicks before
    // have been handled, and none showed a question or coloured the fields of a record changed,
    // inserted or searched. The strip is then as it was before the window opened: the form the
    // user was on is in front again.
    void chiudiENiente(const QString& titolo, const QImage& prima, const char* passo)
    {
        if (const QString finestra = Desktop::windows(QStringLiteral("^%1$").arg(titolo)).value(0); !finestra.isEmpty()) {
            ASSERT_TRUE(Desktop::xdotool({"windowactivate", "--sync", finestra}));
            ASSERT_TRUE(QTest::qWaitFor([&] { return domandaAttiva(titolo); }, Attesa)) << Foto(passo) << " " << Domande().toStdString();
        }
        tasti(QStringLiteral("Escape"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aperta(titolo) && striscia() == prima; }, Attesa)) << Foto(passo);
        EXPECT_TRUE(Domande().isEmpty()) << passo << " " << Foto(passo) << " " << Domande().toStdString();
        const QImage schermo = Desktop::screen();
        EXPECT_LT(Desktop::count(schermo, Modifica) + Desktop::count(schermo, Inserimento) + Desktop::count(schermo, Ricerca), 200)
            << passo << " " << Foto(passo);
    }

    static constexpr QRgb Ricerca = qRgb(0, 255, 255);
};

struct FormNascosta {
    const char* nome;
    Voce voce;
    const char* tabella;
};

constexpr Voce AreaDiLavoro{7, 3};

// What stands in front of the form: opened by a command of the main menu or by a key; the agenda
// opens among MDI forms as a sub-window of the main window, beside embedded ones as a window.
struct Davanti {
    const char* passo;
    const Voce* voce;
    const char* tasto;
    const char* titolo;
    bool agenda;
};

} // namespace

// Whatever stands in front of a form (the agenda, a dialog, a message box), in every window mode,
// a click on the main window's bars acts on no form: their greyed buttons stay greyed under the
// press that brings the main window in front, and the form behind the agenda is not the one the
// user chose.
TEST_P(BarreNonScelte, AClickOnTheBarsActsOnNoFormTheUserDidNotChoose)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(
        Azienda
        + QStringList{"INSERT INTO VACCINI (CODICE, DESCRIZIONE) VALUES (1, 'ANTITETANICA')",
                      "INSERT INTO AZIENDE_LAVOR_VACCINAZIONI (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, C_VACCINO) "
                      "VALUES ('DSK1', 7, 50, DATE '2026-05-02', 1)",
                      "INSERT INTO COMUNI (CODICE, DESCRIZIONE) VALUES (3, 'ROCCABARSI')",
                      "INSERT INTO ATTIVITA (CODICE, DESCRIZIONE) VALUES (4, 'FONDERIA')",
                      "INSERT INTO EVENTI (CODICE, SIGLAAZIENDA, FLAG_TIPO, DES_EVENTO, DATA) "
                      "VALUES (900, 'DSK1', 'A', 'SCADENZA DI PROVA', CURRENT_DATE + 10)"}));
    // A list and detail archive, a single-page archive and a catalogue.
    const FormNascosta forms[] = {{"vaccinazioni", Vaccinazioni, "AZIENDE_LAVOR_VACCINAZIONI"},
                                  {"comuni", Comuni, "COMUNI"},
                                  {"attivita", Attivita, "ATTIVITA"}};
    // The agenda; the workspace's dialog; the notice that the company and year are chosen with no
    // form open; the question of a delete, answered with Escape.
    const Davanti davanti[] = {{"agenda", &EventiScadenza, nullptr, "Eventi in scadenza", true},
                               {"dialogo", &AreaDiLavoro, nullptr, "Area di lavoro", false},
                               {"avviso", &SelezioneAziendaAnno, nullptr, "Avviso", false},
                               {"domanda", nullptr, "F4", "Conferma", false}};
    QStringList prima;
    for (const FormNascosta& form : forms)
        prima << righe(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(form.tabella)));
    ASSERT_NO_FATAL_FAILURE(finestre(GetParam()));
    ASSERT_NO_FATAL_FAILURE(avvia());
    for (const FormNascosta& form : forms) {
        SCOPED_TRACE(form.nome);
        ASSERT_NO_FATAL_FAILURE(apri(form.voce));
        for (const Davanti& d : davanti) {
            SCOPED_TRACE(d.passo);
            const QImage senza = striscia();
            if (d.voce)
                ASSERT_NO_FATAL_FAILURE(esegui(*d.voce));
            else
                tasti(QLatin1String(d.tasto));
            const QString titolo = QLatin1String(d.titolo);
            const bool sottofinestra = d.agenda && GetParam() != Modalita::SchermoIntero;
            ASSERT_TRUE(QTest::qWaitFor([&] { return sottofinestra ? striscia() != senza : domandaAttiva(titolo); }, Attesa))
                << Foto(d.passo);
            clicSulleBarre();
            ASSERT_NO_FATAL_FAILURE(chiudiENiente(titolo, senza, d.passo));
        }
    }
    // The clicks reach the bars' buttons: on the form in front, "Modifica" edits.
    clic(origine(principale()).x() + XModifica, origine(principale()).y() + MezzoBarre);
    ASSERT_TRUE(QTest::qWaitFor([] { return inModifica() > 2000; }, Attesa)) << Foto("modifica");
    tasti(QStringLiteral("F6"));
    ASSERT_NO_FATAL_FAILURE(esci());
    QStringList dopo;
    for (const FormNascosta& form : forms)
        dopo << righe(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(form.tabella)));
    EXPECT_EQ(dopo, prima);
}

INSTANTIATE_TEST_SUITE_P(Finestre, BarreNonScelte,
                         ::testing::Values(Modalita::Fisse, Modalita::Espandibili, Modalita::SchermoIntero),
                         NomeModalita);

namespace {

class BarreMinimizzate : public Barre, public ::testing::WithParamInterface<Modalita> {
protected:
    // The icon of a minimised window, once arranged along the bottom of the work area: something
    // other than the background just above the tab strip, at the area's left.
    static QPoint icona(const QImage& schermo)
    {
        const int x = ColonnaBarra + 60;
        int striscia = -1;
        for (const QPair<int, int>& run : Desktop::runsDown(schermo, schermo.width() / 4, SchedaSpenta))
            if (run.first > schermo.height() * 4 / 5)
                striscia = run.first;
        if (striscia < 0 && !schermo.isNull())
            for (const QPair<int, int>& run : Desktop::runsDown(schermo, schermo.width() * 3 / 4, SchedaSpenta))
                if (run.first > schermo.height() * 4 / 5)
                    striscia = run.first;
        for (int y = striscia - 8; striscia > 0 && y > striscia - 40; --y)
            if ((schermo.pixel(x, y) & RGB_MASK) != (Sfondo & RGB_MASK) && (schermo.pixel(x, y - 4) & RGB_MASK) != (Sfondo & RGB_MASK))
                return QPoint(x, y - 4);
        return QPoint();
    }
};

} // namespace

// Minimised, a form gives up the bars and their keys, and stays in reach: its icon in the MDI
// area, its tab in Schermo intero.
TEST_P(BarreMinimizzate, AMinimisedFormTakesNoKeysAndComesBackFromItsIconOrTab)
{
    const Modalita modalita = GetParam();
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(Azienda));
    ASSERT_NO_FATAL_FAILURE(finestre(modalita));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(apri(Lavoratori));
    ASSERT_NO_FATAL_FAILURE(apri(Comuni));
    ASSERT_NO_FATAL_FAILURE(esegui(MinimizzaTutte));
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::count(Desktop::screen(), LineaTitolo) < 100; }, Attesa)) << Foto("minimizzate");

    // Typed as into a new worker, saved: nothing reaches the forms out of sight.
    tasti(QStringLiteral("F3"));
    scrivi(QStringLiteral("Verdi"));
    tasti(QStringLiteral("F5"));

    if (modalita == Modalita::SchermoIntero) {
        QPoint lavoratori;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(lavoratori = scheda(0, 2)).isNull(); }, Attesa)) << Foto("schede");
        clic(lavoratori.x(), lavoratori.y());
    } else {
        ASSERT_NO_FATAL_FAILURE(esegui(SistemaIcone));
        QPoint punto;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !(punto = icona(Desktop::screen())).isNull(); }, Attesa)) << Foto("icone");
        ASSERT_TRUE(Desktop::xdotool({"mousemove", QString::number(punto.x()), QString::number(punto.y()), "click", "--repeat",
                                      "2", "1"}));
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return Desktop::count(Desktop::screen(), LineaTitolo) > 200; }, Attesa)) << Foto("ripristinata");
    EXPECT_LT(inInserimento(), 200) << Foto("inserimento nascosto");

    // Back in front, a form takes the keys again.
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("Bianchi"));
    ASSERT_NO_FATAL_FAILURE(conferma());
    ASSERT_NO_FATAL_FAILURE(esci());
    // The rows typed in: the initial archive's municipalities all have their province.
    const QStringList nomi = righe(QStringLiteral("SELECT COGNOME FROM AZIENDE_LAVORATORI ORDER BY COGNOME")) + righe(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE PROVINCIA IS NULL"));
    EXPECT_FALSE(nomi.contains(QStringLiteral("VERDI"))) << nomi.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(nomi.count(QStringLiteral("BIANCHI")), 1) << nomi.join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Finestre, BarreMinimizzate,
                         ::testing::Values(Modalita::Fisse, Modalita::Espandibili, Modalita::SchermoIntero),
                         NomeModalita);

// Beside embedded forms the agenda is a window of its own: whole on the screen, below the main
// window's caption, moved by its own caption, closed by Escape (after its open drop-down) and by
// its tab's menu; then the tab strip shows the form in front.
TEST_F(Barre, InSchermoInteroTheAgendaIsAWindowOfItsOwnAndTheStripFollowsTheFormInFront)
{
    ASSERT_NO_FATAL_FAILURE(preparaArchivio(Azienda));
    ASSERT_NO_FATAL_FAILURE(finestre(Modalita::SchermoIntero));
    ASSERT_NO_FATAL_FAILURE(avvia());
    ASSERT_NO_FATAL_FAILURE(esegui(Aziende));
    const QImage aziende = nuovoTitolo({});
    ASSERT_FALSE(aziende.isNull());
    ASSERT_NO_FATAL_FAILURE(esegui(RiepilogoAttivita));
    ASSERT_FALSE(nuovoTitolo({aziende}).isNull());
    const QPoint primaScheda = attendiScheda(0, 2);
    ASSERT_FALSE(primaScheda.isNull());
    clic(primaScheda.x(), primaScheda.y());
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(aziende, "aziende"));

    ASSERT_NO_FATAL_FAILURE(esegui(EventiScadenza));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Eventi in scadenza")); }, Attesa)) << Foto("agenda");
    const QString agenda = Desktop::windows(QStringLiteral("^Eventi in scadenza$")).value(0);
    const QPoint master = origine(principale());
    const QPoint angolo = origine(agenda);
    // The main window is maximised: its area begins one caption below the top of the screen.
    const int didascalia = master.y();
    const QImage schermo = Desktop::screen();
    EXPECT_GE(angolo.y(), master.y() + didascalia) << Foto("posizione");
    EXPECT_GE(angolo.x(), 0);
    EXPECT_LE(angolo.x() + 900, schermo.width());
    EXPECT_LE(angolo.y() + 560, schermo.height());

    // Dragged by its caption.
    const QPoint presa(angolo.x() + 300, angolo.y() - didascalia / 2);
    ASSERT_TRUE(Desktop::xdotool({"mousemove", QString::number(presa.x()), QString::number(presa.y()), "mousedown", "1",
                                  "sleep", "0.3", "mousemove", QString::number(presa.x() + 60), QString::number(presa.y() + 40),
                                  "sleep", "0.3", "mousemove", QString::number(presa.x() + 120),
                                  QString::number(presa.y() + 80), "sleep", "0.3", "mouseup", "1"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return origine(agenda) == angolo + QPoint(120, 80); }, Attesa))
        << Foto("spostata") << " at " << origine(agenda).x() << "," << origine(agenda).y();

    // The period's drop-down, which has the keys, takes the first Escape; the window the second.
    const qsizetype finestre = finestreProgramma().size();
    tasti(QStringLiteral("F4"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestreProgramma().size() > finestre; }, Attesa)) << Foto("tendina");
    tasti(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestreProgramma().size() == finestre; }, Attesa)) << Foto("tendina chiusa");
    ASSERT_TRUE(aperta(QStringLiteral("Eventi in scadenza"))) << Foto("esc sulla tendina");
    tasti(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !aperta(QStringLiteral("Eventi in scadenza")); }, Attesa)) << Foto("esc");
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(aziende, "dopo l'agenda"));
    ASSERT_TRUE(QTest::qWaitFor([] { return schedaCorrente(0, 2) && !schedaCorrente(1, 2); }, Attesa)) << Foto("scheda corrente");

    // The strip's menu on the agenda's tab closes the agenda, not the form in front of the main
    // window, which the click on the strip makes active.
    ASSERT_NO_FATAL_FAILURE(esegui(EventiScadenza));
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Eventi in scadenza")); }, Attesa)) << Foto("di nuovo");
    const QPoint schedaAgenda = attendiScheda(2, 3);
    ASSERT_FALSE(schedaAgenda.isNull());
    const qsizetype conAgenda = finestreProgramma().size();
    ASSERT_TRUE(Desktop::xdotool(
        {"mousemove", QString::number(schedaAgenda.x()), QString::number(schedaAgenda.y()), "click", "3"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finestreProgramma().size() > conAgenda; }, Attesa)) << Foto("menu della scheda");
    tasti(QStringLiteral("Down"));
    tasti(QStringLiteral("Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !aperta(QStringLiteral("Eventi in scadenza")); }, Attesa)) << Foto("chiudi");
    ASSERT_NO_FATAL_FAILURE(attendiTitolo(aziende, "aziende dopo chiudi"));
    ASSERT_NO_FATAL_FAILURE(esci());
}

// Closing the program with two forms being changed asks each one's question with that form in
// front and named, then the program's own, whose Annulla keeps both changes to be saved.
TEST_F(Barre, ClosingWithTwoChangedFormsAsksEachByNameThenTheProgramsQuestion)
{
    ASSERT_NO_FATAL_FAILURE(finestre(Modalita::SchermoIntero));
    ASSERT_NO_FATAL_FAILURE(avvia());
    QMap<QString, QImage> forms;
    ASSERT_NO_FATAL_FAILURE(esegui(Comuni));
    forms[QStringLiteral("Archivio Comuni")] = nuovoTitolo({});
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("Roccabarsi"));
    ASSERT_NO_FATAL_FAILURE(esegui(Esercizi));
    const QImage esercizi = nuovoTitolo(forms.values());
    forms[QStringLiteral("Archivio Esercizi")] = esercizi;
    ASSERT_NO_FATAL_FAILURE(nuovo());
    scrivi(QStringLiteral("2031"));

    tasti(QStringLiteral("alt+F4"));
    QStringList chiesti;
    for (int domanda = 0; domanda < 2; ++domanda) {
        QString nome;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (const QString& form : forms.keys())
                    if (!chiesti.contains(form) && domandaAttiva(form))
                        nome = form;
                return !nome.isEmpty();
            },
            Attesa))
            << Foto("domanda") << " " << Domande().toStdString();
        chiesti << nome;
        // Looked for until drawn: a picture taken as the question comes may catch the title bar
        // being painted again.
        EXPECT_TRUE(QTest::qWaitFor([&] { return titolo() == forms[nome]; }, Attesa)) << nome.toStdString() << " " << Foto("davanti");
        tasti(QStringLiteral("s"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !aperta(nome); }, Attesa)) << Foto("risposta");
    }
    // "Esco dal programma?", whose Annulla keeps the program with both changes.
    ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Conferma")); }, Attesa)) << Foto("esco");
    tasti(QStringLiteral("Escape"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !aperta(QStringLiteral("Conferma")); }, Attesa)) << Foto("annullata");
    EXPECT_EQ(programma->process().state(), QProcess::Running);
    for (int scheda = 0; scheda < 2; ++scheda) {
        const QPoint punto = attendiScheda(scheda, 2);
        ASSERT_FALSE(punto.isNull());
        clic(punto.x(), punto.y());
        ASSERT_TRUE(QTest::qWaitFor([] { return inInserimento() > 2000; }, Attesa)) << Foto("ancora in inserimento");
        ASSERT_NO_FATAL_FAILURE(conferma());
    }
    ASSERT_NO_FATAL_FAILURE(esci());
    // The rows typed in: the initial archive's municipalities all have their province.
    EXPECT_EQ(righe(QStringLiteral("SELECT DESCRIZIONE FROM COMUNI WHERE PROVINCIA IS NULL")), QStringList{QStringLiteral("ROCCABARSI")});
    EXPECT_TRUE(righe(QStringLiteral("SELECT ANNO FROM ANNI")).contains(QStringLiteral("2031")));
}
