#pragma once

#include "BasePageC.h"
#include "TipiDatabase.h"

#include <memory>

class DbGrid;
struct TAppunto;
class LookupCombo;
class LookupComboBinder;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QToolButton;
class TFuocoPannelli;

// "Archivio Visite Lavoratori": the medical visits of the current company's workers. Besides the
// visit itself (details, anamnesis, physical data, checks, fitness judgement, notes) each visit
// has five detail lists: the exams done, the limitations and prescriptions of the judgement, and
// two lists kept hidden (laboratory exams on chemical substances, specialist exams). Catalogue
// rows reach the lists through their lookups, the quick insert and drops from the lookup windows.
// Visits go to the records clipboard one or all at once and are pasted, with their lists, into
// the current company, matched to its workers by name.
class TfrmVisite : public TfrmBasePageC {
    Q_OBJECT
public:
    explicit TfrmVisite(QWidget* parent = nullptr);
    ~TfrmVisite() override;

    void FormCreate() override;
    QString CampoRicercaLike() override { return QStringLiteral("DES_LAVORATORE"); }
    DataSource* DataSourceAttivo() override;
    bool ElencoDataSource(TDSrcArray& Elenco) override;
    QString NomeFileGriglia() override { return QStringLiteral("Visite.grd"); }
    QString NomeTabella() override { return QStringLiteral("AZIENDE_LAVORATORI_VISITE"); }
    QWidget* PrimoControllo() override;
    AbstractDataset* DatasetStampa() override;
    QString TitoloStampa() override;
    QString CampiStampaTabellare() override;
    QString CampiStampaDettagli() override;
    // Copies the visits of a clipboard item of the visits' table, with their five lists, into the
    // current company, all or nothing. Items of other tables are ignored.
    bool IncollaDagliAppunti(const TAppunto& Appunto) override;

    // The texts the visit stores beside its codes.
    static QString DesTipoVisita(int TipoVisita, int Motivazione, const QString& TestoMotivazione,
                                 const QString& Richiesta);

    // The layout follows the visit's type and reason.
    void DsDataChange();
    void cboMotivazioneChange();
    void cboGiudizioChange();
    void QueryNewRecord();
    void QueryAfterPost(DatasetState Stato) override;
    bool PageCChanging();
    void PageCChange();
    void btnRicercaLikeClick(QObject* Sender);
    void btnInfoEsameClick(QObject* Sender);
    void mnuApriLavoratoreClick(QObject* Sender);
    void mnuCopiaVisitaClick(QObject* Sender);
    void VisiteEsamiNewRecord();
    // Focus entering and leaving the panels of the limitations and the prescriptions.
    void pnlLimitazioniEnter(QWidget* Pannello);
    bool pnlLimitazioniExit(QWidget* Pannello);
    // Focus entering the checks page's header, its surveillance programme or the hidden substances
    // list, and entering or leaving the hidden specialist list: the bars serve the visit.
    void pnlEsamiLaboratorioEnter();
    void pnlEsamiLaboratorioSpecialisticiEnter();
    void pnlEsamiLaboratorioSpecialisticiExit();
    // A row of a lookup window dragged over / dropped on the list whose panel holds Controllo.
    bool pnlLimitazioniDragOver(QWidget* Controllo, const QMimeData* Dati);
    void pnlLimitazioniDragDrop(QWidget* Controllo, const QMimeData* Dati);

    Dataset* Lavoratori = nullptr;
    Dataset* AziendeMansioni = nullptr;
    Dataset* VisiteEsami = nullptr;
    Dataset* Esami = nullptr;
    Dataset* VisiteSostanzeChimiche = nullptr;
    Dataset* SostanzeChimiche = nullptr;
    Dataset* VisiteEsamiSpecialistici = nullptr;
    Dataset* EsamiSpecialistici = nullptr;
    Dataset* VisiteLimitazioni = nullptr;
    Dataset* Limitazioni = nullptr;
    Dataset* VisitePrescrizioni = nullptr;
    Dataset* Prescrizioni = nullptr;
    Dataset* AziendeLavorVisiteEsamiCtrlParam = nullptr;
    DataSource* DsVisiteEsami = nullptr;
    DataSource* DsVisiteSostanzeChimiche = nullptr;
    DataSource* DsVisiteEsamiSpecialistici = nullptr;
    DataSource* DsVisiteLimitazioni = nullptr;
    DataSource* DsVisitePrescrizioni = nullptr;
    DataSource* DsAziendeLavorVisiteEsamiCtrl = nullptr;

    QWidget* tsAnamnesi = nullptr;
    QWidget* tsDatiFisici = nullptr;
    QWidget* tsAccertamenti = nullptr;
    QWidget* tsGiudizi = nullptr;
    QWidget* tsNote = nullptr;
    QWidget* tsEsami = nullptr;
    LookupCombo* LULavoratore = nullptr;
    LookupCombo* LUMansione = nullptr;
    LookupCombo* LUEsame = nullptr;
    QLabel* lblMansione = nullptr;
    QLineEdit* eDataVisita = nullptr;
    QComboBox* cboMotivazione = nullptr;
    QLineEdit* eRichiesta = nullptr;
    QGroupBox* rgTipoVisita = nullptr;
    QButtonGroup* rgTipoVisitaPulsanti = nullptr;
    QComboBox* cboTipologiaUtente = nullptr;
    QComboBox* cboGiudizio = nullptr;
    QPlainTextEdit* NoteDPI = nullptr;
    QPlainTextEdit* MemoAnamnesiPersonale = nullptr;
    QToolButton* btnScollega = nullptr;
    QGroupBox* pnlAnamnesiLavorativa = nullptr;
    QGroupBox* pnlAnamnesiIntercorrente = nullptr;
    QGroupBox* pnlProgrammaSorveglianza = nullptr;
    QGroupBox* pnlEsamiLaboratorio = nullptr;
    QGroupBox* pnlEsamiLaboratorioSpecialistici = nullptr;
    QGroupBox* pnlLimitazioni = nullptr;
    QGroupBox* pnlDettaglioLimitazione = nullptr;
    QGroupBox* pnlPrescrizioni = nullptr;
    QGroupBox* pnlDettaglioPrescrizione = nullptr;
    QGroupBox* pnlDettaglioEsame = nullptr;
    QGroupBox* pnlSpirometria = nullptr;
    DbGrid* GrigliaDettEsami = nullptr;
    DbGrid* GrigliaLimitazioni = nullptr;
    DbGrid* GrigliaPrescrizioni = nullptr;
    DbGrid* GrigliaSostanzeChimiche = nullptr;
    DbGrid* GrigliaEsamiSpecialistici = nullptr;
    QToolButton* btnInfoEsame = nullptr;
    QToolButton* btnTrovaEsami = nullptr;
    QWidget* fltWinInfoEsami = nullptr;

    QMenu* mnuModelli = nullptr;
    QAction* mnuStampaCongedoParentale = nullptr;
    QAction* mnuStampaIdoneitaAzienda = nullptr;
    QAction* mnuStampaIdoneitaLavoratore = nullptr;
    QAction* mnuStampaIdoneitaAziendaMultipla = nullptr;
    QAction* mnuStampaIdoneitaLavoratoreMultipla = nullptr;
    QAction* mnuApriLavoratore = nullptr;
    QAction* mnuApriMansioneAzienda = nullptr;
    QAction* mnuApriMansioneGenerica = nullptr;
    QAction* mnuCopiaVisita = nullptr;
    QAction* mnuCopiaTutteVisite = nullptr;

    // One detail list of the visit: its query, the catalogue its lookup lists, the quick insert's
    // kind and buttons; the panel that takes drops from the lookup windows (none for the hidden
    // lists) with its detail panel, and the description columns a drop fills from the catalogue
    // row ("CATALOGUE=DETAIL").
    struct TListaVisita {
        QString Tabella;
        Dataset* Query = nullptr;
        DataSource* Sorgente = nullptr;
        Dataset* Catalogo = nullptr;
        LookupComboBinder* Lookup = nullptr;
        TTabella::Numero Tipo = TTabella::Esami;
        QString Codice;
        QStringList Testi;
        QToolButton* Nuovo = nullptr;
        QToolButton* Importa = nullptr;
        QGroupBox* Pannello = nullptr;
        QGroupBox* Dettaglio = nullptr;
    };
    const QList<TListaVisita>& Liste() const { return FListe; }
    // The master links of every list to its visit.
    static const QStringList& LegamiVisita();

    // Documents: parental leave or a fitness judgement of the current visit; the fitness
    // judgements of the visits chosen in the worker selection.
    void mnuStampaCongedoParentaleClick(QAction* Voce);
    void mnuStampaIdoneitaAziendaMultiplaClick(QAction* Voce);

private:
    void CreaDettagli();
    void CreaAnamnesi();
    void CreaDatiFisici();
    void CreaAccertamenti();
    void CreaGiudizi();
    void CreaNote();
    void CreaEsami();
    void CreaMenu();
    void CreaInfoEsami();
    void CollegaRegole();
    // The detail lists (VisiteDettagli.cpp): their data sets with the form, their controls with
    // the page that shows them.
    void CreaListe();
    TListaVisita& ListaDella(const Dataset* Query);
    // A list's panel: its grid beside its detail panel.
    QGroupBox* PannelloLista(TListaVisita& Lista, QWidget* Parent, const char* Nome, const char* Titolo, const char* Allegato,
                             DbGrid*& Griglia_, const char* NomeGriglia, QGroupBox* Dettaglio);
    void CreaDettaglioEsame(QWidget* Parent);
    void CreaListeGiudizio(QWidget* Parent);
    void CreaListeNascoste();
    TListaVisita& NuovaLista(const char* Nome, const char* Tabella, const char* Ordine, const char* NomeSorgente,
                             const char* Catalogo, const char* TabellaCatalogo, TTabella::Numero Tipo,
                             const char* Codice, const QStringList& Testi);
    // A list's detail panel: the lookup, its "Nuova"/"Importa" buttons (none for the exams), and
    // for the lists with results their notes, results and outcome.
    QGroupBox* PannelloDettaglio(TListaVisita& Lista, QWidget* Parent, const char* Titolo, const char* NomeLookup,
                                 const char* Etichetta, const char* Nuovo, const char* Suffisso,
                                 const QList<QPair<QString, QString>>& Esiti);
    // Drops of lookup-window rows on the lists' controls (the hidden lists and the outcome combos
    // refuse every drop).
    void GestisciTrascinamenti(std::initializer_list<QGroupBox*> Pannelli, bool Accetta);
    void RifiutaTrascinamenti(QWidget* Controllo);
    const TListaVisita* ListaDi(QWidget* Controllo) const;
    // The panel with focus rules that holds Controllo, and the rules on entering and leaving it.
    QWidget* PannelloFocusDi(QWidget* Controllo) const;
    void IngressoPannello(QWidget* Pannello);
    bool UscitaPannello(QWidget* Pannello);
    void ParametriInfoEsami();
    void Scollega();
    void AggiornaEsami();
    void ApriCorrelato(const QString& Voce);

    QList<TListaVisita> FListe;
    QList<QMetaObject::Connection> FRegole;
    // The checks page's panels whose focus gives the bars to the visit.
    QList<QWidget*> FPannelliVisita;
    // Last: it goes first.
    std::unique_ptr<TFuocoPannelli> FFuoco;
};

// Moves the form to the visit and shows its details; a missing one beeps. Refused with a warning
// while the visit or one of its lists is being changed.
void PosizionaVisita(TfrmVisite* Form, const QString& SiglaAzienda, int Codice);
