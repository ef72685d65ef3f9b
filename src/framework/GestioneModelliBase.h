#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;
class QWidget;
class TBalloonControl;

// "Gestione Modelli documenti": the shipped templates (ModelliBase, not edited) beside the user's own
// copies (Modelli, which document production prefers). Shipped templates newer than the user's copy
// are marked; the user copies shipped templates into the user folder, deletes user templates (the
// shipped one is used again) and opens user templates in the word processor.
class TfrmGestioneModelliBASE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGestioneModelliBASE(QWidget* parent = nullptr);
    ~TfrmGestioneModelliBASE() override;

    // The list of the folder's templates: name, date and time, size in kB (and the mark column).
    void CaricaElencoModelli(const QString& Cartella, QTreeWidget* Lista);
    // "SI" in "Aggiornato?" for every shipped template dated later than the user's copy of the same
    // name (in any case); empty when not later; untouched when there is no user copy.
    void SegnalaAggiornati();
    // Copies the templates of Origine matching Maschera ("*.RTF" when empty) into Destinazione;
    // Chiedi asks before overwriting, NonSovrascrivere refuses to overwrite without a Yes. False when
    // nothing matched or a copy failed (no further file is copied then). The old copy is replaced
    // only once the new one is complete.
    bool CopiaModelli(const QString& Origine, const QString& Destinazione, const QString& Maschera, bool Chiedi,
                      bool NonSovrascrivere);
    // Deletes a template, asking first while Chiedi ("Tutti" sets it false).
    void EliminaModello(const QString& NomeFile, bool& Chiedi);
    // The two folders, each ending with '/'; the main window's unless set.
    void ImpostaCartelle(const QString& Base, const QString& Utente);
    // True after a Cancel in a question: the action running stops.
    bool Annullato() const { return FAnnullato; }

    void actCopiaSuUtenteExecute(QAction* Sender);
    void btnHelpClick();

    QWidget* Panel1;
    QPushButton* btnHelp;
    QWidget* pnlBase;
    QTreeWidget* lvDocBase;
    QWidget* pnlComandi;
    QPushButton* btnCopiaSuUtente;
    QPushButton* btnEliminaUtente;
    QPushButton* btnApriUtente;
    QPushButton* btnRescan;
    QWidget* pnlUtente;
    QTreeWidget* lvDocUtente;
    QLabel* pnlInfo;
    QMenu* pupMenu;
    QAction* actCopiaSuUtente;
    QAction* actEliminaUtente;
    QAction* actApriUtente;
    QAction* actRescan;
    QAction* actSelectAll;
    QAction* actDeselectAll;
    QAction* actInvert;
    TBalloonControl* blBase;
    TBalloonControl* blUtente;
    TBalloonControl* blComandi;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Stato(const QString& Testo);
    void RicaricaUtente();
    QTreeWidget* CreaLista(QWidget* Pannello, const char* Nome, const QString& Titolo, bool ConAggiornato);
    QAction* CreaAzione(const char* Nome, const QString& Testo, const QString& Suggerimento);

    QString FCartellaBase;
    QString FCartellaUtente;
    QTreeWidget* FListaMenu = nullptr; // the list the popup menu was opened on
    bool FAnnullato = false;
};
