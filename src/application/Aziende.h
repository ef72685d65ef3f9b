#pragma once

#include "BasePageC.h"

class DbGrid;
class LookupCombo;
class LookupComboBinder;
class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class TQueryConsultazione;

// "Archivio Aziende": every client company (not only the current one), with its departments,
// workers and site inspections shown read-only, its logo and documents folder, its mail and web
// addresses, and the jumps to the departments, workers and inspections forms on a chosen row.
// Its posts broadcast nothing: after each one it re-reads itself and the main window's companies.
class TfrmAziende : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmAziende(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("RAGIONESOCIALE"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Aziende.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE"); }
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;

    // Pages may change only while nothing of the form is being changed.
    bool PageCChanging();
    void PageCChange();
    void btnRicercaLikeClick(QObject* Sender);
    void IB_Edit24ButtonClick();
    void cbRidimensioneClick() { CaricaLogo(); }
    void QueryAfterScroll();
    void QueryAfterPost(DatasetState Stato) override;
    void QueryNewRecord();
    void DsStateChanged(DatasetState Stato) override;
    void mnuStampaSchedaClick();

    Dataset* ValoriDefault = nullptr;
    Dataset* Comuni = nullptr;
    Dataset* ComuniLavoro = nullptr;
    Dataset* Attivita = nullptr;
    Dataset* CondizioniPagamento = nullptr;
    Dataset* CodiciIVA = nullptr;
    TQueryConsultazione* AziendeReparti = nullptr;
    TQueryConsultazione* AziendeLavoratori = nullptr;
    TQueryConsultazione* AziendeSopralluoghi = nullptr;
    TQueryConsultazione* AziendeSopralluoghiDett = nullptr;
    DataSource* DsDettReparti = nullptr;
    DataSource* DsDettLavoratori = nullptr;
    DataSource* DsDettSopralluoghi = nullptr;
    DataSource* DsDettSopralluoghiDett = nullptr;

    QWidget* tsAltro = nullptr;
    QWidget* tsContabilita = nullptr;
    QWidget* tsReparti = nullptr;
    QWidget* tsLavoratori = nullptr;
    QWidget* tsSopralluoghi = nullptr;
    LookupCombo* LUComune = nullptr;
    LookupCombo* LUComuneAttivita = nullptr;
    LookupCombo* LUAttivita = nullptr;
    LookupCombo* LUCondPagamento = nullptr;
    LookupCombo* LUCodiceIVA = nullptr;
    QToolButton* btnNuovoComune = nullptr;
    QToolButton* btnNuovoComuneLavoro = nullptr;
    QToolButton* btnNuovaAttivita = nullptr;
    QToolButton* btnEmail = nullptr;
    QToolButton* btnSitoWeb = nullptr;
    QToolButton* btnSettaPercorso = nullptr;
    QToolButton* btnApriPercorso = nullptr;
    QToolButton* btnApriReparto = nullptr;
    QToolButton* btnApriLavoratore = nullptr;
    QToolButton* btnApriSopralluogo = nullptr;
    QToolButton* IB_Edit24 = nullptr;
    QLabel* Logo = nullptr;
    QCheckBox* cbRidimensione = nullptr;
    DbGrid* GrigliaReparti = nullptr;
    DbGrid* GrigliaLavoratori = nullptr;
    DbGrid* GrigliaSopralluoghi = nullptr;
    DbGrid* GrigliaSopralluoghiDett = nullptr;
    QMenu* mnuModelli = nullptr;

protected:
    void FormClose(TCloseAction& Action) override;

private:
    void CaricaLogo();
    void CreaDettagli();
    void CreaAltro();
    void CreaContabilita();
    void CreaPagineDettaglio();
    void CreaMenuStampa();

    LookupComboBinder* FLookupComune = nullptr;
    LookupComboBinder* FLookupComuneLavoro = nullptr;
    LookupComboBinder* FLookupAttivita = nullptr;
};
