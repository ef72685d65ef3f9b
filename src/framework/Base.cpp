/*
 * Builds the single-page archive form and keeps its tool bar and buttons in step with the main
 * query. The constructor stacks pnlDati, the search line and the grid, and hides the tool bar.
 * FormCreate lets ImpostaBarraStrumenti show only the buttons that have something to offer. Every
 * state change refreshes focus, filter, changed-row count and buttons.
 */
#include "Base.h"

#include "MasterBase.h"
#include "db/DataSource.h"
#include "db/ui/DbGrid.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TfrmBase::TfrmBase(QWidget* parent) : TfrmArchivioCore(parent)
{
    setObjectName(QStringLiteral("FormBase"));
    setWindowTitle(QStringLiteral("FormBase"));
    resize(620, 468);

    pnlDati = new QWidget(this);
    pnlDati->setObjectName(QStringLiteral("pnlDati"));
    pnlDati->setMinimumHeight(196);
    auto* corpo = new QWidget(this);
    auto* layout = new QVBoxLayout(corpo);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlDati);
    layout->addWidget(pnlRicerca);
    // The grid alone takes the height left over, while pnlDati keeps at least its minimum of 196
    // pixels.
    layout->addWidget(Griglia, 1);
    ImpostaCorpo(corpo);

    pupStampa->setObjectName(QStringLiteral("pupStampaBase"));
    mnuImpostaStandard = pupAzioniBase->addAction(QStringLiteral("Imposta come predefinito"));
    mnuImpostaStandard->setObjectName(QStringLiteral("mnuImpostaStandard"));
    connect(mnuImpostaStandard, &QAction::triggered, this, [this] { mnuImpostaStandardClick(); });
    // Stays hidden until ImpostaBarraStrumenti finds a button worth showing on it.
    ToolBarPrincipale->hide();

    connect(Query, &AbstractDataset::afterDelete, this, [this] { QueryAfterDelete(); });
}

void TfrmBase::FormCreate()
{
    TfrmArchivioCore::FormCreate();
    ImpostaBarraStrumenti();
    // Hiding a tool-bar button through its action disables it.
    AggiornaPulsanti();
}

void TfrmBase::ImpostaBarraStrumenti()
{
    // Set first, because the Azioni button below reads this visibility.
    mnuImpostaStandard->setVisible(HaValoriPredefiniti());
    SpaziaVociAzioni();
    MostraInBarra(btnAzioniBase, !pupAzioniBase->actions().isEmpty() && mnuImpostaStandard->isVisible());
    mnuStampaTabellare->setVisible(!CampiStampaTabellare().isEmpty());
    mnuStampaDettagli->setVisible(!CampiStampaDettagli().isEmpty());
    MostraInBarra(btnStampa, mnuStampaTabellare->isVisible() || mnuStampaDettagli->isVisible());
    ToolBarPrincipale->setVisible(VisibileInBarra(btnAzioniBase) || VisibileInBarra(btnStampa));
    PosizionaBarra(132);
}

void TfrmBase::AggiornaPulsanti()
{
    const bool consultazione = Query->state() == DatasetState::Browse;
    btnStampa->setEnabled(consultazione);
    mnuImpostaStandard->setEnabled(consultazione);
}

void TfrmBase::DsStateChanged(DatasetState Stato)
{
    // Delete is not among these states, so starting a delete moves no focus.
    const bool modifica = Stato == DatasetState::Search || Stato == DatasetState::Edit || Stato == DatasetState::Insert;
    if (modifica)
        if (QWidget* primo = PrimoControllo())
            primo->setFocus(Qt::OtherFocusReason);
    AggiornaFiltro();
    AggiornaNumeroRigheCambiate();
    AggiornaPulsanti();
}

void TfrmBase::QueryAfterDelete()
{
    // Only when this form registered no query does the main window refresh the other forms.
    if (QueryRegistrate().Vuoto())
        GetMaster()->AggiornaForms(this, NomeTabella());
}
