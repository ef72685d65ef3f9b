/*
 * Wraps one prepared statement and one output buffer. The constructor parses the text and prepares
 * it, describing its parameters and output columns. execute and executeWithRow both go through
 * Impl::run, which opens a cursor for Select types or otherwise executes once, writing any output
 * straight into the row buffer. fetch refills that same buffer, and the value accessors decode
 * from it only while hasRow is set. closeCursor runs before every execution, at a cursor's end and
 * in the destructor, so a statement has at most one open cursor.
 */
#include "Statement.h"

#include <algorithm>
#include <cstring>

#include "Api.h"
#include "Blob.h"
#include "Database.h"
#include "Error.h"
#include "FieldLayout.h"
#include "InputMessage.h"
#include "ParameterParser.h"
#include "Transaction.h"

#include <QHash>

namespace fb {

// The destructor reaches the transaction reference again through closeCursor whenever a cursor is
// still open.
struct Statement::Impl {
    Impl(Transaction& t, const QString& text) : transaction(t), sql(text), parsed(parseParameters(text)) {}

    void prepare();
    void describeOutput();
    void run(Firebird::IMessageMetadata* inputMetadata, unsigned char* inputBuffer);
    void closeCursor() noexcept;
    const unsigned char* currentRow(int column) const;

    Transaction& transaction;
    QString sql;
    ParsedSql parsed;
    api::Status status;
    Firebird::IStatement* statement = nullptr;
    Firebird::IResultSet* cursor = nullptr;
    // closeCursor compares this with the current count to choose between closing and merely
    // releasing the cursor.
    quint64 cursorTransactionEnds = 0; // the transaction's ends() when the cursor was opened
    api::Ref<Firebird::IMessageMetadata> output;
    std::vector<FieldLayout> outputFields;
    // One output message shared by execute's single output row and every fetch; accessors decode
    // from it through the offsets in outputFields.
    std::vector<unsigned char> row;
    std::vector<Column> columns;
    std::vector<Column> params;
    QHash<QString, int> columnByAlias;
    InputMessage input;
    std::vector<unsigned char> copiedRow; // executeWithRow's parameters
    StatementType type = StatementType::Other;
    bool hasRow = false;
    // Set when execute produced an output row without a cursor, so the first fetch reports that
    // row instead of reading another.
    bool singletonPending = false;
    qint64 affected = 0;
};

namespace {

// Any code without a case here becomes Other, which run executes without a cursor and without
// asking for a row count.
StatementType toType(unsigned serverType)
{
    switch (serverType) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    case isc_info_sql_stmt_ddl: return StatementType::Ddl;
    default: return StatementType::Other;
    }
}

// Only these two types go through openCursor; an ExecProcedure statement gets its one row from
// execute.
bool isCursor(StatementType type) { return type == StatementType::Select || type == StatementType::SelectForUpdate; }

} // namespace

void Statement::Impl::prepare()
{
    transaction.ensureStarted();
    const QByteArray text = parsed.sql.toUtf8();
    statement = transaction.database().handle()->prepare(&status, transaction.handle(), unsigned(text.size()),
                                                         text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    status.check();
    type = toType(statement->getType(&status));
    status.check();

    input.describe(statement);
    // names[i] becomes the alias of parameter i, and setParam by name writes input position i, so
    // the server's count must equal the parser's or the statement is rejected here.
    if (input.count() != int(parsed.names.size()))
        throw Error(QStringLiteral("The server counts %1 parameters, the text %2").arg(input.count()).arg(parsed.names.size()));
    api::Ref<Firebird::IMessageMetadata> described(statement->getInputMetadata(&status));
    status.check();
    params = describeColumns(described.get());
    for (size_t i = 0; i < params.size(); ++i)
        params[i].alias = parsed.names[i];
    describeOutput();
}

void Statement::Impl::describeOutput()
{
    output.reset(statement->getOutputMetadata(&status));
    status.check();
    outputFields = describeLayout(output.get());
    columns = describeColumns(output.get());
    const unsigned length = output->getMessageLength(&status);
    status.check();
    // Sized to the whole output message and zeroed; currentRow hands out this buffer, and each
    // field is found at its offset in it.
    row.assign(length, 0);

    Database& database = transaction.database();
    for (int i = 0; i < int(columns.size()); ++i) {
        Column& c = columns[size_t(i)];
        // An expression has no relation; a table's COMPUTED BY column is listed in the schema.
        c.computed = c.relation.isEmpty() || database.computedColumns(c.relation).contains(c.name);
        // Keys are upper-cased here and in columnIndex, so "Total" is found as "total" or "TOTAL".
        const QString key = c.alias.toUpper();
        if (!columnByAlias.contains(key)) // the first of equal aliases wins
            columnByAlias.insert(key, i);
    }
}

void Statement::Impl::closeCursor() noexcept
{
    // The flags are cleared even when no cursor exists, which drops a singleton row before the
    // next run.
    hasRow = false;
    singletonPending = false;
    if (!cursor)
        return;
    if (transaction.ends() != cursorTransactionEnds) {
        // Closed by the engine with its transaction: only our reference is left.
        cursor->release();
    } else {
        // noexcept forbids throwing, so a failed close is logged and the reference released; the
        // pointer is dropped in every case.
        cursor->close(&status);
        if (status.failed()) {
            status.logFailure("close of a cursor failed:");
            cursor->release();
        }
    }
    cursor = nullptr;
}

const unsigned char* Statement::Impl::currentRow(int column) const
{
    // Only the column number is checked; the pointer returned is the start of the whole message.
    if (column < 0 || column >= int(columns.size()))
        throw Error(QStringLiteral("Column %1 out of range (the statement has %2)").arg(column).arg(columns.size()));
    if (!hasRow)
        throw Error(QStringLiteral("The statement has no current row"));
    return row.data();
}

Statement::Statement(Transaction& transaction, const QString& sql) : d(std::make_unique<Impl>(transaction, sql))
{
    d->prepare();
}

Statement::~Statement()
{
    // The cursor is closed before the statement it came from is freed; a failed free is then
    // logged and released as in closeCursor.
    d->closeCursor();
    if (!d->statement)
        return;
    d->statement->free(&d->status);
    if (d->status.failed()) {
        d->status.logFailure("free of a statement failed:");
        d->statement->release();
    }
}

Transaction& Statement::transaction() const { return d->transaction; }
const QString& Statement::sql() const { return d->sql; }
const QString& Statement::serverSql() const { return d->parsed.sql; }
StatementType Statement::type() const { return d->type; }
int Statement::paramCount() const { return int(d->parsed.names.size()); }

QStringList Statement::paramNames() const
{
    // Skips the empty names of "?" markers and repeats: names ["A", "", "A", "B"] give ["A", "B"],
    // while paramCount reports 4.
    QStringList names;
    for (const QString& name : d->parsed.names) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

bool Statement::hasParam(const QString& name) const
{
    return d->parsed.names.contains(name.toUpper());
}

void Statement::setParam(int index, const QVariant& value)
{
    if (index < 0 || index >= d->input.count())
        throw Error(QStringLiteral("Parameter %1 out of range (the statement has %2)").arg(index).arg(d->input.count()));
    d->input.set(index, value);
}

int Statement::paramIndex(const QString& name) const
{
    // Names are stored upper case, so the key is upper-cased too; only the first position is
    // returned.
    const auto found = std::find(d->parsed.names.begin(), d->parsed.names.end(), name.toUpper());
    return found == d->parsed.names.end() ? -1 : int(found - d->parsed.names.begin());
}

void Statement::setParam(const QString& name, const QVariant& value)
{
    const QString key = name.toUpper();
    bool found = false;
    // Every matching position is written, and the error comes only when none matched: with ":A +
    // :A" positions 0 and 1 both get the value.
    for (int i = 0; i < int(d->parsed.names.size()); ++i) {
        if (d->parsed.names[i] == key) {
            d->input.set(i, value);
            found = true;
        }
    }
    if (!found)
        throw Error(QStringLiteral("The statement has no parameter %1").arg(name));
}

void Statement::clearParams() { d->input.clear(); }
const std::vector<Column>& Statement::params() const { return d->params; }
const std::vector<Column>& Statement::columns() const { return d->columns; }
int Statement::columnCount() const { return int(d->columns.size()); }

int Statement::columnIndex(const QString& alias) const
{
    return d->columnByAlias.value(alias.toUpper(), -1);
}

void Statement::Impl::run(Firebird::IMessageMetadata* inputMetadata, unsigned char* inputBuffer)
{
    // Closing first resets hasRow and singletonPending, so no row of an earlier run survives;
    // affected starts at 0 for types that report no count.
    closeCursor();
    affected = 0;
    if (isCursor(type)) {
        cursor = statement->openCursor(&status, transaction.handle(), inputMetadata, inputBuffer, output.get(), 0);
        status.check();
        return;
    }
    // Output metadata and buffer are passed only when there are columns; the row lands directly in
    // row, so hasRow and the pending flag are set together.
    const bool hasOutput = !columns.empty();
    statement->execute(&status, transaction.handle(), inputMetadata, inputBuffer, hasOutput ? output.get() : nullptr,
                       hasOutput ? row.data() : nullptr);
    status.check();
    hasRow = singletonPending = hasOutput;
    if (type == StatementType::Insert || type == StatementType::Update || type == StatementType::Delete
        || type == StatementType::ExecProcedure) {
        affected = qint64(statement->getAffectedRecords(&status));
        status.check();
    }
}

void Statement::execute()
{
    d->transaction.ensureStarted();
    // The transaction is started before build, which is handed it; the built metadata and buffer
    // then serve as the input message.
    d->input.build(d->transaction);
    d->run(d->input.metadata(), d->input.buffer());
}

void Statement::executeWithRow(const Statement& source)
{
    const Impl& from = *source.d;
    if (!from.hasRow)
        throw Error(QStringLiteral("The statement has no current row"));
    // Types need not match, because the source's own output metadata is passed as the input
    // description; only the counts must be equal.
    if (from.columns.size() != size_t(d->input.count()))
        throw Error(QStringLiteral("A row of %1 columns cannot fill %2 parameters").arg(from.columns.size()).arg(d->input.count()));
    d->transaction.ensureStarted();
    // A copy, so the source's row is left untouched while blob ids are rewritten.
    d->copiedRow = from.row;
    unsigned char* message = d->copiedRow.data();
    for (const FieldLayout& field : from.outputFields) {
        if (field.type != SQL_BLOB || field.isNull(message))
            continue;
        // A blob id only holds in its own database: the data goes into a new blob here.
        ISC_QUAD quad;
        std::memcpy(&quad, message + field.offset, sizeof quad);
        // The blob is read through the source's transaction, written through this one, and its new
        // id replaces the old one at the same offset.
        const QByteArray data = Blob::read(from.transaction, {std::uint32_t(quad.gds_quad_high), quad.gds_quad_low});
        const BlobId id = Blob::create(d->transaction, data);
        quad.gds_quad_high = ISC_LONG(id.high);
        quad.gds_quad_low = id.low;
        std::memcpy(message + field.offset, &quad, sizeof quad);
    }
    d->run(from.output.get(), message);
}

bool Statement::fetch()
{
    if (d->cursor) {
        // Each fetch overwrites row with the next record.
        const int result = d->cursor->fetchNext(&d->status, d->row.data());
        d->status.check();
        if (result == Firebird::IStatus::RESULT_OK) {
            d->hasRow = true;
            return true;
        }
        // Any other result ends the cursor: closing it clears hasRow, and later fetches take the
        // path below and answer false.
        d->closeCursor();
        return false;
    }
    // Example: EXECUTE PROCEDURE with outputs sets hasRow and singletonPending in run; the first
    // fetch clears the pending flag and answers true, and the second clears hasRow and answers
    // false.
    if (d->singletonPending) {
        d->singletonPending = false;
        return true;
    }
    d->hasRow = false;
    return false;
}

bool Statement::isOpen() const { return d->cursor != nullptr; }
void Statement::close() { d->closeCursor(); }
bool Statement::hasRow() const { return d->hasRow; }

bool Statement::isNull(int column) const
{
    const unsigned char* row = d->currentRow(column);
    return d->outputFields[size_t(column)].isNull(row);
}

QVariant Statement::value(int column) const
{
    const unsigned char* row = d->currentRow(column);
    const FieldLayout& field = d->outputFields[size_t(column)];
    // currentRow has checked the range and the current row; a NULL returns an untyped QVariant
    // without calling decodeField.
    return field.isNull(row) ? QVariant() : decodeField(field, row, d->transaction);
}

bool Statement::utf8Text(int column, QByteArrayView* text) const
{
    const unsigned char* row = d->currentRow(column);
    return utf8Field(d->outputFields[size_t(column)], row, text);
}

QVariant Statement::value(const QString& alias) const
{
    const int column = columnIndex(alias);
    if (column < 0)
        throw Error(QStringLiteral("The statement has no column %1").arg(alias));
    return value(column);
}

QString Statement::decimalText(int column) const
{
    const unsigned char* row = d->currentRow(column);
    const FieldLayout& field = d->outputFields[size_t(column)];
    if (field.isNull(row))
        return {};
    // Only Numeric columns go through decimalField for their exact digits; other kinds give their
    // QVariant text.
    if (d->columns[size_t(column)].kind == ColumnKind::Numeric)
        return decimalField(field, row);
    return value(column).toString();
}

qint64 Statement::rowsAffected() const { return d->affected; }

} // namespace fb
