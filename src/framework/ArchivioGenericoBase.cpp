/*
 * Builds a tab widget filling pnlDati, with two sheets whose edits are bound through Ds to
 * DESCRIZIONE, NOTEBREVI and NOTE, and then leaves Ds with no data set. Inizializza runs
 * FormCreate, which hides the tab bar and every sheet, and then ImpostaArchivio with the first
 * value. A descendant shows one sheet with MostraPagina and calls ApriArchivioScelto, which
 * prepares Query, keeps only the requested grid columns, gives Ds the query and has the main
 * window open it and bind its shared bars.
 */
#include "ArchivioGenericoBase.h"

#include "MasterBase.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/MemoBinder.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Names the new edit, attaches a LineEditBinder so the edit follows the given field of ds, and
// adds it as a labelled row of the page's form layout.
QLineEdit* Campo(QWidget* pagina, QFormLayout* layout, DataSource* ds, const char* nome, const QString& etichetta,
                 const QString& campo)
{
    auto* edit = new QLineEdit(pagina);
    edit->setObjectName(QString::fromLatin1(nome));
    new LineEditBinder(edit, ds, campo);
    layout->addRow(etichetta, edit);
    return edit;
}

} // namespace

TfrmArchivioGenericoBASE::TfrmArchivioGenericoBASE(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmArchivioGenericoBASE"));
    setWindowTitle(QStringLiteral("ArchivioGenericoBase"));

    PageC = new QTabWidget(pnlDati);
    PageC->setObjectName(QStringLiteral("PageC"));
    auto* dati = new QVBoxLayout(pnlDati);
    dati->setContentsMargins(0, 0, 0, 0);
    dati->addWidget(PageC);

    tsGenerico = new QWidget(PageC);
    tsGenerico->setObjectName(QStringLiteral("tsGenerico"));
    auto* generico = new QFormLayout(tsGenerico);
    eDescrizione = Campo(tsGenerico, generico, Ds, "eDescrizione", QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE"));
    PageC->addTab(tsGenerico, QStringLiteral("tsGenerico"));

    tsNote = new QWidget(PageC);
    tsNote->setObjectName(QStringLiteral("tsNote"));
    auto* note = new QFormLayout(tsNote);
    // Both sheets bind an edit to DESCRIZIONE, so the description can be edited whichever of the
    // two sheets is shown.
    eDescrizioneNote = Campo(tsNote, note, Ds, "eDescrizioneNote", QStringLiteral("Descrizione"), QStringLiteral("DESCRIZIONE"));
    eNoteBrevi = Campo(tsNote, note, Ds, "eNoteBrevi", QStringLiteral("Note brevi"), QStringLiteral("NOTEBREVI"));
    mNote = new QPlainTextEdit(tsNote);
    mNote->setObjectName(QStringLiteral("mNote"));
    new MemoBinder(mNote, Ds, QStringLiteral("NOTE"));
    note->addRow(QStringLiteral("Note estese"), mNote);
    PageC->addTab(tsNote, QStringLiteral("tsNote"));

    // No table until an archive is chosen.
    Ds->setDataset(nullptr);
}

void TfrmArchivioGenericoBASE::Inizializza(QWidget* form, const QVariantList& valori)
{
    // A form of another class is ignored; with an empty list value(0) is an invalid variant, so
    // the archive chosen is 0.
    if (auto* generico = qobject_cast<TfrmArchivioGenericoBASE*>(form)) {
        generico->FormCreate();
        generico->ImpostaArchivio(valori.value(0).toInt());
    }
}

void TfrmArchivioGenericoBASE::FormCreate()
{
    // Every layout hidden: the archive shows its own. The tabs never show.
    PageC->tabBar()->hide();
    // All sheets start hidden; MostraPagina later shows exactly one.
    for (int i = 0; i < PageC->count(); ++i)
        PageC->setTabVisible(i, false);
    TfrmBase::FormCreate();
    MostraInBarra(btnStampa, false);
    ToolBarPrincipale->show();
}

void TfrmArchivioGenericoBASE::ImpostaArchivio(int Archivio)
{
    FArchivio = Archivio;
    // The height is fixed at 80 only if tsGenerico is visible when this runs; indexOf gives -1 for
    // a missing sheet, which counts as not visible.
    if (PageC->isTabVisible(PageC->indexOf(tsGenerico)))
        PageC->setFixedHeight(80);
}

void TfrmArchivioGenericoBASE::MostraPagina(QWidget* Pagina)
{
    // Only the sheet equal to Pagina stays visible; a widget that is not a sheet of PageC leaves
    // every sheet hidden.
    for (int i = 0; i < PageC->count(); ++i)
        PageC->setTabVisible(i, PageC->widget(i) == Pagina);
    PageC->setCurrentWidget(Pagina);
}

void TfrmArchivioGenericoBASE::ApriArchivioScelto(const QStringList& ColonneGriglia)
{
    TfrmMasterBASE* master = GetMaster();
    // Query is prepared first so that its fields exist before their visibility is set.
    Query->prepare();
    for (const QString& nome : Query->fieldNames())
        Query->findField(nome)->visible = ColonneGriglia.contains(nome, Qt::CaseInsensitive);
    // Ds must hold the query before the main window opens the data sets of {Ds} and hands Ds to
    // the shared bars.
    Ds->setDataset(Query);
    master->ApriDataSets(this, {Ds});
    master->ImpostaDataSourceBarre(Ds);
    // The caption label, found by object name, takes the current window title and is resized to
    // fit it.
    if (auto* caption = findChild<QLabel*>(QStringLiteral("CaptionIcona"))) {
        caption->setText(windowTitle());
        caption->adjustSize();
    }
    // The row count is refreshed after the query has been opened.
    AggiornaNumeroRighe();
}
