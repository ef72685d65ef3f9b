/*
 * Builds the product's four popups (Archivi, Archivi aziendali, Agenda, Fatturazione) in the
 * constructor, merges them into the main menu bar, and maps each command to the form it opens.
 * Every click handler gives the master's ApriForm the form's QPointer slot, the factory that
 * ClasseForm picks for the command, a list of initial values and an initializer. The simple
 * catalogues all open TfrmArchivioGenerico and differ only in the table number passed as their
 * single value, while the wizard receives the mode "A". ClasseForm matches by command pointer, so
 * a command created in the constructor but not listed there gets an empty class.
 */
#include "Menu.h"

#include "About.h"
#include "ArchivioCore.h"
#include "ArchivioGenerico.h"
#include "Aziende.h"
#include "CodiciIVA.h"
#include "Comuni.h"
#include "CondizioniPagamento.h"
#include "DialogEventiScadenza.h"
#include "Esami.h"
#include "Esercizi.h"
#include "Fatture.h"
#include "Lavoratori.h"
#include "Mansioni.h"
#include "MansioniAzienda.h"
#include "MasterBase.h"
#include "RepartiAzienda.h"
#include "RelazioniSanitarie.h"
#include "Rischi.h"
#include "Sopralluoghi.h"
#include "Sorveglianza.h"
#include "StatisticheAgenda.h"
#include "StatisticheAttivita.h"
#include "StatisticheFatture.h"
#include "Vaccinazioni.h"
#include "Vaccini.h"
#include "Visite.h"
#include "WizardMansioniRischiEsami.h"

#include <QMenu>

TfrmMenu::TfrmMenu(QWidget* owner) : TfrmMenuBASE(owner)
{
    setObjectName(QStringLiteral("frmMenu"));
    using M = TfrmMenu;
    // NuovoPopup also fills mnuMasterArchivi, whose submenu is read on the next line, so the popup
    // has to be made before any of its items.
    pupMasterArchivi = NuovoPopup("pupMasterArchivi", mnuMasterArchivi, "mnuMasterArchivi", "Archivi");
    // The same local pointer is reused for each popup's submenu in turn, and every NuovaVoce call
    // lands in the submenu last assigned.
    QMenu* menu = mnuMasterArchivi->menu();
    mnuAziende = NuovaVoce(menu, "mnuAziende", "Aziende", &M::mnuAziendeClick);
    mnuComuni = NuovaVoce(menu, "mnuComuni", "Comuni", &M::mnuComuniClick);
    mnuEsercizi = NuovaVoce(menu, "mnuEsercizi", "Esercizi", &M::mnuEserciziClick);
    NuovaVoce(menu, "N1", "-");
    mnuAttivita = NuovaVoce(menu, "mnuAttivita", "Attività", &M::mnuAttivitaClick);
    mnuDescrizioni = NuovaVoce(menu, "mnuDescrizioni", "Descrizioni", &M::mnuDescrizioniClick);
    mnuEsami = NuovaVoce(menu, "mnuEsami", "Esami", &M::mnuEsamiClick);
    mnuEsamiSpecialistici = NuovaVoce(menu, "mnuEsamiSpecialistici", "Esami specialistici", &M::mnuEsamiSpecialisticiClick);
    // Hidden commands are still created and still mapped in ClasseForm and in their click
    // handlers; only their visibility keeps them off the menu.
    mnuEsamiSpecialistici->setVisible(false);
    mnuDPI = NuovaVoce(menu, "mnuDPI", "DPI", &M::mnuDPIClick);
    mnuLimitazioni = NuovaVoce(menu, "mnuLimitazioni", "Limitazioni", &M::mnuLimitazioniClick);
    mnuMalattie = NuovaVoce(menu, "mnuMalattie", "Malattie", &M::mnuMalattieClick);
    mnuMansioni = NuovaVoce(menu, "mnuMansioni", "Mansioni", &M::mnuMansioniClick);
    mnuPrescrizioni = NuovaVoce(menu, "mnuPrescrizioni", "Prescrizioni", &M::mnuPrescrizioniClick);
    mnuReparti = NuovaVoce(menu, "mnuReparti", "Reparti", &M::mnuRepartiClick);
    mnuRischi = NuovaVoce(menu, "mnuRischi", "Rischi", &M::mnuRischiClick);
    mnuSostanzeChimiche = NuovaVoce(menu, "mnuSostanzeChimiche", "Sostanze Chimiche", &M::mnuSostanzeChimicheClick);
    mnuSostanzeChimiche->setVisible(false);
    mnuVaccini = NuovaVoce(menu, "mnuVaccini", "Vaccini", &M::mnuVacciniClick);

    // The company-level archives: duties with their risks and exams, the quick wizard, and the
    // worker, visit and report forms.
    pupMasterAziende = NuovoPopup("pupMasterAziende", mnuMasterArchiviAziendali, "mnuMasterArchiviAziendali",
                                  "Archivi aziendali");
    menu = mnuMasterArchiviAziendali->menu();
    mnuMansioniAzienda = NuovaVoce(menu, "mnuMansioniAzienda", "Mansioni / Rischi / Esami", &M::mnuMansioniAziendaClick);
    mnuWizardRischiEsami = NuovaVoce(menu, "mnuWizardRischiEsami", "Modifica Rapida Rischi / Esami",
                                &M::mnuWizardRischiEsamiClick);
    NuovaVoce(menu, "N2", "-");
    mnuLavoratori = NuovaVoce(menu, "mnuLavoratori", "Lavoratori", &M::mnuLavoratoriClick);
    mnuAziendeReparti = NuovaVoce(menu, "mnuAziendeReparti", "Reparti Azienda", &M::mnuAziendeRepartiClick);
    mnuSopralluoghi = NuovaVoce(menu, "mnuSopralluoghi", "Sopralluoghi", &M::mnuSopralluoghiClick);
    mnuVisite = NuovaVoce(menu, "mnuVisite", "Visite", &M::mnuVisiteClick);
    mnuSorveglianza = NuovaVoce(menu, "mnuSorveglianza", "Programma Sanitario", &M::mnuSorveglianzaClick);
    mnuRelazione = NuovaVoce(menu, "mnuRelazione", "Relazioni", &M::mnuRelazioneClick);
    mnuVaccinazioni = NuovaVoce(menu, "mnuVaccinazioni", "Vaccinazioni", &M::mnuVaccinazioniClick);
    NuovaVoce(menu, "N5", "-");
    mnuStatisticheAttivita = NuovaVoce(menu, "mnuStatisticheAttivita", "Statistiche Attività",
                                  &M::mnuStatisticheAttivitaClick);

    // The agenda has two commands, the due-events dialog and the deadline summary.
    pupMasterAgenda = NuovoPopup("pupMasterAgenda", mnuMasterAgenda, "mnuMasterAgenda", "Agenda");
    menu = mnuMasterAgenda->menu();
    mnuEventiScadenza = NuovaVoce(menu, "mnuEventiScadenza", "Eventi in scadenza", &M::mnuEventiScadenzaClick);
    mnuRiepilogoScadenze = NuovaVoce(menu, "mnuRiepilogoScadenze", "Riepilogo scadenze", &M::mnuRiepilogoScadenzeClick);

    pupMasterFatturazione = NuovoPopup("pupMasterFatturazione", mnuMasterFatturazione, "mnuMasterFatturazione",
                                       "Fatturazione");
    menu = mnuMasterFatturazione->menu();
    mnuCodiciIVA = NuovaVoce(menu, "mnuCodiciIVA", "Codici IVA", &M::mnuCodiciIVAClick);
    mnuCondizioniPagamento = NuovaVoce(menu, "mnuCondizioniPagamento", "Condizioni pagamento",
                                  &M::mnuCondizioniPagamentoClick);
    NuovaVoce(menu, "N3", "-");
    mnuFatture = NuovaVoce(menu, "mnuFatture", "Fatture", &M::mnuFattureClick);
    NuovaVoce(menu, "N4", "-");
    mnuStatisticheFatture = NuovaVoce(menu, "mnuStatisticheFatture", "Statistiche fatture",
                                 &M::mnuStatisticheFattureClick);

    // The command icons of all four popups are gathered once into ImageListProgramma, which
    // CreaMenu passes to each merge later.
    ImageListProgramma = ImmaginiComandi({pupMasterArchivi, pupMasterAziende, pupMasterAgenda, pupMasterFatturazione});
}

void TfrmMenu::CreaMenu(QMenuBar* Menu, TImageList& Immagini)
{
    // The product's popups are merged into the bar before the base class runs its own CreaMenu.
    for (QMenu* popup : {pupMasterArchivi, pupMasterAziende, pupMasterAgenda, pupMasterFatturazione})
        UnisciMenu(popup, ImageListProgramma, Menu, Immagini);
    TfrmMenuBASE::CreaMenu(Menu, Immagini);
}

namespace {
// The lambda captures nothing, so one template gives a factory for any form type that takes an
// owner widget.
template <class T>
TClasseForm Classe()
{
    return [](QWidget* owner) -> QWidget* { return new T(owner); };
}
} // namespace

TClasseForm TfrmMenu::ClasseForm(const TVoceMenu* voce) const
{
    // A command that opens no form answers no class.
    if (voce == mnuAziende)
        return Classe<TfrmAziende>();
    if (voce == mnuLavoratori)
        return Classe<TfrmLavoratori>();
    if (voce == mnuAziendeReparti)
        return Classe<TfrmRepartiAzienda>();
    if (voce == mnuVisite)
        return Classe<TfrmVisite>();
    if (voce == mnuSopralluoghi)
        return Classe<TfrmSopralluoghi>();
    if (voce == mnuSorveglianza)
        return Classe<TfrmSorveglianza>();
    if (voce == mnuRelazione)
        return Classe<TfrmRelazioniSanitarie>();
    if (voce == mnuComuni)
        return Classe<TfrmComuni>();
    if (voce == mnuEsercizi)
        return Classe<TfrmEsercizi>();
    if (voce == mnuEsami)
        return Classe<TfrmEsami>();
    if (voce == mnuRischi)
        return Classe<TfrmRischi>();
    if (voce == mnuVaccini)
        return Classe<TfrmVaccini>();
    if (voce == mnuVaccinazioni)
        return Classe<TfrmVaccinazioni>();
    if (voce == mnuMansioni)
        return Classe<TfrmMansioni>();
    if (voce == mnuMansioniAzienda)
        return Classe<TfrmMansioniAzienda>();
    if (voce == mnuWizardRischiEsami)
        return Classe<TfrmWizardMansioniRischiEsami>();
    if (voce == mnuCodiciIVA)
        return Classe<TfrmCodiciIVA>();
    if (voce == mnuCondizioniPagamento)
        return Classe<TfrmCondizioniPagamento>();
    if (voce == mnuFatture)
        return Classe<TfrmFatture>();
    if (voce == mnuStatisticheFatture)
        return Classe<TfrmStatisticheFatture>();
    if (voce == mnuRiepilogoScadenze)
        return Classe<TfrmStatisticheAgenda>();
    if (voce == mnuEventiScadenza)
        return Classe<TdlgEventiScadenza>();
    if (voce == mnuStatisticheAttivita)
        return Classe<TfrmStatisticheAttivita>();
    // Catalogues without a form of their own share TfrmArchivioGenerico; the table it shows comes
    // from the value their click handler passes, not from here.
    for (const TVoceMenu* generica : {mnuAttivita, mnuDescrizioni, mnuEsamiSpecialistici, mnuDPI, mnuLimitazioni,
                                      mnuMalattie, mnuPrescrizioni, mnuReparti, mnuSostanzeChimiche})
        if (voce == generica)
            return Classe<TfrmArchivioGenerico>();
    return {};
}

void TfrmMenu::InizializzaArchivioGenerico(QWidget* form, const QVariantList& valori)
{
    // It receives the list {table number} that ApriArchivioGenerico built and hands it to the
    // generic catalogue's initializer.
    TfrmArchivioGenericoBASE::Inizializza(form, valori);
}

void TfrmMenu::InizializzaWizard(QWidget* form, const QVariantList& valori)
{
    // The core setup runs first; then only a wizard gets its mode from the first value, where
    // value(0) gives an empty string for an empty list and the cast skips forms of any other
    // class.
    TfrmArchivioCore::Inizializza(form, valori);
    if (auto* wizard = qobject_cast<TfrmWizardMansioniRischiEsami*>(form))
        wizard->ImpostaModalitaWizard(valori.value(0).toString());
}

void TfrmMenu::Apri(QPointer<QWidget>& form, const TVoceMenu* voce, QObject* Sender)
{
    // No values are passed, and every list form shares the TfrmNucleoElenco initializer; the slot
    // is the handler's own form pointer.
    FormMaster()->ApriForm(form, ClasseForm(voce), {}, &TfrmNucleoElenco::Inizializza, Sender);
}

void TfrmMenu::ApriArchivioGenerico(QPointer<QWidget>& form, const TVoceMenu* voce, TTabella::Numero archivio, QObject* Sender)
{
    // The table number is the only value, for example TTabella::DPI becomes {int(TTabella::DPI)},
    // and the lambda routes it through InizializzaArchivioGenerico.
    FormMaster()->ApriForm(
        form, ClasseForm(voce), {int(archivio)},
        [this](QWidget* nuova, const QVariantList& valori) { InizializzaArchivioGenerico(nuova, valori); }, Sender);
}

void TfrmMenu::mnuAboutClick(QObject* Sender)
{
    Q_UNUSED(Sender);
    TfrmMasterBASE* master = FormMaster();
    // The About command is checked against the master's access rules by its caption; when
    // IniziaComando refuses, FineComando is not called, so every accepted start is paired with
    // exactly one end.
    if (!master->IniziaComando(TfrmMasterBASE::AccessoComando(mnuAbout->text())))
        return;
    TfrmAbout::MostraInformazioni();
    master->FineComando();
}

void TfrmMenu::mnuAziendeClick(QObject* Sender) { Apri(frmAziende, mnuAziende, Sender); }
void TfrmMenu::mnuComuniClick(QObject* Sender) { Apri(frmComuni, mnuComuni, Sender); }
void TfrmMenu::mnuEserciziClick(QObject* Sender) { Apri(frmEsercizi, mnuEsercizi, Sender); }
// Each generic catalogue keeps its own form slot even though all of them share one class.
void TfrmMenu::mnuAttivitaClick(QObject* Sender) { ApriArchivioGenerico(frmAttivita, mnuAttivita, TTabella::Attivita, Sender); }
void TfrmMenu::mnuDescrizioniClick(QObject* Sender) { ApriArchivioGenerico(frmDescrizioni, mnuDescrizioni, TTabella::Descrizioni, Sender); }
void TfrmMenu::mnuEsamiClick(QObject* Sender) { Apri(frmEsami, mnuEsami, Sender); }
void TfrmMenu::mnuEsamiSpecialisticiClick(QObject* Sender)
{
    ApriArchivioGenerico(frmEsamiSpecialistici, mnuEsamiSpecialistici, TTabella::EsamiSpecialistici, Sender);
}
void TfrmMenu::mnuDPIClick(QObject* Sender) { ApriArchivioGenerico(frmDPI, mnuDPI, TTabella::DPI, Sender); }
// The Limitazioni command opens the VisiteLimitazioni table, and Prescrizioni below opens
// VisitePrescrizioni.
void TfrmMenu::mnuLimitazioniClick(QObject* Sender) { ApriArchivioGenerico(frmLimitazioni, mnuLimitazioni, TTabella::VisiteLimitazioni, Sender); }
void TfrmMenu::mnuMalattieClick(QObject* Sender) { ApriArchivioGenerico(frmMalattie, mnuMalattie, TTabella::Malattie, Sender); }
void TfrmMenu::mnuMansioniClick(QObject* Sender) { Apri(frmMansioni, mnuMansioni, Sender); }
void TfrmMenu::mnuPrescrizioniClick(QObject* Sender)
{
    ApriArchivioGenerico(frmPrescrizioni, mnuPrescrizioni, TTabella::VisitePrescrizioni, Sender);
}
void TfrmMenu::mnuRepartiClick(QObject* Sender) { ApriArchivioGenerico(frmReparti, mnuReparti, TTabella::Reparti, Sender); }
void TfrmMenu::mnuRischiClick(QObject* Sender) { Apri(frmRischi, mnuRischi, Sender); }
void TfrmMenu::mnuSostanzeChimicheClick(QObject* Sender)
{
    ApriArchivioGenerico(frmSostanzeChimiche, mnuSostanzeChimiche, TTabella::SostanzeChimiche, Sender);
}
void TfrmMenu::mnuVacciniClick(QObject* Sender) { Apri(frmVaccini, mnuVaccini, Sender); }
void TfrmMenu::mnuMansioniAziendaClick(QObject* Sender) { Apri(frmMansioniAzienda, mnuMansioniAzienda, Sender); }
void TfrmMenu::mnuWizardRischiEsamiClick(QObject* Sender)
{
    // The wizard opens with the single value "A", which InizializzaWizard reads as its mode.
    FormMaster()->ApriForm(
        frmWizardMansioniRischiEsami, ClasseForm(mnuWizardRischiEsami), {QStringLiteral("A")},
        [this](QWidget* nuova, const QVariantList& valori) { InizializzaWizard(nuova, valori); }, Sender);
}
void TfrmMenu::mnuLavoratoriClick(QObject* Sender) { Apri(frmLavoratori, mnuLavoratori, Sender); }
void TfrmMenu::mnuAziendeRepartiClick(QObject* Sender) { Apri(frmRepartiAzienda, mnuAziendeReparti, Sender); }
void TfrmMenu::mnuSopralluoghiClick(QObject* Sender) { Apri(frmSopralluoghi, mnuSopralluoghi, Sender); }
void TfrmMenu::mnuVisiteClick(QObject* Sender) { Apri(frmVisite, mnuVisite, Sender); }
void TfrmMenu::mnuSorveglianzaClick(QObject* Sender) { Apri(frmSorveglianza, mnuSorveglianza, Sender); }
void TfrmMenu::mnuRelazioneClick(QObject* Sender) { Apri(frmRelazioniSanitarie, mnuRelazione, Sender); }
void TfrmMenu::mnuVaccinazioniClick(QObject* Sender) { Apri(frmVaccinazioni, mnuVaccinazioni, Sender); }
void TfrmMenu::mnuStatisticheAttivitaClick(QObject* Sender)
{
    Apri(frmStatisticheAttivita, mnuStatisticheAttivita, Sender);
}
void TfrmMenu::mnuEventiScadenzaClick(QObject* Sender)
{
    // The due-events dialog has its own initializer instead of the list one; TfrmMaster::DopoAvvio
    // calls this handler with a null Sender.
    FormMaster()->ApriForm(dlgEventiScadenza, ClasseForm(mnuEventiScadenza), {}, &TdlgEventiScadenza::Inizializza, Sender);
}
void TfrmMenu::mnuRiepilogoScadenzeClick(QObject* Sender) { Apri(frmStatisticheAgenda, mnuRiepilogoScadenze, Sender); }
void TfrmMenu::mnuCodiciIVAClick(QObject* Sender) { Apri(frmCodiciIVA, mnuCodiciIVA, Sender); }
void TfrmMenu::mnuCondizioniPagamentoClick(QObject* Sender)
{
    Apri(frmCondizioniPagamento, mnuCondizioniPagamento, Sender);
}
void TfrmMenu::mnuFattureClick(QObject* Sender) { Apri(frmFatture, mnuFatture, Sender); }
void TfrmMenu::mnuStatisticheFattureClick(QObject* Sender) { Apri(frmStatisticheFatture, mnuStatisticheFatture, Sender); }
