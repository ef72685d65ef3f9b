// Opening and scrolling a grid over a large archive, against the bare object API.
//
// Builds a throw-away embedded archive of 200,000 workers with 40 columns (QV_BENCH_ROWS to change
// the size), then reports: the time to show the first screen of a DbGrid (open + first page of 50
// rows) against preparing, executing and reading the same 50 rows with fb::Statement; the time to
// scroll the grid to its end against reading every row with fb::Statement; and the memory held per
// fetched row against the UTF-8 size of its values; and an incremental search for a surname near the
// end of the surname order against a bare "STARTING WITH ?" query on the same indexed column. Each
// time is the best of a few runs.
#include "Lavoratori.h"
#include "Misura.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Database.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const char* const kSql = "SELECT * FROM LAVORATORI ORDER BY CODICE";

void createArchive(fb::Database& db, const QString& path, int rows)
{
    db.create({path});
    CreaLavoratori(db, rows);
    fb::Transaction index(db);
    index.execute(QStringLiteral("CREATE INDEX IX_LAVORATORI_COGNOME ON LAVORATORI (COGNOME)"));
    index.commit();
}

// Reads up to limit rows (-1: all) with the bare wrapper; answers the rows read.
int bareFetch(fb::Database& db, int limit)
{
    fb::Transaction t(db);
    fb::Statement st(t, QString::fromLatin1(kSql));
    st.execute();
    int n = 0;
    while ((limit < 0 || n < limit) && st.fetch()) {
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
        ++n;
    }
    st.close();
    t.commit();
    return n;
}

// The form's query on its own transaction, and the grid over it as a form holds it before the
// query opens.
struct QueryOnTable {
    explicit QueryOnTable(fb::Database& db) : tran(db)
    {
        ds.setTransaction(&tran);
        ds.setSql(QString::fromLatin1(kSql));
    }
    DbTransaction tran;
    Dataset ds;
};

struct GridOnTable : QueryOnTable {
    explicit GridOnTable(fb::Database& db) : QueryOnTable(db)
    {
        grid.resize(800, 600);
        grid.setDataSource(&source);
    }
    DataSource source{&ds};
    DbGrid grid;
};

// The surnames are 'COGNOME' || CODICE: in their order this one is among the last rows.
const char* const kFarSurname = "COGNOME99990";

// The first row of the surnames starting with the text, with the bare wrapper.
void bareStartingWith(fb::Database& db, const QString& text)
{
    fb::Transaction t(db);
    fb::Statement st(t, QStringLiteral("SELECT * FROM LAVORATORI WHERE COGNOME STARTING WITH ? ORDER BY COGNOME"));
    st.setParam(0, text);
    st.execute();
    if (!st.fetch())
        std::abort();
    for (int c = 0; c < st.columnCount(); ++c)
        (void)st.value(c);
    st.close();
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 200000;
    QTemporaryDir dir;
    fb::Database db;
    QElapsedTimer build;
    build.start();
    createArchive(db, dir.filePath("BENCH.GDB"), rows);
    std::printf("archive of %d rows x 40 columns built in %.1f s\n", rows, build.elapsed() / 1000.0);

    bareFetch(db, 50); // warm the engine's caches for both sides
    const double bareFirst = bestMs(5, [&] { bareFetch(db, 50); });
    // The grid of a form exists before its query opens; what is timed is the open up to the first
    // screen of rows in the grid.
    double gridFirst = 1e300;
    for (int run = 0; run < 5; ++run) {
        GridOnTable form(db);
        Dataset& ds = form.ds;
        DbGrid& grid = form.grid;
        QElapsedTimer t;
        t.start();
        ds.open();
        gridFirst = std::min(gridFirst, t.nsecsElapsed() / 1e6);
        if (grid.model()->rowCount() < 50)
            std::abort();
    }
    report("DbGrid first screen (50 rows)", gridFirst, bareFirst, 1.5);

    const double bareAll = bestMs(2, [&] { bareFetch(db, -1); });
    qint64 cacheBytes = 0;
    double utf8Bytes = 0;
    const double gridAll = bestMs(2, [&] {
        GridOnTable form(db);
        Dataset& ds = form.ds;
        DbGrid& grid = form.grid;
        ds.open();
        DatasetModel* model = grid.datasetModel();
        while (model->canFetchMore({})) {
            grid.scrollToBottom();
            model->fetchMore({});
        }
        grid.scrollToBottom();
        cacheBytes = ds.cacheBytes();
        if (utf8Bytes == 0) {
            double total = 0;
            const int sample = std::min(ds.fetchedCount(), 5000);
            for (int r = 0; r < sample; ++r)
                for (int c = 0; c < ds.fieldCount(); ++c) {
                    const QVariant v = ds.valueAt(r, c);
                    if (!v.isNull())
                        total += ds.field(c)->displayTextOf(v).toUtf8().size();
                }
            utf8Bytes = total / sample;
        }
        if (ds.fetchedCount() != rows)
            std::abort();
    });
    report("DbGrid scrolled to the end", gridAll, bareAll, 1.5);
    const double datasetAll = bestMs(2, [&] {
        QueryOnTable query(db);
        query.ds.open();
        query.ds.fetchAll();
    });
    report("Dataset alone, every row", datasetAll, bareAll, 1.5);

    // An archive form's list ordered by surname, which the program stores upper case; the search
    // starts on the freshly opened grid. Typed whole (one search), then key by key.
    const double bareSeek = bestMs(5, [&] { bareStartingWith(db, QString::fromLatin1(kFarSurname)); });
    auto searchOn = [&](const QStringList& keys) {
        double best = 1e300;
        for (int run = 0; run < 5; ++run) {
            GridOnTable form(db);
            form.ds.setOrderingItems({QStringLiteral("COGNOME=COGNOME")});
            form.ds.setOrderingItemNo(1);
            form.ds.prepare();
            form.ds.fieldByName(QStringLiteral("COGNOME"))->upperCase = true;
            form.ds.open();
            IncSearch search(&form.source);
            QElapsedTimer t;
            t.start();
            for (const QString& text : keys) {
                search.setText(text);
                emit search.textEdited(text);
            }
            best = std::min(best, t.nsecsElapsed() / 1e6);
            if (form.ds.fieldByName(QStringLiteral("COGNOME"))->asString() != QLatin1String(kFarSurname))
                std::abort();
        }
        return best;
    };
    const QString far = QString::fromLatin1(kFarSurname);
    QStringList keyByKey;
    for (int n = 1; n <= far.size(); ++n)
        keyByKey << far.left(n);
    const double whole = searchOn({far});
    std::printf("%-34s %10.2f ms  bare %10.2f ms  ratio %5.2f\n", "IncSearch near the end (whole)", whole, bareSeek,
                whole / bareSeek);
    const double typed = searchOn(keyByKey);
    std::printf("%-34s %10.2f ms  (%lld keys, %.2f ms a key)\n", "IncSearch near the end, key by key", typed,
                static_cast<long long>(keyByKey.size()), typed / keyByKey.size());
    const double perRow = double(cacheBytes) / rows;
    std::printf("%-34s %10.1f B   UTF-8 %7.1f B  ratio %5.2f  (limit 3.0) %s\n", "memory per fetched row", perRow,
                utf8Bytes, perRow / utf8Bytes, perRow / utf8Bytes <= 3.0 ? "ok" : "OVER");
    db.drop();
    return 0;
}
