#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Engine.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace {

// The engine's threads must end before the leak checker stops the process at exit, else it
// crashes stopping them; handlers registered after its own run before it.
void shutdownEngineAtExit()
{
    static std::once_flag once;
    std::call_once(once, [] { std::atexit([] { fb::shutdownEngine(); }); });
}

} // namespace

// After a failed service task the embedded engine leaves a thread whose thread-local area the leak
// checker cannot read at exit: it crashes instead of reporting. Skipping thread-local roots avoids
// that; the blocks that glib and the dynamic loader keep only through thread-local storage then
// look unreferenced, so they are suppressed here, with the option that causes them.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libglib-2.0.so\nleak:_dl_map_object_deps\n";
}

TestArchive::TestArchive(Source source)
{
    shutdownEngineAtExit();
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder for the test archive");
    if (source == Source::NewGbk) {
        // Restoring costs a second; a copy of the restored file, which nothing attaches, a few ms.
        const QString restored = qEnvironmentVariable("QV_NEW_GDB");
        if (restored.isEmpty() || !QFileInfo(restored).isFile())
            throw std::runtime_error("QV_NEW_GDB does not name the restored initial archive (build target newgdb)");
        if (!QFile::copy(restored, path()))
            throw std::runtime_error("cannot copy the restored initial archive");
        attach();
    } else {
        m_database = std::make_unique<fb::Database>();
        m_database->create(params(), {.forcedWrites = false});
        m_transaction = std::make_unique<fb::Transaction>(*m_database);
    }
}

TestArchive::~TestArchive() = default;

bool TestArchive::newGbkAvailable()
{
    const QString gbk = qEnvironmentVariable("QV_NEW_GBK");
    return !gbk.isEmpty() && QFileInfo(gbk).isFile();
}

QString TestArchive::path() const { return m_dir.filePath(QStringLiteral("TEST.GDB")); }
QString TestArchive::folder() const { return m_dir.path(); }

fb::ConnectionParams TestArchive::params() const
{
    fb::ConnectionParams params;
    params.database = path();
    return params;
}

fb::Database& TestArchive::database() { return *m_database; }
fb::Transaction& TestArchive::transaction() { return *m_transaction; }

void TestArchive::run(const QString& statement)
{
    fb::Transaction transaction(*m_database);
    transaction.execute(statement);
    transaction.commit();
}

void TestArchive::run(const QStringList& statements)
{
    for (const QString& statement : statements)
        run(statement);
}

void TestArchive::detach()
{
    m_transaction.reset();
    if (m_database)
        m_database->detach();
    m_database.reset();
}

void TestArchive::attach()
{
    m_database = std::make_unique<fb::Database>();
    m_database->attach(params());
    m_transaction = std::make_unique<fb::Transaction>(*m_database);
}

QStringList TestArchive::rows(fb::Transaction& transaction, const QString& sql, const QVariantList& values)
{
    fb::Statement statement(transaction, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.setParam(QStringLiteral("P%1").arg(i), values[i]);
    statement.execute();
    QStringList found;
    while (statement.fetch()) {
        QStringList columns;
        for (int i = 0; i < statement.columnCount(); ++i)
            columns << statement.value(i).toString();
        found << columns.join(QLatin1Char('|'));
    }
    return found;
}
