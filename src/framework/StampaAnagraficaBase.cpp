/*
 * Builds the print confirmation dialog and the two helpers that show it. The constructor creates
 * the controls, lays them out and connects them, in that order, because each step uses the
 * pointers of the one before. ConfermaStampa gets a form factory from the main window, builds the
 * dialog as a child of Form, fills in its placeholders and runs it modally. ConfermaStampaElenco
 * first makes sure a list-print form exists and only then asks for confirmation.
 */
#include "StampaAnagraficaBase.h"

#include "FastReportBase.h"
#include "HeaderBase.h"
#include "MasterBase.h"
#include "core/UiServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

TfrmStampaAnagraficaBASE::TfrmStampaAnagraficaBASE(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStampaAnagraficaBASE"));
    createControls();
    layoutControls();
    connectSignals();
}

void TfrmStampaAnagraficaBASE::createControls()
{
    lblFiltro = new QLabel(QStringLiteral("Archivio filtrato : <filtro>"), this);
    lblFiltro->setObjectName(QStringLiteral("lblFiltro"));
    lblRec = new QLabel(QStringLiteral("Record interessati all'operazione richiesta : <nn>"), this);
    lblRec->setObjectName(QStringLiteral("lblRec"));
    // Plain text keeps "<filtro>" and "<nn>" visible as written instead of being read as rich-text
    // tags.
    for (QLabel* l : {lblFiltro, lblRec})
        l->setTextFormat(Qt::PlainText);
    btnProcedi = new QPushButton(QStringLiteral("Procedi"), this);
    btnProcedi->setObjectName(QStringLiteral("btnProcedi"));
    btnProcedi->setToolTip(QStringLiteral("Procedi alla stampa dei record selezionati"));
    btnProcedi->setDefault(true);
    btnAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    btnAnnulla->setObjectName(QStringLiteral("btnAnnulla"));
    btnAnnulla->setToolTip(QStringLiteral("Annulla la stampa"));
}

void TfrmStampaAnagraficaBASE::layoutControls()
{
    setWindowTitle(QStringLiteral("Stampa"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(lblFiltro);
    layout->addWidget(lblRec);
    layout->addSpacing(12);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(btnProcedi);
    pulsanti->addWidget(btnAnnulla);
    layout->addLayout(pulsanti);
    // SetFixedSize ties the dialog to its layout's size hint, so it refits once the placeholders
    // are filled and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmStampaAnagraficaBASE::connectSignals()
{
    connect(btnProcedi, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmStampaAnagraficaBASE::ImpostaInfo(AbstractDataset* Dataset, bool Filtrato, int NumeroRecord)
{
    Q_UNUSED(Dataset);
    // Only the first occurrence is replaced, and a label without the placeholder stays as it is,
    // so a second call changes nothing; "<nn>" with 42 gives "Record interessati all'operazione
    // richiesta : 42".
    auto sostituisci = [](QLabel* etichetta, const QString& segnaposto, const QString& valore) {
        QString testo = etichetta->text();
        const qsizetype at = testo.indexOf(segnaposto);
        if (at >= 0)
            etichetta->setText(testo.replace(at, segnaposto.size(), valore));
    };
    sostituisci(lblFiltro, QStringLiteral("<filtro>"), Filtrato ? QStringLiteral("SI") : QStringLiteral("NO"));
    sostituisci(lblRec, QStringLiteral("<nn>"), QString::number(NumeroRecord));
}

bool ConfermaStampa(QWidget* Form, AbstractDataset* Dati, bool Filtrato, const std::function<int()>& NumeroRecord)
{
    TfrmMasterBASE* master = FormMaster();
    // No main window or no registered class gives a null TClasseForm, and then no confirmation and
    // false.
    const TClasseForm classe = master ? master->ClasseStampaAnagrafica() : TClasseForm();
    if (!classe)
        return false;
    // The unique_ptr deletes the dialog on return, although it is also a child of Form.
    std::unique_ptr<QWidget> finestra(classe(Form));
    auto* conferma = qobject_cast<TfrmStampaAnagraficaBASE*>(finestra.get());
    // If the factory builds some other widget, the answer is false and that widget is deleted too.
    if (!conferma)
        return false;
    // The record count is computed only once a dialog exists to show it.
    conferma->ImpostaInfo(Dati, Filtrato, NumeroRecord());
    return UiServices::instance().execDialog(*conferma) == QDialog::Accepted;
}

TfrmFastReportBASE* ConfermaStampaElenco(QWidget* Form, AbstractDataset* Dati, bool Filtrato,
                                         const std::function<int()>& NumeroRecord)
{
    TfrmMasterBASE* master = FormMaster();
    auto* elenco = master ? qobject_cast<TfrmFastReportBASE*>(master->GetFormFastReport()) : nullptr;
    // The list-print form is looked up first; if there is none, the short-circuit skips the
    // confirmation entirely.
    return elenco && ConfermaStampa(Form, Dati, Filtrato, NumeroRecord) ? elenco : nullptr;
}
