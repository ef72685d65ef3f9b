// Temporary bodies while the wrapper is written: every call reports that it is not there yet.
#include "Blob.h"
#include "Database.h"
#include "Error.h"
#include "Service.h"
#include "Statement.h"
#include "Transaction.h"

namespace fb {
namespace {
// Throws an Error carrying only the message. Being [[noreturn]], it lets every body below that
// must return a value end with this call alone.
[[noreturn]] void missing() { throw Error(QStringLiteral("not implemented")); }
// One empty column list that outlives every call, so params() and columns() can hand out a
// reference instead of a temporary.
const std::vector<Column> kNone;
}

// When no lines are given, the message itself becomes the single line, so m_lines is never empty.
// what() gets the message as UTF-8 through toStdString.
Error::Error(const QString& message, std::vector<long> codes, int sqlCode, QStringList lines, QString exceptionText)
    : std::runtime_error(message.toStdString()), m_codes(std::move(codes)), m_sqlCode(sqlCode),
      m_lines(lines.isEmpty() ? QStringList{message} : std::move(lines)), m_exceptionText(std::move(exceptionText)) {}
// Linear search of the codes. For example, codes {ConnectionLost} answer true for
// hasCode(ConnectionLost), and an empty code list answers false for any code.
bool Error::hasCode(long code) const { return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end(); }

QString DatabaseLocation::connectionString() const { missing(); }
DatabaseLocation DatabaseLocation::parse(const QString&) { missing(); }

Database::Database() = default;
Database::~Database() = default;
void Database::attach(const ConnectionParams&) { missing(); }
void Database::create(const ConnectionParams&, int, const QString&) { missing(); }
// Unlike attach and drop, detach returns quietly.
void Database::detach() {}
void Database::drop() { missing(); }
QString Database::fileName() const { missing(); }
int Database::pageSize() const { missing(); }
std::vector<AttachedUser> Database::attachedUsers() const { missing(); }
const QSet<QString>& Database::computedColumns(const QString&) const { missing(); }

// Keeps the database reference and the options; nothing is started here.
Transaction::Transaction(Database& database, TransactionOptions options) : m_database(database), m_options(options) {}
Transaction::~Transaction() = default;
void Transaction::start() { missing(); }
void Transaction::ensureStarted() { missing(); }
// The four end calls return without throwing, so callers that end a transaction unconditionally
// get no error from them.
void Transaction::commit() {}
void Transaction::commitRetaining() {}
void Transaction::rollback() {}
void Transaction::rollbackRetaining() {}
void Transaction::savepoint(const QString&) { missing(); }
void Transaction::releaseSavepoint(const QString&) { missing(); }
void Transaction::rollbackToSavepoint(const QString&) { missing(); }
void Transaction::execute(const QString&) { missing(); }

TransactionGuard::TransactionGuard(Transaction& transaction) : m_transaction(transaction) {}
TransactionGuard::~TransactionGuard() = default;
// Only marks the guard as done; the destructor here is defaulted, so nothing is rolled back.
void TransactionGuard::commit() { m_done = true; }

struct Statement::Impl {};
// This constructor throws, so no Statement can be built through it.
Statement::Statement(Transaction&, const QString&) { missing(); }
Statement::~Statement() = default;
Transaction& Statement::transaction() const { missing(); }
const QString& Statement::sql() const { missing(); }
const QString& Statement::serverSql() const { missing(); }
StatementType Statement::type() const { missing(); }
int Statement::paramCount() const { missing(); }
QStringList Statement::paramNames() const { missing(); }
bool Statement::hasParam(const QString&) const { missing(); }
void Statement::setParam(int, const QVariant&) { missing(); }
void Statement::setParam(const QString&, const QVariant&) { missing(); }
void Statement::clearParams() { missing(); }
// Both lists are the shared empty kNone. columnCount agrees with it at 0, and columnIndex answers
// -1 (not found) for any name.
const std::vector<Column>& Statement::params() const { return kNone; }
const std::vector<Column>& Statement::columns() const { return kNone; }
int Statement::columnCount() const { return 0; }
int Statement::columnIndex(const QString&) const { return -1; }
void Statement::execute() { missing(); }
bool Statement::fetch() { missing(); }
// A statement reads as closed with no current row, and close does nothing, so a caller that tests
// these before reading never reaches the throwing accessors.
bool Statement::isOpen() const { return false; }
void Statement::close() {}
bool Statement::hasRow() const { return false; }
bool Statement::isNull(int) const { missing(); }
QVariant Statement::value(int) const { missing(); }
QVariant Statement::value(const QString&) const { missing(); }
QString Statement::decimalText(int) const { missing(); }
qint64 Statement::rowsAffected() const { missing(); }

BlobId Blob::create(Transaction&, const QByteArray&) { missing(); }
QByteArray Blob::read(Transaction&, const BlobId&) { missing(); }
BlobId Blob::createText(Transaction&, const QString&) { missing(); }

// Keeps the parameters; backup and restore throw the same error as the other calls.
Service::Service(ServiceParams params) : m_params(std::move(params)) {}
void Service::backup(const QString&, const QString&, const BackupOptions&, const Progress&) const { missing(); }
void Service::restore(const QString&, const QString&, const RestoreOptions&, const Progress&) const { missing(); }
} // namespace fb
