#pragma once

#include "BasePageC.h"

class DbGrid;
class LookupCombo;
class LookupComboBinder;
class QPlainTextEdit;
class QToolButton;

// "Archivio Sopralluoghi": the inspections of the current company's work places, of every year.
// Each has its findings, taken from the descriptions catalogue through the lookup, the quick
// insert or a drop from the descriptions' lookup window, and the prescriptions the yearly health
// report takes over.
class TfrmSopralluoghi : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmSopralluoghi(QWidget* parent = nullptr);

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DATA"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Sopralluoghi.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_SOPRALLUOGHI"); }
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;

    void PageCChange();
    void QueryNewRecord();
    void btnRicercaLikeClick(QObject* Sender);
    // The dragged object: only a grid of the descriptions' lookup window is accepted; a drop posts
    // the finding being changed and starts a new one with the dragged description.
    bool pnlContenutoDragOver(QObject* Source) const;
    void pnlContenutoDragDrop(QObject* Source);

    Dataset* AziendeSopralluoghiDett = nullptr;
    DataSource* DsDett = nullptr;
    Dataset* Descrizioni = nullptr;
    DataSource* DsDescrizioni = nullptr;
    QWidget* tsContenuto = nullptr;
    QWidget* tsPrescrizioni = nullptr;
    QWidget* pnlContenuto = nullptr;
    LookupCombo* LUDescrizione = nullptr;
    LookupComboBinder* LUDescrizioneBinder = nullptr;
    QToolButton* btnNuovoDescrizione = nullptr;
    QToolButton* btnImporta = nullptr;
    QPlainTextEdit* eDescrizioneEstesa = nullptr;
    DbGrid* GrigliaDett = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QObject*> FBersagli;
};

// Moves the form to the company's inspection and shows its details; a missing one beeps. Refused
// with a warning while the form is changing a record.
void PosizionaSopralluogo(TfrmSopralluoghi* Form, const QString& Sigla, int Anno, int Codice);
