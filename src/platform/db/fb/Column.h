#pragma once

#include <QString>

namespace fb {

// How a column's value comes back from Statement::value().
enum class ColumnKind {
    Text,        // CHAR / VARCHAR -> QString (CHAR padding trimmed); CHARACTER SET OCTETS -> QByteArray
    Smallint,    // -> int
    Integer,     // -> int
    Bigint,      // -> qint64
    Numeric,     // NUMERIC / DECIMAL (scale < 0) -> double; exact text via Statement::decimalText()
    Float,       // FLOAT / DOUBLE PRECISION -> double
    Date,        // -> QDate
    Time,        // -> QTime
    Timestamp,   // -> QDateTime (local time, no time zone)
    Boolean,     // -> bool
    TextBlob,    // BLOB SUB_TYPE TEXT -> QString, read whole
    BinaryBlob,  // other blobs -> QByteArray, read whole
    Other,       // anything else (arrays) -> null QVariant
};

// An output column (or an input parameter) as the server describes it.
struct Column {
    QString name;      // the field name in its relation (empty for an expression)
    QString alias;     // the name the select list gives it; what callers look columns up by
    QString relation;  // the table or view (empty for an expression)
    ColumnKind kind = ColumnKind::Other;
    int sqlType = 0;   // SQL_VARYING, SQL_LONG, ... without the null flag
    int subType = 0;   // blob subtype; for exact numerics 1 NUMERIC, 2 DECIMAL
    int length = 0;    // bytes in the message (a UTF8 CHAR(n) reserves 4n)
    int charLength = 0;// characters for CHAR/VARCHAR, else 0
    int scale = 0;     // negative decimals for NUMERIC/DECIMAL
    int charset = 0;   // character set id: 0 NONE, 1 OCTETS, 4 UTF8, ...
    bool fixedLength = false; // CHAR: padded with blanks in the message, trimmed by value()
    bool nullable = true;
    bool computed = false; // an expression or a COMPUTED BY column: never written back
};

} // namespace fb
