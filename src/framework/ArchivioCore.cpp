/*
 * Serves as the base form for archive lists. It owns the Query dataset shown through Ds, the main
 * toolbar with its Azioni and Stampa buttons, and the bookkeeping with the master form. A post on
 * Query reaches QueryAfterPost, which sends DatiCambiati to the master. The master's messages come
 * back to each form through event() and GestisciMessaggio into RefreshDS, which refreshes the
 * queries registered in FRegistro and forwards the message. The form also writes default values,
 * copies to the clipboard, and prints using a layout ini file read on each question. Activation,
 * close and destruction keep the master informed, with FDistrutta making the destruction notice
 * happen once.
 */
#include "ArchivioCore.h"

#include "Applicazione.h"
#include "ErroriArchivio.h"
#include "FastReportBase.h"
#include "GestioneFinestre.h"
#include "MasterBase.h"
#include "RTFReportBase.h"
#include "Messaggi.h"
#include "StampaAnagraficaBase.h"
#include "core/IniFile.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/fb/Database.h"
#include "db/fb/Error.h"
#include "db/fb/Identifier.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QDialog>
#include <QMenu>
#include <QProgressBar>
#include <QToolBar>
#include <QToolButton>

#include <memory>

TfrmArchivioCore::TfrmArchivioCore(QWidget* parent) : TfrmNucleoElenco(parent)
{
    // Query is created with empty SQL on the inherited transaction. Its errors go through
    // GestoreErrori, which derived forms can replace.
    Query = new Dataset(QStringLiteral("Query"), Tran, QString(), this);
    Query->setErrorHandler(GestoreErrori(Query));
    Ds->setDataset(Query);
    connect(btnAnnullaFiltro, &QToolButton::clicked, this, [this] { btnAnnullaFiltroClick(); });

    ToolBarPrincipale = new QToolBar(this);
    ToolBarPrincipale->setObjectName(QStringLiteral("ToolBarPrincipale"));
    ToolBarPrincipale->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAzioniBase = PulsanteBarra("btnAzioniBase", QStringLiteral("Azioni"));
    pupAzioniBase = new QMenu(this);
    pupAzioniBase->setObjectName(QStringLiteral("pupAzioniBase"));
    btnAzioniBase->setMenu(pupAzioniBase);
    btnAzioniBase->setPopupMode(QToolButton::InstantPopup);
    btnStampa = PulsanteBarra("btnStampa", QStringLiteral("Stampa"), QStringLiteral("Stampa tutti i record correntemente visualizzati"));
    // pupStampa comes from the base form; the button only opens it.
    btnStampa->setMenu(pupStampa);

    connect(Ds, &DataSource::stateChanged, this, &TfrmArchivioCore::StatoCambiato);
    connect(Query, &AbstractDataset::afterPost, this, [this](DatasetState stato) { QueryAfterPost(stato); });
}

TfrmArchivioCore::~TfrmArchivioCore()
{
    // FormDestroy may already have told the master; FDistrutta prevents a second notice.
    Scollega();
    if (!FDistrutta)
        if (TfrmMasterBASE* master = GetMaster())
            master->FormDistrutta(this);
}

void TfrmArchivioCore::FormCreate()
{
    // The window mode must be set before the base FormCreate, from the master's parameters. The
    // refresh registry then starts empty.
    ImpostaModalitaFinestra(this, GetMaster()->GetParametri().ModalitaFinestre);
    TfrmNucleoElenco::FormCreate();
    FRegistro.Svuota();
    AggiornaPulsanti();
}

void TfrmArchivioCore::ApriSorgenti()
{
    TDSrcArray sorgenti;
    ElencoDataSource(sorgenti);
    // Deferred sources are left closed here. The master opens the rest and points its navigation
    // bars at Ds.
    sorgenti.removeIf([this](const DataSource* ds) { return SorgenteDifferita(ds); });
    GetMaster()->ApriDataSets(this, sorgenti);
    GetMaster()->ImpostaDataSourceBarre(Ds);
}

QToolButton* TfrmArchivioCore::PulsanteBarra(const char* Nome, const QString& Testo, const QString& Suggerimento)
{
    // Each button is added to the toolbar as a widget, so its visibility is controlled through the
    // toolbar's action (see MostraInBarra).
    auto* pulsante = new QToolButton(ToolBarPrincipale);
    pulsante->setObjectName(QLatin1String(Nome));
    pulsante->setText(Testo);
    pulsante->setToolTip(Suggerimento);
    // As every tool-bar button: a space typed into the form can never press "Uscita".
    pulsante->setFocusPolicy(Qt::NoFocus);
    ToolBarPrincipale->addWidget(pulsante);
    return pulsante;
}

void TfrmArchivioCore::SpaziaVociAzioni()
{
    // Three trailing spaces are added once per item. The endsWith check stops them from piling up
    // on repeated calls: "Copia" becomes "Copia   " and then stays that way.
    for (QAction* voce : pupAzioniBase->actions())
        if (!voce->isSeparator() && !voce->text().endsWith(QLatin1String("   ")))
            voce->setText(voce->text() + QStringLiteral("   "));
}

void TfrmArchivioCore::MostraInBarra(QWidget* Pulsante, bool Visibile)
{
    // A widget placed in a QToolBar is shown or hidden through its action, not through the widget
    // itself.
    for (QAction* azione : ToolBarPrincipale->actions())
        if (ToolBarPrincipale->widgetForAction(azione) == Pulsante)
            azione->setVisible(Visibile);
}

bool TfrmArchivioCore::VisibileInBarra(QWidget* Pulsante) const
{
    for (QAction* azione : ToolBarPrincipale->actions())
        if (ToolBarPrincipale->widgetForAction(azione) == Pulsante)
            return azione->isVisible();
    // A widget that is not on the toolbar counts as not visible.
    return false;
}

void TfrmArchivioCore::PosizionaBarra(int Margine)
{
    FMargineBarra = Margine;
    // The toolbar is moved into pnlTop only once. Its earlier visibility is restored because
    // setParent leaves a widget hidden.
    if (auto* pnlTop = findChild<QWidget*>(QStringLiteral("pnlTop")); pnlTop && ToolBarPrincipale->parentWidget() != pnlTop) {
        const bool visibile = !ToolBarPrincipale->isHidden();
        ToolBarPrincipale->setParent(pnlTop);
        ToolBarPrincipale->setVisible(visibile);
    }
    ToolBarPrincipale->adjustSize();
    // The toolbar is right-aligned and never pushed past the left edge. Example: a form 800 wide,
    // a bar 300 wide and a margin of 10 put it at x = 490.
    ToolBarPrincipale->move(std::max(0, width() - ToolBarPrincipale->width() - FMargineBarra), 0);
    ToolBarPrincipale->raise();
    // The buttons keep to the right edge: the title bar keeps room for its caption beside them, so
    // no narrower window (sized by hand or by "Sistema") lays one over the other.
    auto* pnlTop = ToolBarPrincipale->parentWidget();
    auto* caption = pnlTop->findChild<QWidget*>(QStringLiteral("CaptionIcona"));
    // The title bar's minimum width is caption x + caption hint + 8 + bar width (0 when the bar is
    // hidden) + margin. Example: 30 + 200 + 8 + 300 + 10 = 548.
    if (caption && pnlTop->objectName() == QLatin1String("pnlTop"))
        pnlTop->setMinimumWidth(caption->x() + caption->sizeHint().width() + 8
                                + (ToolBarPrincipale->isHidden() ? 0 : ToolBarPrincipale->width()) + FMargineBarra);
}

void TfrmArchivioCore::resizeEvent(QResizeEvent* event)
{
    TModalAndMDIForm::resizeEvent(event);
    // This keeps the same right alignment as PosizionaBarra on every resize, measured from the
    // form's width.
    ToolBarPrincipale->move(std::max(0, width() - ToolBarPrincipale->width() - FMargineBarra), 0);
}

DataSource* TfrmArchivioCore::DataSourceAttivo()
{
    return Ds;
}

// ---- Messages -----------------------------------------------------------------------------------

bool TfrmArchivioCore::event(QEvent* event)
{
    // A non-zero number marks one of the program's own messages. It is always reported as handled,
    // and an exception from it goes to the application's handler instead of escaping.
    if (const int numero = TMessaggio::Numero(event)) {
        try {
            GestisciMessaggio(numero, *static_cast<TMessaggio*>(event));
        } catch (const std::exception& e) {
            TApplicazione::GestisciEccezione(e);
        }
        return true;
    }
    return TfrmNucleoElenco::event(event);
}

void TfrmArchivioCore::GestisciMessaggio(int Numero, const TMessaggio& Messaggio)
{
    switch (Numero) {
    case TMessaggio::DatiCambiati:
        // WParam carries the table number and LParam the dataset state, as sent by QueryAfterPost.
        RefreshDS(int(Messaggio.WParam), int(Messaggio.LParam));
        break;
    case TMessaggio::ModalitaSchermate:
        SetModalitaSchermate(int(Messaggio.WParam));
        break;
    default:
        break;
    }
}

int TfrmArchivioCore::InviaMessaggioMaster(int Msg, qintptr WParam, qintptr LParam)
{
    TfrmMasterBASE* master = GetMaster();
    // Without a master the message is dropped. The result is 0 in either case.
    if (!master)
        return 0;
    InviaMessaggio(master, Msg, WParam, LParam);
    return 0;
}

int TfrmArchivioCore::NumeroTabella()
{
    return GetMaster()->GetNumeroTabella(NomeTabella());
}

void TfrmArchivioCore::QueryAfterPost(DatasetState Stato)
{
    // Only edits, inserts and deletes are announced; other posts stop here.
    if (Stato != DatasetState::Edit && Stato != DatasetState::Insert && Stato != DatasetState::Delete)
        return;
    // A new row shows where it was typed, an edited one where it was: when the order would put it
    // elsewhere the list runs again, the row current, so it stands in its place.
    if (Query->postedOutOfOrder())
        Query->refresh();
    // With FInviaSoloTabelleNumerate set, tables with no name or with a negative number are not
    // announced.
    if (FInviaSoloTabelleNumerate && NomeTabella().isEmpty())
        return;
    const int numero = NumeroTabella();
    if (FInviaSoloTabelleNumerate && numero < 0)
        return;
    InviaMessaggioMaster(TMessaggio::DatiCambiati, numero, int(Stato));
}

void TfrmArchivioCore::RefreshDS(int Tabella, int Stato)
{
    // Forms whose dataset is closed ignore the message.
    if (!Ds->dataset() || !Ds->dataset()->isOpen())
        return;
    // Asked on every message: a name the map lacks stops here, every time.
    if (Tabella == NumeroTabella() && IgnoraRefreshPropri())
        return;
    // The bar's range covers every registered query plus the forwarding steps. The Nascondi guard
    // hides it on any exit, including an exception, and QPointer skips a bar that has already been
    // deleted.
    ProgBar->setRange(0, FRegistro.Conta() + PassiInoltro());
    ProgBar->setValue(0);
    ProgBar->show();
    struct Nascondi {
        QPointer<QProgressBar> barra;
        ~Nascondi()
        {
            if (barra)
                barra->hide();
        }
    } nascondi{ProgBar};
    TOpzioniRefresh opzioni;
    opzioni.Barra = ProgBar;
    // Derived forms choose what to skip or do around each refresh through EscludiRefreshQuery and
    // DopoRefreshQuery, called for each query.
    opzioni.Escludi = [this](Dataset* query, int stato) {
        bool escludi = false;
        EscludiRefreshQuery(query, stato, escludi);
        return escludi;
    };
    opzioni.Dopo = [this](Dataset* query, int stato) { DopoRefreshQuery(query, stato); };
    FRegistro.Aggiorna(Tabella, Stato, opzioni);
    // The message is forwarded only after the form's own queries are refreshed.
    InoltraMessaggio(Tabella, Stato);
}

void TfrmArchivioCore::EscludiRefreshQuery(Dataset* Query, int Stato, bool& Escludi)
{
    Q_UNUSED(Query);
    Q_UNUSED(Stato);
    // By default no query is excluded.
    Escludi = false;
}

void TfrmArchivioCore::DopoRefreshQuery(Dataset* Query, int Stato)
{
    Q_UNUSED(Query);
    Q_UNUSED(Stato);
}

// ---- State, count and filter --------------------------------------------------------------------

void TfrmArchivioCore::StatoCambiato(DatasetState Stato)
{
    // Entering Delete asks for confirmation. On No, the deletion is cancelled and DsStateChanged
    // is not called for Delete, because the cancel's own state change comes back through here.
    if (Stato == DatasetState::Delete) {
        const UiButton risposta = UiServices::instance().question(
            QStringLiteral("Sei sicuro di voler cancellare la registrazione corrente?"), UiButton::Yes | UiButton::No);
        if (risposta != UiButton::Yes) {
            // The cancel reports its own state change.
            Query->cancel();
            return;
        }
    }
    DsStateChanged(Stato);
}

// ---- Errors -------------------------------------------------------------------------------------

void TfrmArchivioCore::QueryError(const fb::Error& Errore)
{
    MostraErroreArchivio(Errore);
}

Dataset::ErrorHandler TfrmArchivioCore::GestoreErrori(Dataset* Query)
{
    return GestoreErroriArchivio(Query);
}

// ---- Defaults and clipboard ---------------------------------------------------------------------

bool TfrmArchivioCore::ImpostaValoriPredefiniti()
{
    // Each line of CampiValoriPredefiniti is "column = field": the column of the defaults table,
    // filled from Query's field. Example: "PREZZO = Prezzo" and "IVA = Aliquota" give SET PREZZO =
    // :P0, IVA = :P1, bound to those fields' values. Lines with an empty column are skipped.
    if (!HaValoriPredefiniti())
        return false;
    TfrmMasterBASE* master = GetMaster();
    try {
        QStringList assegnazioni;
        QVariantList valori;
        for (const QString& riga : CampiValoriPredefiniti().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString colonna = riga.section(QLatin1Char('='), 0, 0).trimmed();
            const QString campo = riga.section(QLatin1Char('='), 1).trimmed();
            if (colonna.isEmpty())
                continue;
            assegnazioni << QStringLiteral("%1 = :P%2").arg(fb::quoteIdentifier(colonna)).arg(valori.size());
            valori << Query->fieldByName(campo)->value();
        }
        // Every row of the defaults table: it has one.
        const QString sql = QStringLiteral("UPDATE %1 SET %2")
                                .arg(fb::quoteIdentifier(master->GetTabellaValoriDefault()), assegnazioni.join(QStringLiteral(", ")));
        // The update is committed only after it executes. Any exception is logged and reported as
        // false, so the menu command shows its error.
        fb::Transaction transazione(master->Conn->database());
        transazione.start();
        fb::TransactionGuard guardia(transazione);
        fb::Statement comando(transazione, sql);
        for (qsizetype i = 0; i < valori.size(); ++i)
            comando.setParam(QStringLiteral("P%1").arg(i), valori[i]);
        comando.execute();
        guardia.commit();
        return true;
    } catch (const std::exception& e) {
        qWarning("Impossibile impostare i valori predefiniti: %s", e.what());
        return false;
    }
}

void TfrmArchivioCore::mnuImpostaStandardClick()
{
    UiServices& ui = UiServices::instance();
    // A closed or empty Query gives a warning; otherwise the message depends on whether the update
    // succeeded.
    if (!Query->isOpen() || Query->isEmpty())
        ui.warning(QStringLiteral("Nessuna registrazione da impostare come predefinita"));
    else if (ImpostaValoriPredefiniti())
        ui.information(QStringLiteral("Valore impostato"));
    else
        ui.error(QStringLiteral("Impossibile impostare come standard"));
}

bool TfrmArchivioCore::CopiaNegliAppunti(int Tabella, int Quantita, const QString& Descrizione, const QString& Dati)
{
    // Empty data copies nothing and shows no error. A negative table means this form's own table,
    // and an empty description becomes "<senza nome>".
    if (Dati.isEmpty())
        return false;
    if (Tabella < 0)
        Tabella = NumeroTabella();
    const bool copiato = GetMaster()->AggiungiAppunto(
        Tabella, Quantita, Descrizione.isEmpty() ? QStringLiteral("<senza nome>") : Descrizione, Dati);
    if (!copiato)
        UiServices::instance().error(QStringLiteral("Impossibile copiare sugli appunti"));
    return copiato;
}

// ---- Prints ---------------------------------------------------------------------------------------

AbstractDataset* TfrmArchivioCore::DatasetStampa()
{
    return Ds->dataset();
}

QString TfrmArchivioCore::TitoloStampa()
{
    // Without a layout file the title is the literal "TITOLO".
    return FileImpostazioniStampa().isEmpty() ? QStringLiteral("TITOLO") : LeggiTesto("GENERALI", "TITOLO");
}

int TfrmArchivioCore::DimensioneFont()
{
    const QString file = FileImpostazioniStampa();
    // 8 is used both when there is no layout file and when the key is missing.
    return file.isEmpty() ? 8 : IniFile(file).readInteger(QStringLiteral("GENERALI"), QStringLiteral("DIMFONT"), 8);
}

// The layout file is read on every question: it may be edited while the form is open.
QString TfrmArchivioCore::LeggiTesto(const char* Sezione, const char* Chiave)
{
    const QString file = FileImpostazioniStampa();
    return file.isEmpty() ? QString() : IniFile(file).readString(QLatin1String(Sezione), QLatin1String(Chiave));
}

bool TfrmArchivioCore::LeggiBool(const char* Sezione, const char* Chiave, bool Predefinito)
{
    const QString file = FileImpostazioniStampa();
    return file.isEmpty() ? Predefinito : IniFile(file).readBool(QLatin1String(Sezione), QLatin1String(Chiave), Predefinito);
}

QString TfrmArchivioCore::LeggiSezione(const char* Sezione)
{
    const QString file = FileImpostazioniStampa();
    if (file.isEmpty())
        return {};
    // The values of every key in the section are joined with line breaks, in the order IniFile
    // lists the keys.
    const IniFile ini(file);
    const QString sezione = QLatin1String(Sezione);
    QStringList valori;
    for (const QString& chiave : ini.keys(sezione))
        valori << ini.readString(sezione, chiave);
    return valori.join(QLatin1Char('\n'));
}

void TfrmArchivioCore::StampaElenco(const QString& Modo)
{
    // Mode "S" keeps qryStampa's SQL and skips the empty check. Any other mode clears it and stops
    // when there is nothing to print.
    if (Modo != QLatin1String("S")) {
        qryStampa->setSql(QString());
        if (!Query->isOpen() || Query->isEmpty())
            return;
    }
    TfrmMasterBASE* master = GetMaster();
    auto* dati = qobject_cast<Dataset*>(DatasetStampa());
    // The user confirms with the filter state and the number of rows. Cancelling, or a dataset
    // that is not a Dataset, stops the print.
    TfrmFastReportBASE* elenco = ConfermaStampaElenco(this, dati, !pnlFiltro->isHidden(),
                                                      [this] { return Query->isOpen() ? Query->countRows() : 0; });
    if (!elenco || !dati)
        return;
    // "T" selects the tabular layout; any other mode uses the details settings.
    const bool tabellare = Modo == QLatin1String("T");
    TParametriElenco p = ParametriElencoForm(*this, master->GetNomeProgramma(), master->GetIntestazioneStampe());
    p.Orizzontale = tabellare ? OrizzontaleTabellare() : OrizzontaleDettagli();
    p.Modo = Modo;
    p.Intestazioni = tabellare ? IntestazioniTabellare() : IntestazioniDettagli();
    p.Colonne = tabellare ? CampiStampaTabellare() : CampiStampaDettagli();
    p.Totali = tabellare ? TotaliStampaTabellare() : TotaliStampaDettagli();
    // The statement as the form shows it: its criteria, master values and ordering as parameters.
    elenco->StampaElenco(dati->snapshot(), p);
}

void TfrmArchivioCore::StampaRTF(const QString& Modello, const QString& NomeFile)
{
    // An empty or closed Query prints nothing. Without the master's RTF report form nothing is
    // printed either.
    qryStampa->setSql(QString());
    if (!Query->isOpen() || Query->isEmpty())
        return;
    TfrmMasterBASE* master = GetMaster();
    auto* documenti = qobject_cast<TfrmRTFReportBASE*>(master->GetFormRTFReport());
    if (!documenti)
        return;
    QString modello = Modello;
    // With no template given, the orientation decides between the landscape and portrait
    // templates.
    if (modello.isEmpty())
        modello = OrizzontaleRTF() ? ModelloRTFOrizzontale() : ModelloRTFVerticale();
    AbstractDataset* dati = DatasetStampa();
    if (!dati
        || !ConfermaStampa(this, dati, !pnlFiltro->isHidden(), [this] { return Query->isOpen() ? Query->countRows() : 0; }))
        return;
    documenti->StampaElencoRTF(master->GetNomeProgramma(), master->GetIntestazioneStampe(), *dati, OrizzontaleRTF(),
                               CampiRTF(), TitoloRTF(), TotaliRTF(), modello, NomeFile);
}

// ---- Activation and close -----------------------------------------------------------------------

void TfrmArchivioCore::FormActivate()
{
    // The master is told first. If this form has no data source, the bars are cleared instead of
    // keeping another form's.
    TfrmMasterBASE* master = GetMaster();
    if (!master)
        return;
    DataSource* sorgente = DataSourceAttivazione();
    master->FormAttivata(this, sorgente);
    // With none the bars serve nothing: another form's data source must not stay on them.
    if (!sorgente)
        master->ImpostaDataSourceBarre(nullptr);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Earlier connections are removed, so each activation leaves only one context-menu handler.
    disconnect(this, &QWidget::customContextMenuRequested, nullptr, nullptr);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& punto) {
        if (TfrmMasterBASE* m = GetMaster(); m && m->pupAzioniDB)
            m->pupAzioniDB->popup(mapToGlobal(punto));
    });
}

void TfrmArchivioCore::FormClose(TCloseAction& Action)
{
    TfrmNucleoElenco::FormClose(Action);
    // caNone means the close was refused. Any other action empties the refresh registry, and
    // caFree also tears the form down now.
    if (Action == caNone)
        return;
    FRegistro.Svuota();
    if (Action == caFree)
        FormDestroy();
}

void TfrmArchivioCore::FormDestroy()
{
    // FDistrutta makes this run once. PrimaDellaDistruzione runs before the master learns the form
    // is gone.
    if (FDistrutta)
        return;
    FDistrutta = true;
    PrimaDellaDistruzione();
    GetMaster()->FormDistrutta(this);
}
