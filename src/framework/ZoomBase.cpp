/*
 * Runs a stay-on-top lookup list whose grid rows can be dragged out as typed data and whose
 * registered queries follow the program's data-change message. The constructor wires the grid's
 * drag source to DatiRiga and a drop rule; event hands change messages to RefreshDS, which
 * forwards them to the TRegistroQuery registry while Ds's data set is open. FormCreate and an
 * allowed FormClose empty the registry, and FormClose also hands the window back to the main
 * window. LeggiRiga is the reading side of DatiRiga's format.
 */
#include "ZoomBase.h"

#include "MasterBase.h"
#include "Messaggi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"

#include <QDataStream>
#include <QDropEvent>
#include <QMimeData>

// DatiRiga and LeggiRiga both key the payload by this type, so a drop target can tell a zoom row
// from any other data.
const QString TfrmZoomBASE::TipoMime = QStringLiteral("application/x-quorvata-zoom");

TfrmZoomBASE::TfrmZoomBASE(QWidget* parent) : TfrmElencoCore(parent)
{
    setObjectName(QStringLiteral("frmZoomBASE"));
    setWindowTitle(QStringLiteral("ZoomBase"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    Griglia->setDragData([this] { return DatiRiga(); });
    // Another grid's row may pass over this one; nothing is dropped here.
    Griglia->setDropRule([this](const QDropEvent* e) {
        // Accepted only when the data come from a DbGrid and the pointer is over an existing row.
        return qobject_cast<DbGrid*>(e->source()) && Griglia->indexAt(e->position().toPoint()).isValid();
    });
}

void TfrmZoomBASE::FormCreate()
{
    TfrmElencoCore::FormCreate();
    FRegistro.Svuota();
}

void TfrmZoomBASE::RefreshDS(int Tabella, int Stato)
{
    // Messages arriving while the query is not open are ignored.
    if (!Ds->dataset() || !Ds->dataset()->isOpen())
        return;
    FRegistro.Aggiorna(Tabella, Stato);
}

bool TfrmZoomBASE::event(QEvent* event)
{
    if (TMessaggio::RiceviDatiCambiati(event, [this](int Tabella, int Stato) { RefreshDS(Tabella, Stato); }))
        return true;
    return TfrmElencoCore::event(event);
}

void TfrmZoomBASE::FormClose(TCloseAction& Action)
{
    TfrmElencoCore::FormClose(Action);
    // caNone means the base kept the window open: it stays registered with the main window and
    // keeps its queries.
    if (Action == caNone)
        return;
    GetMaster()->RilasciaFormZoom(this);
    FRegistro.Svuota();
}

QMimeData* TfrmZoomBASE::DatiRiga() const
{
    AbstractDataset* ds = Ds->dataset();
    // With no current row the drag source gets null.
    if (!ds || !ds->isOpen() || ds->isEmpty())
        return nullptr;
    QVariantMap valori;
    for (const QString& nome : ds->fieldNames())
        valori.insert(nome, ds->fieldByName(nome)->value());
    QByteArray dati;
    QDataStream flusso(&dati, QIODevice::WriteOnly);
    // Kind as qint32, then the map of column name to value; LeggiRiga reads in this same order.
    flusso << qint32(Quale()) << valori;
    auto* mime = new QMimeData;
    mime->setData(TipoMime, dati);
    return mime;
}

bool TfrmZoomBASE::LeggiRiga(const QMimeData* Dati, int& Tipo, QVariantMap& Valori)
{
    if (!Dati || !Dati->hasFormat(TipoMime))
        return false;
    QDataStream flusso(Dati->data(TipoMime));
    qint32 tipo = 0;
    QVariantMap valori;
    flusso >> tipo >> valori;
    // A short or foreign payload leaves the stream in error and the outputs untouched.
    if (flusso.status() != QDataStream::Ok)
        return false;
    Tipo = tipo;
    Valori = valori;
    return true;
}
