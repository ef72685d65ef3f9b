#pragma once

#include "FormArchivio.h"
#include "NucleoElenco.h"
#include "RegistroQuery.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include "db/Dataset.h"

class DataSource;
class DbTransaction;
class QMenu;
class QProgressBar;
class QToolBar;
class QToolButton;
class TMessaggio;
namespace fb { class Error; }

// What the single-page (TfrmBase) and the list/detail (TfrmBasePageC) archive forms share beyond the
// list forms' core: the main query, the tool bar, the cancel of a search filter, the database error
// messages, the change registrations and their receiver, the defaults, the records-clipboard item,
// the print hooks, and activation and destruction through the main window's services.
//
// A descendant writes the SQL of Query (and of its detail queries) in its constructor, places its
// controls, and names its table (NomeTabella). The main window creates it, stores it in its form
// variable and then runs FormCreate (Inizializza), which opens the data sets: so a descendant
// registers its queries in an override of FormCreate after the inherited one.
class TfrmArchivioCore : public TfrmNucleoElenco, public IFormArchivio {
    Q_OBJECT
public:
    explicit TfrmArchivioCore(QWidget* parent = nullptr);
    ~TfrmArchivioCore() override;

    void FormCreate() override;

    // IFormArchivio
    DbTransaction* TransazioneArchivio() const override { return Tran; }
    QProgressBar* BarraAvanzamento() const override { return ProgBar; }
    bool ListaDettaglio() const override { return false; }

    // ---- Virtual operations -------------------------------------------------------------------
    // The control focused when the main query starts a change; none by default.
    virtual QWidget* PrimoControllo() { return nullptr; }
    // The main query.
    Dataset* QueryElenco() const override { return Query; }
    virtual void StampaTabellare() { StampaElenco(QStringLiteral("T")); }
    virtual void StampaDettagli() { StampaElenco(QStringLiteral("G")); }
    virtual void StampaScheda() { StampaElenco(QStringLiteral("S")); }
    virtual void StampaRTF(const QString& Modello, const QString& NomeFile);
    virtual AbstractDataset* DatasetStampa();
    // The print settings: the form's print-layout file where it has one (FileImpostazioniStampa),
    // else these defaults.
    virtual bool OrizzontaleTabellare() { return LeggiBool("TAB", "ORIZZONTALE", false); }
    virtual QString TitoloStampa();
    virtual QString IntestazioniTabellare() { return LeggiSezione("TAB_HEADERS"); }
    virtual QString CampiStampaTabellare() { return LeggiSezione("TAB_CAMPI"); }
    virtual QString TotaliStampaTabellare() { return LeggiSezione("TAB_TOTALI"); }
    virtual int DimensioneFont();
    virtual QString TitoloGrande() { return LeggiTesto("GENERALI", "TITOLOBIG"); }
    virtual bool Cornice() { return LeggiBool("GENERALI", "FRAME", true); }
    virtual QString EspressioneGruppo() { return LeggiTesto("GENERALI", "EXPR_GRUPPO"); }
    virtual bool NascondiZeri() { return LeggiBool("GENERALI", "ZEROES", false); }
    virtual bool RigheOrizzontali() { return LeggiBool("GENERALI", "RIGHE_ORIZZ", true); }
    virtual QString Margini() { return LeggiTesto("GENERALI", "MARGINI"); }
    virtual bool OrizzontaleDettagli() { return LeggiBool("GIU", "ORIZZONTALE", false); }
    virtual QString IntestazioniDettagli() { return LeggiSezione("GIU_HEADERS"); }
    virtual QString CampiStampaDettagli() { return LeggiSezione("GIU_CAMPI"); }
    virtual QString TotaliStampaDettagli() { return LeggiSezione("GIU_TOTALI"); }
    virtual bool OrizzontaleRTF() { return OrizzontaleTabellare(); }
    virtual QString IntestazioniRTF() { return IntestazioniTabellare(); }
    virtual QString CampiRTF() { return CampiStampaTabellare(); }
    virtual QString TotaliRTF() { return TotaliStampaTabellare(); }
    virtual QString TitoloRTF() { return TitoloStampa(); }
    virtual QString ModelloRTFOrizzontale() { return {}; }
    virtual QString ModelloRTFVerticale() { return {}; }
    // The print-layout file; empty: the defaults above.
    virtual QString FileImpostazioniStampa() { return {}; }

    // The receiver of the change message: table number, state of the post (4 edit, 5 insert, 6 delete).
    virtual void RefreshDS(int Tabella, int Stato);
    // Asked before a registered query is refreshed / told after.
    virtual void EscludiRefreshQuery(Dataset* Query, int Stato, bool& Escludi);
    virtual void DopoRefreshQuery(Dataset* Query, int Stato);
    // A records-clipboard item; Tabella -1: this form's table. Quantita 1 for one record, -1 for all
    // those that match the key lines of Dati.
    virtual bool CopiaNegliAppunti(int Tabella, int Quantita, const QString& Descrizione, const QString& Dati);
    virtual bool IgnoraRefreshPropri() { return true; }
    virtual void SetModalitaSchermate(int Valore) { FModalitaSchermate = Valore; }
    virtual int GetModalitaSchermate() { return FModalitaSchermate; }
    // The defaults: lines COLUMN=FIELD, the defaults table's column and the current record's field.
    virtual bool ImpostaValoriPredefiniti();
    virtual QString CampiValoriPredefiniti() { return {}; }
    virtual bool HaValoriPredefiniti() { return !CampiValoriPredefiniti().isEmpty(); }
    virtual void AggiornaPulsanti() = 0;
    // Sent to the main window at once; answers its result.
    virtual int InviaMessaggioMaster(int Msg, qintptr WParam, qintptr LParam);
    // The data source given to the shared bars on activation.
    virtual DataSource* DataSourceAttivo();
    // The one the shared bars get when the form becomes active: DataSourceAttivo by default.
    virtual DataSource* DataSourceAttivazione() { return DataSourceAttivo(); }
    virtual void PrimaDellaDistruzione() {}

    // ---- Non-virtual operations ---------------------------------------------------------------
    void RegistraQuery(Dataset* Query, int NumeroTabella) { FRegistro.Registra(Query, NumeroTabella); }
    void SvuotaQueryRegistrate() { FRegistro.Svuota(); }
    const TRegistroQuery& QueryRegistrate() const { return FRegistro; }
    // The table number of NomeTabella through the main window (which stops on a name it lacks).
    int NumeroTabella();
    // Reports a database error with its message (ErroriArchivio). The queries' handler reports every
    // error so, a pending delete included, and the operation then stops silently; detail queries take
    // it too: query->setErrorHandler(GestoreErrori(query)).
    void QueryError(const fb::Error& Errore);
    Dataset::ErrorHandler GestoreErrori(Dataset* Query);

    // ---- Event handlers -----------------------------------------------------------------------
    void FormActivate() override;
    virtual void DsStateChanged(DatasetState Stato) = 0;
    void mnuImpostaStandardClick();
    virtual void QueryAfterPost(DatasetState Stato);

    // ---- Components ---------------------------------------------------------------------------
    Dataset* Query = nullptr;
    QToolBar* ToolBarPrincipale = nullptr;
    QToolButton* btnAzioniBase = nullptr;
    QMenu* pupAzioniBase = nullptr;
    QToolButton* btnStampa = nullptr;

protected:
    // Public on the list/detail form only.
    void RegistraQueries(const QList<Dataset*>& Queries, const QList<int>& NumeriTabella)
    {
        FRegistro.Registra(Queries, NumeriTabella);
    }
    // A button of ToolBarPrincipale; it takes no focus.
    QToolButton* PulsanteBarra(const char* Nome, const QString& Testo, const QString& Suggerimento = {});
    // Three blanks after each caption of pupAzioniBase leave room for the drop-down arrow.
    void SpaziaVociAzioni();
    // Buttons of a tool bar show and hide through their actions.
    void MostraInBarra(QWidget* Pulsante, bool Visibile);
    bool VisibileInBarra(QWidget* Pulsante) const;
    // The tool bar on the title bar when there is one, at Margine from the right edge.
    void PosizionaBarra(int Margine);
    // The messages between forms; an exception (a table the map lacks) goes to the application's
    // handler, never into the event loop.
    virtual void GestisciMessaggio(int Numero, const TMessaggio& Messaggio);
    // Forwarded after the registrations were refreshed (the support forms of a list/detail form).
    virtual void InoltraMessaggio(int Tabella, int Stato) { Q_UNUSED(Tabella); Q_UNUSED(Stato); }
    virtual int PassiInoltro() const { return 0; }

    // At create an archive opens all of ElencoDataSource (but those deferred to their page) and
    // binds the shared bars to Ds.
    void ApriSorgenti() override;
    virtual bool SorgenteDifferita(const DataSource* Sorgente) const { Q_UNUSED(Sorgente); return false; }
    void FormClose(TCloseAction& Action) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // The list/detail form sends only for a table the map numbers (not empty, not negative).
    bool FInviaSoloTabelleNumerate = false;

private:
    void StampaElenco(const QString& Modo);
    void StatoCambiato(DatasetState Stato);
    void FormDestroy();
    QString LeggiTesto(const char* Sezione, const char* Chiave);
    bool LeggiBool(const char* Sezione, const char* Chiave, bool Predefinito);
    QString LeggiSezione(const char* Sezione);

    TRegistroQuery FRegistro;
    int FModalitaSchermate = 0;
    int FMargineBarra = 132;
    bool FDistrutta = false;
};
