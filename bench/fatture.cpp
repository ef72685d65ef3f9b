// Opening the invoices of a year and checking its numbering, against the bare statements.
//
// Makes a program folder with files/NEW.GBK and its ARCHIVIO.GDB holding 20,000 invoices of 2024
// (QV_BENCH_ROWS to change the number), one number in 97 left out, then reports the best of a few
// runs of:
// - the invoices form opened by the real main window until its first screen is painted with its
//   row count and its totals, against the bare statements of that screen (the first 50 rows in
//   number order, the count, the three totals); and until its numbering is checked after that
//   screen, against those statements plus reading the year's numbers;
// - the numbering check of the year's numbers, against reading them bare with one SELECT NUMERO.
// Each run of the program's side is followed by one of its bare side.
// Arguments: none; the program's folder is the one of the built program (build/bin). With
// QV_BENCH_CARTELLA, on that generated archive instead, its year with the most invoices.
#include "Cartella.h"
#include "Fatture.h"
#include "Master.h"
#include "Misura.h"
#include "VerificaNumerazione.h"
#include "core/ScriptedUi.h"
#include "db/Dataset.h"
#include "db/DbConnection.h"
#include "db/DbTransaction.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DbGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <cstdio>

namespace {

int g_anno = 2024; // the year of the invoices measured
constexpr int kScreen = 50;

void creaFatture(const QString& archivio, int numero)
{
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    t.execute(QStringLiteral("INSERT INTO ANNI (ANNO) VALUES (%1)").arg(g_anno));
    t.execute(QStringLiteral("INSERT INTO AZIENDE (SIGLA, SIGLAUTENTE, RAGIONESOCIALE) VALUES ('A1', 'ACME', 'ACME SPA')"));
    t.execute(QStringLiteral(
                  "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                  "IF (MOD(I, 97) <> 0) THEN INSERT INTO FATTURE (ANNO, NUMERO, DATA, C_CLIENTE, SPESE, NOTEBREVI) "
                  "VALUES (%2, :I, DATEADD(:I * 365 / %1 DAY TO DATE '%2-01-01'), 'A1', MOD(:I, 500) + 0.5, 'FATTURA ' || :I); "
                  "I = I + 1; END END")
                  .arg(numero)
                  .arg(g_anno));
    t.commit();
    db.detach();
}

int AnnoConPiuFatture(const QString& archivio)
{
    fb::Database db;
    db.attach({archivio});
    fb::Transaction t(db);
    fb::Statement st(t, QStringLiteral("SELECT FIRST 1 ANNO FROM FATTURE GROUP BY ANNO ORDER BY COUNT(*) DESC, ANNO DESC"));
    st.execute();
    return st.fetch() ? st.value(0).toInt() : g_anno;
}

void bareSchermata(fb::Database& db, bool numeri)
{
    fb::Transaction t(db);
    {
        fb::Statement elenco(t, QStringLiteral("SELECT * FROM FATTURE WHERE ANNO = :ANNO ORDER BY NUMERO"));
        elenco.setParam(QStringLiteral("ANNO"), g_anno);
        elenco.execute();
        leggiRighe(elenco, kScreen);
    }
    for (const char* sql : {"SELECT COUNT(*) FROM FATTURE WHERE ANNO = :ANNO",
                            "SELECT SUM(TOTALEIVATO), SUM(TOTALE), SUM(SALDO) FROM FATTURE WHERE ANNO = :ANNO"}) {
        fb::Statement st(t, QString::fromLatin1(sql));
        st.setParam(QStringLiteral("ANNO"), g_anno);
        st.execute();
        st.fetch();
    }
    if (numeri) {
        fb::Statement st(t, QStringLiteral("SELECT NUMERO FROM FATTURE WHERE ANNO = :ANNO"));
        st.setParam(QStringLiteral("ANNO"), g_anno);
        st.execute();
        leggiRighe(st);
    }
    t.commit();
}

// The time from the timer's start to the first paint of the form's grid. Watched from the start on
// the application, so that a paint while the form is still being opened counts too.
class PrimoDisegno : public QObject {
public:
    PrimoDisegno(const QPointer<TfrmFatture>& form, const QElapsedTimer& timer) : m_form(form), m_timer(timer)
    {
        qApp->installEventFilter(this);
    }
    double ms = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && m_form && watched == m_form->Griglia->viewport())
            ms = m_timer.nsecsElapsed() / 1e6;
        return QObject::eventFilter(watched, event);
    }

private:
    const QPointer<TfrmFatture>& m_form;
    const QElapsedTimer& m_timer;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int numero = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 20000;
    CartellaProgramma cartella;
    if (cartella.generata)
        g_anno = AnnoConPiuFatture(cartella.archivio);
    else
        creaFatture(cartella.archivio, numero);
    if (!cartella.Usa())
        return 1;
    ScriptedUi ui;
    ScriptedUi::setUnexpectedHandler([](const QString&) {});

    auto master = AvviaMaster();
    master->Anni->refresh();
    if (!master->Anni->locate(QStringLiteral("ANNO"), {g_anno})) {
        std::fprintf(stderr, "anno %d non trovato\n", g_anno);
        return 1;
    }

    const int runs = Giri(5);
    fb::Database& db = master->Conn->database();
    QPointer<TfrmFatture> form;
    int righe = 0;
    double apertura = 1e300;
    double aperturaVerificata = 1e300;
    double bare = 1e300;
    double bareNumeri = 1e300;
    // Each opening beside its bare statements, so that a change of the machine's load hits both.
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        PrimoDisegno disegno(form, t);
        master->ApriForm(form, [](QWidget* owner) -> QWidget* { return new TfrmFatture(owner); }, {},
                         &TfrmArchivioCore::Inizializza);
        // A minute at most for each, so that a screen never painted fails the bench instead of hanging it.
        while (disegno.ms < 0 && t.elapsed() < 60000)
            QCoreApplication::processEvents();
        // The numbering is checked after the first screen.
        while (form->FVerificaNumerazione->Risultato.isEmpty() && t.elapsed() < 120000)
            QCoreApplication::processEvents();
        if (disegno.ms < 0 || form->FVerificaNumerazione->Risultato.isEmpty()) {
            std::fprintf(stderr, "the invoices of %d, opening %d: %s\n", g_anno, r + 1,
                         disegno.ms < 0 ? "the first screen was never painted" : "the numbering was never checked");
            return 1;
        }
        aperturaVerificata = std::min(aperturaVerificata, t.nsecsElapsed() / 1e6);
        apertura = std::min(apertura, disegno.ms);
        righe = form->Griglia->model()->rowCount();
        // Closed as the user closes it, through the main window's services.
        form->close();
        while (form)
            QCoreApplication::processEvents();
        bare = std::min(bare, bestMs(1, [&] { bareSchermata(db, false); }));
        bareNumeri = std::min(bareNumeri, bestMs(1, [&] { bareSchermata(db, true); }));
    }

    // On a form of its own, as the invoices place it.
    QWidget sopra;
    sopra.resize(900, 640);
    sopra.show();
    TVerificaNumerazione verifica(&sopra);
    verifica.Transazione = master->Tran;
    verifica.Tabella = QStringLiteral("FATTURE");
    verifica.Campo = QStringLiteral("NUMERO");
    verifica.Condizione = QStringLiteral("WHERE ANNO = :ANNO");
    verifica.Parametri = {{QStringLiteral("ANNO"), g_anno}};
    auto bareNumeriSoli = [&] {
        fb::Transaction t(db);
        fb::Statement st(t, QStringLiteral("SELECT NUMERO FROM FATTURE WHERE ANNO = :ANNO"));
        st.setParam(QStringLiteral("ANNO"), g_anno);
        st.execute();
        leggiRighe(st);
    };
    double controllo = 1e300;
    double bareNumero = 1e300;
    for (int r = 0; r < runs; ++r) {
        controllo = std::min(controllo, bestMs(1, [&] { verifica.Verifica(); }));
        bareNumero = std::min(bareNumero, bestMs(1, bareNumeriSoli));
    }

    if (cartella.generata)
        std::printf("invoices of %d: first screen %d rows\n", g_anno, righe);
    else
        std::printf("invoices: %d (first screen %d rows), missing numbers: %d\n", numero, righe, numero / 97);
    report("open invoices: first screen painted", apertura, bare, 2.0);
    report("  then the numbering checked", aperturaVerificata, bareNumeri, 2.0);
    report("numbering check", controllo, bareNumero, 2.0);
    delete form.data();
    master.reset();
    return 0;
}
