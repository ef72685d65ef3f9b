/*
 * Builds the main window's Amministrazione, Strumenti, Finestre and ? menus on a hidden widget,
 * copies them into the main window's menu bar, and runs their commands against the main window.
 * CreaMenu merges each popup through UnisciMenu and CopiaVoce: every copy keeps its source's name,
 * Tag and OnClick handler, and its image index is shifted by the position where the popup's images
 * were appended. Most handlers open a TComando for their own source item and return when its gate
 * refuses. Many also refuse while archive windows are open (FinestreAperte). Archive operations
 * run inside a TAttesaArchivio scope, and selection handlers read the main window's parameters
 * into FParametri, change them and hand them back with SetParametri.
 */
#include "MenuBase.h"

#include "ArchivioCore.h"
#include "Avvisi.h"
#include "Balloon.h"
#include "DwnExpandPanel.h"
#include "GestioneFinestre.h"
#include "GestioneModelliBase.h"
#include "HeaderBase.h"
#include "InfoDBBase.h"
#include "MasterBase.h"
#include "MenuPrincipale.h"
#include "Messaggi.h"
#include "OpzioniBase.h"
#include "OpzioniProgramma.h"
#include "OpzioniUtente.h"
#include "SelezioneBase.h"
#include "Strumenti.h"
#include "dlgInfoAggiornamenti.h"
#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/UiServices.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Statement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>

#include <algorithm>
#include <memory>

namespace {

// Warning shown by FinestreAperte when any archive window or tab is open; that refusal stops the
// selection, archive and option commands.
const char* const GuardiaFinestre = "Chiudere tutte le finestre attive";
using StrumentiUtente::Vuoto;

// A command past its gate ends with FineComando on every path; the commands that run without the
// gate neither start nor end one.
class TComando {
public:
    // The access kind comes from the source item's caption, not from the clicked copy, so all
    // copies of an item share one gate. m_accesso is declared before m_passato, so it is already
    // set when IniziaComando reads it.
    TComando(TfrmMasterBASE* master, const QAction* voce)
        : m_master(master), m_accesso(TfrmMasterBASE::AccessoComando(voce->text())),
          m_passato(master->IniziaComando(m_accesso))
    {
    }
    ~TComando()
    {
        // A passed command of any other access kind gets no FineComando from here.
        if (m_passato && (m_accesso == TAccessoComando::Controllato || m_accesso == TAccessoComando::LiberoSenzaConnessione))
            m_master->FineComando();
    }
    // Not copyable, so each passed gate leads to at most one FineComando.
    TComando(const TComando&) = delete;
    TComando& operator=(const TComando&) = delete;
    // Lets handlers write "if (!comando) return;" right after construction.
    explicit operator bool() const { return m_passato; }

private:
    TfrmMasterBASE* m_master;
    // Declaration order matters: m_passato is initialised from m_accesso.
    TAccessoComando m_accesso;
    bool m_passato;
};

// "ATTENDERE... OPERAZIONE IN CORSO..." in the main window's status bar while an archive operation
// runs, the hourglass with it; both go before the operation's outcome is told.
class TAttesaArchivio {
public:
    // m_clessidra is declared before m_barra, so the hourglass exists before the message is shown.
    explicit TAttesaArchivio(TfrmMasterBASE* master) : m_barra(master->pnlStatusBarBase)
    {
        m_barra->showMessage(QStringLiteral("ATTENDERE... OPERAZIONE IN CORSO..."));
        // Painted now: some operations keep the event loop busy until their end.
        m_barra->repaint();
    }
    // The body runs before the members are destroyed, so the message clears first and the
    // hourglass goes after it. Handlers put this object in a brace block so both are gone before
    // their result dialogs.
    ~TAttesaArchivio() { m_barra->clearMessage(); }
    TAttesaArchivio(const TAttesaArchivio&) = delete;
    TAttesaArchivio& operator=(const TAttesaArchivio&) = delete;

private:
    const Hourglass m_clessidra;
    QStatusBar* m_barra;
};

// The save dialog of new and converted archives: a name typed without extension becomes a ".GDB"
// file, which "Seleziona archivio" lists.
QString NomeNuovoArchivio(const QString& titolo)
{
    // Callers treat an empty result as a cancelled dialog.
    return UiServices::instance().saveFileName(titolo, Paths::programDir(), QStringLiteral("Archivi (*.GDB)"),
                                               QStringLiteral("GDB"));
}

// Text of an action or a button, and empty for any other sender or a null one. mnuCreaCopiaClick
// uses it to tell the local item from the remote one.
QString CaptionDi(const QObject* Sender)
{
    if (const auto* voce = qobject_cast<const QAction*>(Sender))
        return voce->text();
    if (const auto* pulsante = qobject_cast<const QAbstractButton*>(Sender))
        return pulsante->text();
    return {};
}

// Tag of a menu item sender and 0 for anything else; it is passed to CopiaSicurezza.
int TagDi(const QObject* Sender)
{
    const auto* voce = qobject_cast<const TVoceMenu*>(Sender);
    return voce ? voce->Tag : 0;
}

QString Campo(const Dataset* ds, const char* nome)
{
    // Empty when the dataset is closed, has no current record (recNo below 0) or lacks the field.
    // Callers compare to "S" or "N", so an empty value falls to the "not S" / "not N" side.
    const Field* f = ds->isOpen() && ds->recNo() >= 0 ? ds->findField(QString::fromLatin1(nome)) : nullptr;
    return f ? f->asString() : QString();
}

// A form of a class hook, shown modally through the UI services and freed.
void MostraModale(QWidget* form)
{
    // A form that is not a dialog is not shown but is still deleted.
    if (auto* dialogo = qobject_cast<QDialog*>(form))
        UiServices::instance().execDialog(*dialogo);
    delete form;
}

// A selection dialog of the class over the main window's data source, shown modally and freed.
void Seleziona(const TClasseForm& classe, DataSource* sorgente)
{
    // The unique_ptr frees the form when Seleziona returns; a form of another class is just freed.
    const std::unique_ptr<QWidget> form(classe(nullptr));
    if (auto* selezione = qobject_cast<TfrmSelezioneBASE*>(form.get()))
        selezione->Seleziona(sorgente);
}

// The year balloon when the current year is not the calendar year.
void AvvisoEsercizio(TfrmMasterBASE& master)
{
    // Reads ANNO from the current Anni row. An empty value shows no balloon, and any year other
    // than the system clock's year shows it.
    const QString anno = Campo(master.Anni, "ANNO");
    if (!anno.isEmpty() && anno.toInt() != QDate::currentDate().year())
        master.blEsercizio->ShowBalloon();
}

// Keeps a menu item from getting an empty caption: an empty name becomes the Vuoto placeholder.
QString SenzaVuoto(const QString& valore)
{
    return valore.isEmpty() ? QString::fromLatin1(Vuoto) : valore;
}

} // namespace

// Each popup gets one top-level item whose submenu receives the items in the order of the
// NuovaVoce calls. mnuCreaCopiaRemota shares mnuCreaCopiaClick, and all five user tools share
// mnuStrumento5Click; both handlers tell their items apart by caption or object name.
TfrmMenuBASE::TfrmMenuBASE(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmMenuBASE"));
    // Never shown: it only holds the menus and their handlers.
    hide();
    using M = TfrmMenuBASE;
    pupMasterAmministrazione = NuovoPopup("pupMasterAmministrazione", mnuMasterAmministrazione,
                                          "mnuMasterAmministrazione", "Amministrazione");
    QMenu* menu = mnuMasterAmministrazione->menu();
    mnuOperatori = NuovaVoce(menu, "mnuOperatori", "Operatori", &M::mnuOperatoriClick);

    pupMasterStrumenti = NuovoPopup("pupMasterStrumenti", mnuMasterStrumenti, "mnuMasterStrumenti", "Strumenti");
    menu = mnuMasterStrumenti->menu();
    mnuSelezioneAziendaAnno = NuovaVoce(menu, "mnuSelezioneAziendaAnno", "Selezione Azienda / Anno",
                                        &M::mnuSelezioneAziendaAnnoClick);
    mnuSelezioneUtente = NuovaVoce(menu, "mnuSelezioneUtente", "Selezione Utente", &M::mnuSelezioneUtenteClick);
    mnuSelezioneAzienda = NuovaVoce(menu, "mnuSelezioneAzienda", "Selezione Azienda", &M::mnuSelezioneAziendaClick);
    mnuSelezioneAnno = NuovaVoce(menu, "mnuSelezioneAnno", "Selezione Anno", &M::mnuSelezioneAnnoClick);
    mnuOpzioni = NuovaVoce(menu, "mnuOpzioni", "Opzioni", &M::mnuOpzioniClick);
    mnuOpzioniUtente = NuovaVoce(menu, "mnuOpzioniUtente", "Opzioni Utente", &M::mnuOpzioniUtenteClick);
    NuovaVoce(menu, "N1Strumenti", "-");
    mnuGestioneModelli = NuovaVoce(menu, "mnuGestioneModelli", "Gestione modelli", &M::mnuGestioneModelliClick);
    NuovaVoce(menu, "N2Strumenti", "-");
    mnuSelezionaArchivio = NuovaVoce(menu, "mnuSelezionaArchivio", "Seleziona archivio", &M::mnuSelezionaArchivioClick);
    mnuCreaCopia = NuovaVoce(menu, "mnuCreaCopia", "Crea copia sicurezza", &M::mnuCreaCopiaClick);
    mnuCreaCopiaRemota = NuovaVoce(menu, "mnuCreaCopiaRemota", "Crea copia sicurezza remota", &M::mnuCreaCopiaClick);
    mnuApriCartellaBAK = NuovaVoce(menu, "mnuApriCartellaBAK", "Apri cartella copie sicurezza",
                                   &M::mnuApriCartellaBAKClick);
    mnuRipristinaCopia = NuovaVoce(menu, "mnuRipristinaCopia", "Ripristina copia sicurezza",
                                   &M::mnuRipristinaCopiaClick);
    mnuCompattaArchivio = NuovaVoce(menu, "mnuCompattaArchivio", "Compatta archivio", &M::mnuCompattaArchivioClick);
    mnuNuovoArchivio = NuovaVoce(menu, "mnuNuovoArchivio", "Crea nuovo archivio", &M::mnuNuovoArchivioClick);
    mnuConvertiArchivio = NuovaVoce(menu, "mnuConvertiArchivio", "Converti archivio esistente",
                                    &M::mnuConvertiArchivioClick);
    // This separator is created hidden.
    NuovaVoce(menu, "N3Strumenti", "-")->setVisible(false);
    mnuAppunti = NuovaVoce(menu, "mnuAppunti", "Appunti", &M::mnuAppuntiClick);
    mnuControlloCoerenza = NuovaVoce(menu, "mnuControlloCoerenza", "Controllo coerenza", &M::mnuControlloCoerenzaClick);
    mnuAggiornamentiApplicati = NuovaVoce(menu, "mnuAggiornamentiApplicati", "Aggiornamenti applicati",
                                          &M::mnuAggiornamentiApplicatiClick);
    mnuStrumentiUtente = NuovaVoce(menu, "mnuStrumentiUtente", "Strumenti utente...");
    QMenu* strumenti = new QMenu(this);
    mnuStrumentiUtente->setMenu(strumenti);
    mnuConfigura = NuovaVoce(strumenti, "mnuConfigura", "Configura", &M::mnuConfiguraClick);
    NuovaVoce(strumenti, "N30", "-");
    // Items named mnuStrumento1 to mnuStrumento5 in mnuStrumento[0..4], captioned with the
    // placeholder until CaricaStrumentiUtente reads their names.
    for (int n = 0; n < 5; ++n)
        mnuStrumento[n] = NuovaVoce(strumenti, qPrintable(QStringLiteral("mnuStrumento%1").arg(n + 1)), Vuoto,
                                    &M::mnuStrumento5Click);
    NuovaVoce(menu, "N4Strumenti", "-");
    // mnuStrumentiUtente and this item get no handler here; the first only opens its submenu.
    mnuGestioneDebug = NuovaVoce(menu, "mnuGestioneDebug", "Gestione Debug");
    mnuDUMMYFOLDER = NuovaVoce(menu, "mnuDUMMYFOLDER", "DUMMY_FOLDER");
    mnuDUMMYFOLDER->setVisible(false);

    pupMasterFinestre = NuovoPopup("pupMasterFinestre", mnuMasterFinestre, "mnuMasterFinestre", "Finestre");
    menu = mnuMasterFinestre->menu();
    mnuSistemaFinestre = NuovaVoce(menu, "mnuSistemaFinestre", "Sistema", &M::mnuSistemaFinestreClick);
    mnuInCascataFinestre = NuovaVoce(menu, "mnuInCascataFinestre", "In cascata", &M::mnuInCascataFinestreClick);
    mnuSistemaIconeFinestre = NuovaVoce(menu, "mnuSistemaIconeFinestre", "Sistema icone",
                                        &M::mnuSistemaIconeFinestreClick);
    mnuChiudiTutteFinestre = NuovaVoce(menu, "mnuChiudiTutteFinestre", "Chiudi tutte", &M::mnuChiudiTutteFinestreClick);
    mnuMinimizzaTutteFinestre = NuovaVoce(menu, "mnuMinimizzaTutteFinestre", "Minimizza tutte",
                                          &M::mnuMinimizzaTutteFinestreClick);

    pupMasterHelp = NuovoPopup("pupMasterHelp", mnuMasterHelp, "mnuMasterHelp", "?");
    menu = mnuMasterHelp->menu();
    mnuHelp = NuovaVoce(menu, "mnuHelp", "Help", &M::mnuHelpClick);
    // Virtual: the product's menu form replaces it.
    mnuAbout = NuovaVoce(menu, "mnuAbout", "Informazioni", [this](QObject* Sender) { mnuAboutClick(Sender); });
    mnuSitoWeb = NuovaVoce(menu, "mnuSitoWeb", "Sito web", &M::mnuSitoWebClick);
    mnuInfoAreaLavoro = NuovaVoce(menu, "mnuInfoAreaLavoro", "Area di lavoro", &M::mnuInfoAreaLavoroClick);

    // One image list for the four popups; UnisciMenu appends it to the menu bar's list and shifts
    // the indices.
    ImageListBase = ImmaginiComandi({pupMasterAmministrazione, pupMasterStrumenti, pupMasterFinestre, pupMasterHelp});
    // Runs last because it sets the visibility of items created above.
    FormCreate();
}

// principale is an out-parameter. It receives the top-level item, with no image (-1) and an empty
// submenu, and it is the popup's only action, which is why UnisciMenu reads action 0.
QMenu* TfrmMenuBASE::NuovoPopup(const char* nome, TVoceMenu*& principale, const char* nomePrincipale,
                                const char* caption)
{
    auto* popup = new QMenu(this);
    popup->setObjectName(QString::fromLatin1(nome));
    principale = new TVoceMenu(QString::fromLatin1(nomePrincipale), QString::fromUtf8(caption), -1, this);
    principale->setMenu(new QMenu(this));
    popup->addAction(principale);
    return popup;
}

// The item is owned by this widget and added at the end of menu; the handler is moved into
// OnClick.
TVoceMenu* TfrmMenuBASE::NuovaVoce(QMenu* menu, const char* nome, const char* caption, TVoceMenu::TGestore gestore)
{
    auto* voce = new TVoceMenu(QString::fromLatin1(nome), QString::fromUtf8(caption), -1, this);
    voce->OnClick = std::move(gestore);
    menu->addAction(voce);
    return voce;
}

void TfrmMenuBASE::FormCreate()
{
    // Each selection item shows only when the main window supplies a form class for it; Selezione
    // Utente is hidden in every case here.
    TfrmMasterBASE* master = FormMaster();
    mnuSelezioneAzienda->setVisible(bool(master->ClasseSelezioneAzienda()));
    mnuSelezioneAnno->setVisible(bool(master->ClasseSelezioneAnno()));
    mnuSelezioneAziendaAnno->setVisible(bool(master->ClasseSelezioneAziendaAnno()));
    mnuSelezioneUtente->setVisible(false);
    mnuGestioneModelli->setVisible(master->UsaModelli());
}

// Prefers the global main window and falls back to the parent. The assert is compiled out in
// release builds, where a parent of another type yields null.
TfrmMasterBASE* TfrmMenuBASE::FormMaster() const
{
    if (TfrmMasterBASE* master = ::FormMaster())
        return master;
    auto* proprietario = qobject_cast<TfrmMasterBASE*>(parent());
    Q_ASSERT_X(proprietario, "TfrmMenuBASE", "the menu form's owner is no main window");
    return proprietario;
}

// ---- Merging -------------------------------------------------------------------------------------

void TfrmMenuBASE::CreaMenu(QMenuBar* Menu, TImageList& Immagini)
{
    // The bar's menus follow this order. Each call resets FOffsetImmagini before copying its
    // popup.
    for (QMenu* popup : {pupMasterAmministrazione, pupMasterStrumenti, pupMasterFinestre, pupMasterHelp})
        UnisciMenu(popup, ImageListBase, Menu, Immagini);
}

void TfrmMenuBASE::UnisciMenu(QMenu* Popup, const TImageList& ImmaginiPopup, QMenuBar* Menu, TImageList& Immagini)
{
    // Offset of this popup's images in the combined list. For example, with 10 images already in
    // the bar's list, the popup's image 2 becomes 12. CopiaVoce reads it, so it must be set before
    // the copy.
    FOffsetImmagini = int(Immagini.size());
    Immagini += ImmaginiPopup;
    // Only the popup's first action is merged. Without a menu item there, the images are appended
    // anyway and nothing else happens.
    const auto* principale = qobject_cast<const TVoceMenu*>(Popup->actions().value(0));
    if (!principale)
        return;
    TVoceMenu* copia = CopiaVoce(principale, Immagini);
    // The menu bar takes ownership of the copy and of its submenu. Passing the submenu's own
    // window flags keeps it a popup window, because setParent without flags clears them.
    copia->setParent(Menu);
    if (copia->menu())
        copia->menu()->setParent(Menu, copia->menu()->windowFlags());
    Menu->addAction(copia);
}

TVoceMenu* TfrmMenuBASE::CopiaVoce(const TVoceMenu* Voce, const TImageList& Immagini) const
{
    // Non-separators get three trailing spaces. PulisciCaption trims them when captions are
    // compared.
    const QString caption = Voce->isSeparator() ? CaptionVoce(Voce) : Voce->text() + QStringLiteral("   ");
    // No image stays -1; otherwise the index is shifted into the merged list.
    const int immagine = Voce->ImageIndex == -1 ? -1 : Voce->ImageIndex + FOffsetImmagini;
    // Created without a parent; the caller sets one.
    auto* copia = new TVoceMenu(Voce->objectName(), caption, immagine);
    copia->setShortcut(Voce->shortcut());
    copia->setCheckable(Voce->isCheckable());
    copia->setChecked(Voce->isChecked());
    // A hidden action reads as disabled: the copy is disabled only when the item itself is.
    copia->setEnabled(Voce->isEnabled() || !Voce->isVisible());
    copia->setVisible(Voce->isVisible());
    copia->Tag = Voce->Tag;
    // The copy keeps the source's objectName and handler, so a handler reached through the copy
    // can still be matched by name, as mnuStrumento5Click does.
    copia->OnClick = Voce->OnClick;
    if (immagine >= 0)
        copia->setIcon(Immagini.value(immagine));
    // Submenus are copied recursively into a new TMenuComandi that owns the children's copies;
    // actions that are not TVoceMenu are left out.
    if (const QMenu* sotto = Voce->menu()) {
        auto* menu = new TMenuComandi;
        copia->setMenu(menu);
        for (const QAction* figlio : sotto->actions())
            if (const auto* voce = qobject_cast<const TVoceMenu*>(figlio)) {
                TVoceMenu* copiaFiglio = CopiaVoce(voce, Immagini);
                copiaFiglio->setParent(menu);
                if (copiaFiglio->menu())
                    copiaFiglio->menu()->setParent(menu, copiaFiglio->menu()->windowFlags());
                menu->addAction(copiaFiglio);
            }
    }
    return copia;
}

// ---- Services ------------------------------------------------------------------------------------

void TfrmMenuBASE::CaricaStrumentiUtente()
{
    // Renames each tool from the ini file. The bar's copies are separate objects, so each is found
    // by name under MainMenu (findChildren searches recursively) and renamed as well.
    const IniFile ini(StrumentiUtente::NomeFile());
    QMenuBar* principale = FormMaster()->MainMenu;
    for (int n = 1; n <= StrumentiUtente::Numero; ++n) {
        const QString nome = SenzaVuoto(
            ini.readString(StrumentiUtente::Sezione(), StrumentiUtente::ChiaveNome(n), QString::fromLatin1(Vuoto)));
        mnuStrumento[n - 1]->setText(nome);
        for (TVoceMenu* copia : principale->findChildren<TVoceMenu*>(mnuStrumento[n - 1]->objectName()))
            copia->setText(nome);
    }
}

// The picture comes from a menu item only if it has an image index, or from any button. A null
// picture leaves the form unchanged. The 32×32 pixmap goes to the form's child "Icona", whether it
// is a TTitleImage or a QLabel.
void TfrmMenuBASE::ImpostaIconaForm(QWidget* Form, QObject* Sender) const
{
    if (!Form)
        return;
    QIcon immagine;
    if (const auto* voce = qobject_cast<const TVoceMenu*>(Sender)) {
        if (voce->ImageIndex >= 0)
            immagine = voce->icon();
    } else if (const auto* pulsante = qobject_cast<const QAbstractButton*>(Sender)) {
        immagine = pulsante->icon();
    }
    if (immagine.isNull())
        return;
    // The window's own picture too: its caption and the menu bar when maximised show it.
    Form->setWindowIcon(immagine);
    CorniceForm(Form)->setWindowIcon(immagine);
    const QPixmap glifo = immagine.pixmap(32, 32);
    QObject* icona = Form->findChild<QObject*>(QStringLiteral("Icona"));
    if (auto* titolo = qobject_cast<TTitleImage*>(icona))
        titolo->SetPicture(glifo);
    else if (auto* etichetta = qobject_cast<QLabel*>(icona))
        etichetta->setPixmap(glifo);
}

// Removes every '&' and the surrounding blanks; for example "&Crea copia   " becomes "Crea copia".
QString TfrmMenuBASE::PulisciCaption(const QString& caption)
{
    return QString(caption).remove(QLatin1Char('&')).trimmed();
}

QList<QWidget*> TfrmMenuBASE::FinestreArchivio() const
{
    // The master's child forms, as its FormFigli returns them.
    return FormMaster()->FormFigli();
}

bool TfrmMenuBASE::FinestreAperte() const
{
    const TfrmMasterBASE* master = FormMaster();
    // A window placed in the area but not opened, or closed and not yet freed, is not open.
    const QList<QMdiSubWindow*> finestre = master->MDIArea->subWindowList();
    // Open means at least one visible subwindow in the MDI area.
    const bool aperte = std::any_of(finestre.begin(), finestre.end(), [](const QMdiSubWindow* sub) { return !sub->isHidden(); });
    // Tabs in MDITab also count as open, even with no visible subwindow.
    if (!aperte && master->MDITab->count() == 0)
        return false;
    // Returns true after warning, meaning the caller must stop.
    UiServices::instance().warning(QString::fromLatin1(GuardiaFinestre));
    return true;
}

// ---- Amministrazione -----------------------------------------------------------------------------

void TfrmMenuBASE::mnuOperatoriClick(QObject* Sender)
{
    TfrmMasterBASE* master = FormMaster();
    // The gate is checked on mnuOperatori itself, whichever copy was clicked.
    const TComando comando(master, mnuOperatori);
    if (!comando)
        return;
    // One operators window: a second click brings it forward.
    master->ApriForm(FFormOperatori, master->ClasseOperatori(), {}, &TfrmArchivioCore::Inizializza, Sender);
}

// ---- Strumenti -----------------------------------------------------------------------------------

void TfrmMenuBASE::mnuSelezioneAziendaClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuSelezioneAzienda);
    // A refused gate yields an empty class, so one test returns for both. FinestreAperte is asked
    // only when the command could run, so its warning does not follow a refusal.
    const TClasseForm classe = comando ? master->ClasseSelezioneAzienda() : TClasseForm();
    if (!classe || FinestreAperte())
        return;
    Seleziona(classe, master->DsAziende);
    // The dialog moved the main window's own row, also when it was closed with its close box.
    FParametri = master->GetParametri();
    // SIGLA of the row the dialog left current, stored and then looked up again so Aziende sits on
    // it. The locate result is not checked here.
    FParametri.Azienda = Campo(master->Aziende, "SIGLA");
    master->SetParametri(FParametri);
    master->Aziende->locate(QStringLiteral("SIGLA"), {FParametri.Azienda});
    // The year balloon shows only when the program uses years.
    if (master->UsaAnni())
        AvvisoEsercizio(*master);
}

void TfrmMenuBASE::mnuSelezioneAnnoClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuSelezioneAnno);
    const TClasseForm classe = comando ? master->ClasseSelezioneAnno() : TClasseForm();
    if (!classe || FinestreAperte())
        return;
    Seleziona(classe, master->DsAnni);
    FParametri = master->GetParametri();
    // ANNO as an integer; an empty field gives 0.
    FParametri.Anno = Campo(master->Anni, "ANNO").toInt();
    master->SetParametri(FParametri);
    master->Anni->locate(QStringLiteral("ANNO"), {FParametri.Anno});
    AvvisoEsercizio(*master);
}

void TfrmMenuBASE::mnuSelezioneAziendaAnnoClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuSelezioneAziendaAnno);
    const TClasseForm classe = comando ? master->ClasseSelezioneAziendaAnno() : TClasseForm();
    if (!classe || FinestreAperte())
        return;
    {
        // The brace block frees the dialog before the rows it moved are read.
        const std::unique_ptr<QWidget> form(classe(nullptr));
        if (auto* selezione = qobject_cast<TfrmSelezioneAziendaAnnoBASE*>(form.get()))
            selezione->Seleziona(master->DsAziende, master->DsAnni);
    }
    FParametri = master->GetParametri();
    FParametri.Azienda = Campo(master->Aziende, "SIGLA");
    FParametri.Anno = Campo(master->Anni, "ANNO").toInt();
    master->SetParametri(FParametri);
    // Anni is searched only after Aziende was found, and on both the company's SIGLA and the year.
    // Either failure shows the error instead of the balloon.
    if (!master->Aziende->locate(QStringLiteral("SIGLA"), {FParametri.Azienda})
        || !master->Anni->locate(QStringLiteral("SIGLAAZIENDA;ANNO"), {FParametri.Azienda, FParametri.Anno}))
        UiServices::instance().error(QStringLiteral("Impossibile selezionare l'azienda e l'anno corrente"));
    else
        AvvisoEsercizio(*master);
}

void TfrmMenuBASE::mnuSelezioneUtenteClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuSelezioneUtente);
    if (!comando || FinestreAperte())
        return;
    FParametri = master->GetParametri();
    // StatoLogin is reset to -1 and saved before Login runs.
    FParametri.StatoLogin = -1;
    master->SetParametri(FParametri);
    // A refused login quits the application through a queued call, so the handler returns and
    // TComando ends the command before the loop exits.
    if (!master->Login())
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TfrmMenuBASE::mnuOpzioniClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuOpzioni);
    if (!comando)
        return;
    // With windows open, the dialog is skipped after the warning, but the block below still runs.
    if (!FinestreAperte())
        if (const TClasseForm classe = master->ClasseOpzioni()) {
            // The master is the form's parent; MostraModale deletes it after showing.
            QWidget* form = classe(master);
            if (auto* opzioni = qobject_cast<TfrmOpzioniBASE*>(form))
                opzioni->FormCreate();
            MostraModale(form);
        }
    // The practice options are applied again in every case, also after the warning.
    Dataset* valori = master->ValoriDefault;
    valori->open();
    // Only "S" shows the help panel, while only "N" hides the side bar; an empty field hides help
    // and shows the bar.
    master->pnlHelp->setVisible(Campo(valori, "BARRAAIUTO") == QLatin1String("S"));
    master->pnlBarra->setVisible(Campo(valori, "BARRALATERALE") != QLatin1String("N"));
    FParametri = master->GetParametri();
    // The dataset is closed before SetParametri, after all three fields are read.
    FParametri.FinestreMultiple = Campo(valori, "FINESTRE_MULTIPLE") == QLatin1String("S");
    valori->close();
    master->SetParametri(FParametri);
}

void TfrmMenuBASE::mnuOpzioniUtenteClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuOpzioniUtente);
    if (!comando)
        return;
    TfrmOpzioniUtente opzioni;
    if (UiServices::instance().execDialog(opzioni) != QDialog::Accepted)
        return;
    FParametri = master->GetParametri();
    const int finestre = opzioni.cboModalitaFinestre->currentIndex();
    // Combo index 0 becomes mode 3 and index 1 becomes mode 4; any other index, including -1 for
    // no selection, becomes 5.
    FParametri.ModalitaFinestre = finestre == 0 ? 3 : finestre == 1 ? 4 : 5;
    FParametri.Toolbars = opzioni.chkToolbars->isChecked();
    master->ControlBar->setVisible(FParametri.Toolbars);
    master->SetNonSalvarePercorso(opzioni.ConnessioneCambiata());
    master->SetParametri(FParametri);
    // The background is reloaded from the program options file after the parameters are applied.
    master->CaricaSfondo(IniFile(OpzioniProgramma::NomeFile()));
    // A changed connection takes effect at the next start, so only then is the restart notice
    // shown.
    if (opzioni.ConnessioneCambiata())
        UiServices::instance().information(
            QStringLiteral("Le modifiche applicate alle opzioni verranno abilitate al prossimo riavvio del programma."));
}

void TfrmMenuBASE::mnuGestioneModelliClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuGestioneModelli);
    if (!comando)
        return;
    // Stack dialog with the main window as parent, freed when the handler returns.
    TfrmGestioneModelliBASE modelli(FormMaster());
    UiServices::instance().execDialog(modelli);
}

void TfrmMenuBASE::mnuSelezionaArchivioClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuSelezionaArchivio);
    if (!comando || FinestreAperte())
        return;
    bool aperto = false;
    {
        const TAttesaArchivio attesa(master);
        // The archive choice runs under the wait message, and the error shows after it is cleared.
        aperto = master->SelezionaArchivio();
    }
    if (!aperto)
        UiServices::instance().error(QStringLiteral("Impossibile aprire l'archivio selezionato"));
}

void TfrmMenuBASE::mnuCreaCopiaClick(QObject* Sender)
{
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuCreaCopia);
    if (!comando || FinestreAperte())
        return;
    // Both items share this handler. Captions are compared without '&' and the copies' trailing
    // spaces; a sender without text counts as local unless the remote item's own caption is empty.
    const bool remota = PulisciCaption(CaptionDi(Sender)) == PulisciCaption(mnuCreaCopiaRemota->text());
    // Snapshot taken before the backup; TrasferisciCopia takes CartellaCopie from it.
    FParametri = master->GetParametri();
    bool copiata = false;
    {
        const TAttesaArchivio attesa(master);
        // The backup runs in mode "B" with the sender's Tag; the restore uses the same method with
        // "R".
        copiata = master->CopiaSicurezza(QStringLiteral("B"), TagDi(Sender));
    }
    if (!copiata)
        master->MostraErroreManutenzione(QStringLiteral("IMPOSSIBILE effettuare la copia di sicurezza"));
    else if (!remota)
        UiServices::instance().information(QStringLiteral("Copia di sicurezza effettuata correttamente"));
    else
        TrasferisciCopia();
    // The notices form, when there is one, is refreshed whatever the outcome.
    if (TfrmAvvisi* avvisi = master->FormAvvisi())
        avvisi->Aggiorna();
}

void TfrmMenuBASE::TrasferisciCopia()
{
    TfrmMasterBASE* master = FormMaster();
    QString cartella = FParametri.CartellaCopie;
    // With no configured folder the user picks one; a cancelled choice leaves it empty and ends in
    // the error.
    if (cartella.isEmpty())
        cartella = UiServices::instance().folderName(
            QStringLiteral("Indicare la cartella dove memorizzare la copia appena creata..."), QString());
    if (cartella.isEmpty()) {
        UiServices::instance().error(QStringLiteral("Impossibile trasferire la copia di sicurezza"));
        return;
    }
    // Read again after the backup to get FileUltimaCopia; CartellaCopie above stays from the
    // earlier snapshot.
    FParametri = master->GetParametri();
    const QFileInfo origine(FParametri.FileUltimaCopia);
    const QString destinazione = QDir(cartella).filePath(origine.fileName());
    bool copiata = false;
    // A missing backup file leaves copiata false and shows the error.
    if (origine.isFile()) {
        // Chosen the backup's own folder, the copy is already there: replacing the file by itself
        // would delete the only copy.
        if (QFileInfo(destinazione).canonicalFilePath() == origine.canonicalFilePath())
            copiata = true;
        else
            copiata = (!QFileInfo::exists(destinazione) || QFile::remove(destinazione))
                      && QFile::copy(origine.filePath(), destinazione);
    }
    if (copiata)
        UiServices::instance().information(QStringLiteral("Copia di sicurezza trasferita correttamente su \n\n") + cartella);
    else
        UiServices::instance().error(
            QStringLiteral("Impossibile trasferire la copia di sicurezza nel percorso selezionato\n\n") + cartella);
}

void TfrmMenuBASE::mnuApriCartellaBAKClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    FParametri = FormMaster()->GetParametri();
    // With no configured folder, the program's Bak subfolder is used.
    const QString cartella =
        FParametri.CartellaCopie.isEmpty() ? Paths::subfolder(Paths::Subfolder::Bak) : FParametri.CartellaCopie;
    if (QFileInfo(cartella).isDir())
        UiServices::instance().explore(cartella);
    else
        UiServices::instance().warning(QStringLiteral("Cartella delle copie di sicurezza NON esistente:\n\n") + cartella);
}

void TfrmMenuBASE::mnuRipristinaCopiaClick(QObject* Sender)
{
    TfrmMasterBASE* master = FormMaster();
    {
        // In an inner block, so FineComando runs before the message is posted. A refused gate
        // returns before the post.
        const TComando comando(master, mnuRipristinaCopia);
        if (!comando)
            return;
        if (!FinestreAperte()) {
            bool ripristinata = false;
            {
                const TAttesaArchivio attesa(master);
                ripristinata = master->CopiaSicurezza(QStringLiteral("R"), TagDi(Sender));
            }
            // The outcome is shown in both cases; only a successful restore reconnects.
            master->MostraEsitoRipristino(ripristinata);
            if (ripristinata)
                master->Connetti();
        }
    }
    // The login cycle runs again, whatever the restore did.
    PostaMessaggio(master, TMessaggio::DopoVisualizzazione);
}

void TfrmMenuBASE::mnuCompattaArchivioClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuCompattaArchivio);
    if (!comando || FinestreAperte())
        return;
    bool compattato = false;
    {
        const TAttesaArchivio attesa(master);
        // MemorizzaUtente runs before the compaction, under the same wait message.
        master->MemorizzaUtente();
        compattato = master->CompattaArchivio();
    }
    if (compattato)
        UiServices::instance().information(QStringLiteral("Compattazione completata con successo"));
    else
        master->MostraErroreManutenzione(QStringLiteral("Impossibile compattare l'archivio"));
    // Reconnects after either outcome.
    master->Connetti();
}

void TfrmMenuBASE::mnuNuovoArchivioClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuNuovoArchivio);
    if (!comando || FinestreAperte())
        return;
    // A cancelled save dialog gives an empty name; creato then stays false and the error message
    // is shown.
    const QString file = NomeNuovoArchivio(QStringLiteral("Crea nuovo archivio"));
    bool creato = false;
    if (!file.isEmpty()) {
        const TAttesaArchivio attesa(master);
        creato = master->CreaNuovoArchivio(file, 0);
    }
    // The current archive stays open.
    if (creato)
        UiServices::instance().information(QStringLiteral("Creazione nuovo archivio completata con successo"));
    else
        master->MostraErroreManutenzione(QStringLiteral("Impossibile creare il nuovo archivio"));
}

QString TfrmMenuBASE::ArchivioRiferimento()
{
    // The first of these files that exists, in this order, is the reference; with none, the result
    // is empty.
    for (const char* nome : {"NEW.GBK", "Aggiornamento/NEW.GBK", "Aggiornamento/NEW.GDB"}) {
        const QString file = Paths::resolve(Paths::programDir(), QString::fromLatin1(nome));
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}

void TfrmMenuBASE::mnuConvertiArchivioClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuConvertiArchivio);
    if (!comando)
        return;
    // The reference is checked before any dialog opens. This command does not ask FinestreAperte.
    const QString riferimento = ArchivioRiferimento();
    if (riferimento.isEmpty()) {
        UiServices::instance().error(QStringLiteral("Impossibile trovare l'archivio di riferimento"));
        return;
    }
    UiServices& ui = UiServices::instance();
    const QString vecchio = ui.openFileName(QStringLiteral("Selezionare l'archivio da aprire"), Paths::programDir(),
                                            QStringLiteral("Archivi (*.GDB)"));
    // The target is asked only after a source was chosen. Cancelling either dialog leaves
    // convertito false and reaches the error message.
    const QString nuovo = vecchio.isEmpty() ? QString() : NomeNuovoArchivio(QStringLiteral("Converti archivio esistente"));
    bool convertito = false;
    if (!nuovo.isEmpty()) {
        const TAttesaArchivio attesa(master);
        convertito = master->ConvertiArchivio(riferimento, vecchio, nuovo);
    }
    if (convertito) {
        ui.information(QStringLiteral("Conversione completata con successo"));
        // Reconnects only after a successful conversion.
        master->Connetti();
    } else {
        master->MostraErroreManutenzione(QStringLiteral("Impossibile convertire l'archivio selezionato"));
    }
}

void TfrmMenuBASE::mnuAppuntiClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuAppunti);
    if (comando)
        FormMaster()->MostraAppunti();
}

void TfrmMenuBASE::mnuControlloCoerenzaClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuControlloCoerenza);
    if (!comando)
        return;
    try {
        // Runs CORREGGI_DB in its own transaction and commits only if the procedure succeeded.
        master->Tran->startTransaction();
        fb::Statement correggi(master->Tran->handle(), QStringLiteral("EXECUTE PROCEDURE CORREGGI_DB"));
        correggi.execute();
        master->Tran->commit();
        UiServices::instance().information(QStringLiteral("Operazione completata con successo"));
    } catch (const std::exception& e) {
        qWarning("Controllo coerenza: %s", e.what());
        try {
            master->Tran->rollback();
        } catch (const std::exception& annullamento) {
            qWarning("Annullamento del controllo coerenza: %s", annullamento.what());
        }
        UiServices::instance().error(QStringLiteral("Errore durante l'esecuzione dell'operazione di controllo"));
    }
}

void TfrmMenuBASE::mnuAggiornamentiApplicatiClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuAggiornamentiApplicati);
    if (!comando)
        return;
    TdlgInfoAggiornamenti aggiornamenti;
    // FormCreate prepares the dialog before Mostra shows it.
    aggiornamenti.FormCreate();
    aggiornamenti.Mostra();
}

void TfrmMenuBASE::mnuConfiguraClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuConfigura);
    if (!comando)
        return;
    TfrmStrumenti strumenti;
    // The tool names are reloaded only when the configuration is accepted.
    if (UiServices::instance().execDialog(strumenti) == QDialog::Accepted)
        CaricaStrumentiUtente();
}

void TfrmMenuBASE::mnuStrumento5Click(QObject* Sender)
{
    // No gate. The copies in the main menu bear the items' names.
    const QString nome = Sender ? Sender->objectName() : QString();
    // Matches the sender's name against the five source items and starts tool n, counted from 1. A
    // sender with no match, or a null one, starts nothing.
    for (int n = 1; n <= StrumentiUtente::Numero; ++n)
        if (nome == mnuStrumento[n - 1]->objectName()) {
            StrumentiUtente::Avvia(n);
            return;
        }
}

// ---- Finestre ------------------------------------------------------------------------------------

void TfrmMenuBASE::mnuSistemaFinestreClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    AffiancaFinestre(FormMaster()->MDIArea);
}

void TfrmMenuBASE::mnuInCascataFinestreClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    FinestreInCascata(FormMaster()->MDIArea);
}

void TfrmMenuBASE::mnuSistemaIconeFinestreClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The minimised windows in a row along the bottom of the area, left to right.
    QMdiArea* area = FormMaster()->MDIArea;
    // Next free x. For example, three minimised windows 160 wide land at x = 0, 160 and 320.
    int x = 0;
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (sub->isMinimized()) {
            // Each window's bottom edge meets the bottom of the viewport.
            sub->move(x, area->viewport()->height() - sub->height());
            x += sub->width();
        }
}

void TfrmMenuBASE::mnuChiudiTutteFinestreClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    const TComando comando(master, mnuChiudiTutteFinestre);
    if (!comando)
        return;
    // A copy of the list, so closing a window cannot change what the loop walks; it goes from the
    // last form to the first.
    QList<QWidget*> finestre = FinestreArchivio();
    for (auto i = finestre.size(); i-- > 0;)
        CorniceForm(finestre[i])->close();
    // The zoom form is closed after the archive windows.
    master->ChiudiFormZoom();
}

void TfrmMenuBASE::mnuMinimizzaTutteFinestreClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuMinimizzaTutteFinestre);
    if (!comando)
        return;
    QList<QWidget*> finestre = FinestreArchivio();
    for (auto i = finestre.size(); i-- > 0;)
        MinimizzaForm(finestre[i]);
}

// ---- ? -------------------------------------------------------------------------------------------

void TfrmMenuBASE::mnuHelpClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The program's help file when there is one, else the manual in the program folder; the desktop
    // opens either.
    const QFileInfo fileAiuto(FormMaster()->GetFileHelp());
    // Without a file name the path stays empty, which is never a file, so the manual is tried
    // next.
    const QString aiuto = fileAiuto.fileName().isEmpty() ? QString() : Paths::resolve(fileAiuto.path(), fileAiuto.fileName());
    const QString manuale = Paths::programFile(FormMaster()->GetFileManuale());
    if (QFileInfo(aiuto).isFile())
        UiServices::instance().openFile(aiuto);
    else if (QFileInfo(manuale).isFile())
        UiServices::instance().openFile(manuale);
    else
        UiServices::instance().error(QStringLiteral("Impossibile trovare il manuale d'uso del programma"));
}

void TfrmMenuBASE::mnuAboutClick(QObject* Sender)
{
    // The product's menu form shows its about box.
    Q_UNUSED(Sender);
}

void TfrmMenuBASE::mnuSitoWebClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    // The address comes from the program options file; an empty one opens nothing.
    const QString indirizzo = Opzioni::leggi(IniFile(OpzioniProgramma::NomeFile()), Opzioni::SitoWeb);
    if (!indirizzo.isEmpty())
        UiServices::instance().openWebAddress(indirizzo);
}

void TfrmMenuBASE::mnuInfoAreaLavoroClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    const TComando comando(FormMaster(), mnuInfoAreaLavoro);
    if (!comando)
        return;
    // Stack dialog prepared by FormCreate, shown modally and freed on return.
    TfrmInfoDBBase area;
    area.FormCreate();
    UiServices::instance().execDialog(area);
}
