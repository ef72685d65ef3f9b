// The visits form over a large archive, against the bare object API.
//
// Makes a program folder whose ARCHIVIO.GDB is files/NEW.GBK restored plus 50 companies of 20,000
// visits each, 1,000,000 visits in all, with a worker of every hundred visits (QV_BENCH_VISITE for
// the visits of each company, QV_BENCH_AZIENDE for the companies), starts the product's main window
// on the first company offscreen and reports, best of a few runs:
// - FirstScreen: opening "Archivio Visite Lavoratori" from the command until its grid holds and has
//   laid out its first screen, against preparing, executing and reading the same first 50 rows of
//   the form's statement with fb::Statement (bench/PrimaSchermata.h);
// - Save: "Salva" on a visit being edited on the details page (one column typed), with the form's after-post refresh and
//   the change broadcast delivered to the open forms, against the bare UPDATE, re-read of the row
//   and commit; and the whole round from "Modifica" on, without a limit.
// With QV_BENCH_CARTELLA, on that generated archive's first company G1 instead.
#include "Cartella.h"
#include "Master.h"
#include "MasterBase.h"
#include "Misura.h"
#include "PrimaSchermata.h"
#include "Visite.h"
#include "db/DataSource.h"
#include "db/DbConnection.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

int ambiente(const char* nome, int predefinito)
{
    return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariableIntValue(nome) : predefinito;
}

void riempi(const QString& archivio, int aziende, int visite)
{
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    t.execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE A INTEGER = 1; DECLARE I INTEGER; DECLARE S VARCHAR(10); BEGIN "
        "WHILE (A <= %1) DO BEGIN S = 'A' || A; "
        "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES (:S, 'AZ' || :A, 'AZIENDA ' || :A); "
        "I = 1; WHILE (I <= %2 / 100) DO BEGIN "
        "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME) VALUES (:S, :I, 'COGNOME' || :I, 'NOME'); "
        "I = I + 1; END "
        "I = 1; WHILE (I <= %2) DO BEGIN "
        "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, NOTEBREVI, ANAMNESI_PERSONALE) "
        "VALUES (:S, :A * 1000000 + :I, MOD(:I, %2 / 100) + 1, DATEADD(MOD(:I, 3650) DAY TO DATE '2015-01-01'), "
        "'Visita ' || :I, 'Anamnesi della visita ' || :I); "
        "I = I + 1; END A = A + 1; END END")
                  .arg(aziende)
                  .arg(visite));
    t.commit();
}

// The bare save: the UPDATE, the re-read of the row and the commit, each statement prepared anew.
void salvataggioNudo(fb::Database& db, const QString& sigla, int codice, int giro)
{
    fb::Transaction t(db);
    {
        fb::Statement su(t, QStringLiteral("UPDATE AZIENDE_LAVORATORI_VISITE SET NOTEBREVI = :N WHERE SIGLAAZIENDA = :S AND CODICE = :C"));
        su.setParam(QStringLiteral("N"), QStringLiteral("Nuda %1").arg(giro));
        su.setParam(QStringLiteral("S"), sigla);
        su.setParam(QStringLiteral("C"), codice);
        su.execute();
        fb::Statement rilettura(t, QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI_VISITE WHERE SIGLAAZIENDA = :S AND CODICE = :C"));
        rilettura.setParam(QStringLiteral("S"), sigla);
        rilettura.setParam(QStringLiteral("C"), codice);
        rilettura.execute();
        leggiRighe(rilettura);
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int aziende = ambiente("QV_BENCH_AZIENDE", 50);
    const int visite = ambiente("QV_BENCH_VISITE", 20000);
    CartellaProgramma cartella;
    const QString sigla = cartella.generata ? QStringLiteral("G1") : QStringLiteral("A1");
    if (!cartella.generata)
        riempi(cartella.archivio, aziende, visite);
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=%1\n").arg(sigla)))
        return 1;

    auto master = AvviaMaster();
    fb::Database& db = master->Conn->database();
    {
        fb::Transaction t(db);
        fb::Statement conta(t, QStringLiteral("SELECT COUNT(*), SUM(IIF(SIGLAAZIENDA = :S, 1, 0)) FROM AZIENDE_LAVORATORI_VISITE"));
        conta.setParam(QStringLiteral("S"), sigla);
        conta.execute();
        conta.fetch();
        std::printf("visits: %lld, of company %s: %lld\n", conta.value(0).toLongLong(), qPrintable(sigla), conta.value(1).toLongLong());
    }

    QPointer<QWidget> form;
    const TempiPrimaSchermata prima = MisuraPrimaSchermata(
        *master, form, [](QWidget* owner) -> QWidget* { return new TfrmVisite(owner); }, 5);
    report("FirstScreen (open to first 50 rows)", prima.nostro, prima.nudo, 1.5);
    report("  vs a plain table window of them", prima.nostro, prima.finestra, 0);

    auto* visiteForm = qobject_cast<TfrmVisite*>(form.data());
    // Visits are edited and saved on their details page.
    visiteForm->PageC->setCurrentWidget(visiteForm->tsDettagli);
    QCoreApplication::processEvents();
    Dataset* q = visiteForm->Query;
    // The bare save writes a row of its own: were it the form's, the form's save would find the
    // row changed since its edit began and be refused.
    q->setRecNo(11);
    const int codiceNudo = int(q->fieldByName(QStringLiteral("CODICE"))->asInteger());
    q->setRecNo(10);
    // Rounds of the bare save and of the form's, alternated. The form's save is "Salva" pressed on
    // a visit being edited: the edit and the typing happen, and are shown, before it; the whole
    // round from "Modifica" on is reported beside it.
    double nudo = 1e300;
    double salva = 1e300;
    double intero = 1e300;
    for (int giro = 1; giro <= Giri(5); ++giro) {
        nudo = std::min(nudo, bestMs(1, [&] { salvataggioNudo(db, sigla, codiceNudo, giro); }));
        QElapsedTimer tempo;
        tempo.start();
        q->edit();
        q->fieldByName(QStringLiteral("NOTEBREVI"))->setValue(QStringLiteral("Modulo %1").arg(giro));
        QCoreApplication::processEvents();
        const qint64 modifica = tempo.nsecsElapsed();
        q->post();
        QCoreApplication::processEvents();
        salva = std::min(salva, (tempo.nsecsElapsed() - modifica) / 1e6);
        intero = std::min(intero, tempo.nsecsElapsed() / 1e6);
    }
    report("Save (post, refresh, broadcast)", salva, nudo, 2.0);
    report("Edit, type and save", intero, nudo, 0);

    delete form.data();
    master.reset();
    return 0;
}
