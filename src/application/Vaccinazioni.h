#pragma once

#include "BasePageC.h"

class LookupCombo;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

// "Archivio Vaccinazioni Lavoratori": the vaccinations given to the current company's workers,
// each of one vaccine, whose notes it takes over; "Trova vaccini necessari" shows where the
// worker stands with each vaccine of the worker's.
class TfrmVaccinazioni : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmVaccinazioni(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DES_LAVORATORE"); }
    DataSource* DataSourceAttivo() override { return Ds; }
    QString NomeFileGriglia() override { return QStringLiteral("Vaccinazioni.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_LAVOR_VACCINAZIONI"); }
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void QueryAfterPost(DatasetState Stato) override;

    void PageCChange();
    void btnInfoEsameClick(QObject* Sender);
    // The vaccine into the vaccination being changed, else into a new one of the worker of the
    // company (a vaccination is always a worker's), and posted. False when the post was refused
    // (its message shown).
    bool RegistraVaccino(const QString& SiglaAzienda, int Lavoratore, const QVariant& Vaccino, const QVariant& Descrizione);

    Dataset* Lavoratori = nullptr;
    Dataset* Vaccini = nullptr;
    DataSource* DsVaccini = nullptr;
    Dataset* AziendeLavorVacciniCtrl = nullptr;
    QWidget* pnlDettagli = nullptr;
    LookupCombo* LULavoratore = nullptr;
    QWidget* IB_Edit15 = nullptr;
    QLineEdit* IB_Date2 = nullptr;
    QToolButton* btnTrovaVaccini = nullptr;
    LookupCombo* LUEsame = nullptr;
    QLineEdit* IB_Edit27 = nullptr;
    QPlainTextEdit* IB_Memo3 = nullptr;

private:
    void QueryNewRecord();
};
