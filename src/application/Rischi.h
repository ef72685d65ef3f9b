/*
 * Declares the risks catalogue form: risks on Ds, their exam rows on DsDett and the exam lookup on
 * Esami. It also holds three procedure datasets for the Azioni menu. The overrides supply the LIKE
 * search field (DESCRIZIONE), the grid file, the table name, the print titles and column lists,
 * and the active data source for the current page. The handlers are public so the constructor's
 * connections and the action menu can reach them directly.
 */
#pragma once

#include "BasePageC.h"

class LookupCombo;
class LookupComboBinder;
class QAction;
class QComboBox;
class QMenu;
class QPlainTextEdit;

// The risks catalogue and, for each risk, the exams it calls for with their periodicity; "Azioni"
// adds a risk to several generic duties, lists where it is used and deletes it everywhere.
class TfrmRischi : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmRischi(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DESCRIZIONE"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Rischi.grd"); }
    QString NomeTabella() override { return QStringLiteral("RISCHI"); }
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void DsStateChanged(DatasetState Stato) override;

    void PageCChange();
    void btnNuovoEsameClick();
    void RischiEsamiNewRecord();
    void mnuAggiungiMansioniClick(QObject* Sender);

    Dataset* RischiEsami;
    DataSource* DsDett;
    Dataset* Esami;
    DataSource* DsEsami;
    Dataset* RischiUpdMansioni;
    Dataset* InfoUtilizzi;
    Dataset* RischiElimina;

    QLineEdit* eDescrizione;
    QToolButton* btnAzioni;
    QMenu* pupAzioni;
    QAction* mnuAggiungiMansioni;
    QAction* mnuUtilizzi;
    QAction* mnuElimina;
    QLineEdit* eNoteBrevi;
    QPlainTextEdit* eNote;
    QWidget* tsEsami;
    QLineEdit* eRischio;
    DbGrid* GrigliaDett;
    QToolButton* btnNuovoEsame;
    QToolButton* btnImporta;
    LookupCombo* LUEsame;
    LookupComboBinder* LUEsameBinder;
    QLineEdit* eFrequenza;
    QComboBox* cbPeriodicita;
    QLineEdit* eNoteBreviEsame;
    QPlainTextEdit* eNoteEsame;
};
