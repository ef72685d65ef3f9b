// Opening and scrolling a grid over a large archive, against the bare object API.
//
// Builds a throw-away embedded archive of 200,000 workers with 40 columns (QV_BENCH_ROWS to change
// the size; QV_BENCH_ARCHIVE=path keeps it there between runs, on /dev/shm for steadier figures),
// then times side by side:
// - FirstScreen: a DbGrid on the whole table, shown as a form's is before its query opens, from the
//   open until the grid holds its first page laid out (DbGridReady) and until that screen is painted
//   (DbGrid); the query alone up to the same page (Dataset); against preparing, executing and
//   reading the same 50 rows with fb::Statement just after a grid was shown, in the state the grid's
//   open starts from (BareAfterGrid), and in a loop of its own, its caches warm from the last turn
//   (Bare). Every side starts its transaction with its statement and leaves it open.
// - ScrollToEnd: the grid fetched and scrolled to its last row (and the Dataset alone reading every
//   row) against reading every row with fb::Statement; the memory held per fetched row against the
//   UTF-8 size of its values;
// - IncSearch: an incremental search for a surname near the end of the surname order, typed whole
//   and key by key, against a bare "STARTING WITH ?" query on the same indexed column.
// A table of ratios follows, from the medians when repeated, of the wall clock and of the thread's
// CPU time (steadier on a busy machine). For example:
//   bench_data_grid --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
// and --benchmark_filter=FirstScreen for one case (under perf, say).
#include "Lavoratori.h"
#include "db/DataSource.h"
#include "db/Dataset.h"
#include "db/DbTransaction.h"
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"
#include "db/ui/DatasetModel.h"
#include "db/ui/DbGrid.h"
#include "db/ui/IncSearch.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

namespace {

const char* const kSql = "SELECT * FROM LAVORATORI ORDER BY CODICE";
// The surnames are 'COGNOME' || CODICE: in their order this one is among the last rows.
const char* const kFarSurname = "COGNOME99990";

fb::Database* g_db = nullptr;
int g_rows = 0;

void createArchive(fb::Database& db, const QString& path, int rows)
{
    db.create({path});
    CreaLavoratori(db, rows);
    fb::Transaction index(db);
    index.execute(QStringLiteral("CREATE INDEX IX_LAVORATORI_COGNOME ON LAVORATORI (COGNOME)"));
    index.commit();
}

// The timing of a benchmark's iterations: the wall clock is the benchmark's time; the thread's own
// CPU time, which a busy machine disturbs less, is the counter cpu_ms beside it.
class Timing {
public:
    explicit Timing(benchmark::State& state) : m_state(state) {}
    ~Timing() { m_state.counters["cpu_ms"] = benchmark::Counter(m_cpu * 1e3, benchmark::Counter::kAvgIterations); }

    template <typename Work>
    void run(Work&& work)
    {
        timespec cpu0;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu0);
        QElapsedTimer wall;
        wall.start();
        work();
        const double elapsed = wall.nsecsElapsed() / 1e9;
        timespec cpu1;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu1);
        m_state.SetIterationTime(elapsed);
        m_cpu += double(cpu1.tv_sec - cpu0.tv_sec) + (cpu1.tv_nsec - cpu0.tv_nsec) / 1e9;
    }

private:
    benchmark::State& m_state;
    double m_cpu = 0;
};

// Reads up to limit rows (-1: all) with the bare wrapper, timed; answers the rows read. Its
// transaction starts with the statement, as a form's does, and ends untimed: a form's stays open.
int bareFetch(int limit, Timing* timing = nullptr)
{
    fb::Transaction t(*g_db);
    int rows = 0;
    auto work = [&] {
        fb::Statement st(t, QString::fromLatin1(kSql));
        st.execute();
        while ((limit < 0 || rows < limit) && st.fetch()) {
            for (int c = 0; c < st.columnCount(); ++c)
                benchmark::DoNotOptimize(st.value(c));
            ++rows;
        }
    };
    if (timing)
        timing->run(work);
    else
        work();
    t.commit();
    return rows;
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

// Counts the paints of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Runs the event loop until the widget has been painted again.
void waitForPaint(QWidget* widget, PaintCounter& counter)
{
    const int before = counter.paints;
    for (int turn = 0; counter.paints == before; ++turn) {
        if (turn == 1000)
            std::abort();
        QCoreApplication::processEvents();
        widget->update();
    }
}

void BM_FirstScreen_Bare(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        if (bareFetch(DatasetModel::PageSize, &timing) != DatasetModel::PageSize)
            state.SkipWithError("wrong row count");
    }
}

// The bare side again, run just after a grid was made and shown as the form's grid is: what that
// set-up costs the engine's work after it (caches gone cold), which the grid's open pays too.
void BM_FirstScreen_BareAfterGrid(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        GridOnTable form(*g_db);
        PaintCounter counter;
        form.grid.viewport()->installEventFilter(&counter);
        form.grid.show();
        waitForPaint(form.grid.viewport(), counter);
        bareFetch(DatasetModel::PageSize, &timing);
    }
}
// The form's query alone, opened and read up to the grid's first page.
void BM_FirstScreen_Dataset(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        QueryOnTable query(*g_db);
        timing.run([&] {
            query.ds.open();
            query.ds.fetchMore(DatasetModel::PageSize - query.ds.fetchedCount());
        });
        if (query.ds.fetchedCount() != DatasetModel::PageSize)
            state.SkipWithError("wrong row count");
    }
}

// The grid of a form is on screen before its query opens; what is timed is the open, then what
// `until` waits for on the shown grid.
template <typename Until>
void timeOpenOfShownGrid(benchmark::State& state, Until until)
{
    Timing timing(state);
    for (auto _ : state) {
        GridOnTable form(*g_db);
        PaintCounter counter;
        form.grid.viewport()->installEventFilter(&counter);
        form.grid.show();
        waitForPaint(form.grid.viewport(), counter);
        timing.run([&] {
            form.ds.open();
            until(form.grid, counter);
        });
        if (form.grid.model()->rowCount() < DatasetModel::PageSize)
            state.SkipWithError("first page not fetched");
    }
}

// Up to the first screen of rows painted.
void BM_FirstScreen_DbGrid(benchmark::State& state)
{
    timeOpenOfShownGrid(state, [](DbGrid& grid, PaintCounter& counter) { waitForPaint(grid.viewport(), counter); });
}

// Until the grid holds the first page and has laid it out: what is left is the paint.
void BM_FirstScreen_DbGridReady(benchmark::State& state)
{
    timeOpenOfShownGrid(state, [](DbGrid& grid, PaintCounter&) {
        (void)grid.indexAt({1, 1}); // runs the layout the view has pending
    });
}

void BM_ScrollToEnd_Bare(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        if (bareFetch(-1, &timing) != g_rows)
            state.SkipWithError("wrong row count");
    }
}

void BM_ScrollToEnd_DbGrid(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        GridOnTable form(*g_db);
        Dataset& ds = form.ds;
        DbGrid& grid = form.grid;
        timing.run([&] {
            ds.open();
            DatasetModel* model = grid.datasetModel();
            while (model->canFetchMore({})) {
                grid.scrollToBottom();
                model->fetchMore({});
            }
            grid.scrollToBottom();
        });
        if (ds.fetchedCount() != g_rows)
            state.SkipWithError("wrong row count");
        // Memory: what the cache holds a row against the UTF-8 text of its values.
        double utf8 = 0;
        const int sample = std::min(ds.fetchedCount(), 5000);
        for (int r = 0; r < sample; ++r)
            for (int c = 0; c < ds.fieldCount(); ++c) {
                const QVariant v = ds.valueAt(r, c);
                if (!v.isNull())
                    utf8 += ds.field(c)->displayTextOf(v).toUtf8().size();
            }
        state.counters["row_bytes"] = double(ds.cacheBytes()) / g_rows;
        state.counters["row_utf8"] = utf8 / sample;
        state.counters["row_ratio"] = double(ds.cacheBytes()) / g_rows / (utf8 / sample);
    }
}

void BM_ScrollToEnd_Dataset(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        QueryOnTable query(*g_db);
        timing.run([&] {
            query.ds.open();
            query.ds.fetchAll();
        });
    }
}

// The first row of the surnames starting with the text, with the bare wrapper, on a transaction
// already running, as the form's is.
void BM_IncSearch_Bare(benchmark::State& state)
{
    Timing timing(state);
    for (auto _ : state) {
        fb::Transaction t(*g_db);
        t.ensureStarted();
        timing.run([&] {
            fb::Statement st(t, QStringLiteral("SELECT * FROM LAVORATORI WHERE COGNOME STARTING WITH ? ORDER BY COGNOME"));
            st.setParam(0, QString::fromLatin1(kFarSurname));
            st.execute();
            if (!st.fetch())
                std::abort();
            for (int c = 0; c < st.columnCount(); ++c)
                benchmark::DoNotOptimize(st.value(c));
        });
        t.commit();
    }
}

// An archive form's list ordered by surname, which the program stores upper case; the search
// starts on the freshly opened grid.
void searchOn(benchmark::State& state, const QStringList& keys)
{
    Timing timing(state);
    for (auto _ : state) {
        GridOnTable form(*g_db);
        form.ds.setOrderingItems({QStringLiteral("COGNOME=COGNOME")});
        form.ds.setOrderingItemNo(1);
        form.ds.prepare();
        form.ds.fieldByName(QStringLiteral("COGNOME"))->upperCase = true;
        form.ds.open();
        IncSearch search(&form.source);
        timing.run([&] {
            for (const QString& text : keys) {
                search.setText(text);
                emit search.textEdited(text);
            }
        });
        if (form.ds.fieldByName(QStringLiteral("COGNOME"))->asString() != QLatin1String(kFarSurname))
            state.SkipWithError("surname not found");
    }
}

void BM_IncSearch_Whole(benchmark::State& state)
{
    searchOn(state, {QString::fromLatin1(kFarSurname)});
}

void BM_IncSearch_KeyByKey(benchmark::State& state)
{
    const QString far = QString::fromLatin1(kFarSurname);
    QStringList keys;
    for (int n = 1; n <= far.size(); ++n)
        keys << far.left(n);
    searchOn(state, keys);
    state.counters["keys"] = double(keys.size());
}

BENCHMARK(BM_FirstScreen_Bare)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen_BareAfterGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen_Dataset)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen_DbGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstScreen_DbGridReady)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEnd_Bare)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollToEnd_DbGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScrollToEnd_Dataset)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_IncSearch_Bare)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncSearch_Whole)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IncSearch_KeyByKey)->UseManualTime()->Unit(benchmark::kMillisecond);

// The console report, then each case against its bare side: the medians when repeated, of the
// wall clock and of the thread's CPU time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "median")
                continue;
            auto counter = [&](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : it->second.value;
            };
            m_times[run.run_name.function_name] = {run.GetAdjustedRealTime(), counter("cpu_ms")};
            if (run.run_name.function_name == "BM_ScrollToEnd_DbGrid")
                m_memory = {counter("row_bytes"), counter("row_utf8")};
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("%-48s %9s %9s %6s %9s %9s %6s\n", "case vs bare", "wall ms", "bare ms", "ratio", "cpu ms", "bare ms", "ratio");
        // The first screen against the bare fetch in the same state: both just after the grid was
        // shown; then the painted screen, and the warm loop of the bare fetch for comparison.
        ratio("FirstScreen_DbGridReady", "FirstScreen_BareAfterGrid", 1.5);
        ratio("FirstScreen_DbGrid", "FirstScreen_BareAfterGrid", 0);
        ratio("FirstScreen_DbGridReady", "FirstScreen_Bare", 0);
        ratio("FirstScreen_Dataset", "FirstScreen_Bare", 0);
        ratio("ScrollToEnd_DbGrid", "ScrollToEnd_Bare", 1.5);
        ratio("ScrollToEnd_Dataset", "ScrollToEnd_Bare", 1.5);
        ratio("IncSearch_Whole", "IncSearch_Bare", 0);
        if (m_memory.utf8 > 0)
            std::printf("memory per fetched row %.1f B, UTF-8 %.1f B, ratio %.2f  (limit 3.0)\n", m_memory.held,
                        m_memory.utf8, m_memory.held / m_memory.utf8);
    }

private:
    struct Times {
        double wall = 0;
        double cpu = 0;
    };

    void ratio(const std::string& ours, const std::string& bare, double limit)
    {
        const auto a = m_times.find("BM_" + ours);
        const auto b = m_times.find("BM_" + bare);
        if (a == m_times.end() || b == m_times.end())
            return;
        const Times& o = a->second;
        const Times& r = b->second;
        std::printf("%-48s %9.3f %9.3f %6.2f %9.3f %9.3f %6.2f", (ours + " vs " + bare).c_str(), o.wall, r.wall,
                    o.wall / r.wall, o.cpu, r.cpu, o.cpu / r.cpu);
        if (limit > 0)
            std::printf("  (limit %.1f)", limit);
        std::printf("\n");
    }

    std::map<std::string, Times> m_times;
    struct {
        double held = 0; // bytes a fetched row holds
        double utf8 = 0; // UTF-8 bytes of its values
    } m_memory;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    g_rows = qEnvironmentVariableIsSet("QV_BENCH_ROWS") ? qEnvironmentVariableIntValue("QV_BENCH_ROWS") : 200000;
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("QV_BENCH_ARCHIVE");
    const QString path = kept.isEmpty() ? dir.filePath(QStringLiteral("BENCH.GDB")) : QDir().absoluteFilePath(kept);
    {
        fb::Database db;
        g_db = &db;
        if (QFileInfo::exists(path)) {
            db.attach({path});
            fb::Transaction t(db);
            fb::Statement count(t, QStringLiteral("SELECT COUNT(*) FROM LAVORATORI"));
            count.execute();
            g_rows = count.fetch() ? count.value(0).toInt() : 0;
        } else {
            QElapsedTimer build;
            build.start();
            createArchive(db, path, g_rows);
            std::printf("archive of %d rows x 40 columns built in %.1f s\n", g_rows, build.elapsed() / 1000.0);
        }
        bareFetch(DatasetModel::PageSize); // warm the engine's caches for both sides
        RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        if (kept.isEmpty())
            db.drop();
    }
    fb::shutdownEngine();
    return 0;
}
