/*
 * Manages the risks catalogue and, for each risk, the exams it calls for. Query holds the risks
 * through Ds. RischiEsami holds the current risk's exams through DsDett, linked by C_RISCHIO.
 * Esami feeds the exam lookup. Page 1 edits the risk, and the Esami page edits its exam rows. The
 * Azioni menu runs three procedure-backed operations on the current risk: adding it to duties,
 * listing where it is used, and deleting it. The Azioni button is enabled only while the data
 * source that last changed state is browsing.
 */
#include "Rischi.h"

#include "AzioniCatalogo.h"
#include "DialogSelezioneMansioni.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GroupBoxExt.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "core/Vcl.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Adds a titled group box to Layout and returns a grid layout set on that box; callers reach the
// box through the layout's parentWidget().
QGridLayout* Gruppo(QWidget* Pagina, QVBoxLayout* Layout, const QString& Titolo)
{
    auto* gruppo = new TGroupBoxExt(Pagina);
    gruppo->setTitle(Titolo);
    Layout->addWidget(gruppo);
    return new QGridLayout(gruppo);
}

} // namespace

TfrmRischi::TfrmRischi(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmRischi"));
    setWindowTitle(QStringLiteral("Archivio Rischi"));
    // The main query reads RISCHI and is searched and shown by DESCRIZIONE and NOTEBREVI.
    ImpostaQueryCatalogo(*Query, QStringLiteral("RISCHI"), QStringLiteral("GEN_RISCHI"), QStringLiteral("DESCRIZIONE"),
                         {QStringLiteral("DESCRIZIONE"), QStringLiteral("NOTEBREVI")});
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    // The exam rows follow the current risk through the master link C_RISCHIO=RISCHI.CODICE, and
    // their errors go to the handler built for this dataset.
    RischiEsami = query("RischiEsami", "SELECT *\nFROM RISCHI_ESAMI\nFOR UPDATE");
    RischiEsami->setMasterSource(Ds);
    RischiEsami->setMasterLinks({QStringLiteral("C_RISCHIO=RISCHI.CODICE")});
    RischiEsami->setOrderingItems({QStringLiteral("DES_ESAME=DES_ESAME;DES_ESAME DESC")});
    RischiEsami->setOrderingItemNo(1);
    RischiEsami->setErrorHandler(GestoreErrori(RischiEsami));
    DsDett = new DataSource(RischiEsami, this);
    DsDett->setObjectName(QStringLiteral("DsDett"));
    Esami = query("Esami", "SELECT *\nFROM ESAMI");
    Esami->setOrderingItems({QStringLiteral("DESCRIZIONE=DESCRIZIONE;DESCRIZIONE DESC")});
    Esami->setOrderingItemNo(1);
    DsEsami = new DataSource(Esami, this);
    DsEsami->setObjectName(QStringLiteral("DsEsami"));
    // These three read stored procedures with parameters. They are not opened in FormCreate; the
    // action helpers in mnuAggiungiMansioniClick fill them with the risk's code.
    RischiUpdMansioni = query("RischiUpdMansioni", "SELECT * FROM RISCHI_UPD_MANSIONI (:C_RISCHIO, :C_MANSIONE)\nORDER BY DES_MANSIONE");
    InfoUtilizzi = query("InfoUtilizzi", "SELECT * FROM RISCHI_INFO (:CODICE)");
    RischiElimina = query("RischiElimina", "SELECT * FROM RISCHI_ELIMINA (:CODICE)");

    // Page 1: the risk and its notes.
    auto* pnlDettagli = new QWidget(ScrollPanelDettagli->Contents());
    pnlDettagli->setObjectName(QStringLiteral("pnlDettagli"));
    Vcl::SetAlign(pnlDettagli, Vcl::alClient);
    auto* dettagli = new QVBoxLayout(pnlDettagli);
    QGridLayout* rischio = Gruppo(pnlDettagli, dettagli, QStringLiteral(" Dettagli"));
    eDescrizione = EditCatalogo(*rischio, 0, QStringLiteral("Rischio"), QStringLiteral("eDescrizione"), Ds, QStringLiteral("DESCRIZIONE"));
    // MenuAzioni builds the button, its menu and its three actions; the fields below keep them for
    // the handlers and the enabling rule.
    const TMenuAzioni azioni = MenuAzioni(rischio->parentWidget(), this, QStringLiteral("Aggiungi alle mansioni..."),
                                          QStringLiteral("mnuAggiungiMansioni"));
    btnAzioni = azioni.Pulsante;
    pupAzioni = azioni.Menu;
    mnuAggiungiMansioni = azioni.Aggiungi;
    mnuUtilizzi = azioni.Utilizzi;
    mnuElimina = azioni.Elimina;
    rischio->addWidget(btnAzioni, 0, 2);
    QGridLayout* note = Gruppo(pnlDettagli, dettagli, QStringLiteral(" Note"));
    eNoteBrevi = EditCatalogo(*note, 0, QStringLiteral("Note brevi"), QStringLiteral("eNoteBrevi"), Ds, QStringLiteral("NOTEBREVI"));
    eNote = MemoCatalogo(*note, 1, QStringLiteral("Note estese"), QStringLiteral("eNote"), Ds, QStringLiteral("NOTE"));
    dettagli->addStretch();

    // Page 2: the exams of the risk.
    QVBoxLayout* esami = NuovaPagina(this, tsEsami, "tsEsami", "Esami", {});
    auto* testata = new QGridLayout;
    esami->addLayout(testata);
    // Repeats the risk's description on the exam page, read-only and out of the tab order, so the
    // user can see which risk the exam rows belong to.
    eRischio = EditCatalogo(*testata, 0, QStringLiteral("Rischio"), QStringLiteral("eRischio"), Ds, QStringLiteral("DESCRIZIONE"));
    eRischio->setReadOnly(true);
    eRischio->setFocusPolicy(Qt::NoFocus);
    GrigliaDett = new DbGrid(tsEsami);
    GrigliaDett->setObjectName(QStringLiteral("GrigliaDett"));
    GrigliaDett->setDataSource(DsDett);
    esami->addWidget(GrigliaDett, 1);
    QGridLayout* esame = Gruppo(tsEsami, esami, QStringLiteral(" Dettagli esame"));
    LUEsame = new LookupCombo(esame->parentWidget());
    LUEsame->setObjectName(QStringLiteral("LUEsame"));
    // The exam's description in the row is the one the archive stores with it.
    LUEsameBinder = new LookupComboBinder(LUEsame, DsDett, Esami, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_ESAME")});
    auto* lblEsame = new QLabel(QStringLiteral("Esame"), esame->parentWidget());
    lblEsame->setBuddy(LUEsame);
    esame->addWidget(lblEsame, 0, 0);
    esame->addWidget(LUEsame, 0, 1);
    btnNuovoEsame = new QToolButton(esame->parentWidget());
    btnNuovoEsame->setObjectName(QStringLiteral("btnNuovoEsame"));
    btnNuovoEsame->setText(QStringLiteral("Nuovo"));
    btnNuovoEsame->setToolTip(QStringLiteral("Inserimento nuovo esame"));
    esame->addWidget(btnNuovoEsame, 0, 2);
    btnImporta = new QToolButton(esame->parentWidget());
    btnImporta->setObjectName(QStringLiteral("btnImporta"));
    btnImporta->setText(QStringLiteral("Importa"));
    btnImporta->setToolTip(QStringLiteral("Importazione esame"));
    btnImporta->hide();
    esame->addWidget(btnImporta, 0, 3);
    eFrequenza = EditCatalogo(*esame, 1, QStringLiteral("Frequenza"), QStringLiteral("eFrequenza"), DsDett,
                              QStringLiteral("FREQUENZAPERIODICITA"));
    // The periodicity combo writes TIPOPERIODICITA of the exam row; the frequency above writes
    // FREQUENZAPERIODICITA.
    cbPeriodicita = PeriodicitaCatalogo(*esame, 2, QStringLiteral("cbPeriodicita"), DsDett, QStringLiteral("TIPOPERIODICITA"));
    eNoteBreviEsame = EditCatalogo(*esame, 3, QStringLiteral("Note brevi"), QStringLiteral("eNoteBreviEsame"), DsDett,
                                   QStringLiteral("NOTEBREVI"));
    eNoteEsame = MemoCatalogo(*esame, 4, QStringLiteral("Note estese"), QStringLiteral("eNoteEsame"), DsDett, QStringLiteral("NOTE"));

    // All three actions share one slot, and each lambda passes its own action so the slot can tell
    // which one fired.
    for (QAction* voce : {mnuAggiungiMansioni, mnuUtilizzi, mnuElimina})
        connect(voce, &QAction::triggered, this, [this, voce] { mnuAggiungiMansioniClick(voce); });
    connect(btnNuovoEsame, &QToolButton::clicked, this, &TfrmRischi::btnNuovoEsameClick);
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmRischi::PageCChange);
    // The page changes only while the risk and its exam row are being browsed.
    ControllaCambioPagina(*PageC, [this] {
        return Ds->state() == DatasetState::Browse && DsDett->state() == DatasetState::Browse;
    });
    connect(RischiEsami, &AbstractDataset::newRecord, this, &TfrmRischi::RischiEsamiNewRecord);
    // The exam rows' state also drives Azioni. Each change of either source sets the button from
    // that source alone: for example, an exam row going to Edit disables it even though the risk
    // is browsing.
    connect(DsDett, &DataSource::stateChanged, this, [this](DatasetState stato) {
        myDsDettStateChanged();
        btnAzioni->setEnabled(stato == DatasetState::Browse);
    });
}

void TfrmRischi::FormCreate()
{
    TfrmBasePageC::FormCreate();
    // The detail and lookup datasets are opened after the base setup, which prepares Query. Both
    // are registered under TTabella::Esami.
    RischiEsami->open();
    Esami->open();
    RegistraQueries({Esami, RischiEsami}, {TTabella::Esami});
    CampiMaiuscoli(*Query);
    CampiMaiuscoli(*Esami);
    // Grid columns are set from field lists; only the main grid is tied to Rischi.grd.
    ColonneCatalogo(*Griglia, *Query, NomeFileGriglia(), {{"DESCRIZIONE", "Rischio", 0, true}, {"NOTEBREVI", "Note brevi", 200}});
    ColonneCatalogo(*GrigliaDett, *RischiEsami, {}, {{"DES_ESAME", "Esame", 0, true}});
    TitoliCampi(*RischiEsami, {{"DES_RISCHIO", "Rischio"}, {"TIPOPERIODICITA", "Periodicità"},
                               {"FREQUENZAPERIODICITA", "Frequenza"}, {"NOTEBREVI", "Note brevi"}});
    TitoliCampi(*Esami, {{"DESCRIZIONE", "Esame"}});
    ImpostaGriglie({GrigliaDett});
}

// The Esami page works on the exam rows. Pages with index 0 or 1 that are not the Esami page work
// on the risk, and any later page has no active source (nullptr).
DataSource* TfrmRischi::DataSourceAttivo()
{
    if (PageC->currentWidget() == tsEsami)
        return DsDett;
    return PageC->currentIndex() <= 1 ? Ds : nullptr;
}

// DsDett is appended after the base's sources so it is included wherever the list is used; the
// result is always true.
bool TfrmRischi::ElencoDataSource(TDSrcArray& Elenco)
{
    TfrmBasePageC::ElencoDataSource(Elenco);
    Elenco.append(DsDett);
    return true;
}

QString TfrmRischi::TitoloStampa()
{
    // A title from the base takes precedence; "Elenco Rischi" is used only when it is empty.
    const QString titolo = TfrmBasePageC::TitoloStampa();
    return titolo.isEmpty() ? QStringLiteral("Elenco Rischi") : titolo;
}

QString TfrmRischi::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // Each printed column is one pipe-separated line starting with its heading and field name;
    // lines are joined by CRLF. The default applies only when the base gives none.
    return campi.isEmpty() ? QStringLiteral("Descrizione|DESCRIZIONE|L|200\r\nNote|NOTEBREVI|L|330") : campi;
}

QString TfrmRischi::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return campi.isEmpty() ? QStringLiteral("Descrizione|DESCRIZIONE|L|200\r\nNote|NOTEBREVI|L|400") : campi;
}

void TfrmRischi::DsStateChanged(DatasetState Stato)
{
    TfrmBasePageC::DsStateChanged(Stato);
    // Disabling Azioni outside Browse keeps add, usage and delete from running while the risk is
    // being changed.
    btnAzioni->setEnabled(Stato == DatasetState::Browse);
}

void TfrmRischi::PageCChange()
{
    ImpostaBarrePagina();
}

void TfrmRischi::RischiEsamiNewRecord()
{
    // A new exam row starts with frequency 1 and type "AA", and copies the current risk's
    // description into DES_RISCHIO.
    RischiEsami->fieldByName(QStringLiteral("FREQUENZAPERIODICITA"))->setValue(1);
    RischiEsami->fieldByName(QStringLiteral("TIPOPERIODICITA"))->setValue(QStringLiteral("AA"));
    RischiEsami->fieldByName(QStringLiteral("DES_RISCHIO"))->setValue(Query->fieldByName(QStringLiteral("DESCRIZIONE"))->value());
}

void TfrmRischi::btnNuovoEsameClick()
{
    NuovoInLookup(TTabella::Esami, *LUEsameBinder, *DsDett);
}

void TfrmRischi::mnuAggiungiMansioniClick(QObject* Sender)
{
    // With no risk rows there is no code to act on, so every action stops here.
    if (!Query->isOpen() || Query->isEmpty())
        return;
    const QVariant codice = Query->fieldByName(QStringLiteral("CODICE"))->value();
    if (Sender == mnuAggiungiMansioni) {
        TdlgSelezioneMansioni selezione(this);
        // The risk's code is fixed as C_RISCHIO; each duty chosen in the dialog supplies
        // C_MANSIONE, and DES_MANSIONE names it in the results.
        AggiungiABersagli(this, selezione, *Tran, *RischiUpdMansioni,
                          {.Parametri = {{QStringLiteral("C_RISCHIO"), codice}},
                           .ParametroBersaglio = QStringLiteral("C_MANSIONE"),
                           .CampoBersaglio = QStringLiteral("DES_MANSIONE"),
                           .TestoEsistente = QStringLiteral("Rischio già esistente"),
                           .MostraSenzaRisultati = true});
    } else if (Sender == mnuUtilizzi) {
        MostraUtilizzi(this, *InfoUtilizzi, codice);
    } else if (Sender == mnuElimina) {
        EliminaDefinitivamente(this, *Tran, *RischiElimina, codice);
        // The risk list is refreshed after the deletion helper returns, whatever it did, so the
        // grid shows what remains.
        Query->refresh();
        }
}
