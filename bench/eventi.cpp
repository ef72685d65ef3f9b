// The due-events window over a large archive, against the bare object API.
//
// Makes a program folder whose ARCHIVIO.GDB is files/NEW.GBK restored plus 100 companies of 2,000
// workers with 5 events each, 200,000 workers and 1,000,000 events in all, due from a year ago to
// three years ahead (QV_BENCH_AZIENDE for the companies, QV_BENCH_LAVORATORI for the workers of
// each), and two companies of 10,000 and 40,000 events. Starts the product's main window offscreen
// and reports, best of a few runs:
// - Anno: the list on "Prossimo anno" over every company and over the current one, from the choice
//   of the horizon until the grid holds its first screen;
// - Statistiche: the agenda summary on "Prossimi 3 mesi" over every company and over the current
//   one, from "Visualizza" until the grid holds its first screen and the total is counted;
// each against the bare indexed read of the same first 50 rows straight from EVENTI with its joins
// (fb::Statement, in the list's order), the summary's with the count of all of them;
// - Albero / Griglia every company: choosing the tree or the matrix on "Prossimo anno" over every
//   company, and building it again with the view on screen, against reading all of the rows the
//   same way; the longest the window goes without a paint, and the memory the process holds then
//   and back on the list;
// - Albero / Griglia: choosing the tree or the matrix on "Tutti" for the current company, whose
//   10,000 (then 40,000) events are read and built, against reading all of them the same way.
// With QV_BENCH_CARTELLA, on that generated archive instead, the current company is its first
// company G1; QV_BENCH_GIRI for the runs.
#include "DialogEventiScadenza.h"
#include "Cartella.h"
#include "Master.h"
#include "MasterBase.h"
#include "Misura.h"
#include "NucleoElenco.h"
#include "StatisticheAgenda.h"
#include "core/WallClock.h"
#include "db/DbConnection.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/LookupCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

constexpr int kScreen = 50;

int ambiente(const char* nome, int predefinito)
{
    return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariableIntValue(nome) : predefinito;
}

// Companies Prefisso1..Aziende of Lavoratori workers each, every worker with a visit, three exams
// and a vaccination falling due over four years from a year ago.
void riempi(fb::Database& db, const char* prefisso, int aziende, int lavoratori)
{
    fb::Transaction t(db);
    t.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE A INTEGER = 1; DECLARE I INTEGER; DECLARE S VARCHAR(10); BEGIN "
        "WHILE (A <= %1) DO BEGIN S = '%3' || A; "
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES (:S, :S, 'AZIENDA ' || :S); "
        "I = 1; WHILE (I <= %2) DO BEGIN "
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, DATANASCITA) "
        "VALUES (:S, :I, 'COGNOME' || :I, 'NOME', DATEADD(MOD(:I, 15000) DAY TO DATE '1960-01-01')); "
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) VALUES "
        "(:S, :I, 'V', 'VISITA MEDICA', DATEADD(MOD(:I * 7, 1460) - 365 DAY TO CURRENT_DATE)); "
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) VALUES "
        "(:S, :I, 'E', 'AUDIOMETRIA', DATEADD(MOD(:I * 11, 1460) - 365 DAY TO CURRENT_DATE)); "
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) VALUES "
        "(:S, :I, 'E', 'SPIROMETRIA', DATEADD(MOD(:I * 13, 1460) - 365 DAY TO CURRENT_DATE)); "
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) VALUES "
        "(:S, :I, 'E', 'ELETTROCARDIOGRAMMA', DATEADD(MOD(:I * 17, 1460) - 365 DAY TO CURRENT_DATE)); "
        "INSERT INTO EVENTI (SIGLAAZIENDA, C_LAVORATORE, FLAG_TIPO, DES_EVENTO, DATA) VALUES "
        "(:S, :I, 'C', 'TETANO', DATEADD(MOD(:I * 19, 1460) - 365 DAY TO CURRENT_DATE)); "
        "I = I + 1; END A = A + 1; END END")
                  .arg(aziende)
                  .arg(lavoratori)
                  .arg(QLatin1String(prefisso)));
    t.commit();
}

// The agenda's rows read straight from EVENTI with the company and the worker, by the index of the
// order the list shows: the events of a company (of every company when Sigla is null) due from Dal
// to Al, the dismissed ones and the inactive workers' left out; Righe rows (all when negative).
// Conta counts them too, as the summary's total does.
double nudo(fb::Database& db, const QVariant& sigla, const QDate& dal, const QDate& al, bool perData, int righe,
            bool conta = false)
{
    const QString da = QStringLiteral(
        "FROM EVENTI E LEFT JOIN AZIENDE A ON A.SIGLA = E.SIGLAAZIENDA "
        "LEFT JOIN AZIENDE_LAVORATORI L ON L.SIGLAAZIENDA = E.SIGLAAZIENDA AND L.CODICE = E.C_LAVORATORE "
        "WHERE %1 %2 BETWEEN :DAL AND :AL AND E.FLAG_ELIMINATO = 'N' AND (E.C_LAVORATORE IS NULL OR L.FLAG_ATTIVO = 'S') ");
    const QString elenco = QStringLiteral(
        "SELECT E.CODICE, E.SIGLAAZIENDA, COALESCE(A.RAGIONESOCIALE, A.SIGLAUTENTE), E.DES_EVENTO, E.FLAG_TIPO, "
        "L.NOMINATIVO, L.DATANASCITA, E.DATA, E.DATAORA, E.NOTEBREVI, E.NOTE %1 %2 ORDER BY %3");
    // The date index for every company; a company's own events by the company index, between its
    // dates when the list is in date order, else read whole (DATA + 0) as the agenda reads them.
    const bool tutte = sigla.isNull();
    const QString azienda = tutte ? QString() : QStringLiteral("E.SIGLAAZIENDA = :S AND");
    const QString data = perData ? QStringLiteral("E.DATA") : QStringLiteral("E.DATA + 0");
    const QString piano = !tutte && perData ? QStringLiteral("PLAN JOIN (JOIN (E ORDER IX_EVENTI_AZIENDA_DATA, A INDEX "
                                                             "(PK_AZIENDE)), L INDEX (PK_AZIENDE_LAVORATORI))")
                                            : QString();
    const QString testo = elenco.arg(da.arg(azienda, data), piano,
                                     tutte && perData ? QStringLiteral("E.DATA") : QStringLiteral("E.SIGLAAZIENDA, E.DATA"));
    const QString conteggio = QStringLiteral("SELECT COUNT(*) ") + da.arg(azienda, data)
                              + (tutte ? QString()
                                       : QStringLiteral("PLAN JOIN (JOIN (E INDEX (IX_EVENTI_AZIENDA_DATA), A INDEX "
                                                        "(PK_AZIENDE)), L INDEX (PK_AZIENDE_LAVORATORI))"));
    const auto esegui = [&](fb::Transaction& t, const QString& sql, int quante) {
        fb::Statement st(t, sql);
        if (!tutte)
            st.setParam(QStringLiteral("S"), sigla);
        st.setParam(QStringLiteral("DAL"), dal);
        st.setParam(QStringLiteral("AL"), al);
        st.execute();
        leggiRighe(st, quante);
    };
    return bestMs(Giri(5), [&] {
        fb::Transaction t(db);
        esegui(t, testo, righe);
        if (conta)
            esegui(t, conteggio, 1);
        t.commit();
    });
}

// A view of the agenda built over the list's rows: chosen from the list as the user does or, with
// Ancora, built again with the view on screen, as a filter change does. The best time of the runs,
// and the longest the window went meanwhile without turning its event loop, so without a paint.
struct Costruzione {
    double ms;
    double fermoMs;
};
Costruzione costruisci(TdlgEventiScadenza& form, int vista, bool ancora, int giri)
{
    Costruzione r{1e300, 0};
    QElapsedTimer battito;
    const auto fermo = [&] {
        r.fermoMs = std::max(r.fermoMs, battito.nsecsElapsed() / 1e6);
        battito.start();
    };
    QTimer polso;
    polso.setInterval(5);
    QObject::connect(&polso, &QTimer::timeout, fermo);
    for (int giro = 0; giro < giri; ++giro) {
        if (!ancora || form.cboVisualizzazione->currentIndex() != vista) {
            form.cboVisualizzazione->setCurrentIndex(0);
            form.cboPeriodoChange();
            form.btnEliminaEventoClick(form.cboVisualizzazione);
            form.cboVisualizzazione->setCurrentIndex(vista);
            if (ancora)
                form.btnEliminaEventoClick(form.cboVisualizzazione);
        }
        QCoreApplication::processEvents();
        battito.start();
        polso.start();
        r.ms = std::min(r.ms, bestMs(1, [&] {
            if (ancora)
                form.cboPeriodoChange();
            else
                form.btnEliminaEventoClick(form.cboVisualizzazione);
            QCoreApplication::processEvents();
        }));
        fermo();
        polso.stop();
    }
    return r;
}

// The process's resident memory, in MB.
long residenteMb()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (!stato.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& riga : stato.readAll().split('\n'))
        if (riga.startsWith("VmRSS:"))
            return riga.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    return -1;
}

// The code the user sees of company Sigla.
QString siglaUtente(fb::Database& db, const QVariant& sigla)
{
    fb::Transaction t(db);
    fb::Statement st(t, QStringLiteral("SELECT SIGLAUTENTE FROM AZIENDE WHERE SIGLA = :S"));
    st.setParam(QStringLiteral("S"), sigla);
    st.execute();
    return st.fetch() ? st.value(0).toString() : QString();
}

// The agenda summary's first screen on "Prossimi 3 mesi", of every company or of the one chosen,
// with its total.
void statistiche(TfrmMasterBASE& master, const QString& sigla)
{
    QPointer<TfrmStatisticheAgenda> form;
    master.ApriForm(form, [](QWidget* owner) -> QWidget* { return new TfrmStatisticheAgenda(owner); }, {},
                    &TfrmNucleoElenco::Inizializza);
    QCoreApplication::processEvents();
    form->cboPeriodo->setCurrentIndex(1);
    const QDate dal = form->dtpDal->date();
    const QDate al = form->dtpAl->date();
    fb::Database& db = master.Conn->database();
    for (const QVariant& azienda : {QVariant(), QVariant(sigla)}) {
        if (!azienda.isNull()) {
            emit form->LUAzienda->aboutToPopup();
            const int voce = form->LUAzienda->findText(siglaUtente(master.Conn->database(), azienda));
            form->LUAzienda->setCurrentIndex(voce);
            emit form->LUAzienda->activated(voce);
        }
        const double nostro = bestMs(Giri(5), [&] {
            form->btnVisualizzaClick();
            form->Griglia->datasetModel()->rowCount();
            QCoreApplication::processEvents();
        });
        report(azienda.isNull() ? "Statistiche (first screen and total, every company)"
                                : "Statistiche (first screen and total, one company)",
               nostro, nudo(db, azienda, dal, al, true, kScreen, true), 2.0);
    }
    delete form.data();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int aziende = ambiente("QV_BENCH_AZIENDE", 100);
    const int lavoratori = ambiente("QV_BENCH_LAVORATORI", 2000);
    CartellaProgramma cartella;
    if (!cartella.generata) {
        fb::Database db;
        db.attach({cartella.archivio});
        riempi(db, "A", aziende, lavoratori);
        riempi(db, "T", 1, 2000);
        riempi(db, "Q", 1, 8000);
    }
    const QStringList correnti = cartella.generata ? QStringList{QStringLiteral("G1")} : QStringList{QStringLiteral("T1"), QStringLiteral("Q1")};
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=%1\n").arg(correnti[0])))
        return 1;

    auto master = AvviaMaster();
    if (!cartella.generata)
        std::printf("%d companies of %d workers: %d workers, %d events\n", aziende, lavoratori, aziende * lavoratori,
                    aziende * lavoratori * 5);

    fb::Database& db = master->Conn->database();
    QPointer<TdlgEventiScadenza> form;
    master->ApriForm(form, [](QWidget* owner) -> QWidget* { return new TdlgEventiScadenza(owner); }, {},
                     &TdlgEventiScadenza::Inizializza);
    QCoreApplication::processEvents();

    const QDate inizio(1, 1, 1);
    const QDate anno = TdlgEventiScadenza::DataMassima(3, WallClock::today());
    for (const QVariant& sigla : {QVariant(), QVariant(correnti[0])}) {
        form->chkAziendaCorrente->setChecked(!sigla.isNull());
        double annoNostro = 1e300;
        for (int giro = 0; giro < Giri(5); ++giro) {
            form->cboPeriodo->setCurrentIndex(0);
            QCoreApplication::processEvents();
            annoNostro = std::min(annoNostro, bestMs(1, [&] {
                form->cboPeriodo->setCurrentIndex(3);
                form->Griglia->datasetModel()->rowCount();
                QCoreApplication::processEvents();
            }));
        }
        report(sigla.isNull() ? "Anno (first screen, every company)" : "Anno (first screen, one company)", annoNostro,
               nudo(db, sigla, inizio, anno, false, kScreen), 2.0);
    }

    // Every company's events on "Prossimo anno", built as the tree and as the matrix, chosen from
    // the list and built again over themselves, against reading all of them bare; the memory the
    // process then holds, and back on the list.
    form->chkAziendaCorrente->setChecked(false);
    form->cboPeriodo->setCurrentIndex(3);
    const double annoTutti = nudo(db, QVariant(), inizio, anno, false, -1);
    std::printf("resident memory before the views: %ld MB\n", residenteMb());
    for (const int vista : {1, 2})
        for (const bool ancora : {false, true}) {
            const Costruzione c = costruisci(*form, vista, ancora, Giri(3));
            char nome[80];
            std::snprintf(nome, sizeof nome, "%s every company%s (%d rows)", vista == 1 ? "Albero" : "Griglia",
                          ancora ? ", again" : "", form->qryEventiVisualizza->countRows());
            report(nome, c.ms, annoTutti, 2.0);
            std::printf("longest without a paint: %.0f ms; resident memory after it: %ld MB\n", c.fermoMs, residenteMb());
            std::fflush(stdout);
        }
    form->cboVisualizzazione->setCurrentIndex(0);
    form->btnEliminaEventoClick(form->cboVisualizzazione);
    QCoreApplication::processEvents();
    std::printf("resident memory back on the list: %ld MB\n", residenteMb());

    // The current company's events on "Tutti", built as the tree and as the matrix.
    form->cboPeriodo->setCurrentIndex(4);
    const QDate tutti = TdlgEventiScadenza::DataMassima(4, WallClock::today());
    for (const QString& sigla : correnti) {
        master->Aziende->locate(QStringLiteral("SIGLA"), {sigla});
        form->chkAziendaCorrente->setChecked(true);
        const double tuttiNudo = nudo(db, sigla, inizio, tutti, false, -1);
        const double limite = sigla == QLatin1String("Q1") ? 4.4 : 3.0;
        for (const int vista : {1, 2}) {
            const double nostro = costruisci(*form, vista, false, Giri(5)).ms;
            const int righe = form->qryEventiVisualizza->countRows();
            char nome[64];
            std::snprintf(nome, sizeof nome, "%s (%d rows)", vista == 1 ? "Albero" : "Griglia", righe);
            report(nome, nostro, tuttiNudo, limite);
        }
    }

    delete form.data();
    statistiche(*master, correnti[0]);
    master.reset();
    return 0;
}
