/*
 * Builds the operators archive form. The constructor points the query at OPERATORI with its
 * generator and two orderings, then lays out bound edits and check boxes on pnlDati; the rights
 * check boxes go in a three-column grid inside the "Moduli abilitati" panel. A new row starts
 * active, and each rights column the query has is set to "N". FormCreate prepares the query, tunes
 * its fields (blank as null, upper case, S/N booleans, hidden password) and only then calls the
 * base FormCreate, after which the grid shows just name and user. A post refreshes the main
 * window's operators when that data set is open.
 */
#include "OperatoriBase.h"

#include "KxCapPnl.h"
#include "MasterBase.h"
#include "ParolaChiave.h"
#include "db/Dataset.h"
#include "db/ui/CheckBoxBinder.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LineEditBinder.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The rights columns that a new row sets to "N" and that FormCreate turns into S/N booleans; a
// name the table lacks is skipped by findField in both places.
const char* const Diritti[] = {"AMMINISTRATORE", "GRUPPOARCHIVI", "GRUPPOAMMINISTRAZIONE", "GRUPPOSTRUMENTI",
                               "GRUPPOFUNZIONI", "GRUPPOSTATISTICHE", "GRUPPOAZIENDE", "GRUPPOAGENDA"};

} // namespace

TfrmOperatoriBASE::TfrmOperatoriBASE(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmOperatoriBASE"));
    setWindowTitle(QStringLiteral("Archivio Operatori"));
    Query->setSql(QStringLiteral("SELECT * FROM OPERATORI\nFOR UPDATE"));
    Query->setGeneratorLinks({QStringLiteral("CODICE=GEN_OPERATORI")});
    Query->setOrderingItems({QStringLiteral("NOMINATIVO=NOMINATIVO;NOMINATIVO DESC"), QStringLiteral("UTENTE=UTENTE;UTENTE DESC")});
    Query->setOrderingItemNo(1);

    auto* campi = new QFormLayout(pnlDati);
    // Each control is bound to its field through Ds; the check variant adds its row with an empty
    // label, so the check box's own text labels the row.
    auto edit = [this, campi](const char* nome, const QString& etichetta, const char* campo) {
        auto* e = new QLineEdit(pnlDati);
        e->setObjectName(QString::fromLatin1(nome));
        new LineEditBinder(e, Ds, QString::fromLatin1(campo));
        campi->addRow(etichetta, e);
        return e;
    };
    auto check = [this, campi](const char* nome, const QString& testo, const char* campo) {
        auto* c = new QCheckBox(testo, pnlDati);
        c->setObjectName(QString::fromLatin1(nome));
        new CheckBoxBinder(c, Ds, QString::fromLatin1(campo));
        campi->addRow(QString(), c);
        return c;
    };
    IB_Edit1 = edit("IB_Edit1", QStringLiteral("Nominativo"), "NOMINATIVO");
    IB_CheckBox1 = check("IB_CheckBox1", QStringLiteral("Attivo?"), "ATTIVO");
    IB_Edit2 = edit("IB_Edit2", QStringLiteral("Utente"), "UTENTE");
    IB_Edit3 = new QLineEdit(pnlDati);
    IB_Edit3->setObjectName(QStringLiteral("IB_Edit3"));
    // The password goes through ParolaChiaveBinder instead of the plain line-edit binder, so the
    // field follows the ParolaChiave rule rather than showing the stored value.
    new ParolaChiaveBinder(IB_Edit3, Ds, QStringLiteral("PAROLACHIAVE"));
    campi->addRow(QStringLiteral("Password"), IB_Edit3);
    IB_CheckBox2 = check("IB_CheckBox2", QStringLiteral("Amministratore?"), "AMMINISTRATORE");

    pnlModuli = new TKXCaptionPanel(pnlDati);
    pnlModuli->setObjectName(QStringLiteral("pnlModuli"));
    pnlModuli->SetCaption(QStringLiteral(" Moduli abilitati"));
    pnlModuli->SetButtonVisible(false);
    pnlModuli->setMinimumHeight(90);
    // FModuli fills the caption panel and owns the grid layout that AggiungiModulo reads back with
    // static_cast, so AggiungiModulo may only run after this layout exists.
    FModuli = new QWidget(pnlModuli);
    Vcl::SetAlign(FModuli, Vcl::alClient);
    new QGridLayout(FModuli);
    campi->addRow(pnlModuli);
    IB_CheckBox3 = AggiungiModulo("IB_CheckBox3", QStringLiteral("Amministrazione"), "GRUPPOAMMINISTRAZIONE");
    IB_CheckBox4 = AggiungiModulo("IB_CheckBox4", QStringLiteral("Strumenti"), "GRUPPOSTRUMENTI");

    connect(Query, &AbstractDataset::newRecord, this, [this] {
        // ATTIVO goes through fieldByName, so the table must have it; the rights columns go
        // through findField and are optional.
        Query->fieldByName(QStringLiteral("ATTIVO"))->setValue(QStringLiteral("S"));
        for (const char* diritto : Diritti)
            if (Field* f = Query->findField(QString::fromLatin1(diritto)))
                f->setValue(QStringLiteral("N"));
    });
}

QCheckBox* TfrmOperatoriBASE::AggiungiModulo(const char* Nome, const QString& Testo, const char* Campo)
{
    auto* griglia = static_cast<QGridLayout*>(FModuli->layout());
    auto* c = new QCheckBox(Testo, FModuli);
    c->setObjectName(QString::fromLatin1(Nome));
    new CheckBoxBinder(c, Ds, QString::fromLatin1(Campo));
    // The grid's item count places the box: the first (n=0) lands at row 0, column 0, the second
    // (n=1) at row 0, column 1, and the fourth (n=3) at row 1, column 0, so three per row.
    const int n = griglia->count();
    griglia->addWidget(c, n / 3, n % 3);
    return c;
}

void TfrmOperatoriBASE::FormCreate()
{
    // Preparing first creates the field objects that the lines below tune. The tuning happens
    // before the base FormCreate, so that call already sees these settings.
    Query->prepare();
    for (const char* campo : {"NOMINATIVO", "UTENTE", "PAROLACHIAVE"})
        if (Field* f = Query->findField(QString::fromLatin1(campo))) {
            f->blankAsNull = true;
            f->upperCase = campo != QLatin1String("PAROLACHIAVE"); // the digest keeps its letters
        }
    // Never listed, ordered or printed.
    Query->fieldByName(QStringLiteral("PAROLACHIAVE"))->visible = false;
    Query->fieldByName(QStringLiteral("ATTIVO"))->booleanSN = true;
    for (const char* diritto : Diritti)
        if (Field* f = Query->findField(QString::fromLatin1(diritto)))
            f->booleanSN = true;
    // The list's titles are the labels of the edits.
    Query->fieldByName(QStringLiteral("NOMINATIVO"))->displayLabel = QStringLiteral("Nominativo");
    Query->fieldByName(QStringLiteral("UTENTE"))->displayLabel = QStringLiteral("Utente");
    TfrmBase::FormCreate();
    // Set after the base FormCreate; the grid lists only these two columns.
    Griglia->datasetModel()->setColumns({QStringLiteral("NOMINATIVO"), QStringLiteral("UTENTE")});
}

QWidget* TfrmOperatoriBASE::PrimoControllo()
{
    return IB_Edit1;
}

void TfrmOperatoriBASE::QueryAfterPost(DatasetState Stato)
{
    Q_UNUSED(Stato);
    // Stato is ignored, so inserts and edits both refresh. Nothing happens without a main window
    // or while its Operatori data set is closed.
    if (TfrmMasterBASE* master = GetMaster(); master && master->Operatori->isOpen())
        master->Operatori->refresh();
}
