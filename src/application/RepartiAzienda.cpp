/*
 * Keeps the list of departments for the company selected in the master form. Query reads
 * AZIENDE_REPARTI rows that follow the master's company. Reparti is the department catalogue that
 * feeds the lookup. A department reaches a row in one of three ways: picked in the lookup, created
 * with the quick insert, or dragged from the departments' lookup window onto the panel, its
 * controls or the grid. PosizionaReparto lets other forms move this one to a given department, but
 * only while it is browsing.
 */
#include "RepartiAzienda.h"

#include "FunzioniArchivi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LineEditBinder.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"
#include "db/ui/MemoBinder.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

TfrmRepartiAzienda::TfrmRepartiAzienda(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmRepartiAzienda"));
    setWindowTitle(QStringLiteral("Archivio Reparti aziendali"));

    // The master link keeps the list to the company that is current in the master: SIGLAAZIENDA
    // must equal AZIENDE.SIGLA.
    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_REPARTI"));
    Query->setMasterSource(GetMaster()->DsAziende);
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("DES_REPARTO"), QStringLiteral("SIGLAAZIENDA"),
                                              QStringLiteral("C_REPARTO"), QStringLiteral("NOTEBREVI")}));
    Query->setOrderingItemNo(1);

    // Reparti is the whole catalogue, not linked to the company; FormCreate opens it before the
    // lookup is used.
    Reparti = new Dataset(QStringLiteral("Reparti"), Tran, QStringLiteral("SELECT *\nFROM REPARTI"), this);
    Reparti->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Reparti->setOrderingItemNo(1);
    DsReparti = new DataSource(Reparti, this);
    DsReparti->setObjectName(QStringLiteral("DsReparti"));

    auto* griglia = new QGridLayout(pnlDati);
    auto etichetta = [this](const char* testo) { return new QLabel(QString::fromUtf8(testo), pnlDati); };
    LUReparto = new LookupCombo(pnlDati);
    LUReparto->setObjectName(QStringLiteral("LUReparto"));
    // The lookup lists the catalogue's DESCRIZIONE. A pick stores the catalogue's CODICE in
    // C_REPARTO and its DESCRIZIONE in DES_REPARTO, the same two values a drop copies.
    LURepartoBinder = new LookupComboBinder(LUReparto, Ds, Reparti, QStringLiteral("DESCRIZIONE"),
                                            {QStringLiteral("CODICE=C_REPARTO")}, {QStringLiteral("DESCRIZIONE=DES_REPARTO")});
    btnNuovoReparto = new QToolButton(pnlDati);
    btnNuovoReparto->setObjectName(QStringLiteral("btnNuovoReparto"));
    btnNuovoReparto->setText(QStringLiteral("Nuovo"));
    btnNuovoReparto->setToolTip(QStringLiteral("Inserimento nuovo reparto"));
    btnImporta = new QToolButton(pnlDati);
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnImporta->setText(QStringLiteral("Importa"));
    btnImporta->setToolTip(QStringLiteral("Importazione reparto"));
    IB_Edit17 = new QLineEdit(pnlDati);
    IB_Edit17->setObjectName(QStringLiteral("IB_Edit17"));
    new LineEditBinder(IB_Edit17, Ds, QStringLiteral("NOTEBREVI"));
    IB_Memo3 = new QPlainTextEdit(pnlDati);
    IB_Memo3->setObjectName(QStringLiteral("IB_Memo3"));
    new MemoBinder(IB_Memo3, Ds, QStringLiteral("NOTEBREVI"));
    griglia->addWidget(etichetta("Reparto"), 0, 0);
    griglia->addWidget(LUReparto, 0, 1);
    griglia->addWidget(btnNuovoReparto, 0, 2);
    griglia->addWidget(btnImporta, 0, 3);
    griglia->addWidget(etichetta("Note brevi"), 1, 0);
    griglia->addWidget(IB_Edit17, 1, 1, 1, 3);
    griglia->addWidget(etichetta("Note estese"), 2, 0, Qt::AlignTop);
    griglia->addWidget(IB_Memo3, 2, 1, 1, 3);
    griglia->setColumnStretch(1, 1);

    // Both buttons share one handler, which tells them apart by the sender it is given.
    connect(btnNuovoReparto, &QToolButton::clicked, this, [this] { btnNuovoRepartoClick(btnNuovoReparto); });
    connect(btnImporta, &QToolButton::clicked, this, [this] { btnNuovoRepartoClick(btnImporta); });

    // A department dragged from its lookup window may land on the panel or any of its controls.
    BersagliTrascinamento(this, {pnlDati, LUReparto, IB_Edit17, IB_Memo3->viewport()},
                          [this](QObject* sorgente) { return pnlDatiDragOver(sorgente); },
                          [this](QObject* sorgente) { pnlDatiDragDrop(sorgente); });
    // The grid takes the same drops as the panel, with the same rule and handler, so a department
    // dropped on the list also starts a new row.
    Griglia->setDropRule([this](const QDropEvent* evento) { return pnlDatiDragOver(evento->source()); });
    connect(Griglia, &DbGrid::dropped, this, [this](QDropEvent* evento) { pnlDatiDragDrop(evento->source()); });
}

void TfrmRepartiAzienda::FormCreate()
{
    TfrmBase::FormCreate();
    // The catalogue is opened after the base setup and before both datasets are registered under
    // the same table key.
    Reparti->open();
    RegistraQuery(Reparti, TTabella::Reparti);
    RegistraQuery(Query, TTabella::Reparti);
    // Each label is set only when the field exists; a missing field is skipped without error.
    if (Field* f = Query->findField(QStringLiteral("DES_REPARTO")))
        f->displayLabel = QStringLiteral("Reparto");
    if (Field* f = Query->findField(QStringLiteral("NOTEBREVI")))
        f->displayLabel = QStringLiteral("Note brevi");
    if (Field* f = Reparti->findField(QStringLiteral("DESCRIZIONE"))) {
        f->displayLabel = QStringLiteral("Reparto");
        f->upperCase = true;
    }
    // Columns are set first; the layout saved in AziendeReparti.grd is then loaded over them.
    ColonneGriglia(*Griglia, {QStringLiteral("DES_REPARTO"), QStringLiteral("NOTEBREVI=100")});
    CaricaGriglia(*Griglia, NomeFileGriglia());
}

QWidget* TfrmRepartiAzienda::PrimoControllo()
{
    return LUReparto;
}

void TfrmRepartiAzienda::btnNuovoRepartoClick(QObject* Sender)
{
    // Importa adds nothing by itself: it only brings the departments' lookup window forward so a
    // row can be dragged from it. If no such window is returned, nothing happens.
    if (Sender == btnImporta) {
        if (QWidget* zoom = GetMaster()->GetFormZoom(TTabella::Reparti)) {
            zoom->show();
            zoom->raise();
            zoom->activateWindow();
        }
        return;
    }
    // A result of zero or less means no department was created, so nothing changes.
    const int codice = InserimentoRapido(TTabella::Reparti);
    if (codice <= 0)
        return;
    // The catalogue is read again so the new code can be found. The lookup moves to it only while
    // a row is being edited or inserted; in browse the new department stays in the catalogue
    // alone.
    Reparti->refresh();
    if (Query->state() == DatasetState::Edit || Query->state() == DatasetState::Insert)
        LURepartoBinder->positionOn(codice);
}

bool TfrmRepartiAzienda::pnlDatiDragOver(QObject* Source) const
{
    return GrigliaZoom(Source, TTabella::Reparti);
}

void TfrmRepartiAzienda::pnlDatiDragDrop(QObject* Source)
{
    // The check is repeated because drops arrive through two routes, and it is what makes the
    // static_cast to DbGrid below hold.
    if (!pnlDatiDragOver(Source))
        return;
    DataSource* zoom = static_cast<DbGrid*>(Source)->dataSource();
    AbstractDataset* reparto = zoom ? zoom->dataset() : nullptr;
    // A window with no dataset, or no current row (recNo below zero, as when it is empty), adds
    // nothing.
    if (!reparto || reparto->recNo() < 0)
        return;
    // The row being changed is kept first; a refused post stops here with its message shown.
    if (Query->isModifying())
        Query->post();
    // The new row takes the code and description of the window's current row. For example, a
    // current row with CODICE 12 becomes a new row with C_REPARTO 12.
    Query->insert();
    Query->fieldByName(QStringLiteral("C_REPARTO"))->setValue(reparto->fieldByName(QStringLiteral("CODICE"))->value());
    Query->fieldByName(QStringLiteral("DES_REPARTO"))->setValue(reparto->fieldByName(QStringLiteral("DESCRIZIONE"))->value());
}

void PosizionaReparto(TfrmRepartiAzienda* Form, const QString& Sigla, int Reparto)
{
    if (!Form)
        return;
    // While Ds is editing or inserting, moving would disturb the pending row, so the call is
    // refused.
    if (Form->Ds->state() != DatasetState::Browse) {
        UiServices::instance().warning(QStringLiteral("La schermata è occupata da un'operazione sulle registrazioni."));
        return;
    }
    // The search matches both company code and department code; when there is no match, the form
    // stays where it was.
    if (!Form->Query->locate(QStringLiteral("SIGLAAZIENDA;C_REPARTO"), {Sigla, Reparto}))
        UiServices::instance().beep();
}
