#pragma once

#include "FunzioniBase.h"
#include "VoceMenu.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QMenuBar;
class TfrmMasterBASE;

// The invisible form that holds the framework's menus as popups and the handlers of their commands.
// The main window creates one (the class its ClasseMenu hook answers) and lets it merge the menus
// into its main menu once (CreaMenu); the copies run the handlers here, against the main window.
// Every handler starts at the command gate of its kind (TfrmMasterBASE::AccessoComando).
class TfrmMenuBASE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmMenuBASE(QWidget* owner);

    // The main window: the registered one, else the owner.
    TfrmMasterBASE* FormMaster() const;

    // Merges the popups into the main menu, the product's before the framework's: a descendant merges
    // its own and then calls this. Their pictures are appended to the main menu's image list.
    virtual void CreaMenu(QMenuBar* Menu, TImageList& Immagini);
    // Appends the copy of the popup's one top-level item to the main menu and the popup's pictures
    // to the main menu's, the copy's image indexes shifted past the pictures there before.
    void UnisciMenu(QMenu* Popup, const TImageList& ImmaginiPopup, QMenuBar* Menu, TImageList& Immagini);
    // A new item with the caption followed by three blanks (but "-"), the same name, shortcut,
    // check mark, enabled state, visibility, tag and click handler, its picture shifted by the merge's
    // offset (none stays none), and its sub-items copied the same way.
    TVoceMenu* CopiaVoce(const TVoceMenu* Voce, const TImageList& Immagini) const;
    // The captions of the five user tools from Strumenti.INI, on the items here and on their copies.
    void CaricaStrumentiUtente();
    // The picture of the command that opened the form goes into the form's "Icona".
    void ImpostaIconaForm(QWidget* Form, QObject* Sender) const;
    static QString PulisciCaption(const QString& caption);
    // The archive a conversion brings an older one to, first found: the program folder's NEW.GBK,
    // then Aggiornamento's NEW.GBK and NEW.GDB; empty when there is none.
    static QString ArchivioRiferimento();

    QMenu* pupMasterAmministrazione;
    QMenu* pupMasterStrumenti;
    QMenu* pupMasterFinestre;
    QMenu* pupMasterHelp;
    TImageList ImageListBase;

    TVoceMenu* mnuMasterAmministrazione;
    TVoceMenu* mnuOperatori;
    TVoceMenu* mnuMasterStrumenti;
    TVoceMenu* mnuSelezioneAziendaAnno;
    TVoceMenu* mnuSelezioneUtente;
    TVoceMenu* mnuSelezioneAzienda;
    TVoceMenu* mnuSelezioneAnno;
    TVoceMenu* mnuOpzioni;
    TVoceMenu* mnuOpzioniUtente;
    TVoceMenu* mnuGestioneModelli;
    TVoceMenu* mnuSelezionaArchivio;
    TVoceMenu* mnuCreaCopia;
    TVoceMenu* mnuCreaCopiaRemota;
    TVoceMenu* mnuApriCartellaBAK;
    TVoceMenu* mnuRipristinaCopia;
    TVoceMenu* mnuCompattaArchivio;
    TVoceMenu* mnuNuovoArchivio;
    TVoceMenu* mnuConvertiArchivio;
    TVoceMenu* mnuAppunti;
    TVoceMenu* mnuControlloCoerenza;
    TVoceMenu* mnuAggiornamentiApplicati;
    TVoceMenu* mnuStrumentiUtente;
    TVoceMenu* mnuConfigura;
    TVoceMenu* mnuStrumento[5];
    TVoceMenu* mnuGestioneDebug;
    TVoceMenu* mnuDUMMYFOLDER;
    TVoceMenu* mnuMasterFinestre;
    TVoceMenu* mnuSistemaFinestre;
    TVoceMenu* mnuInCascataFinestre;
    TVoceMenu* mnuSistemaIconeFinestre;
    TVoceMenu* mnuChiudiTutteFinestre;
    TVoceMenu* mnuMinimizzaTutteFinestre;
    TVoceMenu* mnuMasterHelp;
    TVoceMenu* mnuHelp;
    TVoceMenu* mnuAbout;
    TVoceMenu* mnuSitoWeb;
    TVoceMenu* mnuInfoAreaLavoro;

    void mnuOperatoriClick(QObject* Sender);
    void mnuSelezioneAziendaAnnoClick(QObject* Sender);
    void mnuSelezioneUtenteClick(QObject* Sender);
    void mnuSelezioneAziendaClick(QObject* Sender);
    void mnuSelezioneAnnoClick(QObject* Sender);
    void mnuOpzioniClick(QObject* Sender);
    void mnuOpzioniUtenteClick(QObject* Sender);
    void mnuGestioneModelliClick(QObject* Sender);
    void mnuSelezionaArchivioClick(QObject* Sender);
    void mnuCreaCopiaClick(QObject* Sender);
    void mnuApriCartellaBAKClick(QObject* Sender);
    void mnuRipristinaCopiaClick(QObject* Sender);
    void mnuCompattaArchivioClick(QObject* Sender);
    void mnuNuovoArchivioClick(QObject* Sender);
    void mnuConvertiArchivioClick(QObject* Sender);
    void mnuAppuntiClick(QObject* Sender);
    void mnuControlloCoerenzaClick(QObject* Sender);
    void mnuAggiornamentiApplicatiClick(QObject* Sender);
    void mnuConfiguraClick(QObject* Sender);
    void mnuStrumento5Click(QObject* Sender);
    void mnuSistemaFinestreClick(QObject* Sender);
    void mnuInCascataFinestreClick(QObject* Sender);
    void mnuSistemaIconeFinestreClick(QObject* Sender);
    void mnuChiudiTutteFinestreClick(QObject* Sender);
    void mnuMinimizzaTutteFinestreClick(QObject* Sender);
    void mnuHelpClick(QObject* Sender);
    virtual void mnuAboutClick(QObject* Sender);
    void mnuSitoWebClick(QObject* Sender);
    void mnuInfoAreaLavoroClick(QObject* Sender);

protected:
    // A popup with its one top-level item, and the items of a menu, handled here.
    QMenu* NuovoPopup(const char* nome, TVoceMenu*& principale, const char* nomePrincipale, const char* caption);
    TVoceMenu* NuovaVoce(QMenu* menu, const char* nome, const char* caption, TVoceMenu::TGestore gestore = {});
    template <class Form>
    TVoceMenu* NuovaVoce(QMenu* menu, const char* nome, const char* caption, void (Form::*gestore)(QObject*))
    {
        return NuovaVoce(menu, nome, caption,
                         [form = static_cast<Form*>(this), gestore](QObject* Sender) { (form->*gestore)(Sender); });
    }

    // The commands that open a form or a dialog start with the warning when archive windows are open.
    bool FinestreAperte() const;

    TParametriProgramma FParametri;

private:
    void FormCreate();
    // The archive forms open in the main window, by its window mode.
    QList<QWidget*> FinestreArchivio() const;
    // The backup's copy into another folder, after a remote backup.
    void TrasferisciCopia();

    int FOffsetImmagini = 0;
    QPointer<QWidget> FFormOperatori;
};
