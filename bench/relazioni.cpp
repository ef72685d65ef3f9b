// The figures of a yearly health report over a large archive, against the bare object API.
//
// Makes a program folder whose ARCHIVIO.GDB is files/NEW.GBK restored plus companies of 5,000
// visits each (QV_BENCH_VISITE), all linked to the company's report 1 of 2025, with two departments,
// fifty workers per department and exams, limitations and prescriptions on part of the visits. It
// first fills QV_BENCH_AZIENDE_PRIMA companies (20: 100,000 visits), then up to QV_BENCH_AZIENDE
// (200: 1,000,000 visits), and reports, best of a few runs:
// - for each summary procedure of the first company's report, its bare time at both sizes: the
//   time must not grow with the other companies' visits;
// - Summaries: the ten summaries of the report form on the first company read again (refresh and
//   every row read), against the ten procedures run and read with fb::Statement.
#include "Cartella.h"
#include "Master.h"
#include "MasterBase.h"
#include "Misura.h"
#include "RelazioniSanitarie.h"
#include "db/DbConnection.h"
#include "db/Dataset.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

#include <cstdio>
#include <memory>

namespace {

int ambiente(const char* nome, int predefinito)
{
    return qEnvironmentVariableIsSet(nome) ? qEnvironmentVariableIntValue(nome) : predefinito;
}

void cataloghi(const QString& archivio)
{
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    for (const char* sql : {"INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (1, 'PRODUZIONE')",
                            "INSERT INTO REPARTI (CODICE, DESCRIZIONE) VALUES (2, 'UFFICI')",
                            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (1, 'AUDIOMETRIA')",
                            "INSERT INTO ESAMI (CODICE, DESCRIZIONE) VALUES (2, 'SPIROMETRIA')",
                            "INSERT INTO VISITE_LIMITAZIONI (CODICE, DESCRIZIONE) VALUES (1, 'NO CARICHI')",
                            "INSERT INTO VISITE_PRESCRIZIONI (CODICE, DESCRIZIONE) VALUES (1, 'CUFFIE')"})
        t.execute(QString::fromLatin1(sql));
    t.commit();
}

// Companies Dal..Al, each with its report, departments, workers and visits.
void riempi(const QString& archivio, int dal, int al, int visite)
{
    fb::Database db;
    db.attach({archivio});
    for (int a = dal; a <= al; ++a) {
        fb::Transaction t(db);
        t.execute(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE A INTEGER = %1; DECLARE I INTEGER; DECLARE L INTEGER; DECLARE S VARCHAR(10); "
            "BEGIN S = 'A' || A; "
            "INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES (:S, 'AZ' || :A, 'AZIENDA ' || :A); "
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES (:S, 1); "
            "INSERT INTO AZIENDE_REPARTI (SIGLAAZIENDA, C_REPARTO) VALUES (:S, 2); "
            "INSERT INTO AZIENDE_RELAZIONI (SIGLAAZIENDA, ANNO, CODICE, DATAVISITE_DAL, DATAVISITE_AL) "
            "VALUES (:S, 2025, 1, DATE '2025-01-01', DATE '2025-12-31'); "
            "I = 1; WHILE (I <= 100) DO BEGIN "
            "INSERT INTO AZIENDE_LAVORATORI (SIGLAAZIENDA, CODICE, COGNOME, NOME, C_REPARTO) "
            "VALUES (:S, :I, 'COGNOME' || :I, 'NOME', MOD(:I, 2) + 1); I = I + 1; END "
            "I = 1; WHILE (I <= %2) DO BEGIN L = MOD(:I, 100) + 1; "
            "INSERT INTO AZIENDE_LAVORATORI_VISITE (SIGLAAZIENDA, CODICE, C_LAVORATORE, DATA, ANNORELAZIONE, C_RELAZIONE, "
            "FLAG_PREVENTIVA, FLAG_MOTIVAZIONE, FLAG_IDONEITA, CLASSE_AUDIOMETRIA, CLASSE_SPIROMETRIA, FLAG_ALCOOL, "
            "FLAG_CONTEGGIA_RELAZIONE) VALUES (:S, :I, :L, DATEADD(MOD(:I, 365) DAY TO DATE '2025-01-01'), 2025, 1, "
            "IIF(MOD(:I, 3) = 0, 'P', 'E'), SUBSTRING('SCADV' FROM MOD(:I, 5) + 1 FOR 1), "
            "SUBSTRING('ILPUTS' FROM MOD(:I, 6) + 1 FOR 1), '0' || MOD(:I, 8), "
            "SUBSTRING('NODRDODMNA' FROM 2 * MOD(:I, 5) + 1 FOR 2), IIF(MOD(:I, 9) = 0, 'S', 'N'), "
            "IIF(MOD(:I, 50) = 0, 'N', 'S')); "
            "IF (MOD(:I, 2) = 0) THEN INSERT INTO AZIENDE_LAVOR_VISITE_ESAMI (SIGLAAZIENDA, C_LAVORATORE, C_VISITA, "
            "C_ESAME, ESITO) VALUES (:S, :L, :I, MOD(:I, 4) / 2 + 1, SUBSTRING('PNIOA' FROM MOD(:I, 5) + 1 FOR 1)); "
            "IF (MOD(:I, 7) = 0) THEN INSERT INTO AZIENDE_LAV_VISITE_LIMITAZIONI (SIGLAAZIENDA, C_LAVORATORE, "
            "C_VISITA, C_LIMITAZIONE) VALUES (:S, :L, :I, 1); "
            "IF (MOD(:I, 11) = 0) THEN INSERT INTO AZIENDE_LAV_VISITE_PRESCRIZIONI (SIGLAAZIENDA, C_LAVORATORE, "
            "C_VISITA, C_PRESCRIZIONE) VALUES (:S, :L, :I, 1); "
            "I = I + 1; END END")
                      .arg(a)
                      .arg(visite));
        t.commit();
    }
}

// A summary's statement with the values of its parameters, as the form runs it.
struct Riepilogo {
    QString nome;
    QString sql;
    QList<QPair<QString, QVariant>> parametri;
};

QList<Riepilogo> riepiloghi(const TfrmRelazioniSanitarie& form)
{
    QList<Riepilogo> r;
    for (Dataset* q : form.Riepiloghi()) {
        Riepilogo riepilogo{q->objectName(), q->sql(), {}};
        const QRegularExpression nomi(QStringLiteral(":([A-Z_]+)"));
        for (auto m = nomi.globalMatch(q->sql()); m.hasNext();) {
            const QString nome = m.next().captured(1);
            riepilogo.parametri.append({nome, q->param(nome)});
        }
        r << riepilogo;
    }
    return r;
}

void esegui(fb::Transaction& t, const Riepilogo& r)
{
    fb::Statement st(t, r.sql);
    for (const auto& [nome, valore] : r.parametri)
        st.setParam(nome, valore);
    st.execute();
    leggiRighe(st);
}

double nudo(fb::Database& db, const QList<Riepilogo>& tutti)
{
    return bestMs(5, [&] {
        fb::Transaction t(db);
        for (const Riepilogo& r : tutti)
            esegui(t, r);
        t.commit();
    });
}

QList<double> perProcedura(fb::Database& db, const QList<Riepilogo>& tutti)
{
    QList<double> tempi;
    for (const Riepilogo& r : tutti)
        tempi << bestMs(5, [&] {
            fb::Transaction t(db);
            esegui(t, r);
            t.commit();
        });
    return tempi;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int prima = ambiente("QV_BENCH_AZIENDE_PRIMA", 20);
    const int aziende = ambiente("QV_BENCH_AZIENDE", 200);
    const int visite = ambiente("QV_BENCH_VISITE", 5000);
    CartellaProgramma cartella;
    const QString& archivio = cartella.archivio;
    cataloghi(archivio);
    riempi(archivio, 1, prima, visite);
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=AZ1\n")))
        return 1;

    auto master = std::make_unique<TfrmMaster>();
    master->FormCreate();
    master->show();
    QCoreApplication::processEvents();
    QPointer<QWidget> finestra;
    master->ApriForm(finestra, [](QWidget* owner) -> QWidget* { return new TfrmRelazioniSanitarie(owner); }, {},
                     &TfrmArchivioCore::Inizializza);
    QCoreApplication::processEvents();
    auto* form = qobject_cast<TfrmRelazioniSanitarie*>(finestra.data());
    if (!form || !form->Query->locate(QStringLiteral("CODICE"), {1}))
        return 1;
    const QList<Riepilogo> tutti = riepiloghi(*form);
    fb::Database& db = master->Conn->database();

    const QList<double> piccolo = perProcedura(db, tutti);
    riempi(archivio, prima + 1, aziende, visite);
    const QList<double> grande = perProcedura(db, tutti);
    std::printf("Each procedure on one company's %d visits, archive of %d and of %d visits:\n", visite,
                prima * visite, aziende * visite);
    for (int i = 0; i < tutti.size(); ++i)
        std::printf("  %-24s %8.2f ms %8.2f ms  ratio %5.2f\n", qPrintable(tutti[i].nome), piccolo[i], grande[i],
                    grande[i] / piccolo[i]);

    const double bare = nudo(db, tutti);
    const double ours = bestMs(5, [&] {
        for (Dataset* q : form->Riepiloghi()) {
            q->refresh();
            for (q->first(); !q->eof(); q->next())
                for (int c = 0; c < q->fieldCount(); ++c)
                    (void)q->field(c)->value();
        }
    });
    report("Summaries (ten, refreshed and read)", ours, bare, 2.0);

    delete finestra.data();
    master.reset();
    return 0;
}
