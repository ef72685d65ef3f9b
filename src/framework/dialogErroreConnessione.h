#pragma once

#include <QDialog>
#include <QStringList>

namespace Vcl { class Panel; }
class QFrame;
class QLabel;
class QToolButton;
class TKXCaptionPanel;
class TScrollPanel;
class TVRKFormCaption;

// Shown by the main window when connecting to the archive failed: it explains the failure and
// offers, as links, choosing another archive, a series of checks whose results it writes into its
// own text, and restoring a backup. It stays open after any link; only "Esci" ends it.
class TdlgErroreConnessione : public QDialog {
    Q_OBJECT
public:
    enum Link { LinkSeleziona = 0, LinkVerifiche = 1, LinkRipristino = 2 };
    static constexpr int NumeroPosti = 6;

    explicit TdlgErroreConnessione(QWidget* parent = nullptr);

    Vcl::Panel* pnlTop;
    QLabel* CaptionIcona;
    QFrame* Linea;
    QToolButton* btnEsci;
    TVRKFormCaption* FormCaption;
    QLabel* Icona;
    TKXCaptionPanel* pnlAvvisi;
    QLabel* JvLinkLabel1;
    TScrollPanel* pnlControlli;

public slots:
    void JvLinkLabel1LinkClick(int LinkNumber);
    void btnEsciClick();

private:
    void createControls();
    void layoutControls();
    void connectSignals();
    // The checks of the "avviare" link.
    void Verifiche();
    // The explanation with the current texts of the dynamic places.
    void AggiornaTesto();
    // The explanation as tall as its text at its width, never less than its own height.
    void AdattaAvvisi();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QStringList Posti; // the dynamic places, empty at the start
};
