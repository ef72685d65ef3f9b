// Pushing a company duty to its workers, against a bare loop of the same procedure.
//
// Makes a program folder with files/NEW.GBK and its ARCHIVIO.GDB holding one company with a duty
// of 5 risks and 15 exams and 400 workers holding it (QV_BENCH_ROWS to change the number of
// workers), then reports the best of seven runs of each (QV_BENCH_GIRI to change it), taken in turn:
// - "Sincronizza con lavoratori..." of the company duties form opened by the real main window,
//   every worker ticked in the picker and the results accepted (one savepoint per worker, the
//   results dialog filled, the work committed);
// - one transaction running the form's procedure for each worker and reading its rows, committed.
// The workers' risks and exams are removed before each run, so each run adds all of them.
// Arguments: none; the program's folder is the one of the built program (build/bin). It always
// makes its own archive (the pushes empty every worker's risks): QV_BENCH_CARTELLA is not used.
#include "Cartella.h"
#include "MansioniAzienda.h"
#include "Master.h"
#include "Misura.h"
#include "core/ScriptedUi.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "dialogSelezioneMultiplaBase.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstdio>

namespace {

constexpr int kMansione = 1;
constexpr int kRischi = 5;
constexpr int kEsamiPerRischio = 3;

void creaAzienda(fb::Database& db, int lavoratori)
{
    fb::Transaction t(db);
    t.execute(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'ACME', 'ACME SPA')"));
    t.execute(QStringLiteral("INSERT INTO MANSIONI (CODICE, DESCRIZIONE) VALUES (%1, 'SALDATORE')").arg(kMansione));
    t.execute(QStringLiteral("INSERT INTO AZIENDE_MANSIONI (SIGLAAZIENDA, C_MANSIONE) VALUES ('A1', %1)").arg(kMansione));
    for (int r = 1; r <= kRischi; ++r) {
        t.execute(QStringLiteral("INSERT INTO RISCHI (CODICE, DESCRIZIONE) VALUES (%1, 'RISCHIO %1')").arg(r));
        t.execute(QStringLiteral("INSERT INTO AZIENDE_MANSIONI_RISCHI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO) "
                                 "VALUES ('A1', %1, %2)")
                      .arg(kMansione)
                      .arg(r));
        for (int e = 1; e <= kEsamiPerRischio; ++e) {
            const int esame = 100 + (r - 1) * kEsamiPerRischio + e;
            t.execute(QStringLiteral("INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (%1, 'ESAME %1')").arg(esame));
            t.execute(QStringLiteral("INSERT INTO AZIENDE_MANSIONI_RISCHI_ESAMI (SIGLAAZIENDA, C_MANSIONE, C_RISCHIO, "
                                     "C_ESAME, TIPOPERIODICITA, FREQUENZAPERIODICITA) VALUES ('A1', %1, %2, %3, 'AA', 1)")
                          .arg(kMansione)
                          .arg(r)
                          .arg(esame));
        }
    }
    t.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                             "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_MANSIONE) "
                             "VALUES ('A1', :I, 'COGNOME' || LPAD(:I, 4, '0'), 'NOME', %2); I = I + 1; END END")
                  .arg(lavoratori)
                  .arg(kMansione));
    t.commit();
}

void svuotaLavoratori(fb::Database& db)
{
    fb::Transaction t(db);
    t.execute(QStringLiteral("DELETE FROM AZIENDE_LAVOR_RISCHI_ESAMI"));
    t.execute(QStringLiteral("DELETE FROM AZIENDE_LAVORATORI_RISCHI"));
    t.commit();
}

int contaEsamiLavoratori(fb::Database& db)
{
    fb::Transaction t(db);
    fb::Statement st(t, QStringLiteral("SELECT COUNT(*) FROM AZIENDE_LAVOR_RISCHI_ESAMI"));
    st.execute();
    st.fetch();
    return st.value(0).toInt();
}

// One timed run after the workers are emptied; the emptied table is read once before the timing,
// where the server can collect the deleted rows, so that a run pays less for the one before.
double misura(fb::Database& db, const std::function<void()>& work)
{
    svuotaLavoratori(db);
    contaEsamiLavoratori(db);
    return bestMs(1, work);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int lavoratori = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 400;
    qunsetenv("QV_BENCH_CARTELLA");
    CartellaProgramma cartella;
    {
        fb::Database db;
        db.attach({cartella.archivio});
        creaAzienda(db, lavoratori);
        db.detach();
    }
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=ACME\n")))
        return 1;
    ScriptedUi ui;
    ScriptedUi::setUnexpectedHandler([](const QString&) {});

    auto master = AvviaMaster();
    QPointer<TfrmMansioniAzienda> form;
    master->ApriForm(form, [](QWidget* owner) -> QWidget* { return new TfrmMansioniAzienda(owner); }, {},
                     &TfrmArchivioCore::Inizializza);
    QCoreApplication::processEvents();
    if (!form || !form->Query->locate(QStringLiteral("C_MANSIONE"), {kMansione})) {
        std::fprintf(stderr, "mansione %d non trovata\n", kMansione);
        return 1;
    }
    form->PageC->setCurrentWidget(form->tsDettagli);

    fb::Database& db = master->Conn->database();
    const int runs = Giri(7);
    int righeRisultati = 0;
    const auto programma = [&] {
        ui.answerDialog([](QDialog& d) {
            auto& s = static_cast<TdlgSelezioneMultiplaBASE&>(d);
            for (int i = 0; i < s.CheckList->count(); ++i)
                s.CheckList->item(i)->setCheckState(Qt::Checked);
            return int(QDialog::Accepted);
        });
        ui.answerDialog([&](QDialog& d) {
            if (const auto* elenco = d.findChild<QTreeWidget*>())
                righeRisultati = elenco->topLevelItemCount();
            return int(QDialog::Accepted);
        });
        form->mnuSincronizzaMansioni->trigger();
    };
    const auto bare = [&] {
        fb::Transaction t(db);
        fb::Statement st(t, QStringLiteral("SELECT * FROM AZIENDE_MANSIONI_UPD_LAVORATORI (:SIGLAAZIENDA, :C_MANSIONE, "
                                           ":C_LAVORATORE)\nORDER BY ORDINE"));
        for (int l = 1; l <= lavoratori; ++l) {
            st.setParam(QStringLiteral("SIGLAAZIENDA"), QStringLiteral("A1"));
            st.setParam(QStringLiteral("C_MANSIONE"), kMansione);
            st.setParam(QStringLiteral("C_LAVORATORE"), l);
            st.execute();
            leggiRighe(st);
        }
        t.commit();
    };
    // The two alternate, so a change of the machine's load reaches both alike.
    double migliorProgramma = 1e300;
    double migliorBare = 1e300;
    int esamiProgramma = 0;
    int esamiBare = 0;
    for (int r = 0; r < runs; ++r) {
        migliorProgramma = std::min(migliorProgramma, misura(db, programma));
        esamiProgramma = contaEsamiLavoratori(db);
        migliorBare = std::min(migliorBare, misura(db, bare));
        esamiBare = contaEsamiLavoratori(db);
    }

    std::printf("workers: %d, duty of %d risks and %d exams; results rows %d; workers' exams stored %d (bare %d)\n",
                lavoratori, kRischi, kRischi * kEsamiPerRischio, righeRisultati, esamiProgramma, esamiBare);
    report("push a duty to its workers", migliorProgramma, migliorBare, 1.3);
    delete form.data();
    master.reset();
    return 0;
}
