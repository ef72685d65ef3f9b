#pragma once

#include "BasePageC.h"
#include "TipiDatabase.h"

#include <memory>

class DbGrid;
struct TAppunto;
class LookupCombo;
class LookupComboBinder;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TFuocoPannelli;

// "Archivio Lavoratori": the current company's workers with their risks and the exams each risk
// calls for, their vaccines and health folders. The side panel offers the company's duties and
// departments; a worker's risks and exams may be saved as a new duty (MANSIONI_SALVA). Workers go
// to the records clipboard one or all at once and are pasted, with their vaccines, risks and exams,
// into the current company. Its posts broadcast nothing: it re-reads itself after each.
class TfrmLavoratori : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmLavoratori(QWidget* parent = nullptr);
    ~TfrmLavoratori() override;

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("NOMINATIVO"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Lavoratori.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_LAVORATORI"); }
    QWidget* PrimoControllo() override;
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void DopoRefreshQuery(Dataset* Query, int Stato) override;

    // Pages may change while the worker itself is being changed, not while one of its details is.
    bool PageCChanging();
    void PageCChange();
    // Focus entering the risks' or the exams' side: the other side must have no pending change.
    void pnlEsamiEnter(QWidget* Pannello);
    void btnRicercaLikeClick(QObject* Sender);
    void IB_Edit24ButtonClick();
    void cbRidimensioneClick() { CaricaFoto(); }
    void QueryAfterScroll() { CaricaFoto(); }
    void QueryNewRecord();
    void QueryAfterPost(DatasetState Stato) override;
    void DsStateChanged(DatasetState Stato) override;
    void LavoratoriCartelleNewRecord(Dataset* Dettaglio);
    void LavRischiAfterPost();
    void mnuStampaSchedaClick();
    void mnuStampaTabellareRTFClick();

    // The records clipboard: the current worker or all the company's workers.
    void mnuCopiaLavoratoreClick(QObject* Sender);
    // Copies the workers of a clipboard item of the workers' table (with their vaccines, risks and
    // exams) into the current company, all or nothing. Items of other tables are ignored.
    bool IncollaDagliAppunti(const TAppunto& Appunto) override;

    Dataset* ComuniDomicilio = nullptr;
    Dataset* ComuniNascita = nullptr;
    Dataset* ComuniMedico = nullptr;
    Dataset* AziendeMansioni = nullptr;
    Dataset* AziendeReparti = nullptr;
    Dataset* Rischi = nullptr;
    Dataset* Esami = nullptr;
    Dataset* Vaccini = nullptr;
    Dataset* LavRischi = nullptr;
    Dataset* LavRischiEsami = nullptr;
    Dataset* LavVaccini = nullptr;
    Dataset* LavoratoriCartelle = nullptr;
    DataSource* DsLavRischi = nullptr;
    DataSource* DsLavRischiEsami = nullptr;
    DataSource* DsLavVaccini = nullptr;
    DataSource* DsCartelle = nullptr;

    QWidget* tsAltro = nullptr;
    QWidget* tsRischiEsami = nullptr;
    QWidget* tsVaccini = nullptr;
    QWidget* tsCartelle = nullptr;
    QLineEdit* eCognome = nullptr;
    LookupCombo* LUComune = nullptr;
    LookupCombo* LUComuneNascita = nullptr;
    LookupCombo* LUComuneMedico = nullptr;
    LookupCombo* LUMansione = nullptr;
    LookupCombo* LUReparto = nullptr;
    LookupCombo* LURischio = nullptr;
    LookupCombo* LUEsame = nullptr;
    LookupCombo* LUVaccino = nullptr;
    QToolButton* btnNuovoComune = nullptr;
    QToolButton* btnNuovoComuneNascita = nullptr;
    QToolButton* btnNuovoComuneMedico = nullptr;
    QToolButton* btnNuovoRischio = nullptr;
    QToolButton* btnNuovoEsame = nullptr;
    QToolButton* btnNuovoVaccino = nullptr;
    QToolButton* btnEmail = nullptr;
    QToolButton* btnSitoWeb = nullptr;
    QToolButton* btnSalva = nullptr;
    QToolButton* IB_Edit24 = nullptr;
    QLabel* Foto = nullptr;
    QCheckBox* cbRidimensione = nullptr;
    QWidget* pnlDettaglioRischio = nullptr;
    QWidget* pnlEsami = nullptr;
    QWidget* pnlDettaglioEsame = nullptr;
    QWidget* pnlVaccini = nullptr;
    DbGrid* GrigliaRischi = nullptr;
    DbGrid* GrigliaLavMansEsami = nullptr;
    DbGrid* GrigliaVaccini = nullptr;
    DbGrid* GrigliaCartelle = nullptr;
    QAction* mnuStampaTabellareRTF = nullptr;
    QMenu* mnuModelli = nullptr;
    QAction* mnuCopiaLavoratore = nullptr;
    QAction* mnuCopiaTuttiLavoratori = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CaricaFoto();
    void CreaDettagli();
    void CreaAltro();
    void CreaRischiEsami();
    void CreaVaccini();
    void CreaCartelle();
    void CreaMenu();
    void AggiornaRischiEsami();
    void SalvaMansione();
    // The panel a focused widget lies in, among those pnlEsamiEnter watches; nullptr for none.
    QWidget* PannelloDi(QWidget* Controllo) const;

    // The "Nuovo" buttons: the quick insert's kind, the lookup positioned, the source tested.
    struct TNuovo {
        QToolButton* Pulsante;
        TTabella::Numero Tipo;
        LookupComboBinder* Lookup;
        DataSource* Sorgente;
    };
    QList<TNuovo> FNuovi;
    // Last: it goes first.
    std::unique_ptr<TFuocoPannelli> FFuoco;
    bool FMostrata = false;
};

// Moves the form to the worker and shows its details; a missing one beeps. Refused with a warning
// while the worker or its risks or exams are being changed.
void PosizionaLavoratore(TfrmLavoratori* Form, const QString& Sigla, int Codice);
