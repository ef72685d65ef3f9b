/*
 * Builds a pick list from a transaction on the main window's connection, a Query, and a Ds that
 * has no data set yet, plus an incremental search field and a grid that both work through Ds.
 * Change messages arriving as events go to the registered queries, and a double click on a grid
 * row copies that row into the caller. ImpostaArchivio only stores the caller, the archive number
 * and the map; ImportaRegistrazione reads the map again on every double click.
 */
#include "ArchivioSupportoBase.h"

#include "ErroriArchivio.h"
#include "GestioneGriglie.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "Messaggi.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

TfrmArchivioSupportoBASE::TfrmArchivioSupportoBASE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmArchivioSupportoBASE"));
    setWindowTitle(QStringLiteral("ArchivioSupportoBase"));
    resize(415, 454);
    TfrmMasterBASE* master = GetMaster();
    // Without a main window there is no connection for the transaction, so construction stops with
    // std::logic_error.
    if (!master)
        throw std::logic_error("Un archivio di supporto si apre solo nella finestra principale");
    Tran = new DbTransaction(*master->Conn, this);
    Tran->setObjectName(QStringLiteral("Tran"));
    Query = new Dataset(QStringLiteral("Query"), Tran, QString(), this);
    Ds = new DataSource(nullptr, this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // Database errors raised through Ds are reported by the archive error handling.
    SegnalaErroriArchivio(Ds);

    pnlRicerca = new QWidget(this);
    pnlRicerca->setObjectName(QStringLiteral("pnlRicerca"));
    auto* ricerca = new QHBoxLayout(pnlRicerca);
    ricerca->setContentsMargins(4, 2, 4, 2);
    auto* lblRicerca = new QLabel(QStringLiteral("Ricerca"), pnlRicerca);
    lblRicerca->setObjectName(QStringLiteral("lblRicerca"));
    IncSearch = new ::IncSearch(Ds, pnlRicerca);
    IncSearch->setObjectName(QStringLiteral("IncSearch"));
    ricerca->addWidget(lblRicerca);
    ricerca->addWidget(IncSearch, 1);

    Griglia = new DbGrid(this);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    // Stretched before the columns come, which the grid then leaves to the header.
    Griglia->horizontalHeader()->setStretchLastSection(true);
    Griglia->setDataSource(Ds);
    Griglia->verticalHeader()->setDefaultSectionSize(17);
    ColoreRigheAlterne(*Griglia);
    connect(Griglia, &DbGrid::rowDoubleClicked, this, &TfrmArchivioSupportoBASE::GrigliaDblClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlRicerca);
    layout->addWidget(Griglia, 1);
}

TfrmMasterBASE* TfrmArchivioSupportoBASE::GetMaster() const
{
    return FormMaster();
}

void TfrmArchivioSupportoBASE::ImpostaArchivio(QWidget* Chiamante, int Archivio, const QString& Mappa)
{
    FChiamante = Chiamante;
    FArchivio = Archivio;
    FMappa = Mappa;
}

void TfrmArchivioSupportoBASE::RefreshDS(int Tabella, int Stato)
{
    // While Ds has no data set, or its data set is closed, change messages are dropped and no
    // registered query is refreshed.
    if (!Ds->dataset() || !Ds->dataset()->isOpen())
        return;
    FRegistro.Aggiorna(Tabella, Stato);
}

bool TfrmArchivioSupportoBASE::event(QEvent* event)
{
    // A change message is handled here and consumed; every other event goes to QWidget.
    if (TMessaggio::RiceviDatiCambiati(event, [this](int Tabella, int Stato) { RefreshDS(Tabella, Stato); }))
        return true;
    return QWidget::event(event);
}

bool TfrmArchivioSupportoBASE::ImportaRegistrazione()
{
    // Lines may end in LF or CRLF, and empty lines are dropped. For example,
    // "DATASET=dsCli\r\nCODICE=COD\nDESCR=DESCRIZIONE" names dsCli and leaves two pairs: CODICE
    // takes COD and DESCR takes DESCRIZIONE.
    QStringList righe = FMappa.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
    QString nomeDataset;
    for (qsizetype i = 0; i < righe.size(); ++i)
        if (righe[i].section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("DATASET"), Qt::CaseInsensitive) == 0) {
            nomeDataset = righe[i].section(QLatin1Char('='), 1).trimmed();
            righe.removeAt(i);
            break;
        }
    // The caller is held by a QPointer, so a caller that has been destroyed reads as null and
    // nothing is copied.
    if (nomeDataset.isEmpty() || !FChiamante)
        return false;
    // findChild searches the caller's whole object tree for a DataSource with that object name.
    auto* destinazione = FChiamante->findChild<DataSource*>(nomeDataset);
    AbstractDataset* dati = destinazione ? destinazione->dataset() : nullptr;
    if (!dati || (dati->state() != DatasetState::Edit && dati->state() != DatasetState::Insert))
        return false;
    AbstractDataset* origine = Ds->dataset();
    // An empty or closed list has no row to copy.
    if (!origine || !origine->isOpen() || origine->isEmpty())
        return false;
    for (const QString& riga : std::as_const(righe)) {
        const QString colonna = riga.section(QLatin1Char('='), 0, 0).trimmed();
        const QString sorgente = riga.section(QLatin1Char('='), 1).trimmed();
        // Lines with an empty target column are skipped; the other values are set one by one, in
        // map order, from the current row.
        if (!colonna.isEmpty())
            dati->fieldByName(colonna)->setValue(origine->fieldByName(sorgente)->value());
    }
    return true;
}

void TfrmArchivioSupportoBASE::GrigliaDblClick()
{
    if (!ImportaRegistrazione())
        UiServices::instance().error(QStringLiteral("Impossibile importare la registrazione"));
}
