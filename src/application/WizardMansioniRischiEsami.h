#pragma once

#include "Base.h"

class FieldPanel;
class QAction;
class QMenu;
class QToolButton;
class TdlgInfoRisultatiBASE;
struct TEsecuzioneMultipla;

// "Modifica rapida mansioni / rischi / esami": the exam rows of the current company in one grid
// edited in place, in one of two modes set right after creation: "A" the exams of the company's
// duties, with the company's bulk actions (duties added, risks added to duties, every duty pushed
// to its workers); "L" the exams of the company's workers, whose actions menu does nothing yet.
class TfrmWizardMansioniRischiEsami : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmWizardMansioniRischiEsami(QWidget* parent = nullptr);

    void FormCreate() override;
    // "A" or "L": the data set of the grid, its layout file and the menu of "Azioni".
    void ImpostaModalitaWizard(const QString& Modo);
    const QString& Modalita() const { return FModo; }
    QWidget* PrimoControllo() override;
    // The grid's data set: its rows are counted and searched.
    Dataset* QueryElenco() const override;
    QString NomeFileGriglia() override;
    QString NomeTabella() override;
    // The items of both "Azioni" menus; every run ends with both lists read again.
    void mnuAggiungiRischioTuttiLavClick(QObject* Sender);

    Dataset* QueryNoLav;
    Dataset* MansioniUpdAziende;
    Dataset* AziendeMansioniInsRischio;
    Dataset* AziendeMansioniUpdLavoratori;

    FieldPanel* eMansione;
    FieldPanel* eRischio;
    FieldPanel* eEsame;
    QToolButton* btnAzioni;
    QMenu* pupAzioniAzienda;
    QAction* mnuAggiungiMansioni;
    QAction* mnuAggiungiRischioTutteMans;
    QAction* mnuAggiungiEsameTutteMans;
    QAction* mnuSincronizzaMansRischiEsami;
    QMenu* pupAzioni;
    QAction* mnuAggiungiRischioTuttiLav;
    QAction* mnuAggiungEsameTuttiLav;
    QAction* mnuAggiungiRischioLav;
    QAction* mnuAggiungiEsameLav;

private:
    void AggiungiMansioni();
    void AggiungiRischiAlleMansioni();
    void Sincronizza();
    // A run whose rows name the duty (or the worker, CampoOperazione) with their risk and exam.
    TEsecuzioneMultipla Esecuzione(Dataset& Procedura, const QString& CampoOperazione, const QString& TestoEsistente);

    QString FModo;
};
