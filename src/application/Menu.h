#pragma once

#include "MasterBase.h"
#include "MenuBase.h"
#include "TipiDatabase.h"

#include <QPointer>
#include <QVariantList>

// The product's menu form: the menus "Archivi", "Archivi aziendali", "Agenda" and "Fatturazione",
// merged before the framework's, each command opening its window through the main window's
// ApriForm with a form variable of its own, so each command has at most one window; and the
// product's about box.
class TfrmMenu : public TfrmMenuBASE {
    Q_OBJECT
public:
    explicit TfrmMenu(QWidget* owner);

    void CreaMenu(QMenuBar* Menu, TImageList& Immagini) override;

    // The class of the form a command opens; empty for a command that opens none.
    virtual TClasseForm ClasseForm(const TVoceMenu* voce) const;
    // The generic lookup archive's set-up with the archive number (first value).
    virtual void InizializzaArchivioGenerico(QWidget* form, const QVariantList& valori);
    // The quick editor's mode (first value, a letter).
    virtual void InizializzaWizard(QWidget* form, const QVariantList& valori);

    void mnuAboutClick(QObject* Sender) override;

    QMenu* pupMasterArchivi;
    QMenu* pupMasterAziende;
    QMenu* pupMasterAgenda;
    QMenu* pupMasterFatturazione;
    TImageList ImageListProgramma;

    TVoceMenu* mnuMasterArchivi;
    TVoceMenu* mnuAziende;
    TVoceMenu* mnuComuni;
    TVoceMenu* mnuEsercizi;
    TVoceMenu* mnuAttivita;
    TVoceMenu* mnuDescrizioni;
    TVoceMenu* mnuEsami;
    TVoceMenu* mnuEsamiSpecialistici;
    TVoceMenu* mnuDPI;
    TVoceMenu* mnuLimitazioni;
    TVoceMenu* mnuMalattie;
    TVoceMenu* mnuMansioni;
    TVoceMenu* mnuPrescrizioni;
    TVoceMenu* mnuReparti;
    TVoceMenu* mnuRischi;
    TVoceMenu* mnuSostanzeChimiche;
    TVoceMenu* mnuVaccini;
    TVoceMenu* mnuMasterArchiviAziendali;
    TVoceMenu* mnuMansioniAzienda;
    TVoceMenu* mnuWizardRischiEsami;
    TVoceMenu* mnuLavoratori;
    TVoceMenu* mnuAziendeReparti;
    TVoceMenu* mnuSopralluoghi;
    TVoceMenu* mnuVisite;
    TVoceMenu* mnuSorveglianza;
    TVoceMenu* mnuRelazione;
    TVoceMenu* mnuVaccinazioni;
    TVoceMenu* mnuStatisticheAttivita;
    TVoceMenu* mnuMasterAgenda;
    TVoceMenu* mnuEventiScadenza;
    TVoceMenu* mnuRiepilogoScadenze;
    TVoceMenu* mnuMasterFatturazione;
    TVoceMenu* mnuCodiciIVA;
    TVoceMenu* mnuCondizioniPagamento;
    TVoceMenu* mnuFatture;
    TVoceMenu* mnuStatisticheFatture;

    void mnuAziendeClick(QObject* Sender);
    void mnuComuniClick(QObject* Sender);
    void mnuEserciziClick(QObject* Sender);
    void mnuAttivitaClick(QObject* Sender);
    void mnuDescrizioniClick(QObject* Sender);
    void mnuEsamiClick(QObject* Sender);
    void mnuEsamiSpecialisticiClick(QObject* Sender);
    void mnuDPIClick(QObject* Sender);
    void mnuLimitazioniClick(QObject* Sender);
    void mnuMalattieClick(QObject* Sender);
    void mnuMansioniClick(QObject* Sender);
    void mnuPrescrizioniClick(QObject* Sender);
    void mnuRepartiClick(QObject* Sender);
    void mnuRischiClick(QObject* Sender);
    void mnuSostanzeChimicheClick(QObject* Sender);
    void mnuVacciniClick(QObject* Sender);
    void mnuMansioniAziendaClick(QObject* Sender);
    void mnuWizardRischiEsamiClick(QObject* Sender);
    void mnuLavoratoriClick(QObject* Sender);
    void mnuAziendeRepartiClick(QObject* Sender);
    void mnuSopralluoghiClick(QObject* Sender);
    void mnuVisiteClick(QObject* Sender);
    void mnuSorveglianzaClick(QObject* Sender);
    void mnuRelazioneClick(QObject* Sender);
    void mnuVaccinazioniClick(QObject* Sender);
    void mnuStatisticheAttivitaClick(QObject* Sender);
    void mnuEventiScadenzaClick(QObject* Sender);
    void mnuRiepilogoScadenzeClick(QObject* Sender);
    void mnuCodiciIVAClick(QObject* Sender);
    void mnuCondizioniPagamentoClick(QObject* Sender);
    void mnuFattureClick(QObject* Sender);
    void mnuStatisticheFattureClick(QObject* Sender);

    // The form variables: one window per command, cleared when the window goes.
    QPointer<QWidget> frmAziende, frmComuni, frmEsercizi, frmAttivita, frmDescrizioni, frmEsami,
        frmEsamiSpecialistici, frmDPI, frmLimitazioni, frmMalattie, frmMansioni, frmPrescrizioni, frmReparti,
        frmRischi, frmSostanzeChimiche, frmVaccini, frmMansioniAzienda, frmWizardMansioniRischiEsami, frmLavoratori,
        frmRepartiAzienda, frmSopralluoghi, frmVisite, frmSorveglianza, frmRelazioniSanitarie, frmVaccinazioni,
        frmStatisticheAttivita, dlgEventiScadenza, frmStatisticheAgenda, frmCodiciIVA, frmCondizioniPagamento,
        frmFatture, frmStatisticheFatture;

private:
    // The plain commands, and the generic archive of the given number.
    void Apri(QPointer<QWidget>& form, const TVoceMenu* voce, QObject* Sender);
    void ApriArchivioGenerico(QPointer<QWidget>& form, const TVoceMenu* voce, TTabella::Numero archivio, QObject* Sender);
};
