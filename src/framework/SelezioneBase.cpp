/*
 * Builds the selection dialogs: a grid on the left fed through Ds, a caption panel of read-only
 * field panels on the right, both in a splitter, and a "Seleziona" button below. Seleziona binds
 * Ds to the caller's data set only while the modal loop runs and unbinds it once the dialog
 * returns, whatever the result. The subclasses extend the left side by inserting into Sinistra's
 * vertical layout: the company dialog puts a search row on top, and the company/year dialog adds a
 * second grid fed through DsAnno, which its own Seleziona binds and unbinds around the base one.
 * Enter in a grid, a double click or Enter in the search box all reach GrigliaDblClick, which
 * accepts.
 */
#include "SelezioneBase.h"

#include "GestioneGriglie.h"
#include "KxCapPnl.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/IncSearch.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Enter in the grid confirms, as a double click does.
class TInvioGriglia : public QObject {
public:
    // The filter is parented to the grid, so it is deleted with it; the dialog pointer is not
    // owned.
    TInvioGriglia(QObject* griglia, TfrmSelezioneBASE* dialogo) : QObject(griglia), m_dialogo(dialogo) {}

protected:
    // Returning true for Return and Enter keeps the grid from handling those keys itself; every
    // other event passes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int tasto = static_cast<QKeyEvent*>(event)->key();
            if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
                m_dialogo->GrigliaDblClick();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TfrmSelezioneBASE* m_dialogo;
};

} // namespace

// The order matters to the subclasses: Sinistra's vertical layout must exist before they fetch it
// through layout(), and the details body must already carry the QFormLayout that AggiungiDettaglio
// casts to.
TfrmSelezioneBASE::TfrmSelezioneBASE(const char* NomeDettagli, const QString& TitoloDettagli, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setSizeGripEnabled(true);
    resize(640, 420);
    // Ds starts with no data set; only Seleziona gives it one.
    Ds = new DataSource(nullptr, this);
    Ds->setObjectName(QStringLiteral("Ds"));

    Sinistra = new QWidget;
    auto* sinistra = new QVBoxLayout(Sinistra);
    sinistra->setContentsMargins(0, 0, 0, 0);
    Griglia = new DbGrid(Sinistra);
    Griglia->setObjectName(QStringLiteral("Griglia"));
    sinistra->addWidget(Griglia);
    Griglia->installEventFilter(new TInvioGriglia(Griglia, this));
    connect(Griglia, &DbGrid::rowDoubleClicked, this, &TfrmSelezioneBASE::GrigliaDblClick);

    pnlDettagli = new TKXCaptionPanel;
    pnlDettagli->setObjectName(QString::fromLatin1(NomeDettagli));
    pnlDettagli->SetCaption(TitoloDettagli);
    pnlDettagli->SetButtonVisible(false);
    FCorpoDettagli = new QWidget(pnlDettagli);
    Vcl::SetAlign(FCorpoDettagli, Vcl::alClient);
    // The form layout belongs to FCorpoDettagli; AggiungiDettaglio depends on this being the
    // body's layout.
    new QFormLayout(FCorpoDettagli);

    auto* divisore = new QSplitter(this);
    divisore->addWidget(Sinistra);
    divisore->addWidget(pnlDettagli);
    // Only the details panel has a stretch factor, so when the dialog is widened the extra width
    // goes to the details and the grid keeps its width.
    divisore->setStretchFactor(1, 1);

    pnl = new QWidget(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    BitBtn1 = new QPushButton(QStringLiteral("Seleziona"), pnl);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* basso = new QHBoxLayout(pnl);
    basso->addStretch();
    basso->addWidget(BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(divisore, 1);
    colonna->addWidget(pnl);
}

int TfrmSelezioneBASE::Seleziona(DataSource* Sorgente)
{
    // Only the data set is taken over, not the source itself; a null source leaves the grid empty.
    Ds->setDataset(Sorgente ? Sorgente->dataset() : nullptr);
    Griglia->setDataSource(Ds);
    // With no columns given, the model keeps its own default columns.
    if (!FColonne.isEmpty())
        Griglia->datasetModel()->setColumns(FColonne);
    ColoreRigheAlterne(*Griglia);
    // Centred on the main window when there is one; otherwise Qt's default placement stands.
    if (QWidget* master = FormMaster())
        move(master->geometry().center() - rect().center());
    const int risultato = UiServices::instance().execDialog(*this);
    // Unbinding here means the grid and the detail panels stop following the caller's data set
    // once the dialog has closed.
    Ds->setDataset(nullptr);
    return risultato;
}

void TfrmSelezioneBASE::AggiungiDettaglio(const QString& Etichetta, const QString& Campo)
{
    // Each detail shows field Campo of Ds's current row and follows the grid's cursor; Campo
    // "SIGLA" would give the object name "pnlSIGLA".
    auto* valore = new FieldPanel(Ds, Campo, FCorpoDettagli);
    valore->setObjectName(QStringLiteral("pnl") + Campo);
    valore->setWordWrap(true);
    static_cast<QFormLayout*>(FCorpoDettagli->layout())->addRow(Etichetta, valore);
}

void TfrmSelezioneBASE::ColonneGriglia(const QStringList& Campi)
{
    // The columns are only stored here and applied at the next Seleziona, once the grid has its
    // data source.
    FColonne = Campi;
}

TfrmSelezioneAziendaBASE::TfrmSelezioneAziendaBASE(QWidget* parent)
    : TfrmSelezioneBASE("pnlDati", QStringLiteral(" Dati azienda selezionata"), parent)
{
    setObjectName(QStringLiteral("frmSelezioneAziendaBASE"));
    setWindowTitle(QStringLiteral("Selezione Azienda"));
    // Panel1 is the same widget as Sinistra, so it already holds the grid's vertical layout.
    Panel1 = Sinistra;
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* ricerca = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Ricerca"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    IB_IncSearch1 = new IncSearch(Ds, Panel1);
    IB_IncSearch1->setObjectName(QStringLiteral("IB_IncSearch1"));
    ricerca->addWidget(Label1);
    ricerca->addWidget(IB_IncSearch1, 1);
    // Index 0 puts the search row above the grid.
    static_cast<QVBoxLayout*>(Panel1->layout())->insertLayout(0, ricerca);
    connect(IB_IncSearch1, &QLineEdit::returnPressed, this, &TfrmSelezioneBASE::GrigliaDblClick);
    // Giving focus to the dialog puts it in the search box.
    setFocusProxy(IB_IncSearch1);
}

TfrmSelezioneAnnoBASE::TfrmSelezioneAnnoBASE(QWidget* parent)
    : TfrmSelezioneBASE("pnlRecapiti", QStringLiteral(" Dati esercizio selezionato"), parent)
{
    setObjectName(QStringLiteral("frmSelezioneAnnoBASE"));
    setWindowTitle(QStringLiteral("Selezione Esercizio"));
}

TfrmSelezioneAziendaAnnoBASE::TfrmSelezioneAziendaAnnoBASE(QWidget* parent) : TfrmSelezioneAziendaBASE(parent)
{
    setObjectName(QStringLiteral("frmSelezioneAziendaAnnoBASE"));
    setWindowTitle(QStringLiteral("Selezione Azienda / Anno"));
    // The company grid shows the SIGLA column alone.
    ColonneGriglia({QStringLiteral("SIGLA")});
    DsAnno = new DataSource(nullptr, this);
    DsAnno->setObjectName(QStringLiteral("DsAnno"));
    GrigliaAnno = new DbGrid(Panel1);
    GrigliaAnno->setObjectName(QStringLiteral("GrigliaAnno"));
    GrigliaAnno->installEventFilter(new TInvioGriglia(GrigliaAnno, this));
    connect(GrigliaAnno, &DbGrid::rowDoubleClicked, this, &TfrmSelezioneBASE::GrigliaDblClick);
    pnlRecapiti = new TKXCaptionPanel(Panel1);
    pnlRecapiti->setObjectName(QStringLiteral("pnlRecapiti"));
    pnlRecapiti->SetCaption(QStringLiteral(" Dati esercizio selezionato"));
    pnlRecapiti->SetButtonVisible(false);
    // The caption's height as the minimum keeps at least the panel's title visible when the column
    // is crowded.
    pnlRecapiti->setMinimumHeight(pnlRecapiti->CaptionHeight());
    auto* colonna = static_cast<QVBoxLayout*>(Panel1->layout());
    // The base constructors left [search row, grid]; this gives, top to bottom, "Azienda", the
    // search row, the company grid, "Anno", the year grid and the year panel.
    colonna->insertWidget(0, new QLabel(QStringLiteral("Azienda"), Panel1));
    colonna->addWidget(new QLabel(QStringLiteral("Anno"), Panel1));
    colonna->addWidget(GrigliaAnno);
    colonna->addWidget(pnlRecapiti);
}

// The year grid is bound before the base Seleziona enters the modal loop and unbound after it
// returns, mirroring what the base does with Ds.
int TfrmSelezioneAziendaAnnoBASE::Seleziona(DataSource* SorgenteAzienda, DataSource* SorgenteAnno)
{
    DsAnno->setDataset(SorgenteAnno ? SorgenteAnno->dataset() : nullptr);
    GrigliaAnno->setDataSource(DsAnno);
    ColoreRigheAlterne(*GrigliaAnno);
    const int risultato = TfrmSelezioneBASE::Seleziona(SorgenteAzienda);
    DsAnno->setDataset(nullptr);
    return risultato;
}
