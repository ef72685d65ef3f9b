/*
 * Builds the borderless splash/about dialog and drives it with two timers. The constructor creates
 * the widgets, lays them out and connects the signals, and then FormCreate starts the fade-in at
 * opacity 0. Each TimerTrasparenza tick raises the opacity until it passes 255; at that point
 * EseguiInizializza runs the start-up work. Any close request (close(), Escape, reject or done)
 * sets Chiusura and reuses the same timer to fade out until the opacity drops below 0, and then
 * done(Accepted) finishes the dialog. FOrologio, FInizioAttesa and FAttese add up the time spent
 * waiting on the timers, so it can be logged apart from the work.
 */
#include "AboutBase.h"

#include "core/UiServices.h"
#include "core/Vcl.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include <exception>

namespace {

// Steps per 100 ms tick. The fade-in passes 255 on its 18th step (17×15 = 255 is not above it,
// 18×15 = 270 is), about 1.8 s. The fade-out from 255 drops below 0 on its 9th step (255 − 8×30 =
// 15, then −15), about 0.9 s.
constexpr int PassoComparsa = 15;
constexpr int PassoScomparsa = 30;
constexpr int OpacitaPiena = 255;

// The object name lets the label be found later by name among the dialog's children.
QLabel* Etichetta(QWidget* parent, const char* nome)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(nome));
    return label;
}

Vcl::Panel* Pannello(QWidget* parent, const char* nome)
{
    auto* panel = new Vcl::Panel(parent);
    panel->setObjectName(QLatin1String(nome));
    return panel;
}

} // namespace

// The order matters: layout and signals need the controls, and FormCreate touches the widgets and
// starts the fade-in timer, so it comes last.
TfrmAboutBASE::TfrmAboutBASE(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAboutBASE"));
    createControls();
    layoutControls();
    connectSignals();
    FormCreate();
}

TfrmAboutBASE::~TfrmAboutBASE() = default;

// The version labels are children of ImgAbout so they sit over the picture. The progress line and
// the log live inside pnlUser, below it. Both timers are owned by the dialog.
void TfrmAboutBASE::createControls()
{
    pnl = Pannello(this, "pnl");
    Bevel1 = new QFrame(pnl);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    pnlNoImage = Pannello(pnl, "pnlNoImage");
    lblNome = Etichetta(pnlNoImage, "lblNome");
    lblProg = Etichetta(pnlNoImage, "lblProg");
    pnlAbout = Pannello(pnl, "pnlAbout");
    ImgAbout = Etichetta(pnlAbout, "ImgAbout");
    lblVersioneProgramma = Etichetta(ImgAbout, "lblVersioneProgramma");
    lblVersioneDB = Etichetta(ImgAbout, "lblVersioneDB");
    btnEsci = new QToolButton(pnlAbout);
    btnEsci->setObjectName(QStringLiteral("btnEsci"));
    pnlUser = Pannello(pnl, "pnlUser");
    MemoLog = new QPlainTextEdit(pnlUser);
    MemoLog->setObjectName(QStringLiteral("MemoLog"));
    pnlProgress = Pannello(pnlUser, "pnlProgress");
    lblProgress = Etichetta(pnlProgress, "lblProgress");
    ProgrBar = new QProgressBar(pnlProgress);
    ProgrBar->setObjectName(QStringLiteral("ProgrBar"));
    TimerTrasparenza = new QTimer(this);
    TimerTrasparenza->setObjectName(QStringLiteral("TimerTrasparenza"));
    TimerChiusura = new QTimer(this);
    TimerChiusura->setObjectName(QStringLiteral("TimerChiusura"));
}

// Bevel1 covers the whole fixed 414×380 area, giving the frameless window its raised edge.
void TfrmAboutBASE::layoutControls()
{
    setFixedSize(414, 380);
    setAutoFillBackground(true);
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, Vcl::toQColor(0x00B9FFFF));
    setPalette(sfondo);
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPixelSize(13);
    carattere.setBold(true);
    setFont(carattere);

    auto* docking = new Vcl::AlignLayout(this);
    docking->setContentsMargins(0, 0, 0, 0);
    Vcl::SetAlign(pnl, Vcl::alClient);
    pnl->SetBorderWidth(2);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Bevel1->setGeometry(0, 0, 414, 380);

    // The height is set first so that the bottom-docked panel takes 66 px and the client-aligned
    // panels share the rest.
    pnlUser->resize(pnlUser->width(), 66);
    pnlUser->SetCaption(QStringLiteral("INIZIALIZZAZIONE IN CORSO..."));
    Vcl::SetAlign(pnlUser, Vcl::alBottom);
    // pnlAbout is created after pnlNoImage and fills the same area on top of it. Hiding pnlAbout
    // when there is no picture uncovers the name labels below.
    Vcl::SetAlign(pnlNoImage, Vcl::alClient);
    pnlAbout->SetCaption(QStringLiteral("CARICAMENTO IN CORSO..."));
    pnlAbout->SetColor(0x004080FF);
    Vcl::SetAlign(pnlAbout, Vcl::alClient);

    lblNome->setGeometry(8, 8, 390, 40);
    lblProg->setGeometry(8, 56, 390, 24);
    ImgAbout->setGeometry(4, 4, 400, 300);
    ImgAbout->setScaledContents(true);
    lblVersioneProgramma->setGeometry(8, 250, 384, 18);
    lblVersioneDB->setGeometry(8, 272, 384, 18);
    // A translucent background lets the version text overlay the picture instead of painting a box
    // over it.
    for (QLabel* versione : {lblVersioneProgramma, lblVersioneDB})
        versione->setAttribute(Qt::WA_TranslucentBackground);
    btnEsci->setText(QStringLiteral("ESCI"));
    btnEsci->setAutoRaise(true);
    btnEsci->setGeometry(340, 8, 60, 24);
    // Hidden for the splash; MostraInformazioni shows it for the about box.
    btnEsci->hide();

    MemoLog->setReadOnly(true);
    MemoLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MemoLog->setFocusPolicy(Qt::NoFocus); // the log never takes the focus
    Vcl::SetAlign(MemoLog, Vcl::alClient);
    lblProgress->setAlignment(Qt::AlignCenter);
    Vcl::SetAlign(lblProgress, Vcl::alClient);
    ProgrBar->setTextVisible(false);
    ProgrBar->setFixedHeight(18);
    Vcl::SetAlign(ProgrBar, Vcl::alBottom);

    // One opacity step every 100 ms; TimerChiusura fires after a 2 s hold.
    TimerTrasparenza->setInterval(100);
    TimerChiusura->setInterval(2000);
}

void TfrmAboutBASE::connectSignals()
{
    connect(TimerTrasparenza, &QTimer::timeout, this, &TfrmAboutBASE::TimerTrasparenzaTimer);
    connect(TimerChiusura, &QTimer::timeout, this, &TfrmAboutBASE::TimerChiusuraTimer);
    connect(btnEsci, &QToolButton::clicked, this, &TfrmAboutBASE::btnEsciClick);
}

void TfrmAboutBASE::FormCreate()
{
    lblVersioneProgramma->clear();
    lblVersioneDB->clear();
    // The log and the progress stay hidden until the start-up work asks for them through
    // AvviaProgresso.
    MemoLog->hide();
    pnlProgress->hide();
    Chiusura = false;
    const QPixmap immagine(QStringLiteral(":/IMAGE/ABOUT"));
    // With no picture in the resources, pnlAbout is hidden and pnlNoImage shows through.
    if (immagine.isNull())
        pnlAbout->hide();
    else
        ImgAbout->setPixmap(immagine);
    // The window starts invisible and fades in; without the picture too, since the fade-in is what
    // starts the start-up work.
    Trasparenza = 0;
    // Opacity 0 is applied before the dialog is shown, so the window never appears at full opacity
    // first.
    ApplicaTrasparenza();
    TimerTrasparenza->start();
    lblNome->clear();
    lblProg->clear();
}

// The dialog lives on the stack and is destroyed on return. The result is QDialog::Accepted once
// the fade-out reaches its end.
int TfrmAboutBASE::MostraAvvio()
{
    TfrmAboutBASE form;
    form.Inizializza();
    return UiServices::instance().execDialog(form);
}

// The same fade-in still runs here, but the initialising caption is cleared and ESCI is shown, so
// the user closes it.
void TfrmAboutBASE::MostraInformazioni()
{
    TfrmAboutBASE form;
    form.pnlUser->SetCaption(QString());
    form.btnEsci->show();
    UiServices::instance().execDialog(form);
}

void TfrmAboutBASE::Inizializza() {}

// Each later AggiungiLog advances the bar by one, so Massimo is the expected number of steps.
// pnlProgress fills pnlUser once docked to the client area.
void TfrmAboutBASE::AvviaProgresso(int Massimo)
{
    Vcl::SetAlign(pnlProgress, Vcl::alClient);
    lblProgress->setText(QStringLiteral("Inizializzazione in corso..."));
    ProgrBar->setRange(0, Massimo);
    ProgrBar->setValue(0);
    pnlProgress->show();
}

// Text is always inserted at the end of the log. A new block is started only when NuovaRiga is set
// and the log already has text, so the first line never opens with an empty one. Example:
// ("Apertura", true) then (" ok", false) leaves the log line and the label as "Apertura ok", and
// the bar moves two steps.
void TfrmAboutBASE::AggiungiLog(const QString& Testo, bool NuovaRiga)
{
    QTextCursor cursore(MemoLog->document());
    cursore.movePosition(QTextCursor::End);
    cursore.beginEditBlock();
    if (NuovaRiga && !MemoLog->document()->isEmpty())
        cursore.insertBlock();
    cursore.insertText(Testo);
    cursore.endEditBlock();

    lblProgress->setText(NuovaRiga ? Testo : lblProgress->text() + Testo);
    // A full bar stays full: the actions may step it more often than its maximum.
    ProgrBar->setValue(qMin(ProgrBar->value() + 1, ProgrBar->maximum()));
    // The start-up work runs on this thread: show the step now, painting only the log and the
    // progress, not the picture above them.
    pnlUser->repaint();
}

// During the fade-in the tick raises the opacity. After IniziaChiusura has set Chiusura, the same
// tick lowers it.
void TfrmAboutBASE::TimerTrasparenzaTimer()
{
    if (!Chiusura) {
        Trasparenza += PassoComparsa;
        if (Trasparenza > OpacitaPiena) {
            // The timer is stopped before the work, so no fade step runs during it. Trasparenza is
            // left above 255 and never applied, so the window keeps the last value it was given.
            TimerTrasparenza->stop();
            EseguiInizializza();
        } else {
            ApplicaTrasparenza();
        }
    } else {
        Trasparenza -= PassoScomparsa;
        if (Trasparenza < 0) {
            TimerTrasparenza->stop();
            // Chiusura is already true here, so done() finishes the dialog instead of starting
            // another fade.
            done(QDialog::Accepted);
        } else {
            ApplicaTrasparenza();
        }
    }
}

void TfrmAboutBASE::TimerChiusuraTimer()
{
    // The wait is logged only if the splash was shown, which is when FInizioAttesa stops being −1.
    // close() then goes through closeEvent and starts the fade-out.
    FChiusuraTemporizzata = FInizioAttesa >= 0;
    close();
}

void TfrmAboutBASE::btnEsciClick()
{
    close();
}

void TfrmAboutBASE::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Window-system shows such as a restore are ignored. The first programmatic show records when
    // waiting began and takes one fade step at once, instead of waiting the first 100 ms tick.
    if (event->spontaneous())
        return;
    FInizioAttesa = FOrologio();
    Trasparenza += PassoComparsa;
    if (Trasparenza > OpacitaPiena)
        TimerTrasparenza->stop();
    else
        ApplicaTrasparenza();
}

void TfrmAboutBASE::closeEvent(QCloseEvent* event)
{
    // The first close request is refused and turned into the fade-out. The later done() from the
    // fade's last tick is what ends the dialog.
    if (!Chiusura) {
        IniziaChiusura();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmAboutBASE::done(int result)
{
    // Escape and reject() are close requests too.
    if (!Chiusura) {
        // Returning without calling QDialog::done keeps the dialog open and running while it
        // fades.
        IniziaChiusura();
        return;
    }
    // Both timers stop so that no tick reaches a dialog that has finished.
    TimerTrasparenza->stop();
    TimerChiusura->stop();
    if (FChiusuraTemporizzata)
        qInfo("Attese della schermata iniziale: %lld ms", FAttese + FOrologio() - FInizioAttesa);
    QDialog::done(result);
}

void TfrmAboutBASE::IniziaChiusura()
{
    Chiusura = true;
    // The fade-out always starts from full opacity, whatever the fade-in had reached.
    Trasparenza = OpacitaPiena;
    ApplicaTrasparenza();
    TimerTrasparenza->start();
}

void TfrmAboutBASE::ApplicaTrasparenza()
{
    // Maps 0..255 onto Qt's 0.0..1.0 opacity range; for example, 120 gives about 0.47.
    setWindowOpacity(Trasparenza / double(OpacitaPiena));
}

void TfrmAboutBASE::EseguiInizializza()
{
    // The fade-in wait is added now, and the clock restarts after the work, so the work's own time
    // is kept out of the logged total.
    if (FInizioAttesa >= 0)
        FAttese += FOrologio() - FInizioAttesa;
    // A failure of the start-up work is reported like any other, and the splash still closes.
    try {
        // This virtual call runs the start-up work of the derived form, if it overrides it.
        // Exceptions that do not derive from std::exception are not caught here.
        Inizializza();
    } catch (const std::exception& e) {
        UiServices::instance().error(QStringLiteral("Si è verificato un errore: \n") + QString::fromUtf8(e.what()));
        TimerChiusura->start();
    }
    if (FInizioAttesa >= 0)
        FInizioAttesa = FOrologio();
}
