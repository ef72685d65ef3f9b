#include "ContenutiAzienda.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QAction>
#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmContenutiAzienda::TfrmContenutiAzienda(const TTabelleContenuti& Tabelle, QWidget* parent)
    : TfrmBasePageC(parent), FTitoloElenco(QString::fromUtf8(Tabelle.TitoloElenco))
{
    const QString tabella = QString::fromLatin1(Tabelle.Tabella);
    Query->setSql(QStringLiteral("SELECT * FROM %1\nFOR UPDATE").arg(tabella));
    Query->setMasterSource(GetMaster()->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    Query->setGeneratorLinks({QStringLiteral("CODICE=") + QString::fromLatin1(Tabelle.Generatore)});

    Dett = new Dataset(QString::fromLatin1(Tabelle.NomeDett), Tran,
                       QStringLiteral("SELECT *\nFROM %1\nFOR UPDATE").arg(QString::fromLatin1(Tabelle.TabellaDett)), this);
    Dett->setMasterSource(Ds);
    Dett->setMasterLinks(Tabelle.LinkDett);
    Dett->setGeneratorLinks({QStringLiteral("CODICE=") + QString::fromLatin1(Tabelle.GeneratoreDett)});
    Dett->setOrderingItems(VociOrdinamento({QString::fromLatin1(Tabelle.OrdineDett)}));
    Dett->setOrderingItemNo(1);
    Dett->setErrorHandler(GestoreErrori(Dett));
    DsDett = new DataSource(Dett, this);
    DsDett->setObjectName(QStringLiteral("DsDett"));
    Descrizioni = new Dataset(QStringLiteral("Descrizioni"), Tran, QStringLiteral("SELECT *\nFROM DESCRIZIONI"), this);
    Descrizioni->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Descrizioni->setOrderingItemNo(1);
    DsDescrizioni = new DataSource(Descrizioni, this);
    DsDescrizioni->setObjectName(QStringLiteral("DsDescrizioni"));

    // Page 1: the record and its notes.
    QWidget* pagina = nullptr;
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;
    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    campi->addRow(QString::fromUtf8("N°"), new FieldPanel(Ds, QStringLiteral("CODICE"), dettagli));
    auto* eData = new QLineEdit(dettagli);
    eData->setObjectName(QStringLiteral("eData"));
    new DateEditBinder(eData, Ds, QStringLiteral("DATA"));
    campi->addRow(QStringLiteral("Data"), eData);
    colonna->addWidget(dettagli);
    QGroupBox* note = NuovoGruppo(pagina, " Note", campi);
    campi->addRow(QStringLiteral("Note brevi"), NuovoEdit(note, Ds, "NOTEBREVI"));
    campi->addRow(QStringLiteral("Note estese"), NuovoMemo(note, Ds, "eNote", "NOTE"));
    colonna->addWidget(note);
    colonna->addStretch();

    // Page 2: the contents.
    QVBoxLayout* contenuto = NuovaPagina(this, tsContenuto, "tsContenuto", "&Contenuto",
                                         {QStringLiteral("CODICE"), QStringLiteral("DATA")});
    pnlContenuto = NuovoGruppo(tsContenuto, " Contenuto", campi);
    pnlContenuto->setObjectName(QString::fromLatin1(Tabelle.PannelloDett));
    LUDescrizione = NuovoCombo(pnlContenuto, "LUDescrizione");
    LUDescrizioneBinder = new LookupComboBinder(
        LUDescrizione, DsDett, Descrizioni, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_DESCRIZIONE")},
        {QStringLiteral("DESCRIZIONE=DES_DESCRIZIONE"), QStringLiteral("DESCRIZIONE_ESTESA=DES_DESCRIZIONE_ESTESA")});
    btnNuovoDescrizione = NuovoPulsante(pnlContenuto, "btnNuovoDescrizione", "Nuova");
    btnNuovoDescrizione->setToolTip(QStringLiteral("Inserimento nuova descrizione"));
    btnImporta = NuovoPulsante(pnlContenuto, "btnImporta", "Importa");
    btnImporta->setToolTip(QStringLiteral("Importazione nuova descrizione"));
    campi->addRow(QStringLiteral("Descrizione"), Affiancati(pnlContenuto, {LUDescrizione, btnNuovoDescrizione, btnImporta}));
    eDescrizioneEstesa = NuovoMemo(pnlContenuto, DsDett, "eDescrizioneEstesa", "DES_DESCRIZIONE_ESTESA");
    campi->addRow(QStringLiteral("Descrizione estesa"), eDescrizioneEstesa);
    contenuto->addWidget(pnlContenuto);
    GrigliaDett = NuovaGriglia(tsContenuto, "GrigliaDett", DsDett);
    contenuto->addWidget(GrigliaDett, 1);

    mnuStampaModello = new QAction(QStringLiteral("Modello"), pupStampa);
    mnuStampaModello->setObjectName(QStringLiteral("mnuStampaModello"));
    pupStampa->addAction(mnuStampaModello);
    pupStampa->addSeparator();
    connect(mnuStampaModello, &QAction::triggered, this, [this] { mnuStampaModelloClick(); });

    connect(btnNuovoDescrizione, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnNuovoDescrizione); });
    connect(btnImporta, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnImporta); });
    connect(Query, &AbstractDataset::newRecord, this, &TfrmContenutiAzienda::QueryNewRecord);
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmContenutiAzienda::PageCChange);
    ControllaCambioPagina(*PageC, [this] {
        return Ds->state() == DatasetState::Browse && DsDett->state() == DatasetState::Browse;
    });
    connect(DsDett, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });

    // A description dragged from its lookup window may land on the panel, its controls or the grid.
    BersagliTrascinamento(
        this, {pnlContenuto, LUDescrizione, eDescrizioneEstesa->viewport()},
        [this](QObject* sorgente) { return pnlContenutoDragOver(sorgente); },
        [this](QObject* sorgente) { pnlContenutoDragDrop(sorgente); });
    GrigliaDett->setDropRule([this](const QDropEvent* evento) { return pnlContenutoDragOver(evento->source()); });
    connect(GrigliaDett, &DbGrid::dropped, this, [this](QDropEvent* evento) { pnlContenutoDragDrop(evento->source()); });
}

void TfrmContenutiAzienda::FormCreate()
{
    TfrmBasePageC::FormCreate();
    Dett->open();
    Descrizioni->open();
    RegistraQueries({Descrizioni, Dett}, {TTabella::Descrizioni});
    CampiMaiuscoli(*Descrizioni);
    TitoliCampi(*Query, {{"ANNO", "Anno"}, {"CODICE", "N°"}, {"DATA", "Data"}, {"NOTEBREVI", "Note"}});
    TitoliCampi(*Dett, {{"DES_DESCRIZIONE", "Descrizione"}});
    ColonneGriglia(*GrigliaDett, {QStringLiteral("DES_DESCRIZIONE")});
    ImpostaGriglie({GrigliaDett});
}

void TfrmContenutiAzienda::ColonneElenco(const QStringList& Colonne)
{
    ColonneGriglia(*Griglia, Colonne);
    CaricaGriglia(*Griglia, NomeFileGriglia());
}

DataSource* TfrmContenutiAzienda::DataSourceAttivo()
{
    return PageC->currentWidget() == tsContenuto ? DsDett : Ds;
}

bool TfrmContenutiAzienda::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    Elenco.append(DsDett);
    return true;
}

AbstractDataset* TfrmContenutiAzienda::DatasetStampa()
{
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmContenutiAzienda::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\n") + FTitoloElenco;
}

QString TfrmContenutiAzienda::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|380");
}

QString TfrmContenutiAzienda::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return !campi.isEmpty() ? campi
                            : QString::fromUtf8("N°|CODICE|R|80\r\nData|DATA|C|80\r\nNote|NOTEBREVI|L|400");
}

void TfrmContenutiAzienda::PageCChange()
{
    ImpostaBarrePagina();
}

void TfrmContenutiAzienda::QueryNewRecord()
{
    Query->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(GetMaster()->GetAnnoCorrente());
}

void TfrmContenutiAzienda::btnRicercaLikeClick(QObject* Sender)
{
    if (Sender == btnImporta) {
        if (QWidget* zoom = GetMaster()->GetFormZoom(TTabella::Descrizioni)) {
            zoom->show();
            zoom->raise();
            zoom->activateWindow();
        }
    } else if (Sender == btnNuovoDescrizione) {
        NuovoInLookup(TTabella::Descrizioni, *LUDescrizioneBinder, *DsDett);
    }
}

bool TfrmContenutiAzienda::pnlContenutoDragOver(QObject* Source) const
{
    return GrigliaZoom(Source, TTabella::Descrizioni);
}

void TfrmContenutiAzienda::pnlContenutoDragDrop(QObject* Source)
{
    if (!pnlContenutoDragOver(Source))
        return;
    DataSource* zoom = static_cast<DbGrid*>(Source)->dataSource();
    AbstractDataset* descrizione = zoom ? zoom->dataset() : nullptr;
    if (!descrizione || descrizione->recNo() < 0 || Query->isEmpty())
        return;
    // The content being changed is kept first; a refused post stops here with its message shown.
    if (Dett->isModifying())
        Dett->post();
    Dett->insert();
    for (const char* campi : {"C_DESCRIZIONE=CODICE", "DES_DESCRIZIONE=DESCRIZIONE",
                              "DES_DESCRIZIONE_ESTESA=DESCRIZIONE_ESTESA"}) {
        const QStringList coppia = QString::fromLatin1(campi).split(QLatin1Char('='));
        Dett->fieldByName(coppia[0])->setValue(descrizione->fieldByName(coppia[1])->value());
    }
}
