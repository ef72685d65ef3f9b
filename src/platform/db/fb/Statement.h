#pragma once

#include "Column.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace fb {

class Transaction;

enum class StatementType {
    Select,          // a cursor: SELECT, SELECT ... FROM PROC(...)
    SelectForUpdate,
    Insert,
    Update,
    Delete,
    ExecProcedure,   // one output row at most: EXECUTE PROCEDURE, INSERT/UPDATE ... RETURNING
    Ddl,
    Other,           // SET GENERATOR, SAVEPOINT, EXECUTE BLOCK without output, ...
};

// A prepared statement on a transaction: prepared once, executed as often as needed with new
// parameter values. Parameters are written ":NAME" (the same name may appear several times, and
// all its places take the value) or "?"; text inside strings, comments and quoted identifiers is
// left alone. Values are always sent as parameters, never spliced into the text.
//
// Values in: null QVariant -> NULL; int, qint64, uint; double; QString (into a numeric parameter
// the server converts the text exactly, so "123456789012.34" keeps every digit); QByteArray;
// QDate, QTime, QDateTime; bool. Blob parameters take QString (text, UTF-8) or QByteArray.
// Values out: see ColumnKind. NUMERIC/DECIMAL come back as double (exact for the 15 significant
// digits of NUMERIC(15,2)); decimalText() gives the exact digits.
//
// Character sets: the connection is UTF8. Text of a column declared CHARACTER SET NONE (an older
// archive) is read as UTF-8 when it is valid UTF-8, else as Windows-1252.
class Statement {
public:
    // Prepares sql on the transaction, starting the transaction when inactive.
    Statement(Transaction& transaction, const QString& sql);
    ~Statement(); // closes the cursor and frees the statement; errors are logged, never thrown
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Transaction& transaction() const;
    // The text as given, and as sent to the server (":NAME" replaced by "?").
    const QString& sql() const;
    const QString& serverSql() const;
    StatementType type() const;

    // Parameters: positions are 0-based; names are upper case as written (unquoted), "" for "?".
    int paramCount() const;
    // The distinct names in order of first appearance.
    QStringList paramNames() const;
    bool hasParam(const QString& name) const; // without regard to case
    void setParam(int index, const QVariant& value);
    // The position of a parameter's first use, -1 when the statement lacks it.
    int paramIndex(const QString& name) const;
    // Sets every position that carries the name; an unknown name throws fb::Error.
    void setParam(const QString& name, const QVariant& value);
    // All parameters back to NULL.
    void clearParams();
    const std::vector<Column>& params() const;

    // Output columns (a select list, procedure outputs, RETURNING columns).
    const std::vector<Column>& columns() const;
    int columnCount() const;
    // By alias without regard to case; -1 when absent.
    int columnIndex(const QString& alias) const;

    // Runs the statement with the current parameter values. A Select opens its cursor (closing a
    // previous one); an ExecProcedure statement makes its output row current at once; others just
    // run. Starts the transaction when inactive.
    void execute();
    // Runs the statement with the current row of another statement as its parameters, column i into
    // parameter i, as that row holds them: the server converts between the types as for any
    // parameter, and no value passes through QVariant. Blobs are copied into this statement's
    // transaction. The fastest way to copy rows from one database into another.
    void executeWithRow(const Statement& source);
    // Moves to the next row: true when there is one. On an ExecProcedure statement the first call
    // answers true for the row execute() returned (when it returned one), the next false.
    // At the end the cursor is closed.
    bool fetch();
    bool isOpen() const; // a cursor is open
    void close();        // closes the cursor, if any
    // Whether the last execute() or fetch() left a current row.
    bool hasRow() const;

    // The current row's values (see ColumnKind); a NULL gives a null QVariant of no type.
    bool isNull(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString& alias) const; // unknown alias throws fb::Error
    // A non-NULL text column's UTF-8 bytes as the row holds them, valid until the next fetch; false
    // where the column's value is not UTF-8 text (see fb::utf8Field).
    bool utf8Text(int column, QByteArrayView* text) const;
    // Exact decimal text of a numeric column ("-1234.50"); other columns as value().toString().
    QString decimalText(int column) const;

    // Rows inserted, updated or deleted by the last execute().
    qint64 rowsAffected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace fb
