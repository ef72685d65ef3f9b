/*
 * Builds the form for the current company's worker vaccinations. The main query on
 * AZIENDE_LAVOR_VACCINAZIONI follows the company chosen in the master form. Two lookup datasets
 * feed its combos: that company's workers and the shared vaccine catalogue. A control dataset is
 * given the current vaccination's keys as parameters. The constructor builds the widgets and
 * connects the signals. FormCreate opens the lookups, fills the control parameters and registers
 * each dataset under its table number. The print overrides fall back to fixed text only when the
 * base class returns an empty string. RegistraVaccino lets other code write a vaccine into the
 * vaccination being edited, or into a new one.
 */
#include "Vaccinazioni.h"

#include "DialogVacciniNecessari.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "ScPanel.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DateEditBinder.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"
#include "db/ui/LookupCombo.h"
#include "db/ui/LookupComboBinder.h"

#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmVaccinazioni::TfrmVaccinazioni(QWidget* parent) : TfrmBasePageC(parent)
{
    setObjectName(QStringLiteral("frmVaccinazioni"));
    setWindowTitle(QStringLiteral("Archivio Vaccinazioni Lavoratori"));
    TfrmMasterBASE* master = GetMaster();

    Query->setSql(QStringLiteral("SELECT * FROM AZIENDE_LAVOR_VACCINAZIONI\nFOR UPDATE"));
    Query->setMasterSource(master->DsAziende);
    // Each row's SIGLAAZIENDA is matched to SIGLA of the master's current AZIENDE record, so the
    // list holds only the chosen company's vaccinations and changes when the company changes.
    Query->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    // CODICE is taken from the GEN_VACCINAZIONI generator, which is why the form shows N° in a
    // FieldPanel and offers no edit box for it.
    Query->setGeneratorLinks({QStringLiteral("CODICE=GEN_VACCINAZIONI")});
    Query->setOrderingItems(VociOrdinamento({QStringLiteral("SIGLAAZIENDA"), QStringLiteral("C_LAVORATORE"), QStringLiteral("CODICE"),
                                              QStringLiteral("DATA"), QStringLiteral("C_VACCINO"), QStringLiteral("DES_VACCINO"),
                                              QStringLiteral("NOTEBREVI"), QStringLiteral("DES_LAVORATORE")}));
    // Items count from 1, as the one-item lists below show by choosing item 1. Item 4 is therefore
    // DATA, so the list opens sorted by date.
    Query->setOrderingItemNo(4);

    // The workers are linked to the same company in the same way, so the worker combo only ever
    // offers people of the company whose vaccinations are listed.
    Lavoratori = new Dataset(QStringLiteral("Lavoratori"), Tran, QStringLiteral("SELECT *\nFROM AZIENDE_LAVORATORI"), this);
    Lavoratori->setMasterSource(master->DsAziende);
    Lavoratori->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
    Lavoratori->setOrderingItems(VociOrdinamento({QStringLiteral("NOMINATIVO")}));
    Lavoratori->setOrderingItemNo(1);
    // The vaccine catalogue has no master link: every company picks from the same vaccines.
    Vaccini = new Dataset(QStringLiteral("Vaccini"), Tran, QStringLiteral("SELECT *\nFROM VACCINI"), this);
    Vaccini->setOrderingItems(VociOrdinamento({QStringLiteral("DESCRIZIONE")}));
    Vaccini->setOrderingItemNo(1);
    DsVaccini = new DataSource(Vaccini, this);
    DsVaccini->setObjectName(QStringLiteral("DsVaccini"));
    // A selectable procedure called with the current vaccination's company, worker, code and
    // vaccine. Its parameters are filled in FormCreate before it is opened.
    AziendeLavorVacciniCtrl = new Dataset(QStringLiteral("AziendeLavorVacciniCtrl"), Tran,
                                          QStringLiteral("SELECT *\nFROM AZIENDE_LAVOR_VACCINI_CTRL (\n"
                                                         ":SIGLAAZIENDA, :C_LAVORATORE, :CODICE, :C_VACCINO, 'S')"),
                                          this);

    QWidget* pagina = nullptr;
    // ColonnaDettagli fills in pagina, the page inside the scrolling details panel, and returns
    // its column. NuovoGruppo then sets campi to the new group's form layout.
    QVBoxLayout* colonna = ColonnaDettagli(ScrollPanelDettagli, pagina);
    QFormLayout* campi = nullptr;
    QGroupBox* dettagli = NuovoGruppo(pagina, " Dettagli", campi);
    pnlDettagli = dettagli;
    pnlDettagli->setObjectName(QStringLiteral("pnlDettagli"));
    LULavoratore = NuovoCombo(dettagli, "LULavoratore");
    // The form shows the workers only: they are kept in their own archive.
    ColonneLavoratori(*new LookupComboBinder(LULavoratore, Ds, Lavoratori, QStringLiteral("NOMINATIVO"), {QStringLiteral("CODICE=C_LAVORATORE")},
                           {QStringLiteral("NOMINATIVO=DES_LAVORATORE")}));
    // The binder copies the chosen worker's CODICE into C_LAVORATORE and NOMINATIVO into
    // DES_LAVORATORE. That second copy is what the grid and the prints show.
    campi->addRow(QStringLiteral("Lavoratore"), LULavoratore);
    // The archive numbers the vaccination: shown, never typed.
    IB_Edit15 = new FieldPanel(Ds, QStringLiteral("CODICE"), dettagli);
    IB_Edit15->setObjectName(QStringLiteral("IB_Edit15"));
    // fromUtf8 because the degree sign is not ASCII; QStringLiteral would also work, but the same
    // label is built the same way in TitoliCampi.
    campi->addRow(QString::fromUtf8("N°"), IB_Edit15);
    IB_Date2 = new QLineEdit(dettagli);
    IB_Date2->setObjectName(QStringLiteral("IB_Date2"));
    // DATA is edited as text in a QLineEdit; the binder converts between the text and the date
    // field.
    new DateEditBinder(IB_Date2, Ds, QStringLiteral("DATA"));
    campi->addRow(QStringLiteral("Data visita"), IB_Date2);
    colonna->addWidget(dettagli);

    // campi is reassigned here, so every addRow below lands in the vaccine group and not in the
    // details group.
    QGroupBox* vaccino = NuovoGruppo(pagina, " Dettaglio vaccino", campi);
    btnTrovaVaccini = NuovoPulsante(vaccino, "btnTrovaVaccini", "Trova vaccini necessari");
    campi->addRow(btnTrovaVaccini);
    LUEsame = NuovoCombo(vaccino, "LUEsame");
    // Choosing a vaccine takes its notes into the vaccination.
    new LookupComboBinder(LUEsame, Ds, Vaccini, QStringLiteral("DESCRIZIONE"), {QStringLiteral("CODICE=C_VACCINO")},
                          {QStringLiteral("DESCRIZIONE=DES_VACCINO"), QStringLiteral("NOTEBREVI=NOTEBREVI"),
                           QStringLiteral("NOTE=NOTE")});
    campi->addRow(QStringLiteral("Vaccino"), LUEsame);
    IB_Edit27 = NuovoEdit(vaccino, Ds, "NOTEBREVI");
    IB_Edit27->setObjectName(QStringLiteral("IB_Edit27"));
    campi->addRow(QStringLiteral("Note brevi"), IB_Edit27);
    IB_Memo3 = NuovoMemo(vaccino, Ds, "IB_Memo3", "NOTE");
    campi->addRow(QStringLiteral("Note estese"), IB_Memo3);
    colonna->addWidget(vaccino);
    colonna->addStretch();

    // The lambda passes the button itself as the sender, because btnInfoEsameClick acts only when
    // the sender is btnTrovaVaccini.
    connect(btnTrovaVaccini, &QToolButton::clicked, this, [this] { btnInfoEsameClick(btnTrovaVaccini); });
    connect(Query, &AbstractDataset::newRecord, this, &TfrmVaccinazioni::QueryNewRecord);
    connect(PageC, &QTabWidget::currentChanged, this, &TfrmVaccinazioni::PageCChange);
    // The predicate given to ControllaCambioPagina is true only while Ds is browsing. An edit or
    // insert under way makes it false.
    ControllaCambioPagina(*PageC, [this] { return Ds->state() == DatasetState::Browse; });
}

void TfrmVaccinazioni::FormCreate()
{
    // The base FormCreate runs first so that everything it prepares exists before the lookups are
    // opened and the grid is set up.
    TfrmBasePageC::FormCreate();
    Lavoratori->open();
    Vaccini->open();
    // The control parameters take the values of Query's current row at this moment: company,
    // worker, vaccination code and vaccine.
    for (const char* campo : {"SIGLAAZIENDA", "C_LAVORATORE", "CODICE", "C_VACCINO"})
        AziendeLavorVacciniCtrl->setParam(QLatin1String(campo), Query->fieldByName(QLatin1String(campo))->value());
    AziendeLavorVacciniCtrl->open();
    RegistraQuery(Lavoratori, TTabella::AziendeLavoratori);
    // Query is registered under both the vaccine table and the worker table, because its rows
    // carry DES_VACCINO and DES_LAVORATORE copied from them.
    RegistraQueries({Query}, {TTabella::Vaccini, TTabella::AziendeLavoratori});
    RegistraQuery(Vaccini, TTabella::Vaccini);
    // Worker names are set to upper case on the lookup dataset.
    Lavoratori->fieldByName(QStringLiteral("NOMINATIVO"))->upperCase = true;
    TitoliCampi(*Query, {{"DES_LAVORATORE", "Lavoratore"}, {"CODICE", "N°"}, {"DATA", "Data"}, {"NOTEBREVI", "Note brevi"},
                         {"DES_VACCINO", "Vaccino"}});
    ColonneGriglia(*Griglia, {QStringLiteral("CODICE"), QStringLiteral("DATA"), QStringLiteral("DES_LAVORATORE"), QStringLiteral("NOTEBREVI")});
    // Section 2 counts from 0 in the column list just set (CODICE, DATA, DES_LAVORATORE,
    // NOTEBREVI), so it is the worker name that takes up the spare width.
    Griglia->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // The saved grid file is loaded after the default columns and stretch have been set.
    CaricaGriglia(*Griglia, NomeFileGriglia());
}

AbstractDataset* TfrmVaccinazioni::DatasetStampa()
{
    // The print works on a copy of the query's rows in qryStampa, not on Query itself.
    return CopiaPerStampa(*Query, *qryStampa);
}

QString TfrmVaccinazioni::TitoloStampa()
{
    const QString titolo = TfrmBasePageC::TitoloStampa();
    // A non-empty title from the base class wins. Otherwise the title is "Azienda: " plus the
    // company's name, a CRLF, and the list name.
    return !titolo.isEmpty() ? titolo
                             : QStringLiteral("Azienda: ") + GetMaster()->GetRagioneSocialeAzienda()
                                   + QStringLiteral("\r\nElenco vaccinazioni lavoratori");
}

QString TfrmVaccinazioni::CampiStampaTabellare()
{
    const QString campi = TfrmBasePageC::CampiStampaTabellare();
    // Each CRLF-separated line describes one printed column as label|FIELD|letter|width. A
    // non-empty base value replaces all four lines.
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Data visita|DATA|C|80\r\nLavoratore|DES_LAVORATORE|L|200\r\n"
                                             "Vaccino|DES_VACCINO|L|100\r\nNote|NOTEBREVI|L|160");
}

QString TfrmVaccinazioni::CampiStampaDettagli()
{
    const QString campi = TfrmBasePageC::CampiStampaDettagli();
    return !campi.isEmpty() ? campi
                            : QStringLiteral("Data visita|DATA|C|100\r\nLavoratore|DES_LAVORATORE|L|300\r\n"
                                             "Vaccino|DES_VACCINO|L|120\r\nNote|NOTEBREVI|L|500");
}

void TfrmVaccinazioni::QueryNewRecord()
{
    // A new vaccination is dated today; the user can change DATA before posting.
    Query->fieldByName(QStringLiteral("DATA"))->setValue(QDate::currentDate());
}

void TfrmVaccinazioni::QueryAfterPost(DatasetState Stato)
{
    TfrmBasePageC::QueryAfterPost(Stato);
    // The list shows the names the archive gave the row, in its order; refresh keeps the row.
    if (Stato != DatasetState::Delete)
        Query->refresh();
}

void TfrmVaccinazioni::PageCChange()
{
    ImpostaBarrePagina();
}

void TfrmVaccinazioni::btnInfoEsameClick(QObject* Sender)
{
    // A click is ignored when it comes from anything but the button, or when there is no open
    // query to read keys from.
    if (Sender != btnTrovaVaccini || !Query->isOpen())
        return;
    TdlgVacciniNecessari dialogo(this);
    // The dialog is set up and filled with the current vaccination's company, worker and number.
    // It lives only for this call.
    dialogo.FormCreate();
    dialogo.MostraVacciniNecessari(Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->asString(),
                                   int(Query->fieldByName(QStringLiteral("C_LAVORATORE"))->asInteger()),
                                   int(Query->fieldByName(QStringLiteral("CODICE"))->asInteger()));
}

bool TfrmVaccinazioni::RegistraVaccino(const QString& SiglaAzienda, int Lavoratore, const QVariant& Vaccino,
                                       const QVariant& Descrizione)
{
    try {
        // While browsing, a new row is appended for the given company and worker. While Ds is
        // already being edited or inserted, that row keeps its own company and worker, and both
        // arguments go unused.
        if (!InScrittura(Ds)) {
            Query->append();
            Query->fieldByName(QStringLiteral("SIGLAAZIENDA"))->setValue(SiglaAzienda);
            Query->fieldByName(QStringLiteral("C_LAVORATORE"))->setValue(Lavoratore);
        }
        Query->fieldByName(QStringLiteral("C_VACCINO"))->setValue(Vaccino);
        Query->fieldByName(QStringLiteral("DES_VACCINO"))->setValue(Descrizione);
        // post can throw SilentAbort when the write is refused; that becomes false. Any other
        // exception leaves this method.
        Query->post();
    } catch (const SilentAbort&) {
        return false;
    }
    return true;
}
