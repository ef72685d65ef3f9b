#pragma once

#include "core/Vcl.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QToolButton;

// The borderless splash window: it fades in over the program's picture, runs the product's
// start-up work (Inizializza) with a progress line and a log, and fades out when closed. The same
// form is the about box. The timers are children named TimerTrasparenza and TimerChiusura; their
// ticks are the public slots below, so a test can set long intervals and tick them itself.
// When it closes itself after the start-up work it logs how long it waited on its timers (the
// fade-in before the work, the hold and fade-out after it), so that the start-up's own cost can be
// told apart from them.
class TfrmAboutBASE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAboutBASE(QWidget* parent = nullptr);
    ~TfrmAboutBASE() override;

    // Shows the splash modally and releases it; answers the dialog's result (Accepted once it has
    // faded out).
    static int MostraAvvio();
    // The about box: no start-up work, closed with "ESCI".
    static void MostraInformazioni();

    // The start-up work, run once the window has faded in; empty here.
    virtual void Inizializza();
    void AvviaProgresso(int Massimo);
    // A step of the start-up work: a new line, or text appended to the current one.
    void AggiungiLog(const QString& Testo, bool NuovaRiga);
    // The clock the logged waits are measured with.
    void SetClock(Vcl::Clock clock) { FOrologio = std::move(clock); }

    Vcl::Panel* pnl;
    QFrame* Bevel1;
    Vcl::Panel* pnlNoImage;
    QLabel* lblNome;
    QLabel* lblProg;
    Vcl::Panel* pnlAbout;
    QLabel* ImgAbout;
    QToolButton* btnEsci;
    QLabel* lblVersioneProgramma;
    QLabel* lblVersioneDB;
    Vcl::Panel* pnlUser;
    Vcl::Panel* pnlProgress;
    QLabel* lblProgress;
    QProgressBar* ProgrBar;
    QPlainTextEdit* MemoLog;
    QTimer* TimerTrasparenza;
    QTimer* TimerChiusura;

public slots:
    void TimerTrasparenzaTimer();
    void TimerChiusuraTimer();
    void btnEsciClick();

protected:
    void showEvent(QShowEvent* event) override;
    // A close request starts the fade-out; the fade-out's end closes.
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void createControls();
    void layoutControls();
    void connectSignals();
    void FormCreate();
    void IniziaChiusura();
    void ApplicaTrasparenza();
    void EseguiInizializza();

    int Trasparenza = 0; // the opacity last requested, 0..255
    bool Chiusura = false; // the fade-out has started
    Vcl::Clock FOrologio = Vcl::SteadyClock();
    qint64 FInizioAttesa = -1; // when the splash last started waiting on its timers, -1 before it is shown
    qint64 FAttese = 0; // milliseconds waited before FInizioAttesa
    bool FChiusuraTemporizzata = false; // the closing timer asked for the close
};
