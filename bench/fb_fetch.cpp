// Fetch and attach costs of the fb:: wrapper side by side with the bare object API on the same
// embedded archive: 200,000 rows x 40 columns (VARCHAR, INTEGER, DATE, NUMERIC(15,2)).
// Targets: full fetch <= 1.3 x bare, attach+detach <= 1.2 x bare.
#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

// The bare side of the comparison reaches the client library itself, on purpose.
#include <firebird/Interface.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Both fetch loops compare their row count with this and mark the run failed on a mismatch; the
// items-processed figure is iterations times this number.
constexpr int kRows = 200000;
// With the ID column, BIG has 1 + 4 × 10 = 41 columns, and SELECT * returns them in the order they
// are declared here.
constexpr int kGroups = 10; // each group: one VARCHAR, INTEGER, DATE and NUMERIC column
const char* const kSelect = "SELECT * FROM BIG";

// Set in main before the archive is built and before any benchmark runs; params() and BareSelect
// both attach to this path.
QString g_path;

fb::ConnectionParams params()
{
    fb::ConnectionParams p;
    p.database = g_path;
    return p;
}

// Creates the archive, then fills BIG in one server-side loop, so building it costs a single
// statement round trip instead of 200,000.
void buildArchive()
{
    fb::Database database;
    database.create(params());
    QString columns = "ID INTEGER NOT NULL PRIMARY KEY";
    QString values = ":I";
    for (int g = 0; g < kGroups; ++g) {
        columns += QString(", S%1 VARCHAR(40), I%1 INTEGER, D%1 DATE, N%1 NUMERIC(15,2)").arg(g);
        // Here %1 is the group and %2 is group + 1. For I = 3 and g = 1 the row gets S1
        // 'Lavoratore 3 gruppo 1', I1 = 6, D1 = 2000-01-04 and N1 = 3 × 1.25 + 1 = 4.75.
        values += QString(", 'Lavoratore ' || :I || ' gruppo %1', :I * %2, DATEADD(MOD(:I, 10000) DAY TO DATE '2000-01-01'), "
                          ":I * 1.25 + %1").arg(g).arg(g + 1);
    }
    {
        // The table is created and committed in its own transaction, so it already exists when the
        // EXECUTE BLOCK that fills it runs.
        fb::Transaction ddl(database);
        ddl.execute("CREATE TABLE BIG (" + columns + ")");
        ddl.commit();
    }
    fb::Transaction fill(database);
    fill.execute(QString("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                         "INSERT INTO BIG VALUES (%2); I = I + 1; END END").arg(kRows).arg(values));
    fill.commit();
}

void checkStatus(Firebird::IStatus* status)
{
    if (status->getState() & Firebird::IStatus::STATE_ERRORS)
        throw std::runtime_error("firebird call failed");
}

// Builds the attach parameters: SYSDBA, UTF8, dialect 3, and Providers=Engine12 so the attach
// opens the file with the in-process engine. The bytes are copied out because the builder owns its
// buffer and dispose() frees it.
std::vector<unsigned char> embeddedDpb(Firebird::IUtil* util, Firebird::CheckStatusWrapper* status)
{
    Firebird::IXpbBuilder* dpb = util->getXpbBuilder(status, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(status, isc_dpb_sql_dialect, 3);
    dpb->insertString(status, isc_dpb_config, "Providers=Engine12");
    checkStatus(status);
    std::vector<unsigned char> bytes(dpb->getBuffer(status), dpb->getBuffer(status) + dpb->getBufferLength(status));
    dpb->dispose();
    return bytes;
}

// The attachment, transaction and prepared select of the bare loops.
struct BareSelect {
    // Attaches, starts a transaction with default parameters and prepares kSelect once. The length
    // 0 means the text ends at its NUL, and 3 is the dialect. Each iteration of the bare loops
    // only opens a cursor on this statement.
    BareSelect()
        : master(Firebird::fb_get_master_interface()), status(master->getStatus()), provider(master->getDispatcher())
    {
        const std::vector<unsigned char> dpb = embeddedDpb(master->getUtilInterface(), &status);
        const QByteArray name = g_path.toUtf8();
        attachment = provider->attachDatabase(&status, name.constData(), unsigned(dpb.size()), dpb.data());
        checkStatus(&status);
        transaction = attachment->startTransaction(&status, 0, nullptr);
        statement = attachment->prepare(&status, transaction, 0, kSelect, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        meta = statement->getOutputMetadata(&status);
        checkStatus(&status);
    }
    // Releases in reverse order of acquisition: metadata, statement, then commit, detach, provider
    // and the status itself.
    ~BareSelect()
    {
        meta->release();
        statement->free(&status);
        transaction->commit(&status);
        attachment->detach(&status);
        provider->release();
        status.dispose();
    }

    Firebird::IMaster* master;
    // Members are initialised in declaration order, so master must stay declared before status and
    // provider, which the constructor takes from it.
    Firebird::CheckStatusWrapper status;
    Firebird::IProvider* provider;
    Firebird::IAttachment* attachment = nullptr;
    Firebird::ITransaction* transaction = nullptr;
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* meta = nullptr;
};

// One attachment, transaction and prepared statement serve every iteration. Each iteration
// re-executes and turns every column of every row into a QVariant.
void BM_WrapperFetch(benchmark::State& state)
{
    fb::Database database;
    database.attach(params());
    fb::Transaction transaction(database);
    fb::Statement select(transaction, kSelect);
    for (auto _ : state) {
        select.execute();
        qint64 rows = 0;
        const int columns = select.columnCount();
        while (select.fetch()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(select.value(c));
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same cursor with the message decoded by hand into the same QVariant values.
void BM_BareFetch(benchmark::State& state)
{
    BareSelect bare;
    Firebird::CheckStatusWrapper& status = bare.status;
    Firebird::IMessageMetadata* meta = bare.meta;
    // The layout of each column is read once, outside the timed loop, so only decoding is
    // measured.
    const unsigned count = meta->getCount(&status);
    struct Field { unsigned type, offset, nullOffset; int scale; };
    std::vector<Field> fields;
    for (unsigned i = 0; i < count; ++i)
        fields.push_back({meta->getType(&status, i) & ~1u, meta->getOffset(&status, i), meta->getNullOffset(&status, i),
                          meta->getScale(&status, i)});
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));

    for (auto _ : state) {
        Firebird::IResultSet* cursor = bare.statement->openCursor(&status, bare.transaction, nullptr, nullptr, meta, 0);
        checkStatus(&status);
        qint64 rows = 0;
        // The buffer is never resized inside the loop, so this pointer stays valid for every fetch
        // into it.
        const unsigned char* b = buffer.data();
        while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK) {
            for (const Field& f : fields) {
                // A nonzero null indicator means SQL NULL, and the data bytes at the column's
                // offset are then not read.
                if (*reinterpret_cast<const short*>(b + f.nullOffset)) {
                    benchmark::DoNotOptimize(QVariant());
                    continue;
                }
                const unsigned char* p = b + f.offset;
                switch (f.type) {
                case SQL_VARYING: {
                    ISC_USHORT n;
                    // A VARCHAR is a 2-byte length followed by that many bytes. memcpy avoids
                    // reading through a possibly misaligned pointer.
                    std::memcpy(&n, p, 2);
                    benchmark::DoNotOptimize(QVariant(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n)));
                    break;
                }
                case SQL_LONG: {
                    ISC_LONG v;
                    std::memcpy(&v, p, 4);
                    benchmark::DoNotOptimize(QVariant(int(v)));
                    break;
                }
                case SQL_INT64: {
                    ISC_INT64 v;
                    std::memcpy(&v, p, 8);
                    // NUMERIC(15,2) arrives as an integer scaled by 100, so 4.75 is stored as 475.
                    // The fixed divisor holds because every INT64 column of BIG is declared with 2
                    // decimals.
                    benchmark::DoNotOptimize(QVariant(double(v) / 100.0));
                    break;
                }
                case SQL_TYPE_DATE: {
                    ISC_DATE v;
                    std::memcpy(&v, p, 4);
                    // ISC_DATE counts days from 1858-11-17, whose Julian day is 2400001. For
                    // example, 2000-01-01 is 51544, giving 2451545.
                    benchmark::DoNotOptimize(QVariant(QDate::fromJulianDay(2400001 + v)));
                    break;
                }
                // Every column of BIG falls in one of the four cases above; ID is INTEGER and so
                // SQL_LONG.
                default: break;
                }
            }
            ++rows;
        }
        // fetchNext also stops on an error, so this tells a failed read from the end of the rows.
        checkStatus(&status);
        cursor->close(&status);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The fetch alone, the message not decoded at all: the floor under both.
void BM_BareFetchOnly(benchmark::State& state)
{
    // Same cursor and buffer as BM_BareFetch, but the message is left undecoded, so the time is
    // the engine's fetch alone.
    BareSelect bare;
    Firebird::CheckStatusWrapper& status = bare.status;
    Firebird::IMessageMetadata* meta = bare.meta;
    std::vector<unsigned char> buffer(meta->getMessageLength(&status));
    for (auto _ : state) {
        Firebird::IResultSet* cursor = bare.statement->openCursor(&status, bare.transaction, nullptr, nullptr, meta, 0);
        checkStatus(&status);
        qint64 rows = 0;
        while (cursor->fetchNext(&status, buffer.data()) == Firebird::IStatus::RESULT_OK)
            ++rows;
        cursor->close(&status);
        // Keeps the counting loop from being optimised away; the count is not checked here.
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_WrapperAttachDetach(benchmark::State& state)
{
    // Each iteration constructs, attaches, detaches and destroys a wrapper Database, so
    // construction is part of the measured cost.
    for (auto _ : state) {
        fb::Database database;
        database.attach(params());
        database.detach();
    }
}

void BM_BareAttachDetach(benchmark::State& state)
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::CheckStatusWrapper status(master->getStatus());
    const QByteArray name = g_path.toUtf8();
    for (auto _ : state) {
        // The wrapper builds its parameter block on every attach, so the bare loop does too.
        const std::vector<unsigned char> dpb = embeddedDpb(master->getUtilInterface(), &status);
        // The provider is taken and released on every iteration, matching a fresh attach from
        // nothing.
        Firebird::IProvider* provider = master->getDispatcher();
        Firebird::IAttachment* attachment = provider->attachDatabase(&status, name.constData(), unsigned(dpb.size()), dpb.data());
        checkStatus(&status);
        attachment->detach(&status);
        checkStatus(&status);
        provider->release();
    }
    status.dispose();
}

// The fetch benchmarks are fixed at 3 iterations because each one reads every row; the attach
// benchmarks let the library choose the iteration count.
BENCHMARK(BM_BareFetchOnly)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WrapperFetch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareAttachDetach)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WrapperAttachDetach)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The directory, with the archive in it, is removed when main returns, after all benchmarks
    // have run.
    QTemporaryDir dir;
    g_path = dir.filePath("BENCH.GDB");
    buildArchive();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after every benchmark has destroyed its attachments, so the embedded engine has nothing
    // open when it stops.
    fb::shutdownEngine();
    return 0;
}
