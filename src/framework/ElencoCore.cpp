#include "ElencoCore.h"

#include "Elenchi.h"
#include "ErroriArchivio.h"
#include "GestioneGriglie.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "TastoInvio.h"
#include "db/DataSource.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmElencoCore::TfrmElencoCore(QWidget* parent) : TModalAndMDIForm(parent)
{
    TfrmMasterBASE* master = GetMaster();
    if (!master)
        throw std::logic_error("Un elenco si apre solo nella finestra principale");
    setWindowFlag(Qt::Tool);
    resize(492, 408);
    Tran = new DbTransaction(master->Conn->database(), this);
    Tran->setObjectName(QStringLiteral("Tran"));
    qryTotali = new Dataset(QStringLiteral("qryTotali"), Tran, QString(), this);
    qryStampa = new Dataset(QStringLiteral("qryStampa"), Tran, QString(), this);
    Ds = new DataSource(nullptr, this);
    Ds->setObjectName(QStringLiteral("Ds"));
    SegnalaErroriArchivio(Ds);

    const TPannelliElenco pannelli = CreaPannelliElenco(this, Ds);
    pnlMaster = pannelli.pnlMaster;
    NavBar = pannelli.NavBar;
    UpdBar = pannelli.UpdBar;
    SrchBar = pannelli.SrchBar;
    pnlFiltro = pannelli.pnlFiltro;
    btnAnnullaFiltro = pannelli.btnAnnullaFiltro;
    pnlRicerca = pannelli.pnlRicerca;
    IncSearch = pannelli.IncSearch;
    Griglia = pannelli.Griglia;
    FriendlyStatusBar1 = pannelli.FriendlyStatusBar1;
    stNumRighe = pannelli.stNumRighe;
    ProgBar = pannelli.ProgBar;
    FriendlyStatusBar1->hide();
    const TPagineElenco pagine = CreaPagineElenco(this, pnlRicerca, Griglia);
    PageC = pagine.PageC;
    tsElenco = pagine.tsElenco;
    tsDettagli = pagine.tsDettagli;
    eRicercaLike = pagine.eRicercaLike;
    btnRicercaLike = pagine.btnRicercaLike;
    btnAnnullaFiltroDescr = pagine.btnAnnullaFiltroDescr;

    pupStampa = new QMenu(this);
    pupStampa->setObjectName(QStringLiteral("pupStampa"));
    mnuStampaScheda = pupStampa->addAction(QStringLiteral("Scheda"));
    mnuStampaScheda->setObjectName(QStringLiteral("mnuStampaScheda"));
    mnuStampaScheda->setVisible(false);
    mnuStampaTabellare = pupStampa->addAction(QStringLiteral("Tabellare"));
    mnuStampaTabellare->setObjectName(QStringLiteral("mnuStampaTabellare"));
    mnuStampaDettagli = pupStampa->addAction(QStringLiteral("Dettagli"));
    mnuStampaDettagli->setObjectName(QStringLiteral("mnuStampaDettagli"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlFiltro);
    layout->addWidget(pnlMaster);
    layout->addWidget(PageC, 1);
    layout->addWidget(FriendlyStatusBar1);

    connect(Ds, &DataSource::stateChanged, this, &TfrmElencoCore::DsStateChanged);
    connect(Griglia, &DbGrid::rowDoubleClicked, this, &TfrmElencoCore::GrigliaDblClick);
    connect(btnRicercaLike, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnRicercaLike); });
    connect(btnAnnullaFiltroDescr, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnAnnullaFiltroDescr); });
    new TTastoInvio(this, {});
}

TfrmElencoCore::~TfrmElencoCore()
{
    Scollega();
}

TfrmMasterBASE* TfrmElencoCore::GetMaster() const
{
    return FormMaster();
}

Dataset* TfrmElencoCore::QueryElenco() const
{
    return qobject_cast<Dataset*>(Ds->dataset());
}

void TfrmElencoCore::FormCreate()
{
    if (!MostraDettagli()) {
        PageC->tabBar()->hide();
        for (int i = 0; i < PageC->count(); ++i)
            PageC->setTabVisible(i, PageC->widget(i) == tsElenco);
    }
    PageC->setCurrentWidget(tsElenco);
    ColoreRigheAlterne(*Griglia);
    const bool altaDensita = screen() && screen()->logicalDotsPerInch() > 96;
    Griglia->verticalHeader()->setDefaultSectionSize(altaDensita ? 25 : 17);
    if (GetMaster()->GetParametri().NascondiBarreForm)
        pnlMaster->setFixedHeight(0);
    if (!NomeFileGriglia().isEmpty())
        CaricaGriglia(*Griglia, NomeFileGriglia());
}

int TfrmElencoCore::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop ciclo;
    FCicloModale = &ciclo;
    ciclo.exec();
    FCicloModale = nullptr;
    setWindowModality(Qt::NonModal);
    return ModalResult;
}

void TfrmElencoCore::hideEvent(QHideEvent* event)
{
    TModalAndMDIForm::hideEvent(event);
    if (FCicloModale)
        FCicloModale->quit();
}

bool TfrmElencoCore::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        const bool gestito = TModalAndMDIForm::event(event);
        FormActivate();
        return gestito;
    }
    return TModalAndMDIForm::event(event);
}

bool TfrmElencoCore::ElencoDataSource(TDSrcArray& Elenco)
{
    Elenco.append(Ds);
    return true;
}

void TfrmElencoCore::AggiornaNumeroRighe()
{
    if (Dataset* query = QueryElenco(); query && query->isOpen())
        stNumRighe->setText(ContaRighe(*query, *qryTotali, *qryStampa));
}

void TfrmElencoCore::AttivaDataSource(DataSource* Sorgente)
{
    GetMaster()->FormAttivata(this, Sorgente);
}

void TfrmElencoCore::DsStateChanged(DatasetState Stato)
{
    Q_UNUSED(Stato);
    pnlFiltro->setVisible(Ds->dataset() && Ds->dataset()->hasSearchCriteria());
    AggiornaNumeroRighe();
}

void TfrmElencoCore::GrigliaDblClick()
{
    if (MostraDettagli())
        PageC->setCurrentWidget(tsDettagli);
}

void TfrmElencoCore::btnRicercaLikeClick(QObject* Sender)
{
    Dataset* query = QueryElenco();
    if (!query)
        return;
    if (Sender != btnRicercaLike)
        eRicercaLike->clear();
    RicercaLike(*query, CampoRicercaLike(), eRicercaLike->text());
    AggiornaNumeroRighe();
}

bool TfrmElencoCore::FormCloseQuery()
{
    TDSrcArray sorgenti;
    ElencoDataSource(sorgenti);
    return GetMaster()->ConfermaChiusura(this, sorgenti);
}

void TfrmElencoCore::FormClose(TCloseAction& Action)
{
    Action = GetMaster()->ChiusuraForm(this, {Ds});
    // A modal list belongs to its caller, who frees it once ShowModal has answered.
    if (FCicloModale && Action == caFree)
        Action = caHide;
    if (Action != caNone && !NomeFileGriglia().isEmpty())
        SalvaGriglia(*Griglia, NomeFileGriglia());
}
