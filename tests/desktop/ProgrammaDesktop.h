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
        const QString nome = QStringLiteral("%1-%2").arg(QLatin1String(
                                                              ::testing::UnitTest::GetInstance()->current_test_info()->name()),
                                                          QLatin1String(passo));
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

