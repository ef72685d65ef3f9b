/*
 * A tool window built on TfrmNucleoElenco. The constructor hooks error reporting to Ds, hides the
 * status bar, builds the pages and follows state changes and grid double clicks. FormCreate hides
 * the tabs when MostraDettagli says no. ShowModal runs a local event loop that hideEvent quits.
 * While that loop runs, Escape closes the form and a free-on-close becomes a hide.
 */
#include "ElencoCore.h"

#include "ErroriArchivio.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/ui/DbGrid.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

TfrmElencoCore::TfrmElencoCore(QWidget* parent) : TfrmNucleoElenco(parent)
{
    setWindowFlag(Qt::Tool);
    resize(492, 408);
    SegnalaErroriArchivio(Ds);
    FriendlyStatusBar1->hide();
    CreaPagine();
    ImpostaCorpo(PageC);

    connect(Ds, &DataSource::stateChanged, this, &TfrmElencoCore::DsStateChanged);
    connect(Griglia, &DbGrid::rowDoubleClicked, this, &TfrmElencoCore::GrigliaDblClick);
}

TfrmElencoCore::~TfrmElencoCore()
{
    Scollega();
}

void TfrmElencoCore::FormCreate()
{
    // This is called here rather than in the constructor, where the virtual call would not reach a
    // descendant's override.
    if (!MostraDettagli()) {
        PageC->tabBar()->hide();
        for (int i = 0; i < PageC->count(); ++i)
            PageC->setTabVisible(i, PageC->widget(i) == tsElenco);
    }
    PageC->setCurrentWidget(tsElenco);
    TfrmNucleoElenco::FormCreate();
}

int TfrmElencoCore::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    // FCicloModale is non-null only while the loop runs. Closing or hiding the form quits the
    // loop, and ModalResult is answered then.
    UiServices::instance().prepareModal(*this);
    show();
    QEventLoop ciclo;
    FCicloModale = &ciclo;
    ciclo.exec();
    FCicloModale = nullptr;
    setWindowModality(Qt::NonModal);
    return ModalResult;
}

void TfrmElencoCore::keyPressEvent(QKeyEvent* event)
{
    // Shown modally, the list is a dialog: Escape closes it.
    if (FCicloModale && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TfrmNucleoElenco::keyPressEvent(event);
}

void TfrmElencoCore::hideEvent(QHideEvent* event)
{
    TfrmNucleoElenco::hideEvent(event);
    if (FCicloModale)
        FCicloModale->quit();
}

void TfrmElencoCore::DsStateChanged(DatasetState Stato)
{
    // Any state change refreshes both the filter notice and the row count, whatever the new state
    // is.
    Q_UNUSED(Stato);
    AggiornaFiltro();
    AggiornaNumeroRigheCambiate();
}

void TfrmElencoCore::GrigliaDblClick()
{
    if (MostraDettagli())
        PageC->setCurrentWidget(tsDettagli);
}

void TfrmElencoCore::FormClose(TCloseAction& Action)
{
    TfrmNucleoElenco::FormClose(Action);
    // A modal list belongs to its caller, who frees it once ShowModal has answered.
    if (FCicloModale && Action == caFree)
        Action = caHide;
}
