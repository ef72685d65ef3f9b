#pragma once

#include "Desktop.h"
#include "RunningProgram.h"
#include "TestArchive.h"
#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The colour of the controls of a record being inserted, and of one being changed.
constexpr QRgb Inserimento = qRgb(0, 255, 0);
constexpr QRgb Modifica = qRgb(255, 255, 0);
// The group buttons of the side bar, and a column that crosses them beyond their captions.
constexpr QRgb PulsanteGruppo = qRgb(255, 200, 145);
constexpr int ColonnaBarra = 160;
// The items of a group: one under the other, this high, with their icons at this column.
constexpr int AltezzaVoce = 70;
constexpr int ColonnaVoci = 30;

// Generous: a wait that ends early costs nothing, and the program runs under the sanitizers.
constexpr int Attesa = 60000;

// The top line of the framework title bar of an archive form.
constexpr QRgb LineaTitolo = qRgb(255, 0, 0);
constexpr int AltezzaTitolo = 50;
// The background of a tab of the window strip that is not the current one.
constexpr QRgb SchedaSpenta = qRgb(221, 221, 221);

// The window modes of the user's options ([GENERALI] FINESTRE).
enum class Modalita { Fisse = 0, Espandibili = 1, SchermoIntero = 2 };

// The real program on a throw-away program folder, on the session's X server, used with the
// keyboard and the mouse; what it stored is read from its archive once it has ended.
class ProgrammaDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Desktop::available())
            GTEST_SKIP() << "runs on the X server of scripts/desktop-session.sh";
        if (!TestArchive::newGbkAvailable())
            GTEST_SKIP() << "files/NEW.GBK has not been built";
        ASSERT_TRUE(cartella.isValid());
        ASSERT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("files")));
        ASSERT_TRUE(QFile::copy(qEnvironmentVariable("QV_NEW_GBK"), cartella.filePath(QStringLiteral("files/NEW.GBK"))));
    }

    QString archivio() const { return cartella.filePath(QStringLiteral("ARCHIVIO.GDB")); }

    // The archive the program finds, with these rows in it.
    void preparaArchivio(const QStringList& righe)
    {
        TestArchive iniziale(TestArchive::Source::NewGbk);
        iniziale.run(righe);
        iniziale.detach();
        ASSERT_TRUE(QFile::copy(iniziale.path(), archivio()));
    }

    // The window mode chosen in the user's options before the program starts.
    void finestre(Modalita modalita)
    {
        QFile opzioni(cartella.filePath(QStringLiteral("Opzioni.INI")));
        ASSERT_TRUE(opzioni.open(QIODevice::WriteOnly));
        opzioni.write(QByteArrayLiteral("[GENERALI]\r\nFINESTRE=") + QByteArray::number(int(modalita)) + "\r\n");
    }

    void avvia()
    {
        programma = std::make_unique<RunningProgram>(cartella.path(), QStringLiteral("xcb"));
        ASSERT_TRUE(programma->waitForOutput(QStringLiteral("Versione archivio: "), 2 * Attesa)) << programma->output().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([] { return !Desktop::windows(QStringLiteral("Gestione medico")).isEmpty(); }, Attesa));
        // The side bar has been laid out once it stays where it is.
        QList<QPair<int, int>> prima;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QPair<int, int>> ora = GruppiBarra(Desktop::screen());
                const bool ferma = !ora.isEmpty() && ora == prima;
                prima = ora;
                return ferma;
            },
            Attesa))
            << Foto("barra");
    }

    // The side bar's group buttons on the screen, from the top.
    static QList<QPair<int, int>> GruppiBarra(const QImage& schermo)
    {
        return schermo.isNull() ? QList<QPair<int, int>>() : Desktop::runsDown(schermo, ColonnaBarra, PulsanteGruppo);
    }

    // Clicks the group's button unless its items show already, waits until they show below it and
    // clicks the item.
    void apriDallaBarra(int gruppo, int voce)
    {
        const auto aperto = [gruppo](const QList<QPair<int, int>>& ora) {
            return ora.size() > gruppo + 1 && ora[gruppo + 1].first - ora[gruppo].second >= AltezzaVoce;
        };
        const QList<QPair<int, int>> gruppi = GruppiBarra(Desktop::screen());
        ASSERT_GT(gruppi.size(), gruppo + 1) << Foto("barra");
        if (!aperto(gruppi))
            clic(ColonnaBarra, (gruppi[gruppo].first + gruppi[gruppo].second) / 2);
        int sotto = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<QPair<int, int>> ora = GruppiBarra(Desktop::screen());
                if (!aperto(ora))
                    return false;
                sotto = ora[gruppo].second;
                return true;
            },
            Attesa))
            << Foto("gruppo");
        clic(ColonnaVoci, sotto + AltezzaVoce / 2 + voce * AltezzaVoce);
    }

    // The main window.
    static QString principale() { return Desktop::windows(QStringLiteral("Gestione medico")).value(0); }

    // Where the window's own area begins on the screen, below its caption.
    static QPoint origine(const QString& finestra)
    {
        QString posizione;
        if (!Desktop::xdotool({"mousemove", "--window", finestra, "0", "0", "getmouselocation", "--shell"}, &posizione))
            return QPoint(-1, -1);
        QPoint punto;
        for (const QString& riga : posizione.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (riga.startsWith(QLatin1String("X=")))
                punto.setX(riga.mid(2).toInt());
            else if (riga.startsWith(QLatin1String("Y=")))
                punto.setY(riga.mid(2).toInt());
        }
        return punto;
    }

    // The command of the main menu by the keys of an open menu: its first title clicked, the menu
    // (0 the first) reached with Right, which marks its first item, and the item (0 the first,
    // separators and hidden items not counted) with Down; back once the menu has gone, so that
    // what it covered shows again.
    static void comando(int menu, int voce)
    {
        const QString finestra = principale();
        ASSERT_FALSE(finestra.isEmpty());
        ASSERT_TRUE(Desktop::xdotool({"mousemove", "--window", finestra, "20", "9", "click", "1"}));
        ASSERT_TRUE(QTest::qWaitFor(menuAperto, Attesa)) << "no menu";
        QStringList tasti = {"key", "--delay", "50"};
        for (int i = 0; i < menu; ++i)
            tasti << "Right";
        for (int i = menu > 0 ? 1 : 0; i <= voce; ++i)
            tasti << "Down";
        ASSERT_TRUE(Desktop::xdotool(tasti << "Return"));
        ASSERT_TRUE(QTest::qWaitFor([] { return !menuAperto(); }, Attesa)) << "the menu stays";
    }

    // A menu of the main menu shows: a window of the program's without a caption of its own, just
    // below the menu bar.
    static bool menuAperto()
    {
        QString finestre;
        Desktop::xdotool({"search", "--onlyvisible", "--classname", "^quorvata$"}, &finestre);
        for (const QString& finestra : finestre.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QString nome;
            QString geometria;
            if (Desktop::xdotool({"getwindowname", finestra}, &nome) && nome.trimmed() == QLatin1String("Quorvata")
                && Desktop::xdotool({"getwindowgeometry", "--shell", finestra}, &geometria)
                && geometria.section(QStringLiteral("Y="), 1).section(QLatin1Char('\n'), 0, 0).toInt() < 80)
                return true;
        }
        return false;
    }

    // The rows where a title bar starts, down a column of the work area's right part.
    static QList<int> titoli(const QImage& schermo)
    {
        QList<int> righe;
        for (const QPair<int, int>& run : Desktop::runsDown(schermo, schermo.width() - 150, LineaTitolo))
            righe << run.first;
        return righe;
    }

    // The one title bar in sight there, as a picture right of the side bar (which changes under
    // the mouse): its caption and icon tell the forms apart. Null while none or more than one shows.
    static QImage titolo()
    {
        const QImage schermo = Desktop::screen();
        const QList<int> righe = titoli(schermo);
        if (righe.size() != 1)
            return QImage();
        const int barra = ColonnaBarra + 40;
        return schermo.copy(QRect(barra, righe.first(), schermo.width() - barra, AltezzaTitolo));
    }

    // Waits until the title bar in sight is that one; a null picture waits until none shows.
    void attendiTitolo(const QImage& atteso, const char* passo)
    {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (atteso.isNull())
                    return titoli(Desktop::screen()).isEmpty();
                return titolo() == atteso;
            },
            Attesa))
            << Foto(passo);
    }

    // Waits until a title bar alone shows, none of those: a form opened in front of the others.
    // Answers its picture.
    QImage nuovoTitolo(const QList<QImage>& prima)
    {
        QImage nuovo;
        const bool aperto = QTest::qWaitFor(
            [&] {
                nuovo = titolo();
                return !nuovo.isNull() && !prima.contains(nuovo);
            },
            Attesa);
        EXPECT_TRUE(aperto) << Foto("apertura") << " title bars at " << titoli(Desktop::screen()).size();
        return nuovo;
    }

    // The centre of a tab of the window strip, which spans the window at the bottom of the work
    // area, with that many tabs; null while no tab but the current one shows.
    static QPoint scheda(int indice, int schede)
    {
        const QImage schermo = Desktop::screen();
        const int larghezza = schermo.width() / schede;
        for (int i = 0; i < schede; ++i) {
            const int x = larghezza * i + larghezza / 2;
            for (const QPair<int, int>& run : Desktop::runsDown(schermo, x, SchedaSpenta))
                if (run.first > schermo.height() * 4 / 5 && run.second - run.first >= 4)
                    return QPoint(larghezza * indice + larghezza / 2, (run.first + run.second) / 2);
        }
        return QPoint();
    }

    // Waits until the strip shows, and answers the centre of that tab; null, the failure told, when
    // it never does.
    QPoint attendiScheda(int indice, int schede)
    {
        QPoint punto;
        const bool vista = QTest::qWaitFor([&] { return !(punto = scheda(indice, schede)).isNull(); }, Attesa);
        EXPECT_TRUE(vista) << Foto("schede");
        return punto;
    }

    // The windows of the program on screen.
    static QStringList finestreProgramma()
    {
        QString finestre;
        Desktop::xdotool({"search", "--onlyvisible", "--classname", "^quorvata$"}, &finestre);
        return finestre.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Whether that tab is the current one: it is not drawn as the others.
    static bool schedaCorrente(int indice, int schede)
    {
        const QPoint punto = scheda(indice, schede);
        return !punto.isNull() && (Desktop::screen().pixel(punto) & RGB_MASK) != (SchedaSpenta & RGB_MASK);
    }

    static void clic(int x, int y)
    {
        ASSERT_TRUE(Desktop::xdotool({"mousemove", QString::number(x), QString::number(y), "click", "1"}));
    }
    static void tasti(const QString& tasto) { ASSERT_TRUE(Desktop::xdotool({"key", tasto})); }
    static void scrivi(const QString& testo) { ASSERT_TRUE(Desktop::xdotool({"type", "--delay", "20", testo})); }

    static int inInserimento() { return Desktop::count(Desktop::screen(), Inserimento); }
    static int inModifica() { return Desktop::count(Desktop::screen(), Modifica); }

    // A message box with this caption holds the keys.
    static bool domandaAttiva(const QString& titolo)
    {
        QString fuoco;
        return Desktop::xdotool({"getwindowfocus"}, &fuoco)
               && Desktop::windows(QStringLiteral("^%1$").arg(titolo)).contains(fuoco.trimmed());
    }

    // The centres of the empty lists of the page shown, from the left: white, taller than any memo
    // (the judgement lists' detail memos are some 140 pixels high, the lists beside them 250).
    static QList<QPoint> ListeVuote(const QImage& schermo)
    {
        constexpr int PassoX = 4;
        QList<QPoint> liste;
        int ultima = -100;
        for (int x = 0; !schermo.isNull() && x < schermo.width(); x += PassoX)
            for (const auto& [primo, ultimo] : Desktop::runsDown(schermo, x, qRgb(255, 255, 255)))
                if (ultimo - primo > 200) {
                    if (x - ultima > 2 * PassoX)
                        liste << QPoint(x + 40, (primo + ultimo) / 2);
                    ultima = x;
                }
        return liste;
    }

    // The top left corner of the controls of the record being inserted.
    static QPoint AngoloInserimento(const QImage& schermo)
    {
        QPoint angolo(schermo.width(), schermo.height());
        for (int y = 0; y < schermo.height(); ++y)
            for (int x = 0; x < schermo.width(); ++x)
                if ((schermo.pixel(x, y) & RGB_MASK) == (Inserimento & RGB_MASK))
                    angolo = QPoint(std::min(angolo.x(), x), std::min(angolo.y(), y));
        return angolo;
    }

    // F3, and the controls of the new record show.
    void nuovo()
    {
        tasti(QStringLiteral("F3"));
        ASSERT_TRUE(QTest::qWaitFor([] { return inInserimento() > 2000; }, Attesa)) << Foto("nuovo") << " " << Domande().toStdString();
    }

    // F5, and the record is no longer being inserted.
    void conferma()
    {
        tasti(QStringLiteral("F5"));
        ASSERT_TRUE(QTest::qWaitFor([] { return inInserimento() < 200; }, Attesa))
            << Foto("conferma") << " " << Domande().toStdString();
    }

    // Closes the main window as a user does, confirms, and the program ends by itself.
    void esci()
    {
        tasti(QStringLiteral("alt+F4"));
        // "Esco dal programma?", ready for the keys.
        ASSERT_TRUE(QTest::qWaitFor([] { return domandaAttiva(QStringLiteral("Conferma")); }, Attesa)) << Foto("esci");
        tasti(QStringLiteral("Return"));
        const int esito = programma->waitForExit(Attesa);
        EXPECT_EQ(esito, 0) << (programma->process().state() == QProcess::NotRunning ? "ended" : "still running") << " "
                            << Foto("uscita") << " " << Domande().toStdString() << "\n"
                            << programma->output().toStdString();
    }

    // The message boxes shown, by caption.
    static QString Domande()
    {
        QStringList titoli;
        for (const char* titolo : {"Conferma", "Errore", "Avviso", "Informazione"})
            if (!Desktop::windows(QStringLiteral("^%1$").arg(QLatin1String(titolo))).isEmpty())
                titoli << QLatin1String(titolo);
        return titoli.isEmpty() ? QString() : QStringLiteral("shown: ") + titoli.join(QLatin1Char(' '));
    }

    std::string Foto(const char* passo) const
    {
        // A test of a table names its case after a '/'.
        const QString nome = QStringLiteral("%1-%2")
                                 .arg(QLatin1String(::testing::UnitTest::GetInstance()->current_test_info()->name()),
                                      QLatin1String(passo))
                                 .replace(QLatin1Char('/'), QLatin1Char('-'));
        return "screen: " + Desktop::saveScreen(nome).toStdString();
    }

    // The rows the query finds in the archive, columns joined by "|".
    QStringList righe(const QString& sql, const QVariantList& valori = {})
    {
        fb::ConnectionParams parametri;
        parametri.database = archivio();
        fb::Database db;
        db.attach(parametri);
        fb::Transaction tr(db);
        return TestArchive::rows(tr, sql, valori);
    }

    QTemporaryDir cartella;
    std::unique_ptr<RunningProgram> programma;
};

