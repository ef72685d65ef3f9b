// The change broadcast with ten other archive forms open, each with a query registered on the
// changed table of 10,000 rows (QV_BENCH_ROWS to change the size) showing its first screen of 50
// rows, positioned on row 40.
//
// Reports, for a post of an edit (the others mark their rows stale) and of an insert (the others
// re-run their query and go back to their row): the time from the post to the last receiver done,
// against re-running the ten statements bare with the object API (prepare, execute, read the first
// screen). Each time is the best of a few runs.
#include "../tests/framework/MasterProva.h"
#include "ArchivioCore.h"
#include "Base.h"
#include "BasePageC.h"
#include "MasterBase.h"
#include "Misura.h"
#include "db/DbConnection.h"
#include "db/fb/ConnectionParams.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

const char* const kSql = "SELECT CODICE, DESCRIZIONE, GRUPPO, NOTE FROM CATALOGO ORDER BY CODICE";
constexpr int kForms = 10;
constexpr int kScreen = 50;

// The test main window, shown without its start: the bench attaches it itself.
class Master : public TMasterProva {
public:
    int GetNumeroTabella(const QString& nome) override { return nome == QLatin1String("CATALOGO") ? 1 : 2; }

protected:
    void showEvent(QShowEvent* event) override { QMainWindow::showEvent(event); }
};

class Catalogo : public TfrmBase {
public:
    explicit Catalogo(QWidget* owner) : TfrmBase(owner) { Query->setSql(QString::fromLatin1(kSql)); }
    QString NomeTabella() override { return QStringLiteral("CATALOGO"); }
};

// A list/detail form on another table whose lookup of the catalogue is registered.
class Ricevente : public TfrmBasePageC {
public:
    explicit Ricevente(QWidget* owner) : TfrmBasePageC(owner)
    {
        Query->setSql(QStringLiteral("SELECT CODICE FROM ALTRA"));
        lookup = new Dataset(this);
        lookup->setTransaction(Tran);
        lookup->setSql(QString::fromLatin1(kSql));
    }
    void FormCreate() override
    {
        TfrmBasePageC::FormCreate();
        lookup->open();
        lookup->fetchMore(kScreen);
        lookup->setRecNo(40);
        RegistraQuery(lookup, 1);
    }
    QString NomeTabella() override { return QStringLiteral("ALTRA"); }
    Dataset* lookup;
};

void createArchive(const QString& path, int rows)
{
    fb::Database db;
    db.create({path});
    fb::Transaction ddl(db);
    ddl.execute(QStringLiteral("CREATE TABLE CATALOGO (CODICE INTEGER NOT NULL PRIMARY KEY, DESCRIZIONE VARCHAR(60), "
                               "GRUPPO INTEGER, NOTE VARCHAR(200))"));
    ddl.execute(QStringLiteral("CREATE TABLE ALTRA (CODICE INTEGER NOT NULL PRIMARY KEY)"));
    ddl.commit();
    fb::Transaction fill(db);
    fill.execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                "INSERT INTO CATALOGO VALUES (:I * 10, 'VOCE ' || :I, MOD(:I, 7), 'Note della voce ' || :I); "
                                "I = I + 1; END END")
                     .arg(rows));
    fill.commit();
    db.detach();
}

void bareRerun(fb::Database& db)
{
    fb::Transaction t(db);
    for (int f = 0; f < kForms; ++f) {
        fb::Statement st(t, QString::fromLatin1(kSql));
        st.execute();
        leggiRighe(st, kScreen);
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BENCH.GDB"));
    createArchive(path, rows);

    auto master = std::make_unique<Master>();
    master->Conn->attach({path});
    master->show();
    auto* catalogo = new Catalogo(master.get());
    catalogo->FormCreate();
    catalogo->RegistraQuery(catalogo->Query, 1);
    std::vector<Ricevente*> riceventi;
    for (int f = 0; f < kForms; ++f) {
        riceventi.push_back(new Ricevente(master.get()));
        riceventi.back()->FormCreate();
    }
    QCoreApplication::processEvents();
    std::printf("%d forms over a table of %d rows\n", kForms, rows);

    bareRerun(master->Conn->database());
    const double bare = bestMs(5, [&] { bareRerun(master->Conn->database()); });

    // Timed: from the end of the sender's post (its write, commit and own count are the sender's
    // work) to the last receiver done. Posting delivers the messages; the event loop runs them.
    Dataset* q = catalogo->Query;
    double posts = 1e300;
    auto timed = [&](const std::function<void()>& post, const std::function<void()>& after) {
        double best = 1e300;
        for (int run = 0; run < 5; ++run) {
            posts = std::min(posts, bestMs(1, post));
            best = std::min(best, bestMs(1, [&] {
                QCoreApplication::processEvents();
                after();
            }));
        }
        return best;
    };
    int giro = 0;
    const double edit = timed(
        [&] {
            q->setRecNo(5);
            q->edit();
            q->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("MODIFICATA %1").arg(++giro));
            q->post();
        },
        [&] {
            // What a grid shows is read again.
            for (Ricevente* r : riceventi)
                for (int n = 0; n < kScreen; ++n)
                    (void)r->lookup->valueAt(n, 1);
        });
    std::printf("the sender's post (write, commit, count): %.2f ms\n", posts);
    report("edit: ten forms re-read in place", edit, bare, 2.0);

    int codice = 0;
    const double insert = timed(
        [&] {
            q->insert();
            q->fieldByName("CODICE")->setValue(++codice);
            q->fieldByName("DESCRIZIONE")->setValue(QStringLiteral("NUOVA"));
            q->post();
        },
        [] {});
    for (Ricevente* r : riceventi)
        if (r->lookup->fieldByName("CODICE")->asInteger() != 410)
            std::printf("a receiver lost its row: %lld\n", static_cast<long long>(r->lookup->fieldByName("CODICE")->asInteger()));
    report("insert: ten forms re-run on their row", insert, bare, 2.0);

    for (Ricevente* r : riceventi)
        delete r;
    delete catalogo;
    return 0;
}
