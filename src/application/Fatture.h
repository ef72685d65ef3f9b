#pragma once

#include "BasePageC.h"

#include <QEvent>

class LookupCombo;
class LookupComboBinder;
class LookupComboDelegate;
class QAction;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class TVerificaNumerazione;

// "Archivio Fatture": the invoices of the current year, each with its client copied from the
// companies, payment terms, VAT code, expenses, stamp duty, withholding and paid flag, and its
// lines of services; the database computes every amount. A new invoice takes the year's next
// number (FATTURE_TROVA_NUMERO); its date must lie in the year and between the dates of the
// neighbouring numbers; deleting the year's last invoice offers to give its number back; a panel
// warns while the year's numbering has gaps; the list's totals follow its search.
class TfrmFatture : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmFatture(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DES_CLIENTE"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Fatture.grd"); }
    QString NomeTabella() override { return QStringLiteral("FATTURE"); }
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString TotaliStampaTabellare() override;
    QString CampiStampaDettagli() override;
    void QueryAfterPost(DatasetState Stato) override;

protected:
    void FormClose(TCloseAction& Action) override;
    bool eventFilter(QObject* Oggetto, QEvent* Evento) override;

public:

    void QueryNewRecord();
    void QueryBeforeDelete();
    // False (after telling the user) when the invoice's date breaks the rule.
    bool QueryBeforePost();
    void FattureDettNewRecord();
    void FattureDettAfterPost();
    void DsDettStateChanged(DatasetState Stato);
    void PageCChange();
    void btnNuovoDescrizioneClick();
    void btnImportaClick();
    void btnApriClienteClick();
    void btnNuovaAliquotaIVAClick();
    bool KXCaptionPanel8DragOver(QObject* Sorgente) const;
    void KXCaptionPanel8DragDrop(QObject* Sorgente);
    void chkPagatoClick();
    // The current invoice's document on the template Fattura.rtf.
    void mnuStampaModelloClick();

    // The row count and the three list totals over the list's year and search, whenever the
    // list's rows may have changed.
    void AggiornaNumeroRighe() override;
    void AggiornaTotaliFatture();
    // The date within the current year and between those of the neighbouring numbers.
    bool DataFatturaValida();

    Dataset* FattureDett = nullptr;
    DataSource* DsDett = nullptr;
    Dataset* Aziende = nullptr;
    DataSource* DsAziende = nullptr;
    Dataset* CondizioniPagamento = nullptr;
    Dataset* CodiciIVA = nullptr;
    Dataset* Descrizioni = nullptr;
    Dataset* CodiciIVADett = nullptr;
    Dataset* ValoriDefault = nullptr;
    Dataset* FattureTrovaNumero = nullptr;
    Dataset* TotaliFatture = nullptr;
    DataSource* DsTotaliFatture = nullptr;

    QWidget* tsRighe = nullptr;
    QLineEdit* eDATA = nullptr;
    QLineEdit* eNUMERO = nullptr;
    LookupCombo* LUCliente = nullptr;
    QGroupBox* pnlDettagliCliente = nullptr;
    QToolButton* btnApriCliente = nullptr;
    LookupCombo* LUCondPagamento = nullptr;
    LookupCombo* LUCodiciIVATrasporto = nullptr;
    QCheckBox* chkPagato = nullptr;
    DbGrid* GrigliaDett = nullptr;
    // The lines grid's lookups on the description and VAT code columns.
    LookupComboDelegate* LUDescrizioneGriglia = nullptr;
    LookupComboDelegate* LUCodiceIVAGriglia = nullptr;
    QGroupBox* KXCaptionPanel8 = nullptr;
    QToolButton* btnNuovoDescrizione = nullptr;
    QToolButton* btnImporta = nullptr;
    QToolButton* btnNuovaAliquotaIVA = nullptr;
    LookupCombo* LUDescrizione = nullptr;
    LookupComboBinder* LUDescrizioneBinder = nullptr;
    LookupCombo* LUCodiceIVADett = nullptr;
    LookupComboBinder* LUCodiceIVADettBinder = nullptr;
    QAction* mnuStampaModello = nullptr;
    TVerificaNumerazione* FVerificaNumerazione = nullptr;
    // The room kept for the folded numbering panel at the right of the status bar while it shows.
    QWidget* pnlPostoVerifica = nullptr;

private:
    void CreaElenco();
    void CreaDettagli();
    void CreaRighe();
    QGroupBox* PannelloTotali(QWidget* Pagina);
    int AnnoCorrente() const;
    // The numbering panel's room shows with it; the panel stands on its room until the user drags
    // it, then floats inside the form.
    void SeguiPannelloNumerazione();
    // A save refused for a number already used says which invoice has it; false for other errors.
    bool NumeroGiaUsato(const fb::Error& Errore);

    bool FUltimaEliminata = false;
    // The numbering panel's room, the height the form grew by for it (less where the area ended it),
    // the guard of that growth and whether it is due.
    int FPostoPannello = 0;
    int FCrescitaPannello = 0;
    bool FSeguePannello = false;
    bool FPannelloDaSeguire = false;
};
