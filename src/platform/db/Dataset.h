#pragma once

#include "AbstractDataset.h"
#include "ConcurrencyCheck.h"
#include "ConnectionListener.h"
#include "ConnectionRecovery.h"
#include "DataSource.h"
#include "DbTransaction.h"
#include "RowCache.h"
#include "TableSchema.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace fb { class Error; class Statement; }

// The statement a data set shows, with its search criteria and master-link conditions, and the
// values of all its parameters: what a count or a print runs again.
struct DatasetSnapshot {
    QString sql;
    QStringList paramNames;   // distinct, upper case
    QVariantList paramValues; // in the order of paramNames

    QString countSql() const;
};

// A database query over the object API: the query of an archive form, a lookup, a detail list.
//
// The SQL is a plain SELECT; the data set adds its own conditions to it (setSqlWhere, master links,
// search criteria), each ANDed in parentheses, and replaces its ORDER BY with the current ordering
// item. Every value travels as a parameter. Rows are fetched as they are needed (next(), a view's
// fetchMore()); posts write the one table the key columns belong to and re-read the row, so that
// values set by triggers show.
//
// It listens to its transaction: a lost attachment takes its statements, and on the new one it
// runs again where it was (ConnectionRecovery).
class Dataset : public AbstractDataset, public ConnectionListener {
    Q_OBJECT
public:
    explicit Dataset(QObject* parent = nullptr);
    // A named query on the transaction, as the forms make theirs.
    Dataset(const QString& name, DbTransaction* transaction, const QString& sql, QObject* parent);
    ~Dataset() override;

    void setTransaction(DbTransaction* transaction);
    DbTransaction* transaction() const { return m_transaction; }
    // The data sets on the transaction, in the order they joined it.
    static std::vector<Dataset*> onTransaction(const DbTransaction& transaction);

    // Setting the SQL closes the data set; the fields stay the same objects when the new
    // statement has the same columns, and the same text keeps its prepared statements.
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    QString sqlFrom() const;
    // A condition of the form's own, kept apart from the text's WHERE (which stays in force), as are
    // master links and search criteria. Takes effect at the next open.
    void setSqlWhere(const QString& condition) { m_sqlWhere = condition; }
    const QString& sqlWhere() const { return m_sqlWhere; }

    // Decides what a database error of this data set becomes: true when the handler reported it to
    // the user, and the operation then stops with SilentAbort instead of the error.
    using ErrorHandler = std::function<bool(const fb::Error&)>;
    void setErrorHandler(ErrorHandler handler) { m_errorHandler = std::move(handler); }

    // Parameters by name (":NAME" in the text), without regard to case.
    void setParam(const QString& name, const QVariant& value);
    QVariant param(const QString& name) const;

    // "COL=TABLE.COL" lines: COL of this query equals the master's field COL. The master's
    // movements re-query this one; its new records take the master's values.
    void setMasterSource(DataSource* master);
    DataSource* masterSource() const { return m_master; }
    void setMasterLinks(const QStringList& links);
    // The parameter that carries link n: MLNK_<COL>_<n>.
    static QString masterParamName(const QString& column, int n);

    // Key columns ("COL" or "TABLE.COL"); by default the primary key of the written table.
    void setKeyLinks(const QStringList& links);
    QStringList keyFields() const;
    // "CODICE=GEN_X": a new record whose CODICE is NULL takes the next value of GEN_X when posted.
    void setGeneratorLinks(const QStringList& links);
    // The table posts write; by default the table of the key columns (the first table of FROM).
    void setUpdateTable(const QString& table) { m_updateTable = table.toUpper(); }
    QString updateTable() const;

    // Ordering items (AbstractDataset): item 0 is the text's own ORDER BY; a change re-queries an
    // open data set keeping the current row.

    // Prepares the statement and builds the fields without fetching (state Prepared).
    void prepare();
    void open() override;
    void close() override;
    bool isOpen() const override;
    bool isPrepared() const { return state() != DatasetState::Inactive; }
    // Runs Setup on the fields now when they exist, and each time they are built anew (first
    // prepare or open, a text with other columns), while Context lives: a data set read only when
    // first needed gets its display settings without being prepared for them.
    void whenFieldsReady(QObject* context, const std::function<void()>& setup);
    // Re-runs the statement and returns to the current row (else the first).
    void refresh();
    // Before a user's command: an attachment the server dropped unseen is found and attached again,
    // so the command runs on the new one, and the open data sets run again where they were. Fails
    // as a database error of the data set while the server does not answer.
    void checkConnection();
    // What a re-read does with a row its statement no longer answers (deleted, or changed so that
    // it left the set: a visit unlinked from the report that lists it).
    enum class GoneRows { Keep, Requery };
    // Marks every fetched row to be read again by its key when next shown; nothing re-runs, unless
    // a gone row asks for it (then the set re-runs once it browses again). A set without a key
    // cannot read its rows one by one: it re-runs at once.
    void invalidateRows(GoneRows gone = GoneRows::Keep);

    // The last post left its row where the set's order does not put it: an insert (the row stands
    // where it was typed) or an edit that changed a value the order sorts by. Holds until the next post.
    bool postedOutOfOrder() const { return m_postedOutOfOrder; }

    // Bookmarks are key values (the whole row where there is no key).
    QVariantList bookmark() const;
    bool gotoBookmark(const QVariantList& bookmark);
    // Finds the first record whose fields ("A;B") equal the values, texts without regard to case
    // (and as prefixes when partial). False leaves the position alone.
    // The first rows (FetchAhead, all of a small set) are searched as fetched; past them the server
    // finds the row (STARTING WITH / = on the columns, as parameters) and, unless it is among the
    // fetched rows, the set re-opens windowed: from the row's value of the leading ordering column
    // on, so the rows before it are not read (see isWindowed()). gotoBookmark() and refresh()
    // position the same way.
    bool locate(const QString& fieldNames, const QVariantList& values, bool partial = false);
    // The set starts at a located row instead of its first (a large set positioned far on). Record
    // numbers count from the window's start; first() and any re-query other than refresh() show the
    // whole set again, prior() at the window's start moves it a page back, recordCount() counts all.
    bool isWindowed() const { return m_window.field >= 0; }
    // The rows searched as fetched before the server is asked: a set this small is never windowed.
    static constexpr int FetchAhead = 256;
    // A re-query returns to its row by fetching up to it when it was no farther than this.
    static constexpr int RefetchLimit = 2000;
    // Rows a window moves back when prior() reaches its start.
    static constexpr int PageBack = 256;
    // Stale rows re-read by one statement when one of them is shown: it and the stale rows after it.
    // Small, because the server tests every alternative key on each row it returns.
    static constexpr int RereadBatch = 10;

    int fetchedCount() const override { return m_rows.size(); }
    // Memory held by the fetched rows.
    qint64 cacheBytes() const { return m_rows.bytesHeld(); }
    QVariant valueAt(int row, int column) override;
    bool canFetchMore() const override;
    int fetchMore(int count) override;

    // Search mode (AbstractDataset): applied criteria re-query, always bound as parameters; the
    // count is the server's.

    DatasetSnapshot snapshot() const;
    // Takes a snapshot's statement and parameter values (a print copy of another data set); the
    // statement is prepared again only when it changed.
    void setSnapshot(const DatasetSnapshot& snapshot);
    // Rows of the snapshot, counted by the server.
    int countRows() const;

    void first() override;
    void prior() override;
    int recordCount() override;

    // The row as read when the edit begins is what a post may overwrite: a column the user changed
    // that another user saved meanwhile refuses the post (ConcurrencyCheck), the typed values kept.
    void edit() override;
    void post() override;
    void cancel() override;
    // Sets a value computed from other fields of the row as read (an amount paid from the balance):
    // the post of this edit writes it only while those columns still hold what was read, else it
    // is refused as for a change made meanwhile.
    void setDerivedValue(Field& target, const QVariant& value, const QList<const Field*>& sources);

signals:
    void beforeOpen();
    // The fields were built anew from the statement's columns.
    void fieldsCreated();
    // Every database error passes here before it is thrown to the caller.
    void errorOccurred(const fb::Error& error);

protected:
    QVariant storedValue(int index) const override;
    void writeRecord(DatasetState state, QVariantList& buffer) override;
    void prepareNewRecord(bool atEnd) override;
    void initNewRecord(QVariantList& buffer) override;
    void orderingChanged() override;
    void criteriaChanged(bool keepPosition) override;
    int countMatching(const QHash<int, QString>& criteria) override;

private:
    struct MasterLink {
        QString column;      // this query's column, as written (may be qualified)
        QString masterField;
    };
    struct Built {
        QString sql;
        QHash<QString, QVariant> values; // the data set's own parameters
    };
    // The set re-opened from a row on: the leading ordering column from that row's value.
    struct Window {
        int field = -1;
        QVariant value;
        bool descending = false;
    };
    enum class Seek { Found, Missing, Unsupported };

    DbTransaction& dbTransaction() const;
    fb::Transaction& tran() const;
    Built build(const QHash<int, QString>& criteria, bool windowed = false) const;
    QString columnExpression(int field) const;
    QVariantList masterValues() const;
    void bindAll(fb::Statement& st, const Built& built) const;
    DatasetSnapshot snapshotOf(const QHash<int, QString>& criteria) const;
    int count(const DatasetSnapshot& snapshot) const;
    void makeFields();
    void execute();
    void requery(bool keepPosition, bool keepWindow = false);
    int leadingOrderField(bool& descending) const;
    // The fields the set's order names: as a column, a position, or inside an expression.
    std::vector<int> orderFields() const;
    QString matchCondition(int field, const QVariant& value, bool partial, bool caseBlind, QVariant& bound) const;
    Seek seekOnServer(const std::vector<int>& fields, const QVariantList& values, bool partial, bool caseBlind);
    // The set's statement with a condition of its own, and ROWS n: prepared once for a text.
    fb::Statement& runFirst(const QString& condition, const QHash<QString, QVariant>& values,
                            const QString& orderBy = {}, int rows = 1) const;
    // The first row from `from` on that matches, fetching as needed (at most `limit` further rows
    // when limit >= 0); -1 when none.
    int findRow(const std::function<bool(int)>& matches, int from, int limit = -1);
    int findKey(const QVariantList& key, int from, int limit = -1);
    // gotoBookmark() searching the first `searched` rows as fetched before asking the server.
    bool seekBookmark(const QVariantList& mark, int searched);
    // Moves to the first row that matches: among the first `searched` rows as fetched (-1: none),
    // else where the server's seek finds it, else searching the whole set as fetched.
    bool position(const std::function<bool(int)>& matches, int searched, const std::function<Seek()>& seek);
    void openWindow(const Window& window);
    QVariantList readRow(const fb::Statement& st) const;
    void rereadRow(int row) const;
    // Re-reads the stale rows from row on (up to RereadBatch) by their keys at once; false when the
    // set has no key.
    bool rereadRows(int row) const;
    // A statement of the data set's own (a post's writes, a row read by its key), prepared once for
    // its text and kept while the data set keeps its transaction and SQL.
    fb::Statement& prepared(const QString& sql) const;
    static constexpr size_t PreparedLimit = 16;
    // The row of the key as the statement shows it; Otherwise when it is gone or there is no key.
    QVariantList readByKey(const QVariantList& key, const QVariantList& otherwise) const;
    QVariantList keyOf(int row) const;
    bool isInsertedRow(const QVariantList& row) const;
    std::vector<int> keyIndexes() const;
    void ensureSchema() const;
    void onMasterMoved();
    void onMasterReread();
    // A row re-read was gone: the set runs again after the event that read it, if asked to.
    void rowsGone() const;
    void dropStatements();
    void connectionLost() override;
    // On the new attachment after a lost one: runs again where it was, or after the change being
    // typed is posted or cancelled.
    void connectionRestored() override;
    // Its transaction is going: the data set closes and lets it go.
    void transactionEnding();
    // A lost attachment is attached again before the data set asks the server anything.
    void ensureConnected();
    void requeryIfPending();
    [[noreturn]] void fail(const fb::Error& error);
    QString insertSql(const QVariantList& buffer, QVariantList& values, std::vector<int>& returned) const;

    QPointer<DbTransaction> m_transaction;
    ErrorHandler m_errorHandler;
    QString m_sql;
    QString m_sqlWhere;
    QHash<QString, QVariant> m_params;
    QPointer<DataSource> m_master;
    QList<MasterLink> m_masterLinks;
    QVariantList m_masterValues;
    bool m_masterPending = false;
    ConnectionRecovery m_recovery;
    GoneRows m_goneRows = GoneRows::Keep;
    mutable bool m_goneRequery = false; // a re-run for gone rows is on its way
    QStringList m_keyLinks;
    QList<QPair<QString, QString>> m_generators;
    QString m_updateTable;
    Window m_window;
    ConcurrencyCheck m_concurrency;
    bool m_postedOutOfOrder = false;

    std::unique_ptr<fb::Statement> m_cursor;
    QString m_preparedSql;
    mutable std::unique_ptr<fb::Statement> m_seek;
    mutable QString m_seekSql;
    mutable std::unique_ptr<fb::Statement> m_reread;
    mutable QString m_rereadSql;
    mutable std::vector<int> m_rereadParams; // the batch's key parameters, row by row
    mutable std::unordered_map<QString, std::unique_ptr<fb::Statement>> m_prepared;
    std::vector<QString> m_columnNames; // field in its relation
    std::vector<QString> m_columnRelations;
    mutable RowCache m_rows;
    mutable std::unique_ptr<TableSchema> m_schema;
    bool m_cursorOpen = false;
    bool m_open = false;
    bool m_appending = false;
    // Keys of rows this data set inserted while its cursor was still open: the cursor may meet
    // them again, and they are shown once.
    std::vector<QVariantList> m_insertedKeys;
    // The row a re-query that failed had been asked to keep: it left no current row, and the next
    // re-query goes back to it.
    QVariantList m_markBeforeFailure;
};
