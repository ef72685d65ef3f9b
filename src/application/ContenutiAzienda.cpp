/*
 * Edits a company's records of every year together with each record's list of contents, each
 * content taken from the descriptions catalogue. The constructor builds the contents data set
 * Dett, tied to the list's current record through Ds and the table names in TTabelleContenuti,
 * plus a Descrizioni data set that feeds the contents' lookup combo. FormCreate must run after
 * construction: it opens both data sets once the base form is ready. A content can be picked in
 * the combo, added to the catalogue with "Nuova", or made by dropping a description from the
 * descriptions' lookup window, which inserts a new content filled from the dropped row.
 */
#include "ContenutiAzienda.h"

#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "MasterBase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QDropEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmContenutiAzienda::TfrmContenutiAzienda(const TTabelleContenuti& Tabelle, QWidget* parent)
    : TfrmRegistriAzienda(Tabelle.Tabella, Tabelle.Generatore, Tabelle.TitoloElenco, parent)
{
    // The contents are read FOR UPDATE in the form's own transaction; with Ds as master source
    // they follow the record current in the list through the links in LinkDett.
    Dett = new Dataset(QString::fromLatin1(Tabelle.NomeDett), Tran,
                       QStringLiteral("SELECT *\nFROM %1\nFOR UPDATE").arg(QString::fromLatin1(Tabelle.TabellaDett)), this);
    Dett->setMasterSource(Ds);
    Dett->setMasterLinks(Tabelle.LinkDett);
    // A new content's CODICE comes from the generator named in GeneratoreDett.
    Dett->setGeneratorLinks({QStringLiteral("CODICE=") + QString::fromLatin1(Tabelle.GeneratoreDett)});
    // Only one ordering item is given, so choosing item 1 makes the contents always sort by
    // OrdineDett.
    Dett->setOrderingItems(VociOrdinamento({QString::fromLatin1(Tabelle.OrdineDett)}));
    Dett->setOrderingItemNo(1);
    Dett->setErrorHandler(GestoreErrori(Dett));
    DsDett = new DataSource(Dett, this);
    DsDett->setObjectName(QStringLiteral("DsDett"));
    // The whole descriptions catalogue, read in the same transaction, is the lookup's source.
    Descrizioni = new Dataset(QStringLiteral("Descrizioni"), Tran, QStringLiteral("SELECT *\nFROM DESCRIZIONI"), this);
    Descrizioni->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Descrizioni->setOrderingItemNo(1);
    DsDescrizioni = new DataSource(Descrizioni, this);
    DsDescrizioni->setObjectName(QStringLiteral("DsDescrizioni"));

    PaginaDettagli();
    QFormLayout* campi = nullptr;

    // Page 2: the contents.
    QVBoxLayout* contenuto = NuovaPagina(this, tsContenuto, "tsContenuto", "&Contenuto",
                                         {QStringLiteral("CODICE"), QStringLiteral("DATA")});
    // campi is null until NuovoGruppo hands back the group's form layout, which the rows below are
    // added to.
    pnlContenuto = NuovoGruppo(tsContenuto, " Contenuto", campi);
    pnlContenuto->setObjectName(QString::fromLatin1(Tabelle.PannelloDett));
    LUDescrizione = NuovoCombo(pnlContenuto, "LUDescrizione");
    // Ties the combo's CODICE to the current content's C_DESCRIZIONE and pairs DESCRIZIONE and
    // DESCRIZIONE_ESTESA with the content's DES_ fields.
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

    // Both buttons go to one handler, which tells them apart by the button passed as sender.
    connect(btnNuovoDescrizione, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnNuovoDescrizione); });
    connect(btnImporta, &QToolButton::clicked, this, [this] { btnRicercaLikeClick(btnImporta); });
    connect(Query, &AbstractDataset::newRecord, this, &TfrmContenutiAzienda::QueryNewRecord);
    // Switching page is allowed only while both the record and its content are in Browse state, so
    // no edit is left pending behind a hidden page.
    ControllaCambioPagina(*PageC, [this] {
        return Ds->state() == DatasetState::Browse && DsDett->state() == DatasetState::Browse;
    });
    connect(DsDett, &DataSource::stateChanged, this, [this] { myDsDettStateChanged(); });

    // A description dragged from its lookup window may land on the panel, its controls or the grid.
    BersagliTrascinamento(
        this, {pnlContenuto, LUDescrizione, eDescrizioneEstesa->viewport()},
        [this](QObject* sorgente) { return pnlContenutoDragOver(sorgente); },
        [this](QObject* sorgente) { pnlContenutoDragDrop(sorgente); });
    // Drops on the grid follow the same acceptance rule and the same action as drops on the panel,
    // taking the dragged object from the event's source.
    GrigliaDett->setDropRule([this](const QDropEvent* evento) { return pnlContenutoDragOver(evento->source()); });
    connect(GrigliaDett, &DbGrid::dropped, this, [this](QDropEvent* evento) { pnlContenutoDragDrop(evento->source()); });
}

void TfrmContenutiAzienda::FormCreate()
{
    // The base form is set up first; Dett depends on Ds through its master link, so it is opened
    // only after.
    TfrmRegistriAzienda::FormCreate();
    Dett->open();
    Descrizioni->open();
    RegistraQueries({Descrizioni, Dett}, {TTabella::Descrizioni});
    CampiMaiuscoli(*Descrizioni);
    TitoliCampi(*Dett, {{"DES_DESCRIZIONE", "Descrizione"}});
    ColonneGriglia(*GrigliaDett, {QStringLiteral("DES_DESCRIZIONE")});
    ImpostaGriglie({GrigliaDett});
}

DataSource* TfrmContenutiAzienda::DataSourceAttivo()
{
    // On the contents page the contents' source is the active one; on any other page it is the
    // records' source.
    return PageC->currentWidget() == tsContenuto ? DsDett : Ds;
}

bool TfrmContenutiAzienda::ElencoDataSource(TDSrcArray& Elenco)
{
    // The base form's sources come first and the contents' source is added after them.
    TfrmRegistriAzienda::ElencoDataSource(Elenco);
    Elenco.append(DsDett);
    return true;
}

void TfrmContenutiAzienda::QueryNewRecord()
{
    // A new record starts dated today and belongs to the year that the main window has as current.
    Query->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
    Query->fieldByName(QStringLiteral("ANNO"))->setValue(GetMaster()->GetAnnoCorrente());
}

void TfrmContenutiAzienda::btnRicercaLikeClick(QObject* Sender)
{
    // "Importa" only brings the descriptions' lookup window to the front, if the main window has
    // one; the content is then made by dragging a row from it.
    if (Sender == btnImporta) {
        if (QWidget* zoom = GetMaster()->GetFormZoom(TTabella::Descrizioni)) {
            zoom->show();
            zoom->raise();
            zoom->activateWindow();
        }
    } else if (Sender == btnNuovoDescrizione) {
        // "Nuova" adds a description to the catalogue through the combo's binder, for the current
        // content of DsDett.
        NuovoInLookup(TTabella::Descrizioni, *LUDescrizioneBinder, *DsDett);
    }
}

bool TfrmContenutiAzienda::pnlContenutoDragOver(QObject* Source) const
{
    // Accepted only when GrigliaZoom recognises the source as the grid of the descriptions' lookup
    // window.
    return GrigliaZoom(Source, TTabella::Descrizioni);
}

void TfrmContenutiAzienda::pnlContenutoDragDrop(QObject* Source)
{
    // Checked again here because the cast below relies on the source being that grid.
    if (!pnlContenutoDragOver(Source))
        return;
    DataSource* zoom = static_cast<DbGrid*>(Source)->dataSource();
    AbstractDataset* descrizione = zoom ? zoom->dataset() : nullptr;
    // Nothing happens when the lookup has no current row (recNo below zero) or when there is no
    // record to hang a content on.
    if (!descrizione || descrizione->recNo() < 0 || Query->isEmpty())
        return;
    // The content being changed is kept first; a refused post stops here with its message shown.
    if (Dett->isModifying())
        Dett->post();
    // The new content takes its link to the current record from the master source; it is left in
    // insert state for the user to confirm.
    Dett->insert();
    // Each pair reads "content field=description field"; for example,
    // "DES_DESCRIZIONE=DESCRIZIONE" splits into DES_DESCRIZIONE, which is set, and DESCRIZIONE,
    // which is read.
    for (const char* campi : {"C_DESCRIZIONE=CODICE", "DES_DESCRIZIONE=DESCRIZIONE",
                              "DES_DESCRIZIONE_ESTESA=DESCRIZIONE_ESTESA"}) {
        const QStringList coppia = QString::fromLatin1(campi).split(QLatin1Char('='));
        Dett->fieldByName(coppia[0])->setValue(descrizione->fieldByName(coppia[1])->value());
    }
}
