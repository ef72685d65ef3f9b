/*
 * Tests the splash and about box built on TfrmAboutBASE, through a subclass whose start-up work
 * each test supplies as a callback. The fixture stretches both timers to a day so they never fire
 * during a run, and the tests step the fade by calling its slot themselves. Each test follows one
 * path: the fade in and the single run of the work, a close request fading out, the closing timer,
 * the logged wait times read through an injected clock and a captured message handler, log lines
 * with the progress bar, a failing start-up reported through ScriptedUi, and the modal about box.
 */
#include "AboutBase.h"
#include "core/ScriptedUi.h"
#include "core/Vcl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace {

// Filled by collect and shared by every test in the process, so each capture clears it first.
QStringList g_log;

// Ignores the type and context, so every Qt log line of any level lands in g_log while it is
// installed; the tests restore the previous handler right after the part they check.
void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_log << message;
}

// A splash whose start-up work the test supplies.
class SplashDiProva : public TfrmAboutBASE {
public:
    // Empty by default, and then Inizializza only counts the call.
    std::function<void(SplashDiProva&)> lavoro;
    // Lets a test tell whether the work ran once or never, for example never when the splash
    // closes before it has faded in.
    int esecuzioni = 0;
    void Inizializza() override
    {
        ++esecuzioni;
        if (lavoro)
            lavoro(*this);
    }
};

// The timers get intervals no test run reaches, and the test ticks them itself.
class AboutBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Active timers with a one-day interval never fire by themselves, so the only steps are
        // the ones tick() makes.
        fade()->setInterval(24 * 3600 * 1000);
        closing()->setInterval(24 * 3600 * 1000);
    }
    QTimer* fade() { return form.findChild<QTimer*>(QStringLiteral("TimerTrasparenza")); }
    QTimer* closing() { return form.findChild<QTimer*>(QStringLiteral("TimerChiusura")); }
    // Opacity on a 0 to 255 scale, rounded, so a windowOpacity of 15/255 reads back as exactly 15.
    int opacity() const { return int(std::lround(form.windowOpacity() * 255)); }
    QString progress() const { return form.findChild<QLabel*>(QStringLiteral("lblProgress"))->text(); }
    QProgressBar* bar() { return form.findChild<QProgressBar*>(QStringLiteral("ProgrBar")); }
    // Each step first asserts that the fade is still running, so a fade that stopped early fails
    // and names the step where it stopped.
    void tick(int times)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(fade()->isActive()) << "tick " << i;
            form.TimerTrasparenzaTimer();
        }
    }

    // Declared before form, so the scripted UI is built before the splash and destroyed after it.
    ScriptedUi ui;
    SplashDiProva form;
};

TEST_F(AboutBaseTest, ComponentsCarryTheirNames)
{
    for (const char* name : {"pnl", "Bevel1", "pnlAbout", "ImgAbout", "btnEsci", "lblVersioneProgramma", "lblVersioneDB",
                             "pnlUser", "pnlProgress", "lblProgress", "ProgrBar", "MemoLog", "pnlNoImage", "lblNome",
                             "lblProg"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(form.findChild<QWidget*>(QLatin1String(name)), nullptr);
    }
    // The splash is fixed in size, frameless and kept above other windows.
    EXPECT_EQ(form.size(), QSize(414, 380));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
    // The picture is part of the program.
    EXPECT_FALSE(form.findChild<QLabel*>(QStringLiteral("ImgAbout"))->pixmap().isNull());
    EXPECT_FALSE(form.pnlAbout->isHidden());
    EXPECT_TRUE(form.btnEsci->isHidden());
    EXPECT_TRUE(form.MemoLog->isHidden());
    EXPECT_TRUE(form.pnlProgress->isHidden());
    EXPECT_EQ(fade()->interval(), 24 * 3600 * 1000);
    // The form starts fully transparent and only becomes visible through the fade.
    EXPECT_EQ(opacity(), 0);
}

TEST_F(AboutBaseTest, FadesInThenRunsTheWorkOnce)
{
    EXPECT_TRUE(fade()->isActive());
    form.show();
    // Showing jumps straight to the first step. From there each tick adds 15, so 15 ticks reach 15
    // + 225 = 240, the 16th reaches 255, and the 17th runs the work and stops the fade.
    EXPECT_EQ(opacity(), 15);
    tick(15);
    EXPECT_EQ(opacity(), 240);
    EXPECT_EQ(form.esecuzioni, 0);
    tick(1);
    EXPECT_EQ(opacity(), 255);
    EXPECT_EQ(form.esecuzioni, 0);
    tick(1); // the 17th tick
    EXPECT_EQ(form.esecuzioni, 1);
    EXPECT_FALSE(fade()->isActive());
    EXPECT_EQ(opacity(), 255);
    EXPECT_FALSE(closing()->isActive()); // the product starts it when its work is done
}

TEST_F(AboutBaseTest, CloseRequestFadesOutFromFullOpacityThenCloses)
{
    form.show();
    tick(3); // still fading in
    // A close request during the fade in is refused and sets the opacity to full, so the fade out
    // always starts from 255.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(opacity(), 255);
    // 255 - 30 per tick: eight ticks down to 15, the ninth closes.
    tick(8);
    EXPECT_EQ(opacity(), 15);
    EXPECT_TRUE(form.isVisible());
    tick(1);
    EXPECT_FALSE(form.isVisible());
    // A splash closed by its fade out ends as accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_FALSE(fade()->isActive());
    EXPECT_EQ(form.esecuzioni, 0); // closed before it had faded in
}

TEST_F(AboutBaseTest, SecondCloseRequestClosesAtOnce)
{
    form.show();
    // reject() counts as the first close request, so it only starts the fade out.
    form.reject(); // Escape is a close request too
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(fade()->isActive());
    // A second request does not wait for the fade: it closes at once and stops both timers.
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(fade()->isActive());
    EXPECT_FALSE(closing()->isActive());
}

TEST_F(AboutBaseTest, ClosingTimerStartsTheFadeOut)
{
    // The work starts the closing timer itself.
    form.lavoro = [](SplashDiProva& splash) { splash.TimerChiusura->start(); };
    form.show();
    tick(17);
    EXPECT_TRUE(closing()->isActive());
    // The closing slot does not close the form; it starts the same nine-tick fade out that a close
    // request starts.
    form.TimerChiusuraTimer();
    EXPECT_TRUE(form.isVisible());
    tick(9);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(closing()->isActive());
}

// What it logs tells its timed waits from the work: the waits before and after the work are in it,
// the work is not. A splash closed before its closing timer logs nothing.
TEST_F(AboutBaseTest, LogsTheTimeItWaitedOnItsTimersWithoutTheWork)
{
    // The clock moves by Attesa before the fade in finishes and again before the closing timer,
    // and by Lavoro inside the work. The expected line is 2 × 150 = 300 ms, not 1300, so the time
    // spent in the work is left out.
    constexpr int Lavoro = 1000, Attesa = 150;
    qint64 adesso = 5000;
    // The injected clock returns adesso, so the test alone decides how many milliseconds pass.
    form.SetClock([&adesso] { return adesso; });
    form.lavoro = [&adesso](SplashDiProva& splash) {
        adesso += Lavoro;
        splash.TimerChiusura->start();
    };
    g_log.clear();
    const QtMessageHandler precedente = qInstallMessageHandler(collect);
    form.show();
    adesso += Attesa;
    tick(17);
    adesso += Attesa;
    form.TimerChiusuraTimer();
    tick(9);
    qInstallMessageHandler(precedente);
    EXPECT_FALSE(form.isVisible());
    const QStringList righe = g_log.filter(QStringLiteral("Attese della schermata iniziale"));
    EXPECT_EQ(righe, QStringList{QStringLiteral("Attese della schermata iniziale: %1 ms").arg(2 * Attesa)});

    // A second splash with no work and no clock, closed by close() after the fade in, so its
    // closing timer never runs. It is not the fixture's form, so its fade interval is stretched
    // here.
    SplashDiProva chiusa;
    chiusa.TimerTrasparenza->setInterval(24 * 3600 * 1000);
    g_log.clear();
    qInstallMessageHandler(collect);
    chiusa.show();
    for (int i = 0; i < 17; ++i)
        chiusa.TimerTrasparenzaTimer();
    chiusa.close();
    for (int i = 0; i < 9; ++i)
        chiusa.TimerTrasparenzaTimer();
    qInstallMessageHandler(precedente);
    EXPECT_FALSE(chiusa.isVisible());
    EXPECT_TRUE(g_log.filter(QStringLiteral("Attese")).isEmpty());
}

TEST_F(AboutBaseTest, LogLinesAndProgress)
{
    // Starting the progress shows the panel with a generic caption and a bar from 0 to the number
    // of steps given.
    form.AvviaProgresso(4);
    EXPECT_FALSE(form.pnlProgress->isHidden());
    EXPECT_EQ(progress(), QStringLiteral("Inizializzazione in corso..."));
    EXPECT_EQ(bar()->minimum(), 0);
    EXPECT_EQ(bar()->maximum(), 4);
    EXPECT_EQ(bar()->value(), 0);

    // A line passed with true starts a new log line and becomes the caption; one passed with false
    // is appended to the current line. Each call advances the bar by one, so these four calls fill
    // it to 4.
    form.AggiungiLog(QStringLiteral("Verifica esecuzione gestore archivi..."), true);
    EXPECT_EQ(progress(), QStringLiteral("Verifica esecuzione gestore archivi..."));
    form.AggiungiLog(QStringLiteral("OK"), false);
    EXPECT_EQ(progress(), QStringLiteral("Verifica esecuzione gestore archivi...OK"));
    form.AggiungiLog(QStringLiteral("Verifica esistenza GBAK..."), true);
    form.AggiungiLog(QStringLiteral("ERRORE"), false);
    EXPECT_EQ(form.MemoLog->toPlainText(),
              QStringLiteral("Verifica esecuzione gestore archivi...OK\nVerifica esistenza GBAK...ERRORE"));
    EXPECT_EQ(bar()->value(), 4);
    // Full, it stays full.
    form.AggiungiLog(QStringLiteral("Controllo archivio..."), true);
    EXPECT_EQ(bar()->value(), 4);
}

TEST_F(AboutBaseTest, AFailedStartUpIsReportedAndTheSplashStillCloses)
{
    // The work fails by throwing.
    form.lavoro = [](SplashDiProva&) { throw std::runtime_error("archivio illeggibile"); };
    form.show();
    tick(17);
    // The exception's text follows a fixed prefix and a line break, and is shown as an error
    // message.
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Si è verificato un errore: \narchivio illeggibile")});
    EXPECT_EQ(ui.messages().value(0).kind, MessageKind::Error);
    // Even after a failure the closing timer is running, so the splash still fades out and closes.
    EXPECT_TRUE(closing()->isActive());
}

// Has no fixture. MostraInformazioni shows the about box as a modal dialog, and ScriptedUi hands
// it to this callback, whose return value becomes the dialog's result.
TEST(AboutBase, AboutBoxShowsEsciAndClosesWithIt)
{
    ScriptedUi ui;
    bool checked = false;
    ui.answerDialog([&](QDialog& dialog) {
        auto& about = dynamic_cast<TfrmAboutBASE&>(dialog);
        // Shown as an about box, the form has the Esci button and no user caption.
        EXPECT_FALSE(about.btnEsci->isHidden());
        EXPECT_EQ(about.pnlUser->Caption(), QString());
        about.TimerTrasparenza->setInterval(24 * 3600 * 1000);
        about.show();
        // Esci only starts the fade out; nine ticks then close the dialog.
        about.btnEsci->click();
        EXPECT_TRUE(about.TimerTrasparenza->isActive()); // fading out
        for (int i = 0; i < 9; ++i)
            about.TimerTrasparenzaTimer();
        EXPECT_FALSE(about.isVisible());
        checked = true;
        return about.result();
    });
    TfrmAboutBASE::MostraInformazioni();
    EXPECT_TRUE(checked);
}

} // namespace
