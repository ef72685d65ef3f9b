/*
 * Builds the quick edit window for duty, risk and exam rows. Two updatable queries hold the rows:
 * the base's Query over the workers' exam rows and QueryNoLav over the duties' exam rows. Both
 * follow the master's current company and only edit rows in place. Three stored-procedure queries
 * serve the bulk actions. The mode picks which query the grid, row count and layout file follow;
 * until a mode is set, QueryElenco returns QueryNoLav and the file and table names are empty. Each
 * menu action builds its run through Esecuzione, sets parameters per target, and ends with both
 * lists read again.
 */
#include "WizardMansioniRischiEsami.h"

#include "DialogInfoRisultati.h"
#include "DialogSelezioneMansioni.h"
#include "DialogSelezioneRischi.h"
#include "EsecuzioneMultipla.h"
#include "FunzioniArchivi.h"
#include "FunzioniCataloghi.h"
#include "GestioneGriglie.h"
#include "MasterBase.h"
#include "core/UiServices.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/FieldPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Adds an item to the menu and names it; the returned pointer is what the dispatcher compares
// senders against.
QAction* Voce(QMenu* menu, const char* nome, const char* testo)
{
    QAction* voce = menu->addAction(QString::fromUtf8(testo));
    voce->setObjectName(QLatin1String(nome));
    return voce;
}

} // namespace

TfrmWizardMansioniRischiEsami::TfrmWizardMansioniRischiEsami(QWidget* parent) : TfrmBase(parent)
{
    setObjectName(QStringLiteral("frmWizardMansioniRischiEsami"));
    setWindowTitle(QStringLiteral("Modifica rapida mansioni / rischi / esami"));
    TfrmMasterBASE* master = GetMaster();

    // The workers' exams ("L") in the base's query, the duties' exams ("A") beside it.
    Query->setSql(QStringLiteral("SELECT AZIENDE_LAVOR_RISCHI_ESAMI.*,\n"
                                 "(SELECT DES_MANSIONE FROM AZIENDE_LAVORATORI\n"
                                 " WHERE AZIENDE_LAVORATORI.SIGLAAZIENDA = AZIENDE_LAVOR_RISCHI_ESAMI.SIGLAAZIENDA\n"
                                 " AND AZIENDE_LAVORATORI.CODICE = AZIENDE_LAVOR_RISCHI_ESAMI.C_LAVORATORE) AS DES_MANSIONE\n"
                                 "FROM AZIENDE_LAVOR_RISCHI_ESAMI\nFOR UPDATE"));
    // The duties' exam rows, on the same transaction as Query, with their own error handler.
    QueryNoLav = new Dataset(QStringLiteral("QueryNoLav"), Tran,
                             QStringLiteral("SELECT *\nFROM AZIENDE_MANSIONI_RISCHI_ESAMI\nFOR UPDATE"), this);
    QueryNoLav->setErrorHandler(GestoreErrori(QueryNoLav));
    // Both lists follow the current company's row of DsAziende through SIGLAAZIENDA and start on
    // their first ordering item, by company. Rows are not added or removed from the grid.
    for (Dataset* q : {Query, QueryNoLav}) {
        q->setMasterSource(master->DsAziende);
        q->setMasterLinks({QStringLiteral("SIGLAAZIENDA=AZIENDE.SIGLA")});
        q->setOrderingItems(VociOrdinamento({QStringLiteral("SIGLAAZIENDA")}));
        q->setOrderingItemNo(1);
        q->setPreventInserting(true);
        q->setPreventDeleting(true);
    }
    // Posts and deletes in the duties' list go to QueryAfterPost and QueryAfterDelete.
    connect(QueryNoLav, &AbstractDataset::afterPost, this, [this](DatasetState stato) { QueryAfterPost(stato); });
    connect(QueryNoLav, &AbstractDataset::afterDelete, this, [this] { QueryAfterDelete(); });

    // Every procedure query shares the form's transaction and is owned by the form.
    auto query = [this](const char* nome, const char* sql) {
        return new Dataset(QString::fromLatin1(nome), Tran, QString::fromLatin1(sql), this);
    };
    // Adds one duty to a company; its result rows come back ordered by ORDINE.
    MansioniUpdAziende = query("MansioniUpdAziende",
                               "SELECT * FROM MANSIONI_UPD_AZIENDE (:C_MANSIONE, :SIGLAAZIENDA_IN, 'S')\nORDER BY ORDINE");
    // Adds one risk to one duty of a company, with parameters set per duty and risk pair.
    AziendeMansioniInsRischio = query("AziendeMansioniInsRischio",
                                      "SELECT * FROM AZIENDE_MANSIONI_INS_RISCHIO (:SIGLAAZIENDA, :C_MANSIONE, :C_RISCHIO, 'S')\n"
                                      "ORDER BY ORDINE");
    // Sincronizza runs it once with duty and worker left NULL; rows come ordered by worker name.
    AziendeMansioniUpdLavoratori = query(
        "AziendeMansioniUpdLavoratori",
        "SELECT * FROM AZIENDE_MANSIONI_UPD_LAVORATORI (:SIGLAAZIENDA, :C_MANSIONE, :C_LAVORATORE)\nORDER BY DES_LAVORATORE");

    auto* layout = new QGridLayout(pnlDati);
    // Each panel edits one field of Ds. Its label goes on row 0 and the panel on row 1 of the same
    // column, and all three columns stretch equally.
    auto pannello = [&](int colonna, const char* etichetta, const char* nome, const char* campo) {
        auto* p = new FieldPanel(Ds, QLatin1String(campo), pnlDati);
        p->setObjectName(QLatin1String(nome));
        layout->addWidget(new QLabel(QString::fromUtf8(etichetta), pnlDati), 0, colonna);
        layout->addWidget(p, 1, colonna);
        layout->setColumnStretch(colonna, 1);
        return p;
    };
    eMansione = pannello(0, "Mansione", "eMansione", "DES_MANSIONE");
    eRischio = pannello(1, "Rischio", "eRischio", "DES_RISCHIO");
    eEsame = pannello(2, "Esame", "eEsame", "DES_ESAME");
    btnAzioni = NuovoPulsante(pnlDati, "btnAzioni", "Azioni");
    // A click opens the menu directly; ImpostaModalitaWizard chooses which menu.
    btnAzioni->setPopupMode(QToolButton::InstantPopup);
    layout->addWidget(btnAzioni, 1, 3);
    // Row 2 takes the spare height, keeping the labels and panels at the top.
    layout->setRowStretch(2, 1);

    pupAzioniAzienda = new QMenu(this);
    pupAzioniAzienda->setObjectName(QStringLiteral("pupAzioniAzienda"));
    mnuAggiungiMansioni = Voce(pupAzioniAzienda, "mnuAggiungiMansioni", "Aggiungi mansioni");
    pupAzioniAzienda->addSeparator();
    mnuAggiungiRischioTutteMans = Voce(pupAzioniAzienda, "mnuAggiungiRischioTutteMans", "Aggiungi rischi alle mansioni");
    mnuAggiungiEsameTutteMans = Voce(pupAzioniAzienda, "mnuAggiungiEsameTutteMans",
                                     "Aggiungi un esame al rischio corrente di tutte le mansioni");
    mnuAggiungiEsameTutteMans->setVisible(false);
    pupAzioniAzienda->addSeparator();
    mnuSincronizzaMansRischiEsami = Voce(pupAzioniAzienda, "mnuSincronizzaMansRischiEsami",
                                         "Sincronizza mansioni / rischi / esami coi lavoratori");
    pupAzioni = new QMenu(this);
    pupAzioni->setObjectName(QStringLiteral("pupAzioni"));
    mnuAggiungiRischioTuttiLav = Voce(pupAzioni, "mnuAggiungiRischioTuttiLav", "Aggiungi un rischio a tutti i lavoratori");
    mnuAggiungEsameTuttiLav = Voce(pupAzioni, "mnuAggiungEsameTuttiLav", "Aggiungi un esame a tutti i lavoratori");
    pupAzioni->addSeparator();
    mnuAggiungiRischioLav = Voce(pupAzioni, "mnuAggiungiRischioLav", "Aggiungi un rischio al lavoratore corrente");
    mnuAggiungiEsameLav = Voce(pupAzioni, "mnuAggiungiEsameLav", "Aggiungi un esame al lavoratore corrente");
    // Only these four items reach the dispatcher, each passing itself as the sender.
    for (QAction* voce : {mnuAggiungiMansioni, mnuAggiungiRischioTutteMans, mnuSincronizzaMansRischiEsami, mnuAggiungiRischioTuttiLav})
        connect(voce, &QAction::triggered, this, [this, voce] { mnuAggiungiRischioTuttiLavClick(voce); });

    Griglia->setEditable(true);
}

void TfrmWizardMansioniRischiEsami::FormCreate()
{
    // QueryNoLav is opened before its fields are looked up below.
    TfrmBase::FormCreate();
    QueryNoLav->open();
    // Joined descriptions in the workers' rows cannot be edited. In the duties' rows the duty name
    // stays editable and is kept upper case.
    for (const char* campo : {"DES_LAVORATORE", "DES_RISCHIO", "DES_ESAME", "DES_MANSIONE"})
        Query->fieldByName(QLatin1String(campo))->readOnly = true;
    for (const char* campo : {"DES_RISCHIO", "DES_ESAME"})
        QueryNoLav->fieldByName(QLatin1String(campo))->readOnly = true;
    QueryNoLav->fieldByName(QStringLiteral("DES_MANSIONE"))->upperCase = true;
    // Both lists get the same column titles.
    for (Dataset* q : {Query, QueryNoLav})
        TitoliCampi(*q, {{"DES_LAVORATORE", "Lavoratore"}, {"DES_MANSIONE", "Mansione"}, {"DES_RISCHIO", "Rischio"},
                         {"DES_ESAME", "Esame"}, {"TIPOPERIODICITA", "Periodicità"}, {"FREQUENZAPERIODICITA", "Frequenza"}});
}

void TfrmWizardMansioniRischiEsami::ImpostaModalitaWizard(const QString& Modo)
{
    FModo = Modo;
    // Any mode other than "L" shows the duties' rows and the company menu.
    const bool lavoratori = FModo == QLatin1String("L");
    Ds->setDataset(lavoratori ? Query : QueryNoLav);
    btnAzioni->setMenu(lavoratori ? pupAzioni : pupAzioniAzienda);
    QStringList colonne = {QStringLiteral("DES_MANSIONE"), QStringLiteral("DES_RISCHIO"), QStringLiteral("DES_ESAME"),
                           QStringLiteral("TIPOPERIODICITA"), QStringLiteral("FREQUENZAPERIODICITA")};
    // Mode L gives six columns, worker first; any other mode gives the remaining five.
    if (lavoratori)
        colonne.prepend(QStringLiteral("DES_LAVORATORE"));
    ColonneGriglia(*Griglia, colonne);
    // The layout of the mode, now that its file is known; the periodicity combo goes where it put the column.
    CaricaGriglia(*Griglia, NomeFileGriglia());
    ColonnaPeriodicita(*Griglia);
    // The master's bars are pointed at Ds, and the row count is taken after the switch.
    GetMaster()->ImpostaDataSourceBarre(Ds);
    AggiornaNumeroRighe();
}

QWidget* TfrmWizardMansioniRischiEsami::PrimoControllo()
{
    return eMansione;
}

// Matches the binding made in ImpostaModalitaWizard, so an unset mode also means QueryNoLav.
Dataset* TfrmWizardMansioniRischiEsami::QueryElenco() const
{
    return FModo == QLatin1String("L") ? Query : QueryNoLav;
}

// An unset or unknown mode yields an empty file name.
QString TfrmWizardMansioniRischiEsami::NomeFileGriglia()
{
    if (FModo == QLatin1String("A"))
        return QStringLiteral("WizardMansioniRischiEsami.grd");
    if (FModo == QLatin1String("L"))
        return QStringLiteral("WizardLavoratoriRischiEsami.grd");
    return {};
}

// The table of the rows the grid edits; empty for an unset or unknown mode.
QString TfrmWizardMansioniRischiEsami::NomeTabella()
{
    if (FModo == QLatin1String("A"))
        return QStringLiteral("AZIENDE_MANSIONI_RISCHI_ESAMI");
    if (FModo == QLatin1String("L"))
        return QStringLiteral("AZIENDE_LAVOR_RISCHI_ESAMI");
    return {};
}

void TfrmWizardMansioniRischiEsami::mnuAggiungiRischioTuttiLavClick(QObject* Sender)
{
    // mnuAggiungiRischioTuttiLav matches no branch, so it only reads both lists again.
    if (Sender == mnuAggiungiMansioni)
        AggiungiMansioni();
    else if (Sender == mnuAggiungiRischioTutteMans)
        AggiungiRischiAlleMansioni();
    else if (Sender == mnuSincronizzaMansRischiEsami)
        Sincronizza();
    // Whatever the run did, both lists show the archive as it now is.
    Query->refresh();
    QueryNoLav->refresh();
}

TEsecuzioneMultipla TfrmWizardMansioniRischiEsami::Esecuzione(Dataset& Procedura, const QString& CampoOperazione,
                                                              const QString& TestoEsistente)
{
    // Binds the procedure query and the transaction to the run; the procedures are members of the
    // form.
    TEsecuzioneMultipla esecuzione;
    esecuzione.Tran = Tran;
    esecuzione.Query = &Procedura;
    // For each result row, an empty CampoOperazione gives an empty text. Otherwise that field, the
    // risk and the exam are joined by TestoOperazione. The field name is copied into the closure.
    esecuzione.Operazione = [CampoOperazione](const Dataset& query) {
        const QString testo = query.fieldByName(CampoOperazione)->asString();
        return testo.isEmpty() ? QString()
                               : TestoOperazione({testo, query.fieldByName(QStringLiteral("DES_RISCHIO"))->asString(),
                                                  query.fieldByName(QStringLiteral("DES_ESAME"))->asString()});
    };
    esecuzione.TestoEsistente = TestoEsistente;
    return esecuzione;
}

void TfrmWizardMansioniRischiEsami::AggiungiMansioni()
{
    const QString azienda = GetMaster()->GetAziendaCorrente();
    TdlgSelezioneMansioni mansioni(this);
    mansioni.setWindowTitle(QStringLiteral("Selezione mansioni da aggiungere all'azienda corrente..."));
    TEsecuzioneMultipla esecuzione = Esecuzione(*MansioniUpdAziende, QStringLiteral("DES_MANSIONE"),
                                                QString::fromUtf8("Record già esistente"));
    esecuzione.MostraSenzaRisultati = true;
    // A duty code that is not a number reaches the procedure as 0, as QString::toInt gives.
    esecuzione.ImpostaParametri = [&azienda](Dataset& query, const QString& mansione) {
        query.setParam(QStringLiteral("C_MANSIONE"), mansione.toInt());
        query.setParam(QStringLiteral("SIGLAAZIENDA_IN"), azienda);
    };
    TdlgInfoRisultati risultati(this);
    EseguiSuSelezione(mansioni, {}, esecuzione, risultati);
}

void TfrmWizardMansioniRischiEsami::AggiungiRischiAlleMansioni()
{
    const QString azienda = GetMaster()->GetAziendaCorrente();
    TdlgSelezioneMansioni mansioni(this);
    mansioni.setWindowTitle(QStringLiteral("Selezione mansioni a cui aggiungere i rischi..."));
    TdlgSelezioneRischi rischi(this);
    rischi.setWindowTitle(QStringLiteral("Selezionare i rischi da associare alle mansioni indicate prima..."));
    TdlgInfoRisultati risultati(this);
    // The list starts as the company filter for the dialog; only a confirmed, non-empty choice
    // goes on.
    QStringList sceltiMansioni = {QStringLiteral("SIGLAAZIENDA=") + azienda};
    if (!mansioni.Seleziona(sceltiMansioni) || sceltiMansioni.isEmpty())
        return;
    QStringList sceltiRischi;
    if (!rischi.Seleziona(sceltiRischi) || sceltiRischi.isEmpty()) {
        // Nothing was run: the empty list says so.
        UiServices::instance().execDialog(risultati);
        return;
    }
    // One target per duty and risk, the risks of one duty together.
    QStringList coppie;
    // std::as_const keeps the loops from detaching the lists. E.g. duties 12 and 14 with risks 5,
    // 7 and 9 give six targets: 12;5, 12;7, 12;9, 14;5, 14;7, 14;9.
    for (const QString& mansione : std::as_const(sceltiMansioni))
        for (const QString& rischio : std::as_const(sceltiRischi))
            coppie << mansione + QLatin1Char(';') + rischio;
    // Rows are named by their duty; no existing-record text is given.
    TEsecuzioneMultipla esecuzione = Esecuzione(*AziendeMansioniInsRischio, QStringLiteral("DES_MANSIONE"), {});
    esecuzione.MostraSenzaRisultati = true;
    esecuzione.ImpostaParametri = [&azienda](Dataset& query, const QString& coppia) {
        query.setParam(QStringLiteral("SIGLAAZIENDA"), azienda);
        // Splits the pair at ';', so "12;5" sets C_MANSIONE 12 and C_RISCHIO 5.
        query.setParam(QStringLiteral("C_MANSIONE"), coppia.section(QLatin1Char(';'), 0, 0).toInt());
        query.setParam(QStringLiteral("C_RISCHIO"), coppia.section(QLatin1Char(';'), 1).toInt());
    };
    EseguiSuBersagli(esecuzione, coppie, risultati);
}

void TfrmWizardMansioniRischiEsami::Sincronizza()
{
    const QString azienda = GetMaster()->GetAziendaCorrente();
    // Rows are named by the worker.
    TEsecuzioneMultipla esecuzione = Esecuzione(*AziendeMansioniUpdLavoratori, QStringLiteral("DES_LAVORATORE"),
                                                QString::fromUtf8("Esame già esistente"));
    // One run: every duty of the company to every worker that holds it.
    esecuzione.ImpostaParametri = [&azienda](Dataset& query, const QString&) {
        query.setParam(QStringLiteral("SIGLAAZIENDA"), azienda);
        query.setParam(QStringLiteral("C_MANSIONE"), QVariant());
        query.setParam(QStringLiteral("C_LAVORATORE"), QVariant());
    };
    TdlgInfoRisultati risultati(this);
    // A single empty target, which the parameter closure ignores, so the procedure runs once.
    EseguiSuBersagli(esecuzione, {QString()}, risultati);
}
