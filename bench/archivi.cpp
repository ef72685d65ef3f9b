// The archive forms on a generated archive (QV_BENCH_CARTELLA, made by bench_genera_archivio),
// against the bare object API. Starts the product's main window offscreen on the first company G1
// and reports, best of a few runs (QV_BENCH_GIRI):
// - the first screen of each archive form, opened as its menu command opens it (bench/PrimaSchermata.h;
//   the visits and the invoices have benches of their own), every form staying open;
// - incremental search: the workers' list searched for the company's last name in its order, typed
//   whole, against a bare STARTING WITH query on the same column reading its first row;
// - search mode: a surname criterion typed on the workers and applied, until the grid shows its
//   first screen, against the same statement with its criterion read bare;
// - post with broadcast: a change of the current company posted in the companies form, until every
//   open form has taken it, against the bare UPDATE and commit plus the other forms' statements
//   run bare to their first screens.
#include "Aziende.h"
#include "Cartella.h"
#include "Esami.h"
#include "../src/application/Lavoratori.h" // bench/Lavoratori.h is the benches' own table
#include "Mansioni.h"
#include "MansioniAzienda.h"
#include "Master.h"
#include "Misura.h"
#include "PrimaSchermata.h"
#include "RelazioniSanitarie.h"
#include "RepartiAzienda.h"
#include "Rischi.h"
#include "Sopralluoghi.h"
#include "Sorveglianza.h"
#include "Vaccinazioni.h"
#include "Vaccini.h"
#include "core/ScriptedUi.h"
#include "db/ui/IncSearch.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kScreen = 50;
const QString kSigla = QStringLiteral("G1");

template <class T>
TClasseForm Classe()
{
    return [](QWidget* owner) -> QWidget* { return new T(owner); };
}

struct Archivio {
    const char* nome;
    TClasseForm classe;
    QPointer<QWidget> form;
};

// A statement with its parameters, executed and read up to Righe rows.
void leggi(fb::Transaction& t, const DatasetSnapshot& s, int righe)
{
    fb::Statement st(t, s.sql);
    for (int p = 0; p < s.paramNames.size(); ++p)
        st.setParam(s.paramNames[p], s.paramValues[p]);
    st.execute();
    leggiRighe(st, righe);
}

QString valore(fb::Database& db, const QString& sql)
{
    fb::Transaction t(db);
    fb::Statement st(t, sql);
    st.setParam(QStringLiteral("S"), kSigla);
    st.execute();
    return st.fetch() ? st.value(0).toString() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (CartellaGenerata().isEmpty()) {
        std::fprintf(stderr, "QV_BENCH_CARTELLA must name a folder made by bench_genera_archivio\n");
        return 2;
    }
    CartellaProgramma cartella;
    if (!cartella.Usa(QStringLiteral("[GENERALI]\nAZIENDA=%1\n").arg(kSigla)))
        return 1;
    ScriptedUi ui;
    ScriptedUi::setUnexpectedHandler([](const QString& m) { std::printf("unexpected: %s\n", qPrintable(m)); });
    auto master = AvviaMaster();
    fb::Database& db = master->Conn->database();
    const int giri = Giri(5);

    std::vector<Archivio> archivi = {
        {"Aziende", Classe<TfrmAziende>(), {}},
        {"Lavoratori", Classe<TfrmLavoratori>(), {}},
        {"Reparti aziendali", Classe<TfrmRepartiAzienda>(), {}},
        {"Mansioni aziendali", Classe<TfrmMansioniAzienda>(), {}},
        {"Vaccinazioni", Classe<TfrmVaccinazioni>(), {}},
        {"Sopralluoghi", Classe<TfrmSopralluoghi>(), {}},
        {"Programmi di sorveglianza", Classe<TfrmSorveglianza>(), {}},
        {"Relazioni sanitarie", Classe<TfrmRelazioniSanitarie>(), {}},
        {"Rischi", Classe<TfrmRischi>(), {}},
        {"Esami", Classe<TfrmEsami>(), {}},
        {"Vaccini", Classe<TfrmVaccini>(), {}},
        {"Mansioni", Classe<TfrmMansioni>(), {}}};
    for (Archivio& a : archivi) {
        const TempiPrimaSchermata t = MisuraPrimaSchermata(*master, a.form, a.classe, giri);
        report(qPrintable(QStringLiteral("first screen: %1").arg(QLatin1String(a.nome))), t.nostro, t.nudo, 1.5);
        report("  vs a plain table window of them", t.nostro, t.finestra, 0);
    }
    auto* aziende = qobject_cast<TfrmAziende*>(archivi[0].form.data());
    auto* lavoratori = qobject_cast<TfrmLavoratori*>(archivi[1].form.data());
    if (!aziende || !lavoratori || !master->Aziende->locate(QStringLiteral("SIGLA"), {kSigla}))
        return 1;
    QCoreApplication::processEvents();

    // The last name in the workers' order, among the last rows of the list.
    const QString lontano = valore(db, QStringLiteral("SELECT MAX(NOMINATIVO) FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = :S"));
    Dataset* q = lavoratori->Query;
    const double ricerca = bestMs(giri, [&] {
        q->first();
        lavoratori->IncSearch->setText(lontano);
        emit lavoratori->IncSearch->textEdited(lontano);
    });
    if (q->fieldByName(QStringLiteral("NOMINATIVO"))->asString() != lontano)
        std::printf("incremental search: %s not reached\n", qPrintable(lontano));
    const double ricercaNuda = bestMs(giri, [&] {
        fb::Transaction t(db);
        fb::Statement st(t, QStringLiteral("SELECT * FROM AZIENDE_LAVORATORI WHERE SIGLAAZIENDA = :S AND NOMINATIVO STARTING WITH :N "
                                           "ORDER BY NOMINATIVO"));
        st.setParam(QStringLiteral("S"), kSigla);
        st.setParam(QStringLiteral("N"), lontano);
        st.execute();
        leggiRighe(st, 1);
    });
    report("incremental search (workers, typed whole)", ricerca, ricercaNuda, 0);

    // A surname criterion with an apostrophe, applied; the criteria are dropped after each run.
    double criterio = 1e300;
    DatasetSnapshot conCriterio;
    int trovati = 0;
    for (int g = 0; g < giri; ++g) {
        criterio = std::min(criterio, bestMs(1, [&] {
            q->enterSearch();
            q->fieldByName(QStringLiteral("COGNOME"))->setValue(QStringLiteral("D'A"));
            q->post();
            lavoratori->Griglia->datasetModel()->rowCount();
            QCoreApplication::processEvents();
        }));
        conCriterio = q->snapshot();
        trovati = q->countRows();
        q->clearSearch();
        QCoreApplication::processEvents();
    }
    const double criterioNudo = bestMs(giri, [&] {
        fb::Transaction t(db);
        leggi(t, conCriterio, kScreen);
        t.commit();
    });
    std::printf("search mode: %d workers of %s with a surname starting with D'A\n", trovati, qPrintable(kSigla));
    report("search mode (workers, one criterion)", criterio, criterioNudo, 0);

    // The other forms' statements, as their first screens show them, for the bare side.
    std::vector<DatasetSnapshot> altri;
    for (const Archivio& a : archivi)
        if (a.form != aziende)
            altri.push_back(qobject_cast<TfrmNucleoElenco*>(a.form.data())->QueryElenco()->snapshot());
    Dataset* qa = aziende->Query;
    qa->locate(QStringLiteral("SIGLA"), {kSigla});
    int giro = 0;
    const double post = bestMs(giri, [&] {
        qa->edit();
        qa->fieldByName(QStringLiteral("NOTEBREVI"))->setValue(QStringLiteral("Modifica %1").arg(++giro));
        qa->post();
        QCoreApplication::processEvents();
    });
    const double postNudo = bestMs(giri, [&] {
        fb::Transaction t(db);
        {
            fb::Statement su(t, QStringLiteral("UPDATE AZIENDE SET NOTEBREVI = :N WHERE SIGLA = :S"));
            su.setParam(QStringLiteral("N"), QStringLiteral("Nuda %1").arg(++giro));
            su.setParam(QStringLiteral("S"), kSigla);
            su.execute();
        }
        t.commit();
        fb::Transaction r(db);
        for (const DatasetSnapshot& s : altri)
            leggi(r, s, kScreen);
        r.commit();
    });
    std::printf("post with broadcast: %zu other forms open\n", altri.size());
    report("post with broadcast (company changed)", post, postNudo, 2.0);

    for (Archivio& a : archivi)
        delete a.form.data();
    master.reset();
    return 0;
}
