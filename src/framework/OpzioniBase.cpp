/*
 * Builds the options dialog over the single data set ValDefault, which runs on its own
 * transaction. The constructor creates the transaction, the data set with the archive error
 * handler, Ds, an update bar trimmed to editing commands, and two pages of bound controls that
 * stay outside the tree for now. FormCreate marks the S/N fields, opens Ds through the main window
 * and only then hands the pages to the tree as sections. Closing by Esc (reject) or by the
 * window's close box (closeEvent) goes through FormCloseQuery, which asks before dropping a
 * pending change.
 */
#include "OpzioniBase.h"

#include "ErroriArchivio.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "TastoInvio.h"
#include "ThunderbirdTreeMain.h"
#include "core/DesktopUi.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/UpdateBar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

TfrmOpzioniBASE::TfrmOpzioniBASE(QWidget* owner) : QDialog(owner, Qt::Tool)
{
    setObjectName(QStringLiteral("frmOpzioniBASE"));
    setWindowTitle(QStringLiteral("Opzioni programma"));
    setSizeGripEnabled(true);
    resize(560, 620);

    Tran = NuovaTransazione(this);
    // Without a transaction the constructor stops with std::logic_error, since nothing below can
    // work without one.
    if (!Tran)
        throw std::logic_error("Le opzioni si aprono solo nella finestra principale");
    ValDefault = new Dataset(QStringLiteral("ValDefault"), Tran, QStringLiteral("SELECT * FROM VALORIDEFAULT FOR UPDATE"), this);
    ValDefault->setErrorHandler(GestoreErroriArchivio(ValDefault));
    Ds = new DataSource(ValDefault, this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // "Modifica" leaves the keys on its button, or nowhere: the cursor goes to the first field,
    // once the binders have made the fields writable.
    connect(
        Ds, &DataSource::stateChanged, this,
        [this](DatasetState stato) {
            const QWidget* fuoco = focusWidget();
            // This reacts only on entering Edit. If the user is already in a field of the tree,
            // the focus stays where it is.
            if (stato == DatasetState::Edit && !(fuoco && thTree->isAncestorOf(fuoco)))
                DesktopUi::focusFirstField(*thTree);
        },
        Qt::QueuedConnection);

    auto* didascalia = new QLabel(QStringLiteral("Clicca su una delle sezioni per aprirla o chiuderla"), this);
    // Created without a parent; setWidget below hands it to the scroll area.
    thTree = new TThunderbirdTree;
    thTree->setObjectName(QStringLiteral("thTree"));
    thTree->SetShowHeaders(true);
    Sezioni = new QScrollArea(this);
    Sezioni->setWidgetResizable(true);
    Sezioni->setWidget(thTree);

    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    IB_UpdateBar1 = new UpdateBar(Panel2);
    IB_UpdateBar1->setObjectName(QStringLiteral("IB_UpdateBar1"));
    IB_UpdateBar1->setShowCaptions(true);
    IB_UpdateBar1->setDataSource(Ds);
    using C = DatasetCommands::Command;
    // With insert and delete hidden, the bar cannot add or remove rows of VALORIDEFAULT; the
    // refresh commands are hidden too.
    for (C comando : {C::Insert, C::Delete, C::RefreshAll, C::RefreshKeys, C::RefreshRows})
        if (QAction* azione = IB_UpdateBar1->action(comando))
            azione->setVisible(false);
    auto* barra = new QHBoxLayout(Panel2);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->addWidget(IB_UpdateBar1);
    barra->addStretch();

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(didascalia);
    colonna->addWidget(Sezioni, 1);
    colonna->addWidget(Panel2);

    // NuovaPagina makes parentless pages that live outside the layout until AggiungiSezione hands
    // them to the tree. Their controls are bound now, before the data set is prepared.
    pnlOpzioniGenerali = NuovaPagina("pnlOpzioniGenerali");
    chkBarraLaterale = NuovoCheck(pnlOpzioniGenerali, "chkBarraLaterale", QStringLiteral("Barra laterale"), "BARRALATERALE");
    chkBarraAiuto = NuovoCheck(pnlOpzioniGenerali, "chkBarraAiuto", QStringLiteral("Barra aiuto"), "BARRAAIUTO");
    chkFinestreMultiple =
        NuovoCheck(pnlOpzioniGenerali, "chkFinestreMultiple", QStringLiteral("Finestre multiple"), "FINESTRE_MULTIPLE");
    pnlOpzioniBackup = NuovaPagina("pnlOpzioniBackup");
    chkControlloBackup =
        NuovoCheck(pnlOpzioniBackup, "chkControlloBackup", QStringLiteral("Controllo copie di sicurezza"), "CONTROLLOBACKUP");
    eGGControlloBackup =
        NuovoEdit(pnlOpzioniBackup, "eGGControlloBackup", QStringLiteral("Frequenza controllo (gg)"), "GGCONTROLLOBACKUP");
    eNumeroCopie =
        NuovoEdit(pnlOpzioniBackup, "eNumeroCopie", QStringLiteral("Numero max copie sicurezza"), "NUMEROCOPIESICUREZZA");

    new TTastoInvio(this, {});
}

void TfrmOpzioniBASE::FormCreate()
{
    ValDefault->prepare();
    // RIGHEDOCUMENTI has no control in this class; findField skips any name the table lacks.
    for (const char* campo : {"BARRAAIUTO", "BARRALATERALE", "FINESTRE_MULTIPLE", "RIGHEDOCUMENTI", "CONTROLLOBACKUP"})
        if (Field* f = ValDefault->findField(QString::fromLatin1(campo)))
            f->booleanSN = true;
    // The owner must be the main window. Any other owner fails the cast and aborts with
    // logic_error before Ds is opened.
    auto* master = qobject_cast<TfrmMasterBASE*>(parent());
    if (!master)
        throw std::logic_error("Le opzioni appartengono alla finestra principale");
    master->ApriDataSets(this, {Ds});
    // The sections are added after the data is open, and they appear in the order of these calls.
    AggiungiSezione(QStringLiteral("Opzioni generali"), pnlOpzioniGenerali);
    AggiungiSezione(QStringLiteral("Copie di sicurezza"), pnlOpzioniBackup);
}

void TfrmOpzioniBASE::AggiungiSezione(const QString& Titolo, QWidget* Pagina)
{
    // The first section opens expanded, the others closed.
    const bool prima = thTree->Root()->Children().empty();
    TThunderbirdSection* sezione = thTree->AddSection(Titolo);
    // Sizes the page to its contents before the tree takes it.
    Pagina->adjustSize();
    thTree->SetSectionPanel(sezione, Pagina, prima);
}

QWidget* TfrmOpzioniBASE::NuovaPagina(const char* Nome)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(QString::fromLatin1(Nome));
    new QFormLayout(pagina);
    return pagina;
}

void TfrmOpzioniBASE::AggiungiRiga(QWidget* Pagina, const QString& Etichetta, QWidget* Controllo)
{
    auto* campi = static_cast<QFormLayout*>(Pagina->layout());
    // An empty label makes the control span the whole form row; check boxes use this because their
    // own text is their label.
    if (Etichetta.isEmpty())
        campi->addRow(Controllo);
    else
        campi->addRow(Etichetta, Controllo);
}

QCheckBox* TfrmOpzioniBASE::NuovoCheck(QWidget* Pagina, const char* Nome, const QString& Testo, const char* Campo)
{
    auto* check = new QCheckBox(Testo, Pagina);
    check->setObjectName(QString::fromLatin1(Nome));
    new CheckBoxBinder(check, Ds, QString::fromLatin1(Campo));
    AggiungiRiga(Pagina, {}, check);
    return check;
}

QLineEdit* TfrmOpzioniBASE::NuovoEdit(QWidget* Pagina, const char* Nome, const QString& Etichetta, const char* Campo)
{
    auto* edit = new QLineEdit(Pagina);
    edit->setObjectName(QString::fromLatin1(Nome));
    new LineEditBinder(edit, Ds, QString::fromLatin1(Campo));
    AggiungiRiga(Pagina, Etichetta, edit);
    return edit;
}

bool TfrmOpzioniBASE::FormCloseQuery()
{
    // The decision is delegated to the main window's confirmation on ValDefault. It returns true
    // when nothing is pending or the user agrees to drop the change.
    return TfrmMasterBASE::ConfermaAnnullamento(*ValDefault);
}

void TfrmOpzioniBASE::reject()
{
    // Esc and the dialog's cancel reach reject; without this check the dialog would close and
    // silently drop an unsaved edit.
    if (FormCloseQuery())
        QDialog::reject();
}

void TfrmOpzioniBASE::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
