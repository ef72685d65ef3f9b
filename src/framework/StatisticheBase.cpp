/*
 * Builds the statistics form: the read-only query Query shown in the inherited grid, a "Filtri"
 * panel that products fill through AggiungiFiltro, and an "Operazioni" panel with Visualizza and
 * Stampa. FormCreate sets the window and screen modes and clears FQueryRegistrate; ApriSorgenti
 * opens only the connection. Change messages reach RefreshDS through event, and it refreshes the
 * registered queries only while the shown data set is open. AggiornaNumeroRighe gets the row count
 * by running an aggregate over Query's current SQL and parameters in qryTotali. Closing with
 * caFree and the destructor both go through Distruggi, which tells the main window only once.
 */
#include "StatisticheBase.h"

#include "FastReportBase.h"
#include "GestioneFinestre.h"
#include "KxCapPnl.h"
#include "MasterBase.h"
#include "Messaggi.h"
#include "core/SqlText.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The out parameter corpo receives the panel's body, where the caller then installs its own
// layout.
TKXCaptionPanel* PannelloTitolato(QWidget* parent, const char* nome, const char* titolo, QWidget*& corpo)
{
    auto* pannello = new TKXCaptionPanel(parent);
    pannello->setObjectName(QString::fromLatin1(nome));
    pannello->SetCaption(QString::fromLatin1(titolo));
    pannello->SetButtonVisible(false);
    corpo = pannello->CreateBody();
    return pannello;
}

// The line begins with a stretch, and filters are inserted before it, so they stay packed on the
// left.
QHBoxLayout* NuovaRiga(QBoxLayout* righe)
{
    auto* riga = new QHBoxLayout;
    riga->addStretch(1);
    righe->addLayout(riga);
    return riga;
}

// The room of a line of filters: the form's width less its borders and the panel's.
constexpr int BordiFiltri = 24;

} // namespace

TfrmStatisticheBASE::TfrmStatisticheBASE(QWidget* parent) : TfrmNucleoElenco(parent)
{
    setObjectName(QStringLiteral("frmStatisticheBASE"));
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSize(10);
    setFont(carattere);
    resize(760, 500);

    // With editing, inserting and deleting prevented, the update bars stay disabled.
    Query = new Dataset(QStringLiteral("Query"), Tran, QString(), this);
    // Only read: the update bars stay disabled.
    Query->setPreventEditing(true);
    Query->setPreventInserting(true);
    Query->setPreventDeleting(true);
    Ds->setDataset(Query);

    pnlFiltri = PannelloTitolato(this, "pnlFiltri", " Filtri", pnlFiltriCorpo);
    auto* righe = new QVBoxLayout(pnlFiltriCorpo);
    righe->setContentsMargins(4, 2, 4, 2);
    // Creating the first line now means AggiungiFiltro always finds a last line.
    NuovaRiga(righe);
    QWidget* operazioni = nullptr;
    pnlOperazioni = PannelloTitolato(this, "pnlOperazioni", " Operazioni", operazioni);
    auto* riga = new QHBoxLayout(operazioni);
    riga->setContentsMargins(4, 2, 4, 2);
    btnVisualizza = new QPushButton(QStringLiteral("Visualizza"), operazioni);
    btnVisualizza->setObjectName(QStringLiteral("btnVisualizza"));
    btnVisualizza->setToolTip(QStringLiteral("Visualizza le registrazioni richieste"));
    btnStampa = new QPushButton(QStringLiteral("Stampa"), operazioni);
    btnStampa->setObjectName(QStringLiteral("btnStampa"));
    btnStampa->setToolTip(QStringLiteral("Stampa le registrazioni richieste"));
    riga->addWidget(btnVisualizza);
    riga->addWidget(btnStampa);
    riga->addStretch();

    // Top-down: filters, operations, the filter notice, the incremental search, the bars, the grid.
    QVBoxLayout* layout = LayoutForm();
    layout->insertWidget(0, pnlFiltri);
    layout->insertWidget(1, pnlOperazioni);
    // The incremental search goes just below the filter notice, whatever index that notice has by
    // now.
    layout->insertWidget(layout->indexOf(pnlFiltro) + 1, pnlRicerca);
    auto* griglia = new QWidget(this);
    auto* corpo = new QVBoxLayout(griglia);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->addWidget(Griglia);
    // The grid is wrapped in a margin-free widget before it becomes the form's body.
    ImpostaCorpo(griglia);

    connect(Ds, &DataSource::stateChanged, this, &TfrmStatisticheBASE::DsStateChanged);
    connect(btnAnnullaFiltro, &QAbstractButton::clicked, this, &TfrmStatisticheBASE::btnAnnullaFiltroClick);
    connect(btnStampa, &QPushButton::clicked, this, &TfrmStatisticheBASE::btnStampaClick);
}

// The destructor goes through Distruggi as well; its flag keeps the main window from being told
// twice after a close with caFree.
TfrmStatisticheBASE::~TfrmStatisticheBASE()
{
    Scollega();
    Distruggi();
}

void TfrmStatisticheBASE::AggiungiFiltro(QWidget* Etichetta, QWidget* Controllo)
{
    auto* righe = static_cast<QBoxLayout*>(pnlFiltriCorpo->layout());
    // The panel's layout holds only lines, so its last item is the line currently being filled.
    auto* riga = static_cast<QHBoxLayout*>(righe->itemAt(righe->count() - 1)->layout());
    const int spaziatura = riga->spacing();
    const int occupato = riga->count() > 1 ? riga->sizeHint().width() + spaziatura : 0;
    const int filtro = Etichetta->sizeHint().width() + spaziatura
                       + Controllo->sizeHint().expandedTo(Controllo->minimumSize()).width();
    if (occupato && occupato + filtro > width() - BordiFiltri)
        riga = NuovaRiga(righe);
    // Before the line's closing stretch.
    riga->insertWidget(riga->count() - 1, Etichetta);
    riga->insertWidget(riga->count() - 1, Controllo);
}

void TfrmStatisticheBASE::Distruggi()
{
    if (FDistrutta)
        return;
    FDistrutta = true;
    // GetMaster may return null, and then nobody is told.
    if (TfrmMasterBASE* master = GetMaster())
        master->FormDistrutta(this);
}

void TfrmStatisticheBASE::FormCreate()
{
    TfrmMasterBASE* master = GetMaster();
    // Here GetMaster is dereferenced without a check, so a master must exist when FormCreate runs.
    ImpostaModalitaFinestra(this, master->GetParametri().ModalitaFinestre);
    SetModalitaSchermate(master->GetModalitaSchermate());
    TfrmNucleoElenco::FormCreate();
    FTotaliAperti = false;
    FQueryRegistrate.Svuota();
}

void TfrmStatisticheBASE::ApriSorgenti()
{
    // Only the connection: the products open their own queries.
    GetMaster()->ApriDataSets(this, {});
    // The update bars are bound to this form's Ds.
    GetMaster()->ImpostaDataSourceBarre(Ds);
}

void TfrmStatisticheBASE::FormActivate()
{
    if (TfrmMasterBASE* master = GetMaster())
        master->FormAttivata(this, Ds);
}

void TfrmStatisticheBASE::FormClose(TCloseAction& Action)
{
    TfrmNucleoElenco::FormClose(Action);
    // caNone means the close was refused, so the registrations stay.
    if (Action == caNone)
        return;
    FQueryRegistrate.Svuota();
    if (Action == caFree)
        Distruggi();
}

bool TfrmStatisticheBASE::event(QEvent* event)
{
    // RiceviDatiCambiati returns true when the event was a data-change message, which is then
    // consumed here.
    if (TMessaggio::RiceviDatiCambiati(event, [this](int Tabella, int Stato) { RefreshDS(Tabella, Stato); }))
        return true;
    if (TMessaggio::Numero(event) == TMessaggio::ModalitaSchermate) {
        // The new screen mode travels in WParam.
        SetModalitaSchermate(int(static_cast<TMessaggio*>(event)->WParam));
        return true;
    }
    return TfrmNucleoElenco::event(event);
}

void TfrmStatisticheBASE::RefreshDS(int Tabella, int Stato)
{
    // With the shown data set closed nothing is refreshed; Aggiorna also skips each registered
    // query that is closed.
    if (Ds->dataset() && Ds->dataset()->isOpen())
        FQueryRegistrate.Aggiorna(Tabella, Stato);
}

void TfrmStatisticheBASE::DsStateChanged(DatasetState Stato)
{
    // Entering search, edit or insert moves focus to the form's first control, when there is one.
    if (Stato == DatasetState::Search || Stato == DatasetState::Edit || Stato == DatasetState::Insert)
        if (QWidget* primo = PrimoControllo())
            primo->setFocus(Qt::OtherFocusReason);
    AggiornaFiltro();
    AggiornaNumeroRigheCambiate();
}

void TfrmStatisticheBASE::AggiornaNumeroRighe()
{
    // Closing first means a count from the previous SQL is never shown; a closed Query clears the
    // count.
    qryTotali->close();
    if (!Query->isOpen()) {
        stNumRighe->clear();
        return;
    }
    const DatasetSnapshot copia = Query->snapshot();
    // qryStampa takes the same SQL, so a print reads the rows under the conditions now shown.
    qryStampa->setSql(copia.sql);
    // SelectTotali's leading "SELECT " is stripped, ignoring case, because aggregateSql takes only
    // the expression list: "select count(*) CNT" becomes "count(*) CNT".
    static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"), QRegularExpression::CaseInsensitiveOption);
    QString lista = SelectTotali();
    lista.remove(select);
    qryTotali->setSql(SqlText(copia.sql).aggregateSql(lista));
    // The parameters are copied by position from the snapshot's parallel name and value lists.
    for (qsizetype i = 0; i < copia.paramNames.size(); ++i)
        qryTotali->setParam(copia.paramNames[i], copia.paramValues[i]);
    qryTotali->open();
    const Field* conteggio = qryTotali->findField(QStringLiteral("CNT"));
    // No CNT field, or no row, leaves the count empty.
    stNumRighe->setText(conteggio && !qryTotali->isEmpty() ? conteggio->asString() : QString());
    // The totals query stays open only while FTotaliAperti is set; FormCreate clears it.
    if (!FTotaliAperti)
        qryTotali->close();
}

AbstractDataset* TfrmStatisticheBASE::DatasetStampa()
{
    return Ds->dataset();
}

void TfrmStatisticheBASE::btnStampaClick()
{
    // At once, without the print confirmation of the archive forms.
    TfrmMasterBASE* master = GetMaster();
    // Without a list-print form, or without a data set, the button does nothing.
    auto* elenco = qobject_cast<TfrmFastReportBASE*>(master->GetFormFastReport());
    AbstractDataset* dati = DatasetStampa();
    if (!elenco || !dati)
        return;
    TParametriElenco p = ParametriElencoForm(*this, master->GetNomeProgramma(), master->GetIntestazioneStampe());
    // Orientation, mode, headings, columns and totals replace what ParametriElencoForm filled in.
    p.Orizzontale = Orizzontale();
    p.Modo = QStringLiteral("T");
    p.Intestazioni = IntestazioniStampa();
    p.Colonne = CampiStampa();
    p.Totali = TotaliStampa();
    // A query is run again by the list-print form with its conditions and parameters as shown.
    if (auto* query = qobject_cast<Dataset*>(dati))
        elenco->StampaElenco(query->snapshot(), p);
    else
        elenco->StampaElenco(*dati, p);
}
