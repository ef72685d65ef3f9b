#pragma once

#include "RegistriAzienda.h"

class DbGrid;
class QAction;
class QTabWidget;
class QToolButton;

// "Archivio Relazioni Sanitarie": the current company's yearly health reports, their text
// sections and the figures the archive counts from the visits linked to the report, by kind of
// visit and by department. "Aggiorna contatori" links the period's visits; a linked visit opens
// in the visits form.
class TfrmRelazioniSanitarie : public TfrmRegistriAzienda {
    Q_OBJECT
public:
    explicit TfrmRelazioniSanitarie(QWidget* parent = nullptr);

    void FormCreate() override;
    DataSource* DataSourceAttivo() override;
    QString NomeFileGriglia() override { return QStringLiteral("RelazioniSanitarie.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_RELAZIONI"); }
    void EscludiRefreshQuery(Dataset* Query, int Stato, bool& Escludi) override;

    void QueryNewRecord();
    // Refreshes the report and its figures; a report's post is announced to nobody.
    void QueryAfterPost(DatasetState Stato) override;
    void DsStateChanged(DatasetState Stato) override;
    void TipiVisiteAfterScroll();
    void AziendeRepartiAfterScroll();
    void btnAggiornaClick();
    void mnuApriVisitaClick();
    // The ten summaries, in the order they are read again.
    QList<Dataset*> Riepiloghi() const;

    // The summaries, each following the report and, where it takes them, the kind of visit and
    // the department.
    Dataset* RiepilogoTipiVisite = nullptr;
    Dataset* RiepilogoEsiti = nullptr;
    Dataset* RiepilogoLimitazioni = nullptr;
    Dataset* RiepilogoPrescrizioni = nullptr;
    Dataset* RiepilogoEsami = nullptr;
    Dataset* RiepilogoSostanze = nullptr;
    Dataset* RiepilogoEsamiSp = nullptr;
    Dataset* RiepilogoAudio = nullptr;
    Dataset* RiepilogoSpiro = nullptr;
    Dataset* RiepilogoCont = nullptr;
    Dataset* TipiVisite = nullptr;
    DataSource* DsTipiVisite = nullptr;
    Dataset* AziendeReparti = nullptr;
    DataSource* DsAziendeReparti = nullptr;
    Dataset* AziendeRelazTrovaSopralluogo = nullptr;
    Dataset* Visite = nullptr;
    DataSource* DsVisite = nullptr;

    QToolButton* btnAggiorna = nullptr;
    QTabWidget* PageCReparti = nullptr;
    QWidget* tsEsamiLaboratorio = nullptr;
    QWidget* tsEsamiSpecialistici = nullptr;
    QWidget* tsVisite = nullptr;
    DbGrid* GrigliaTipiVisite = nullptr;
    DbGrid* GrigliaTipiVisiteReparti = nullptr;
    DbGrid* GrigliaReparti = nullptr;
    DbGrid* GrigliaVisite = nullptr;
    QAction* mnuApriVisita = nullptr;

private:
    // The ten summaries read again.
    void AggiornaRiepiloghi();
    // The values to the summaries' parameters; a summary whose values changed is read again, every
    // one when Rileggi (the report was read again: its visits may have changed).
    void ImpostaParametri(const QList<Dataset*>& Riepiloghi, const QList<QPair<QString, QVariant>>& Valori,
                          bool Rileggi = false);
    void SeguiRelazione(bool Rileggi = false);
    void AbilitaAggiorna();
    DataSource* Sorgente(Dataset* Dati);
    // The summaries read the first time Pagina shows.
    void LeggiConPagina(QWidget* Pagina, const QList<Dataset*>& Riepiloghi);

    QList<DbGrid*> FGriglie;
    QList<DbGrid*> FGriglieReparti;

protected:
    void StampaDocumento(const QString& SiglaAzienda, int Anno, int Codice) override;
};
