#include "TestArchive.h"

#include "db/fb/Database.h"
#include "db/fb/Transaction.h"

#include <stdexcept>

TestArchive::TestArchive(Source) { throw std::runtime_error("not implemented"); }
TestArchive::~TestArchive() = default;
bool TestArchive::newGbkAvailable() { return false; }
QString TestArchive::path() const { return m_dir.filePath(QStringLiteral("TEST.GDB")); }
QString TestArchive::folder() const { return m_dir.path(); }
fb::ConnectionParams TestArchive::params() const { return {path()}; }
fb::Database& TestArchive::database() { return *m_database; }
fb::Transaction& TestArchive::transaction() { return *m_transaction; }
void TestArchive::run(const QString&) {}
void TestArchive::run(const QStringList&) {}
void TestArchive::detach() {}
void TestArchive::attach() {}
