/*
 * Runs a modal dialog in which one new row of a catalogue kind is typed and posted. Inserisci is
 * the entry point: it records the kind and lets the descendant's ImpostaTipo bind Ds to that
 * kind's data set and key column. It then fills the title's %s with the entity name, opens the
 * data set in insert mode and shows the dialog through UiServices. OK goes through accept, which
 * closes only when the post succeeds; Annulla or any other way out goes through reject, which
 * cancels the pending row; after acceptance Inserisci reads the key column into Codice.
 */
#include "WizardInserimentoRapidoBase.h"

#include "ErroriArchivio.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "Messaggi.h"
#include "core/UiServices.h"
#include "db/AbstractDataset.h"
#include "db/DataSource.h"
#include "db/DbTransaction.h"
#include "db/ui/EditPanel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmWizardInserimentoRapidoBASE::TfrmWizardInserimentoRapidoBASE(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmWizardInserimentoRapidoBASE"));
    // Made before the controls; createControls names it only when it is not null.
    Tran = NuovaTransazione(this);
    createControls();
    layoutControls();
    connectSignals();
}

void TfrmWizardInserimentoRapidoBASE::createControls()
{
    Ds = new DataSource(this);
    Ds->setObjectName(QStringLiteral("Ds"));
    // Ds goes to SegnalaErroriArchivio as soon as it exists, before any descendant binds a data
    // set to it.
    SegnalaErroriArchivio(Ds);
    if (Tran)
        Tran->setObjectName(QStringLiteral("Tran"));
    SearchPanel = new EditPanel(this);
    SearchPanel->setObjectName(QStringLiteral("SearchPanel"));
    // The panel's editors follow whatever data set Ds carries; accept looks them up by field name
    // to put the cursor back.
    SearchPanel->setDataSource(Ds);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
}

void TfrmWizardInserimentoRapidoBASE::layoutControls()
{
    // The %s is filled with FNomeEntita by Inserisci.
    setWindowTitle(QStringLiteral("Inserimento rapido %s"));
    setMinimumSize(457, 175);
    BitBtn1->setText(QStringLiteral("OK"));
    // OK is the default button, so Enter in an editor goes through accept and posts the row;
    // Annulla never takes Enter.
    BitBtn1->setDefault(true);
    BitBtn2->setText(QStringLiteral("Annulla"));
    BitBtn2->setAutoDefault(false);

    auto* colonna = new QVBoxLayout(this);
    colonna->addWidget(SearchPanel);
    colonna->addStretch();
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(BitBtn1);
    pulsanti->addWidget(BitBtn2);
    colonna->addLayout(pulsanti);
}

void TfrmWizardInserimentoRapidoBASE::connectSignals()
{
    // Both buttons reach the overridden accept and reject, so posting and cancelling happen the
    // same way however the dialog is closed.
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmWizardInserimentoRapidoBASE::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmWizardInserimentoRapidoBASE::reject);
}

void TfrmWizardInserimentoRapidoBASE::ImpostaTipo(int Tipo)
{
    // The base knows no kind: Ds keeps no data set, and Inserisci answers false before showing
    // anything.
    Q_UNUSED(Tipo);
}

bool TfrmWizardInserimentoRapidoBASE::Inserisci(int Tipo, QString& Codice)
{
    FTipo = Tipo;
    // Everything below reads what the descendant sets here: the data set of Ds, FCampoChiave and
    // FNomeEntita.
    ImpostaTipo(Tipo);
    QString titolo = windowTitle();
    // Case-insensitive, first occurrence only: "Inserimento rapido %s" with FNomeEntita "Clienti"
    // becomes "Inserimento rapido Clienti".
    if (const qsizetype posto = titolo.indexOf(QStringLiteral("%s"), 0, Qt::CaseInsensitive); posto >= 0)
        setWindowTitle(titolo.replace(posto, 2, FNomeEntita));
    AbstractDataset* dati = Ds->dataset();
    if (!dati)
        return false;
    dati->open();
    // The row is pending before the dialog shows, so the panel's editors write into it.
    dati->insert();
    if (UiServices::instance().execDialog(*this) != QDialog::Accepted) {
        // accept or reject may already have posted or cancelled the row; only a row still being
        // edited is cancelled here.
        if (dati->isModifying())
            dati->cancel();
        return false;
    }
    // Accepted other than through OK (a caller driving the dialog): the row is posted here.
    if (dati->isModifying())
        dati->post();
    // FCampoChiave must name a field of the data set; it is read after the post.
    Codice = dati->fieldByName(FCampoChiave)->asString();
    return true;
}

void TfrmWizardInserimentoRapidoBASE::InviaMessaggioMaster(int Msg, qintptr WParam, qintptr LParam)
{
    if (TfrmMasterBASE* master = FormMaster())
        InviaMessaggio(master, Msg, WParam, LParam);
}

void TfrmWizardInserimentoRapidoBASE::accept()
{
    AbstractDataset* dati = Ds->dataset();
    if (dati && dati->isModifying()) {
        try {
            dati->post();
        } catch (const SilentAbort&) {
            // SilentAbort means the failure was reported elsewhere; the dialog stays open with no
            // second message.
            return; // already reported
        } catch (const std::exception& e) {
            UiServices::instance().error(MessaggioErrore(e));
            // The cursor back in the field to mend: a click on OK left the keys to the button.
            const auto* errore = dynamic_cast<const DatasetError*>(&e);
            // Only a DatasetError names a field; the focus moves only when the panel has an editor
            // for it.
            if (QWidget* campo = errore ? SearchPanel->editor(errore->fieldName()) : nullptr)
                campo->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    QDialog::accept();
}

void TfrmWizardInserimentoRapidoBASE::reject()
{
    // The pending insert is dropped, so nothing half-typed outlives the dialog.
    if (AbstractDataset* dati = Ds->dataset(); dati && dati->isModifying())
        dati->cancel();
    QDialog::reject();
}
