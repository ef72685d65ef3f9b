/*
 * A data set over one SELECT on a transaction. It builds the statement text from the set's SQL
 * plus master links, search criteria and a window on the leading order column, then prepares it,
 * runs it and fetches rows on demand into m_rows. Edits are written back to the update table with
 * INSERT, UPDATE (through ConcurrencyCheck) and DELETE inside the transaction's post. Rows marked
 * stale are re-read by key in batches when next read. Positioning scans fetched rows first, then
 * asks the server for the first match and opens a window at its order value. Server errors pass
 * through fail(), which marks a lost connection.
 */
#include "Dataset.h"

#include "ColumnLabels.h"
#include "DataSource.h"
#include "DbTransaction.h"
#include "fb/Identifier.h"
#include "core/SqlText.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDate>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtDebug>

#include <algorithm>
#include <limits>

namespace {

FieldType fieldType(const fb::Column& c)
{
    switch (c.kind) {
    // Text in character set 1 becomes Bytes, all other text becomes String. Other, and any kind
    // not listed, falls through to Unknown.
    case fb::ColumnKind::Text: return c.charset == 1 ? FieldType::Bytes : FieldType::String;
    case fb::ColumnKind::Smallint: return FieldType::Smallint;
    case fb::ColumnKind::Integer: return FieldType::Integer;
    case fb::ColumnKind::Bigint: return FieldType::Largeint;
    case fb::ColumnKind::Numeric: return FieldType::Bcd;
    case fb::ColumnKind::Float: return FieldType::Float;
    case fb::ColumnKind::Date: return FieldType::Date;
    case fb::ColumnKind::Time: return FieldType::Time;
    case fb::ColumnKind::Timestamp: return FieldType::DateTime;
    case fb::ColumnKind::Boolean: return FieldType::Boolean;
    case fb::ColumnKind::TextBlob: return FieldType::Memo;
    case fb::ColumnKind::BinaryBlob: return FieldType::Blob;
    case fb::ColumnKind::Other: break;
    }
    return FieldType::Unknown;
}

// The archive's amounts are NUMERIC(15,2), held in 64 bits (percentages and measures are narrower):
// they show both decimals, in the grids and the edits alike, and the thousands where they are shown.
bool isAmount(const fb::Column& c)
{
    return c.kind == fb::ColumnKind::Numeric && c.scale == -2 && c.length == 8;
}

bool isText(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

// "T.COL" or "COL", each part quoted.
QString quoteQualified(const QString& name)
{
    // Each dotted part is trimmed and upper-cased, then passed through fb::quoteIdentifier on its
    // own, so " t.col" quotes T and COL separately.
    QStringList parts = name.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = fb::quoteIdentifier(p.trimmed().toUpper());
    return parts.join(QLatin1Char('.'));
}

QString bareName(const QString& name)
{
    // Keeps the last dotted part, trimmed and upper-cased: " d.id_head " gives ID_HEAD, and a name
    // without a dot gives itself.
    return name.section(QLatin1Char('.'), -1).trimmed().toUpper();
}

bool sameValue(const QVariant& stored, const QVariant& wanted, bool partial)
{
    // NULL matches only NULL, whatever partial says.
    if (stored.isNull() || wanted.isNull())
        return stored.isNull() && wanted.isNull();
    // If either side is text, both are compared as strings ignoring case. With partial, the stored
    // text need only start with the wanted one, so "Rossi" matches "ro".
    if (stored.typeId() == QMetaType::QString || wanted.typeId() == QMetaType::QString) {
        const QString s = stored.toString();
        const QString w = wanted.toString();
        return partial ? s.startsWith(w, Qt::CaseInsensitive) : s.compare(w, Qt::CaseInsensitive) == 0;
    }
    // Otherwise Qt's ordering must say Equivalent, so values of types that do not compare never
    // match.
    return QVariant::compare(stored, wanted) == QPartialOrdering::Equivalent;
}

bool sameKey(const QVariantList& key, const QVariantList& wanted)
{
    // Keys of different lengths never match.
    if (key.size() != wanted.size())
        return false;
    // Each part is compared whole, never as a prefix; text still compares ignoring case.
    for (qsizetype k = 0; k < key.size(); ++k)
        if (!sameValue(key[k], wanted[k], false) || key[k].isNull() != wanted[k].isNull())
            return false;
    return true;
}


} // namespace

QString DatasetSnapshot::countSql() const
{
    return SqlText(sql).countSql();
}

// The recovery reruns the set with requery(true, true), keeping both the current row and any
// window.
Dataset::Dataset(QObject* parent) : AbstractDataset(parent), m_recovery(*this, [this] { requery(true, true); })
{
    fb::registerErrorMetaType();
}

Dataset::Dataset(const QString& name, DbTransaction* transaction, const QString& sql, QObject* parent) : Dataset(parent)
{
    setObjectName(name);
    setTransaction(transaction);
    setSql(sql);
}

Dataset::~Dataset()
{
    // The statements are dropped before the set leaves the transaction's listeners.
    dropStatements();
    if (m_transaction)
        m_transaction->removeListener(this);
}

std::vector<Dataset*> Dataset::onTransaction(const DbTransaction& transaction)
{
    std::vector<Dataset*> datasets;
    // Keeps only the listeners that are Dataset objects; other listeners of the transaction are
    // skipped.
    for (ConnectionListener* listener : transaction.listeners())
        if (auto* dataset = dynamic_cast<Dataset*>(listener))
            datasets.push_back(dataset);
    return datasets;
}

void Dataset::setTransaction(DbTransaction* transaction)
{
    // The same transaction again closes nothing.
    if (transaction == m_transaction)
        return;
    // The statements leave the old transaction even when a handler of the close fails.
    const auto move = qScopeGuard([&] {
        dropStatements();
        if (m_transaction) {
            m_transaction->removeListener(this);
            disconnect(m_transaction, nullptr, this, nullptr);
        }
        m_transaction = transaction;
        if (transaction) {
            transaction->addListener(this);
            // After a rollback an open set reads its rows again, as the transaction now sees them.
            connect(transaction, &DbTransaction::rolledBack, this, [this] {
                if (isOpen())
                    refresh();
            });
            // When the transaction ends, transactionEnding() detaches the set from it.
            connect(transaction, &DbTransaction::ending, this, &Dataset::transactionEnding);
        }
    });
    // close() runs on the old transaction first; the guard then moves the set when the function
    // leaves, whether normally or by an exception.
    close();
}

void Dataset::transactionEnding()
{
    // The close runs the handlers of its state change (a detail's re-query, a bar), whose failure
    // must not leave the transaction's destructor: it is logged, already reported to the user when
    // it was a database error.
    try {
        setTransaction(nullptr);
    } catch (const std::exception& e) {
        qWarning("%s: closing with its transaction: %s", qPrintable(objectName()), e.what());
    }
}

DbTransaction& Dataset::dbTransaction() const
{
    // Without a transaction, every statement of the set fails with a DatasetError naming the set.
    if (!m_transaction)
        throw DatasetError(QStringLiteral("Il data set \"%1\" non ha una transazione.").arg(objectName()));
    return *m_transaction;
}

fb::Transaction& Dataset::tran() const
{
    return dbTransaction().handle();
}

void Dataset::dropStatements()
{
    // Each prepared statement goes together with the text it was keyed by, so the next use
    // prepares anew.
    m_seek.reset();
    m_seekSql.clear();
    m_reread.reset();
    m_rereadSql.clear();
    m_rereadParams.clear();
    m_prepared.clear();
    m_cursor.reset();
    m_cursorOpen = false;
    m_preparedSql.clear();
}

void Dataset::fail(const fb::Error& error)
{
    // The lost connection is marked before any handler runs. fail() never returns: callers rely on
    // it to leave.
    ConnectionRecovery::noteError(m_transaction, error);
    emit errorOccurred(error);
    // A handler returning true turns the throw into SilentAbort; otherwise the fb::Error itself
    // propagates.
    if (m_errorHandler && m_errorHandler(error))
        throw SilentAbort();
    throw error;
}

void Dataset::ensureConnected()
{
    try {
        ConnectionRecovery::reattach(m_transaction);
    } catch (const fb::Error& e) {
        // A failed reattach is reported like any other server error.
        fail(e);
    }
}

void Dataset::checkConnection()
{
    try {
        ConnectionRecovery::check(m_transaction);
    } catch (const fb::Error& e) {
        fail(e);
    }
}

void Dataset::connectionLost()
{
    // The statements belonged to the lost attachment; with none kept, prepare() and execute()
    // build new ones on the next attachment.
    dropStatements();
}

void Dataset::connectionRestored()
{
    // A rerun is due only if the set was open. It runs now, unless a change or search is under
    // way; then post() or cancel() runs it.
    m_recovery.restored(m_open);
    requeryIfPending();
}

void Dataset::requeryIfPending()
{
    m_recovery.runIfDue(!isModifying() && state() != DatasetState::Search);
}

void Dataset::setSql(const QString& sql)
{
    // The set closes even when the text is the same.
    close();
    // The same text again (a count run after every re-query) keeps its prepared statements.
    if (sql == m_sql)
        return;
    dropStatements();
    m_sql = sql;
    // Cleared so the schema is read again for the new SQL.
    m_schema.reset();
}

QString Dataset::sqlFrom() const
{
    return SqlText(m_sql).section(SqlText::Section::From);
}

void Dataset::setParam(const QString& name, const QVariant& value)
{
    // Names are stored upper-cased, so setParam("id") and param("ID") refer to one parameter.
    m_params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString& name) const
{
    return m_params.value(name.toUpper());
}

// --- links -------------------------------------------------------------------------------------

void Dataset::setMasterSource(DataSource* master)
{
    // Every signal of the old source to this set is cut.
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    if (master) {
        // Scrolls and state changes both reach onMasterMoved(), which requeries only when the link
        // values changed.
        connect(master, &DataSource::scrolled, this, &Dataset::onMasterMoved);
        connect(master, &DataSource::recordsReset, this, &Dataset::onMasterReread);
        connect(master, &DataSource::stateChanged, this, &Dataset::onMasterMoved);
    }
}

void Dataset::setMasterLinks(const QStringList& links)
{
    m_masterLinks.clear();
    for (const QString& link : links) {
        if (link.trimmed().isEmpty())
            continue;
        // Each link reads "COLUMN=MASTERFIELD". The left side is kept upper-cased with any
        // qualifier; the right side is reduced to its bare name. So "d.id_head = h.id" gives
        // D.ID_HEAD and ID, and a link without '=' gets an empty master field.
        m_masterLinks.append({link.section(QLatin1Char('='), 0, 0).trimmed().toUpper(),
                              bareName(link.section(QLatin1Char('='), 1))});
    }
}

QString Dataset::masterParamName(const QString& column, int n)
{
    // Column D.ID_HEAD at link 0 gives MLNK_ID_HEAD_0. The index keeps the names apart when two
    // links end in the same column.
    return QStringLiteral("MLNK_%1_%2").arg(bareName(column)).arg(n);
}

QVariantList Dataset::masterValues() const
{
    QVariantList values;
    AbstractDataset* master = m_master ? m_master->dataset() : nullptr;
    for (const MasterLink& link : m_masterLinks) {
        // A closed master, or a master field that is not found, gives NULL for that link.
        Field* f = master && master->isOpen() ? master->findField(link.masterField) : nullptr;
        values << (f ? f->value() : QVariant());
    }
    return values;
}

void Dataset::onMasterMoved()
{
    // Nothing happens while the set is closed or unlinked, or when the link values equal those of
    // the last execute().
    if (!m_open || m_masterLinks.isEmpty() || masterValues() == m_masterValues)
        return;
    // A change being typed is never thrown away: the re-query waits for its post or cancel. On a
    // lost connection it waits for the next attach, which runs every open data set again.
    if (isModifying() || state() == DatasetState::Search || ConnectionRecovery::isLost(m_transaction)) {
        // A pending flag is picked up by post() or cancel(); the rerun after a reattach clears it
        // in execute().
        m_masterPending = true;
        return;
    }
    requery(false);
}

void Dataset::onMasterReread()
{
    if (!m_open || m_masterLinks.isEmpty())
        return;
    // The master was read again (F7, a change elsewhere): what its row lists may have changed too,
    // also where the link values stay the same; then the detail keeps its row.
    if (masterValues() == m_masterValues && !isModifying() && state() != DatasetState::Search
        && !ConnectionRecovery::isLost(m_transaction)) {
        // Same link values: the detail reads again and keeps its current row.
        requery(true);
        return;
    }
    // Forgetting the last values makes onMasterMoved() see a change, so it requeries or marks the
    // set pending.
    m_masterValues.clear();
    onMasterMoved();
}

void Dataset::setKeyLinks(const QStringList& links)
{
    m_keyLinks.clear();
    for (const QString& l : links)
        if (!l.trimmed().isEmpty())
            m_keyLinks << l.section(QLatin1Char('='), 0, 0).trimmed().toUpper();
}

void Dataset::setGeneratorLinks(const QStringList& links)
{
    m_generators.clear();
    for (const QString& l : links)
        if (l.contains(QLatin1Char('=')))
            m_generators.append({bareName(l.section(QLatin1Char('='), 0, 0)), l.section(QLatin1Char('='), 1).trimmed().toUpper()});
}

QString Dataset::updateTable() const
{
    // The explicit table comes first, then the qualifier of the first qualified key link, then the
    // first column relation that is not empty. Empty means the set cannot be written.
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    for (const QString& k : m_keyLinks)
        if (k.contains(QLatin1Char('.')))
            return k.section(QLatin1Char('.'), 0, 0);
    for (const QString& r : m_columnRelations)
        if (!r.isEmpty())
            return r;
    return {};
}

void Dataset::ensureSchema() const
{
    // Read once and cached; setSql() and a change of fields in makeFields() reset it.
    if (m_schema)
        return;
    const QString table = updateTable();
    // With no update table the schema is empty, so it has no primary key.
    m_schema = std::make_unique<TableSchema>(table.isEmpty() ? TableSchema{} : TableSchema::read(tran(), table));
}

QStringList Dataset::keyFields() const
{
    QStringList names;
    for (int i : keyIndexes())
        names << field(i)->name();
    return names;
}

std::vector<int> Dataset::keyIndexes() const
{
    ensureSchema();
    const QString table = updateTable();
    QStringList names;
    for (const QString& k : m_keyLinks)
        names << bareName(k);
    // Without key links, the table's primary key from the schema is used.
    if (names.isEmpty())
        names = m_schema->primaryKey;
    std::vector<int> indexes;
    for (const QString& name : names) {
        int found = -1;
        // A column of the update table with that name is preferred; failing that, a field of that
        // name, such as an alias.
        for (int i = 0; i < fieldCount() && found < 0; ++i)
            if (m_columnNames[size_t(i)] == name && m_columnRelations[size_t(i)] == table)
                found = i;
        if (found < 0)
            if (Field* f = findField(name))
                found = f->index();
        // If any key column is missing, the whole key is dropped, not shortened. Callers treat an
        // empty key as a keyless set.
        if (found < 0)
            return {};
        indexes.push_back(found);
    }
    return indexes;
}

// --- ordering ----------------------------------------------------------------------------------

void Dataset::orderingChanged()
{
    // Returns to browse mode before the set is read again in the new order, keeping the current
    // row.
    checkBrowseMode();
    requery(true);
}

// --- statement text ----------------------------------------------------------------------------

QString Dataset::columnExpression(int index) const
{
    const QString& relation = m_columnRelations[size_t(index)];
    const QString& name = m_columnNames[size_t(index)];
    // A column without a relation or a name, such as an expression, cannot be named in a WHERE.
    if (relation.isEmpty() || name.isEmpty())
        throw DatasetError(QStringLiteral("Il campo \"%1\" è calcolato: non si può usare per cercare.").arg(field(index)->caption()),
                           field(index)->name());
    const QString from = sqlFrom();
    static const QRegularExpression joined(QStringLiteral(R"(\bJOIN\b|,)"), QRegularExpression::CaseInsensitiveOption);
    // With no JOIN and no comma in FROM, there is one table and the column needs no qualifier.
    if (!joined.match(from).hasMatch())
        return fb::quoteIdentifier(name);
    // The table's alias in FROM, when it has one.
    const QRegularExpression aliased(QStringLiteral(R"re((?:^|[\s,(])"?%1"?\s+(?:AS\s+)?("?[A-Za-z_][\w$]*"?))re")
                                         .arg(QRegularExpression::escape(relation)),
                                     QRegularExpression::CaseInsensitiveOption);
    static const QStringList notAliases = {"JOIN", "LEFT", "RIGHT", "INNER", "OUTER", "FULL", "CROSS", "NATURAL", "ON", "WHERE"};
    const auto m = aliased.match(from);
    // "FROM T JOIN U" would capture JOIN after T. Keywords like that are rejected, and the full
    // table name qualifies the column instead.
    if (m.hasMatch() && !notAliases.contains(m.captured(1).toUpper()))
        return m.captured(1) + QLatin1Char('.') + fb::quoteIdentifier(name);
    return fb::quoteIdentifier(relation) + QLatin1Char('.') + fb::quoteIdentifier(name);
}

Dataset::Built Dataset::build(const QHash<int, QString>& criteria, bool windowed) const
{
    Built b;
    SqlText text(m_sql);
    if (!m_sqlWhere.trimmed().isEmpty())
        text.addCondition(m_sqlWhere);
    const QVariantList master = masterValues();
    for (int i = 0; i < m_masterLinks.size(); ++i) {
        const QString name = masterParamName(m_masterLinks[i].column, i);
        // Link D.ID_HEAD=ID adds the condition "D"."ID_HEAD" = :MLNK_ID_HEAD_0, bound to the
        // master's current ID.
        text.addCondition(quoteQualified(m_masterLinks[i].column) + QStringLiteral(" = :") + name);
        b.values.insert(name, master[i]);
    }
    int n = 0;
    for (int index : criteriaFields(criteria)) {
        const Criterion c = parseCriterion(index, criteria.value(index));
        // Criteria with no operator are skipped, so the QV_CRIT numbers count only the conditions
        // added.
        if (c.op.isEmpty())
            continue;
        const QString name = QStringLiteral("QV_CRIT_%1").arg(n++);
        const QString column = columnExpression(index);
        // Both a "starts" test and text equality compare the upper-cased column; other operators
        // compare the plain column.
        if (c.op == QLatin1String("starts"))
            text.addCondition(QStringLiteral("UPPER(%1) STARTING WITH :%2").arg(column, name));
        else if (isText(field(index)->type()) && c.op == QLatin1String("="))
            text.addCondition(QStringLiteral("UPPER(%1) = :%2").arg(column, name));
        else
            text.addCondition(QStringLiteral("%1 %2 :%3").arg(column, c.op, name));
        b.values.insert(name, c.value);
    }
    if (windowed && isWindowed()) {
        // NULLs sort first ascending and last descending: a descending window keeps them.
        const QString column = columnExpression(m_window.field);
        // A window opened on NULL holds only the NULL rows.
        if (m_window.value.isNull())
            text.addCondition(column + QStringLiteral(" IS NULL"));
        else
            text.addCondition(m_window.descending ? QStringLiteral("%1 <= :QV_WINDOW OR %1 IS NULL").arg(column)
                                                  : QStringLiteral("%1 >= :QV_WINDOW").arg(column));
        b.values.insert(QStringLiteral("QV_WINDOW"), m_window.value);
    }
    // An order chosen at run time replaces the SQL's own ORDER BY.
    const QString order = currentOrderBy();
    if (!order.isEmpty())
        text.setOrderBy(order);
    b.sql = text.text();
    return b;
}

void Dataset::bindAll(fb::Statement& st, const Built& built) const
{
    for (const QString& name : st.paramNames()) {
        if (name.isEmpty())
            continue;
        // A value in the built set wins over a set parameter of the same name; a name in neither
        // binds an invalid QVariant. Parameters without a name are left alone.
        st.setParam(name, built.values.contains(name) ? built.values.value(name) : m_params.value(name));
    }
}

// --- opening and fetching ----------------------------------------------------------------------

void Dataset::makeFields()
{
    const std::vector<fb::Column>& columns = m_cursor->columns();
    // Fields are kept when the count and aliases, in order and ignoring case, are unchanged. Then
    // only the column names, relations and row types are refreshed.
    bool same = fieldCount() == int(columns.size());
    for (int i = 0; same && i < fieldCount(); ++i)
        same = field(i)->name().compare(columns[size_t(i)].alias, Qt::CaseInsensitive) == 0;
    m_columnNames.clear();
    m_columnRelations.clear();
    std::vector<FieldType> types;
    for (const fb::Column& c : columns) {
        m_columnNames.push_back(c.name);
        m_columnRelations.push_back(c.relation);
        types.push_back(fieldType(c));
    }
    // The row store is reset with the new types every time.
    m_rows.reset(types);
    if (same)
        return;
    // Otherwise the fields are rebuilt and the schema is read again, since the update table may
    // come from the new column relations.
    clearFields();
    m_schema.reset();
    ensureSchema();
    const QString table = updateTable();
    // Columns filled by a generator or a master link are not required, because the set fills them
    // on insert.
    QSet<QString> filled;
    for (const auto& g : m_generators)
        filled.insert(g.first);
    for (const MasterLink& l : m_masterLinks)
        filled.insert(bareName(l.column));
    for (const fb::Column& c : columns) {
        Field* f = addField(c.alias, fieldType(c), c.charLength, -c.scale);
        const bool own = !c.relation.isEmpty() && c.relation == table;
        f->computed = c.computed || c.name.isEmpty();
        // Only columns of the update table can be edited; columns of joined tables are read-only.
        f->readOnly = !own;
        // A field is required only if it is in this table, not filled by the set, and the schema
        // says so.
        f->required = own && !filled.contains(c.name) && m_schema->isRequired(c.name);
        if (own)
            f->displayLabel = ColumnLabels::of(table, c.name);
        // The width is the character length capped at 40, or 10 without a length. VARCHAR(60)
        // shows 40.
        f->displayWidth = c.charLength > 0 ? std::min(c.charLength, 40) : 10;
        if (isAmount(c))
            f->displayFormat = QStringLiteral("#,##0.00");
    }
    emit fieldsCreated();
}

void Dataset::whenFieldsReady(QObject* context, const std::function<void()>& setup)
{
    // Runs now when fields exist, and again at every later field creation while the context lives.
    if (fieldCount() > 0)
        setup();
    connect(this, &Dataset::fieldsCreated, context, setup);
}

void Dataset::prepare()
{
    if (isPrepared())
        return;
    // Attaches again before anything is prepared on a lost connection.
    ensureConnected();
    const Built b = build(appliedCriteria());
    // The same text keeps its statement and fields.
    if (!m_cursor || m_preparedSql != b.sql) {
        m_cursor.reset();
        try {
            m_cursor = std::make_unique<fb::Statement>(tran(), b.sql);
        } catch (const fb::Error& e) {
            // fail() throws, so the text is recorded only after the statement was prepared.
            fail(e);
        }
        m_preparedSql = b.sql;
        makeFields();
    }
    setState(DatasetState::Prepared);
}

void Dataset::execute()
{
    // The window condition is added here; prepare() builds without it.
    const Built b = build(appliedCriteria(), true);
    try {
        // A new master value, criteria or window changes the text, which forces a new statement
        // and a check of the fields.
        if (!m_cursor || m_preparedSql != b.sql) {
            m_cursor.reset();
            m_cursor = std::make_unique<fb::Statement>(tran(), b.sql);
            m_preparedSql = b.sql;
            makeFields();
        }
        bindAll(*m_cursor, b);
        m_cursor->execute();
    } catch (const fb::Error& e) {
        // fail() throws, so the cursor is marked open only after a successful execute.
        m_cursorOpen = false;
        fail(e);
    }
    m_cursorOpen = true;
    // Stores the link values that the next master move is compared with; anything pending or due
    // is now done.
    m_masterValues = masterValues();
    m_masterPending = false;
    m_recovery.ran();
    m_goneRows = GoneRows::Keep;
    m_rows.clear();
    // The new cursor returns rows posted earlier itself, so their keys are no longer skipped.
    m_insertedKeys.clear();
    try {
        // Fetching one row now makes a failure show here rather than at the first read.
        fetchMore(1);
    } catch (...) {
        // The rows went with the statement (a lost connection fails here): no current row may
        // point into them, or the next re-query would take its bookmark from nothing. Those told
        // of it may reach the server again (a row count attaches anew): the failure reported is
        // this one, not one of theirs on the same lost connection.
        resetCursor();
        try {
            emit recordsReset();
        } catch (...) {
        }
        throw;
    }
}

bool Dataset::isInsertedRow(const QVariantList& row) const
{
    // isInsertedRow() compares the whole key list with ==; a keyless set builds an empty key.
    QVariantList key;
    for (int k : keyIndexes())
        key << row.value(k);
    return std::find(m_insertedKeys.begin(), m_insertedKeys.end(), key) != m_insertedKeys.end();
}

void Dataset::open()
{
    if (m_open)
        return;
    ensureConnected();
    // The master opens first, so the link values used in building the text are its own.
    if (m_master && m_master->dataset() && !m_master->dataset()->isOpen())
        m_master->dataset()->open();
    emit beforeOpen();
    // If execute() throws, m_open stays false and the state is unchanged.
    execute();
    m_open = true;
    setState(DatasetState::Browse);
    emit recordsReset();
    resetCursor();
}

void Dataset::close()
{
    // A set that was never prepared has nothing to close.
    if (!isPrepared())
        return;
    // A change or search under way is dropped together with its buffer.
    if (isModifying() || state() == DatasetState::Search) {
        resetBuffer();
        setState(DatasetState::Browse);
    }
    if (m_cursor)
        m_cursor->close();
    m_cursorOpen = false;
    m_open = false;
    // The next open reads from the top of the set.
    m_window = {};
    m_rows.clear();
    m_markBeforeFailure.clear();
    setState(DatasetState::Inactive);
    emit recordsReset();
    resetCursor();
}

bool Dataset::isOpen() const
{
    return m_open;
}

void Dataset::requery(bool keepPosition, bool keepWindow)
{
    // Without a current row, for example after a failed requery emptied the rows, the row saved at
    // that failure is used.
    QVariantList mark = keepPosition ? bookmark() : QVariantList();
    if (keepPosition && mark.isEmpty())
        mark = m_markBeforeFailure;
    m_markBeforeFailure.clear();
    // A row the user scrolled to near the top is fetched up to again, so the grid looks the same;
    // a far one is found by the server.
    const int wasAt = recNo() < RefetchLimit ? std::max(FetchAhead, recNo() + 1) : FetchAhead;
    if (!keepWindow)
        m_window = {};
    try {
        execute();
    } catch (...) {
        // Kept so the next requery can return to the row.
        m_markBeforeFailure = mark;
        throw;
    }
    emit recordsReset();
    resetCursor();
    if (!mark.isEmpty())
        seekBookmark(mark, isWindowed() ? 0 : wasAt);
}

void Dataset::refresh()
{
    ensureConnected();
    // A refresh of a closed set opens it.
    if (!m_open) {
        open();
        return;
    }
    checkBrowseMode();
    requery(true, true);
}

void Dataset::invalidateRows(GoneRows gone)
{
    // A keyless set cannot re-read rows by key, so while browsing it is read again whole.
    if (keyIndexes().empty() && m_open && state() == DatasetState::Browse) {
        requery(true, true);
        return;
    }
    // The mode decides whether a row found gone triggers a requery.
    m_goneRows = gone;
    m_rows.markAllStale();
    // -1 stands for every row.
    emit recordChanged(-1);
    emit scrolled();
}

void Dataset::rowsGone() const
{
    // Only in Requery mode, and once until the queued call has run.
    if (m_goneRows != GoneRows::Requery || m_goneRequery)
        return;
    m_goneRequery = true;
    // Not while the row is being read (a grid painting it): after the event that reads it.
    auto* self = const_cast<Dataset*>(this);
    QMetaObject::invokeMethod(
        self,
        [self] {
            self->m_goneRequery = false;
            // The set may have closed, or started a change, before the queued call runs.
            if (self->m_open && self->state() == DatasetState::Browse)
                self->requery(true, true);
        },
        Qt::QueuedConnection);
}

QVariantList Dataset::readRow(const fb::Statement& st) const
{
    QVariantList values;
    values.reserve(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        values << st.value(i);
    return values;
}

bool Dataset::canFetchMore() const
{
    // True until the cursor reaches its end or fails.
    return m_cursorOpen;
}

int Dataset::fetchMore(int count)
{
    int fetched = 0;
    try {
        while (m_cursorOpen && fetched < count) {
            if (!m_cursor->fetch()) {
                m_cursorOpen = false;
                break;
            }
            // With no rows posted meanwhile, rows go straight from the cursor into the store.
            if (m_insertedKeys.empty()) {
                m_rows.append(*m_cursor);
            } else {
                const QVariantList row = readRow(*m_cursor);
                // A row posted by this set already sits where it was posted. The cursor's copy is
                // skipped and not counted, so the loop fetches another.
                if (isInsertedRow(row))
                    continue;
                m_rows.append(row);
            }
            ++fetched;
        }
    } catch (const fb::Error& e) {
        m_cursorOpen = false;
        fail(e);
    }
    if (fetched > 0)
        emit recordsFetched(fetchedCount());
    return fetched;
}

fb::Statement& Dataset::prepared(const QString& sql) const
{
    // One statement is cached per text.
    auto found = m_prepared.find(sql);
    if (found != m_prepared.end())
        return *found->second;
    // The texts of a form's posts are few (one update per set of changed columns): a bound keeps a
    // form that changes ever new columns from holding statements without end.
    if (m_prepared.size() >= PreparedLimit)
        m_prepared.clear();
    return *m_prepared.emplace(sql, std::make_unique<fb::Statement>(tran(), sql)).first->second;
}

QVariantList Dataset::readByKey(const QVariantList& key, const QVariantList& otherwise) const
{
    const std::vector<int> keys = keyIndexes();
    // A keyless set cannot be re-read, so the fallback is returned.
    if (keys.empty())
        return otherwise;
    SqlText text(m_sql);
    QStringList conditions;
    for (size_t k = 0; k < keys.size(); ++k)
        conditions << QStringLiteral("%1 = :QV_KEY_%2").arg(columnExpression(keys[k])).arg(k);
    text.addCondition(conditions.join(QStringLiteral(" AND ")));
    // A single-row read needs no order and no FOR UPDATE.
    text.setOrderBy(QString());
    text.removeForUpdate();
    fb::Statement& st = prepared(text.text());
    Built b;
    for (int k = 0; k < int(keys.size()); ++k)
        b.values.insert(QStringLiteral("QV_KEY_%1").arg(k), key.value(k));
    bindAll(st, b);
    st.execute();
    if (!st.fetch())
        return otherwise;
    QVariantList row = readRow(st);
    st.close();
    return row;
}

namespace {

QString rereadParam(int row, int key)
{
    return QStringLiteral("QV_RK_%1_%2").arg(row).arg(key);
}

} // namespace

bool Dataset::rereadRows(int row) const
{
    const std::vector<int> keys = keyIndexes();
    if (keys.empty())
        return false;
    std::vector<int> rows;
    // Collects up to RereadBatch stale rows from row onward. When called for a stale row, it holds
    // at least that row.
    for (int r = row; r < m_rows.size() && int(rows.size()) < RereadBatch; ++r)
        if (m_rows.isStale(r))
            rows.push_back(r);
    // The set's own conditions too (master link, search) when a row that left them is to go.
    const Built whole = m_goneRows == GoneRows::Requery ? build(appliedCriteria()) : Built{m_sql, {}};
    // Always a full batch (the first key again where rows are missing): one text, built and
    // prepared once for the statement and its key; a re-read only binds the keys.
    QString source = whole.sql;
    // The key indexes are appended, so a new key forces a new text.
    for (int k : keys)
        source += QLatin1Char('\n') + QString::number(k);
    if (!m_reread || m_rereadSql != source) {
        QStringList alternatives;
        for (int i = 0; i < RereadBatch; ++i) {
            QStringList conditions;
            // With a batch of 2 and key ID, the condition is (ID = :QV_RK_0_0) OR (ID =
            // :QV_RK_1_0).
            for (size_t k = 0; k < keys.size(); ++k)
                conditions << QStringLiteral("%1 = :%2").arg(columnExpression(keys[k]), rereadParam(i, int(k)));
            alternatives << QLatin1Char('(') + conditions.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        }
        SqlText text(whole.sql);
        text.addCondition(alternatives.join(QStringLiteral(" OR ")));
        text.setOrderBy(QString());
        text.removeForUpdate();
        m_reread.reset();
        m_reread = std::make_unique<fb::Statement>(tran(), text.text());
        m_rereadSql = source;
        m_rereadParams.clear();
        // Parameter indexes are stored row by row: slot i, key k sits at i * keys.size() + k.
        for (int i = 0; i < RereadBatch; ++i)
            for (size_t k = 0; k < keys.size(); ++k)
                m_rereadParams.push_back(m_reread->paramIndex(rereadParam(i, int(k))));
    }
    // Parameters other than the key slots are bound as in bindAll().
    for (const QString& name : m_reread->paramNames())
        if (!name.startsWith(QLatin1String("QV_RK_")))
            m_reread->setParam(name, whole.values.contains(name) ? whole.values.value(name) : m_params.value(name));
    for (int i = 0; i < RereadBatch; ++i) {
        // With 3 stale rows and a batch of 5, slots 3 and 4 repeat the key of the third row.
        const QVariantList key = keyOf(rows[size_t(std::min<int>(i, int(rows.size()) - 1))]);
        for (size_t k = 0; k < keys.size(); ++k)
            m_reread->setParam(m_rereadParams[size_t(i) * keys.size() + k], key.value(int(k)));
    }
    m_reread->execute();
    std::vector<QVariantList> read;
    while (m_reread->fetch())
        read.push_back(readRow(*m_reread));
    m_reread->close();
    for (int r : rows) {
        const QVariantList key = keyOf(r);
        const auto found = std::find_if(read.begin(), read.end(), [&](const QVariantList& values) {
            for (size_t k = 0; k < keys.size(); ++k)
                if (values.value(keys[k]) != key.value(int(k)))
                    return false;
            return true;
        });
        // A row gone meanwhile keeps what was read until the set runs again.
        m_rows.replace(r, found != read.end() ? *found : m_rows.row(r));
        if (found == read.end())
            rowsGone();
    }
    return true;
}

void Dataset::rereadRow(int row) const
{
    try {
        if (rereadRows(row))
            return;
        // This path is taken when the set is keyless; readByKey() then returns the fallback, the
        // row as read.
        m_rows.replace(row, readByKey(keyOf(row), m_rows.row(row))); // gone or no key: keep what was read
    } catch (const fb::Error& e) {
        // Called while painting: the old values stay and the error is logged.
        qWarning("%s: re-reading a row failed: %s", qPrintable(objectName()), e.what());
        // The old values are stored back as the row.
        m_rows.replace(row, m_rows.row(row));
    }
}

QVariant Dataset::valueAt(int row, int column)
{
    // A stale row is re-read on first access.
    if (m_rows.isStale(row))
        rereadRow(row);
    return m_rows.value(row, column);
}

QVariant Dataset::storedValue(int index) const
{
    const int row = recNo();
    // Without a current row there is no stored value.
    if (row < 0 || row >= m_rows.size())
        return {};
    if (m_rows.isStale(row))
        rereadRow(row);
    return m_rows.value(row, index);
}

// --- positions ---------------------------------------------------------------------------------

QVariantList Dataset::keyOf(int row) const
{
    const std::vector<int> keys = keyIndexes();
    // A keyless set uses the whole row as its key.
    if (keys.empty())
        return m_rows.row(row);
    QVariantList key;
    for (int k : keys)
        key << m_rows.value(row, k);
    return key;
}

QVariantList Dataset::bookmark() const
{
    // An invalid position gives an empty mark, which seekBookmark() rejects.
    return recNo() < 0 || recNo() >= fetchedCount() ? QVariantList() : keyOf(recNo());
}

bool Dataset::gotoBookmark(const QVariantList& mark)
{
    // A windowed set scans only the rows already fetched before it seeks on the server.
    return seekBookmark(mark, isWindowed() ? 0 : FetchAhead);
}

bool Dataset::seekBookmark(const QVariantList& mark, int searched)
{
    if (mark.isEmpty() || !m_open)
        return false;
    const std::vector<int> keys = keyIndexes();
    return position([&](int row) { return sameKey(keyOf(row), mark); }, searched, [&] {
        // The server seek needs a key as long as the mark; it compares exactly and respects case.
        return keys.empty() || keys.size() != size_t(mark.size()) ? Seek::Unsupported : seekOnServer(keys, mark, false, false);
    });
}

bool Dataset::locate(const QString& fieldNames, const QVariantList& values, bool partial)
{
    requireOpen();
    std::vector<int> fields;
    for (const QString& name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        fields.push_back(fieldByName(name.trimmed())->index());
    const auto matches = [&](int row) {
        for (size_t i = 0; i < fields.size(); ++i) {
            const QVariant stored = valueAt(row, fields[i]);
            const QVariant wanted = values.value(int(i));
            // Typed into a date or a number, the beginning of a value is of the text the list shows.
            const Field* f = field(fields[i]);
            const bool shown = partial && wanted.typeId() == QMetaType::QString && !isText(f->type());
            // A date typed as "12/" is compared with the text the list shows for each stored date.
            if (!sameValue(shown && !stored.isNull() ? QVariant(f->displayTextOf(stored)) : stored, wanted, partial))
                return false;
        }
        return true;
    };
    // The rows fetched so far are the head of the set in its order, so a match among them is the
    // first one. Before a window's start there may be earlier matches, which only the server knows.
    return position(matches, isWindowed() ? -1 : FetchAhead, [&] { return seekOnServer(fields, values, partial, true); });
}

bool Dataset::position(const std::function<bool(int)>& matches, int searched, const std::function<Seek()>& seek)
{
    // Scans the fetched rows, then fetches until searched rows are held: with 50 fetched and
    // searched 200, up to 150 more are read.
    int row = searched < 0 ? -1 : findRow(matches, 0, std::max(0, searched - fetchedCount()));
    // No match yet, and more rows exist or a window hides earlier ones: the server is asked.
    if (row < 0 && (canFetchMore() || isWindowed())) {
        const Seek found = seek();
        if (found != Seek::Unsupported)
            return found == Seek::Found;
        // When the server cannot seek and the set is windowed, it is read again from the top, so
        // the scan below sees every row.
        if (isWindowed()) {
            checkBrowseMode();
            requery(false);
        }
        row = findRow(matches, 0);
    }
    if (row < 0)
        return false;
    setRecNo(row);
    return true;
}

int Dataset::findRow(const std::function<bool(int)>& matches, int from, int limit)
{
    // A negative limit is unbounded; otherwise the scan stops at fetched + limit rows, so 50
    // fetched and a limit of 150 stop at 200.
    const qint64 stop = limit < 0 ? std::numeric_limits<qint64>::max() : qint64(fetchedCount()) + limit;
    // Small pages first: the row looked for (a refresh's current row) is usually near the top.
    int page = 64;
    for (int row = from;; ++row) {
        if (row >= fetchedCount()) {
            // Ends with no match at the stop, at the cursor's end, or when a fetch yields nothing.
            if (row >= stop || !canFetchMore() || fetchMore(int(std::min<qint64>(page, stop - row))) == 0)
                return -1;
            // The page grows 64, 128, 256, then stays at 256.
            page = std::min(page * 2, 256);
        }
        if (matches(row))
            return row;
    }
}

int Dataset::findKey(const QVariantList& key, int from, int limit)
{
    return findRow([&](int row) { return sameKey(keyOf(row), key); }, from, limit);
}

// --- positioning on the server -----------------------------------------------------------------

int Dataset::leadingOrderField(bool& descending) const
{
    QString order = currentOrderBy();
    // Without a run-time order, the SQL's own ORDER BY is used.
    if (order.isEmpty())
        order = SqlText(m_sql).section(SqlText::Section::OrderBy);
    const QString lead = order.section(QLatin1Char(','), 0, 0).trimmed();
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    const QStringList words = lead.split(spaces, Qt::SkipEmptyParts);
    // An expression, a COLLATE or a NULLS placement: the split of the set by one value would not be
    // the order's.
    if (words.isEmpty() || words.size() > 2 || lead.contains(QLatin1Char('(')))
        return -1;
    descending = false;
    // A second word must spell the direction out in full: ASC, ASCENDING, DESC or DESCENDING.
    if (words.size() == 2) {
        const QString direction = words[1].toUpper();
        descending = direction == QLatin1String("DESC") || direction == QLatin1String("DESCENDING");
        if (!descending && direction != QLatin1String("ASC") && direction != QLatin1String("ASCENDING"))
            return -1;
    }
    bool isNumber = false;
    const int position = words[0].toInt(&isNumber);
    int found = -1;
    if (isNumber) {
        // "ORDER BY 2" gives field 1; a position out of range gives none.
        found = position >= 1 && position <= fieldCount() ? position - 1 : -1;
    } else {
        // The bare name is upper-cased, then its double quotes are removed.
        const QString name = bareName(words[0]).remove(QLatin1Char('"'));
        for (int i = 0; i < fieldCount() && found < 0; ++i)
            if (m_columnNames[size_t(i)] == name)
                found = i;
        if (found < 0)
            if (Field* f = findField(name))
                found = f->index();
    }
    // Only a real table column can be filtered on to open a window.
    if (found < 0 || m_columnRelations[size_t(found)].isEmpty() || m_columnNames[size_t(found)].isEmpty())
        return -1;
    return found;
}

std::vector<int> Dataset::orderFields() const
{
    QString order = currentOrderBy();
    if (order.isEmpty())
        order = SqlText(m_sql).section(SqlText::Section::OrderBy);
    // Tokens are double-quoted names, identifiers and numbers.
    static const QRegularExpression names(QStringLiteral(R"re("[^"]+"|[A-Za-z_][A-Za-z0-9_$]*|\d+)re"));
    std::vector<int> fields;
    const auto add = [&fields](int i) {
        if (i >= 0 && std::find(fields.begin(), fields.end(), i) == fields.end())
            fields.push_back(i);
    };
    for (const QString& item : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool isNumber = false;
        // An item starting with a number is an ordinal position.
        if (const int position = item.trimmed().section(QLatin1Char(' '), 0, 0).toInt(&isNumber); isNumber) {
            add(position >= 1 && position <= fieldCount() ? position - 1 : -1);
            continue;
        }
        // Every token is matched against column and field names. "NAME DESC" adds NAME; DESC adds
        // nothing unless a field has that name.
        for (auto word = names.globalMatch(item); word.hasNext();) {
            const QString name = word.next().captured().remove(QLatin1Char('"')).toUpper();
            for (int i = 0; i < fieldCount(); ++i)
                if (m_columnNames[size_t(i)] == name || field(i)->name().compare(name, Qt::CaseInsensitive) == 0)
                    add(i);
        }
    }
    return fields;
}

QString Dataset::matchCondition(int index, const QVariant& value, bool partial, bool caseBlind, QVariant& bound) const
{
    const Field* f = field(index);
    const QString column = columnExpression(index);
    // NULL gives IS NULL with no parameter; bound is left untouched.
    if (value.isNull())
        return column + QStringLiteral(" IS NULL");
    const QString op = partial ? QStringLiteral(" STARTING WITH ") : QStringLiteral(" = ");
    if (!isText(f->type())) {
        // Non-text values are converted to the field's type; a value that cannot convert throws
        // DatasetError.
        bound = convertValue(*f, value);
        return column + op;
    }
    const QString text = value.toString();
    if (!caseBlind) {
        bound = text;
        // A case-sensitive text compare binds the text as given.
        return column + op;
    }
    // The column's own collation ignores case, or the program stores it upper case: the plain
    // column is compared, so that its index serves. Otherwise UPPER() on both sides.
    const bool ownColumn = m_columnRelations[size_t(index)] == updateTable();
    if (ownColumn && m_schema && m_schema->caseBlind.contains(m_columnNames[size_t(index)])) {
        bound = text;
        return column + op;
    }
    bound = text.toUpper();
    // A field stored upper-case is compared plainly with the upper-cased value.
    return f->upperCase ? column + op : QStringLiteral("UPPER(%1)").arg(column) + op;
}

fb::Statement& Dataset::runFirst(const QString& condition, const QHash<QString, QVariant>& values, const QString& orderBy,
                                 int rows) const
{
    // The set's full text with its criteria; the extra condition and order are added to it.
    Built b = build(appliedCriteria());
    SqlText text(b.sql);
    if (!condition.isEmpty())
        text.addCondition(condition);
    if (!orderBy.isEmpty())
        text.setOrderBy(orderBy);
    text.removeForUpdate();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        b.values.insert(it.key(), it.value());
    // ROWS n limits the result to the first n rows.
    const QString sql = text.text() + QStringLiteral(" ROWS %1").arg(rows);
    // A single seek statement is cached and replaced whenever the text changes.
    if (!m_seek || m_seekSql != sql) {
        m_seek.reset();
        m_seek = std::make_unique<fb::Statement>(tran(), sql);
        m_seekSql = sql;
    }
    bindAll(*m_seek, b);
    m_seek->execute();
    return *m_seek;
}

Dataset::Seek Dataset::seekOnServer(const std::vector<int>& fields, const QVariantList& values, bool partial, bool caseBlind)
{
    // A server seek may re-read the set, so it is refused while a change or search is under way.
    if (isModifying() || state() == DatasetState::Search)
        return Seek::Unsupported;
    bool descending = false;
    const int lead = leadingOrderField(descending);
    const SqlText own(m_sql);
    // Needs a usable leading order column and a key, and the SQL must have neither ROWS nor UNION.
    if (lead < 0 || keyIndexes().empty() || own.has(SqlText::Section::Rows) || own.has(SqlText::Section::Union))
        return Seek::Unsupported;
    QStringList conditions;
    QHash<QString, QVariant> bound;
    for (size_t i = 0; i < fields.size(); ++i) {
        const QVariant value = values.value(int(i));
        // A number "starting with" typed digits has no indexed form; the rows are searched as fetched.
        // A value of the field's own type is compared whole, as it is among the fetched rows.
        const bool prefix = partial && isText(field(fields[i])->type());
        // A typed string used as a prefix of a number or date is left to the scan of fetched rows.
        if (partial && !prefix && value.typeId() == QMetaType::QString)
            return Seek::Unsupported;
        const QString name = QStringLiteral("QV_SEEK_%1").arg(i);
        QVariant v;
        try {
            const QString condition = matchCondition(fields[i], value, prefix, caseBlind, v);
            // A NULL value's condition takes no parameter.
            conditions << (value.isNull() ? condition : condition + QLatin1Char(':') + name);
        } catch (const DatasetError&) {
            return Seek::Missing; // a value the column cannot hold matches no row
        }
        bound.insert(name, v);
    }
    QVariantList row;
    try {
        // The first row of the whole set, in its order, that meets every condition.
        fb::Statement& st = runFirst(conditions.join(QStringLiteral(" AND ")), bound);
        if (!st.fetch())
            return Seek::Missing;
        row = readRow(st);
        st.close();
    } catch (const fb::Error& e) {
        fail(e);
    }
    QVariantList key;
    for (int k : keyIndexes())
        key << row.value(k);
    // A limit of 0 scans only the rows already fetched.
    int found = findKey(key, 0, 0);
    if (found < 0) {
        // Ascending, NULLs are the set's first rows: no window starts among them.
        if (row.value(lead).isNull() && !descending)
            return Seek::Unsupported;
        // A window starting at the found row's lead value holds that row among its first rows.
        openWindow({lead, row.value(lead), descending});
        found = findKey(key, 0);
    }
    // The row can still be missing from the window, for example when it sorts after the rows that
    // were fetched.
    if (found < 0)
        return Seek::Missing;
    setRecNo(found);
    return Seek::Found;
}

void Dataset::openWindow(const Window& window)
{
    m_window = window;
    execute();
    emit recordsReset();
    resetCursor();
}

void Dataset::first()
{
    // First on a windowed set reads the set again from its real top.
    if (isWindowed()) {
        checkBrowseMode();
        requery(false);
    }
    AbstractDataset::first();
}

void Dataset::prior()
{
    // Only stepping back from a window's first row needs a new window.
    if (!isWindowed() || recNo() > 0) {
        AbstractDataset::prior();
        return;
    }
    checkBrowseMode();
    const QVariantList mark = bookmark();
    // The window starts a page earlier: the value of the row a page before its start.
    const QString column = columnExpression(m_window.field);
    QVariant start;
    int before = 0;
    try {
        // Descending, earlier rows have greater values; ascending, they have smaller ones or NULL,
        // since NULLs come first. A window on NULL looks for rows that are not NULL.
        const QString earlier = m_window.value.isNull() ? column + QStringLiteral(" IS NOT NULL")
                                : m_window.descending   ? QStringLiteral("%1 > :QV_WINDOW").arg(column)
                                                        : QStringLiteral("%1 < :QV_WINDOW OR %1 IS NULL").arg(column);
        // The order is reversed, so the rows nearest the window come first; the last one fetched
        // is up to PageBack rows back.
        fb::Statement& st = runFirst(earlier,
                           {{QStringLiteral("QV_WINDOW"), m_window.value}},
                           column + (m_window.descending ? QStringLiteral(" ASC") : QStringLiteral(" DESC")),
                           PageBack);
        while (st.fetch()) {
            start = st.value(m_window.field);
            ++before;
        }
        st.close();
    } catch (const fb::Error& e) {
        fail(e);
    }
    // With fewer than a page before the window, or a NULL at that point, the set is read from the
    // top instead.
    if (before < PageBack || start.isNull())
        requery(false);
    else
        openWindow({m_window.field, start, m_window.descending});
    // Finds the row that was current again, then steps back from it.
    if (!mark.isEmpty()) {
        const int row = findKey(mark, 0);
        if (row >= 0)
            setRecNo(row);
    }
    AbstractDataset::prior();
}

int Dataset::recordCount()
{
    if (!isWindowed())
        return AbstractDataset::recordCount();
    // A windowed set counts on the server over its whole text, after fetching what is left of the
    // window.
    fetchAll();
    return countRows();
}

// --- editing -----------------------------------------------------------------------------------

void Dataset::prepareNewRecord(bool atEnd)
{
    m_appending = atEnd;
    if (atEnd)
        fetchAll(); // a new last row goes after every row there is
}

void Dataset::initNewRecord(QVariantList& buffer)
{
    const QVariantList master = masterValues();
    for (int i = 0; i < m_masterLinks.size(); ++i) {
        const QString column = bareName(m_masterLinks[i].column);
        // The first field matching the link column by column name or field name gets the master's
        // value.
        for (int f = 0; f < fieldCount(); ++f)
            if (m_columnNames[size_t(f)] == column || field(f)->name().compare(column, Qt::CaseInsensitive) == 0) {
                buffer[f] = master[i];
                break;
            }
    }
    AbstractDataset::initNewRecord(buffer);
}

QString Dataset::insertSql(const QVariantList& buffer, QVariantList& values, std::vector<int>& returned) const
{
    const QString table = updateTable();
    QStringList columns;
    for (int i = 0; i < fieldCount(); ++i) {
        // NULLs are left out so that column defaults and triggers fill them.
        if (m_columnRelations[size_t(i)] != table || field(i)->computed || buffer[i].isNull())
            continue;
        columns << fb::quoteIdentifier(m_columnNames[size_t(i)]);
        values << buffer[i];
    }
    QString sql = QStringLiteral("INSERT INTO %1 ").arg(fb::quoteIdentifier(table));
    if (columns.isEmpty())
        sql += QStringLiteral("DEFAULT VALUES");
    else
        sql += QStringLiteral("(%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")),
                                                      QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    // The key columns are returned by RETURNING so the posted row can be read back.
    returned = keyIndexes();
    QStringList keys;
    for (int k : returned)
        keys << fb::quoteIdentifier(m_columnNames[size_t(k)]);
    if (!keys.isEmpty())
        sql += QStringLiteral(" RETURNING ") + keys.join(QStringLiteral(", "));
    return sql;
}

void Dataset::writeRecord(DatasetState state, QVariantList& buffer)
{
    const QString table = updateTable();
    // A set without an update table cannot be written.
    if (table.isEmpty())
        throw DatasetError(QStringLiteral("Il data set \"%1\" non si può modificare.").arg(objectName()));
    const std::vector<int> keys = keyIndexes();
    // A keyless set may only insert.
    if (keys.empty() && state != DatasetState::Insert)
        throw DatasetError(QStringLiteral("La tabella %1 non ha una chiave: impossibile salvare.").arg(table));
    const int current = recNo();
    auto keyCondition = [&](QVariantList& values) {
        QStringList conditions;
        for (int k : keys) {
            conditions << fb::quoteIdentifier(m_columnNames[size_t(k)]) + QStringLiteral(" = ?");
            // Key values come from the row as read, not from the buffer, so a changed key still
            // finds its row.
            values << m_rows.value(current, k);
        }
        return conditions.join(QStringLiteral(" AND "));
    };
    // Parameters bind by position, in the order the values were collected.
    auto run = [&](const QString& sql, const QVariantList& values) -> fb::Statement& {
        fb::Statement& st = prepared(sql);
        for (int i = 0; i < values.size(); ++i)
            st.setParam(i, values[i]);
        st.execute();
        return st;
    };
    // If the row is not found when read back, the buffer itself stands in for it.
    auto reread = [&](const QVariantList& key) { return readByKey(key, buffer); };
    try {
        switch (state) {
        case DatasetState::Insert: {
            QVariantList key;
            QVariantList row;
            dbTransaction().post([&] {
                // Generators fill only fields left empty; each call advances its generator by 1.
                for (const auto& [name, generator] : m_generators) {
                    Field* f = findField(name);
                    if (f && buffer[f->index()].isNull()) {
                        fb::Statement& st = run(QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(fb::quoteIdentifier(generator)), {});
                        if (st.fetch())
                            buffer[f->index()] = convertValue(*f, st.value(0));
                        st.close();
                    }
                }
                QVariantList values;
                std::vector<int> returned;
                fb::Statement& st = run(insertSql(buffer, values, returned), values);
                for (size_t k = 0; k < returned.size(); ++k)
                    key << (st.hasRow() ? st.value(int(k)) : buffer[returned[k]]);
                row = reread(key);
            });
            // When appending, or with no current row, the new row goes at the end; otherwise it
            // goes at the current position.
            const int at = (m_appending || current < 0) ? fetchedCount() : current;
            m_rows.insert(at, row);
            // Marks that the rows may no longer follow the set's order.
            m_postedOutOfOrder = true;
            // Recorded only while the cursor is still open, so fetchMore() skips the server's copy
            // of the row.
            if (m_cursorOpen && !key.isEmpty())
                m_insertedKeys.push_back(key);
            emit recordsReset();
            setCurrent(at);
            return;
        }
        case DatasetState::Edit: {
            QVariantList keyValues;
            const QString where = keyCondition(keyValues);
            std::vector<ConcurrencyCheck::Column> columns;
            for (int i = 0; i < fieldCount(); ++i)
                columns.push_back({m_columnNames[size_t(i)], m_columnRelations[size_t(i)], field(i)->computed});
            QVariantList values;
            const QString update = m_concurrency.updateSql(table, columns, buffer, where, keyValues, values);
            m_postedOutOfOrder = false;
            // An edit that changed nothing ends without a statement or a post.
            if (update.isEmpty())
                return;
            QVariantList key;
            // The key is taken from the buffer, so a changed key finds the row under its new
            // values.
            for (int k : keys)
                key << buffer[k];
            QVariantList row;
            dbTransaction().post([&] {
                // A DatasetError from verify() leaves through the post.
                m_concurrency.verify(run(update, values));
                row = reread(key);
            });
            // If any order field changed, the row may now sit out of order.
            for (int i : orderFields())
                m_postedOutOfOrder = m_postedOutOfOrder || !ConcurrencyCheck::sameStored(m_rows.value(current, i), row.value(i));
            m_rows.replace(current, row);
            emit recordChanged(current);
            return;
        }
        case DatasetState::Delete: {
            m_postedOutOfOrder = false;
            QVariantList values;
            const QString where = keyCondition(values);
            dbTransaction().post([&] { run(QStringLiteral("DELETE FROM %1 WHERE %2").arg(fb::quoteIdentifier(table), where), values); });
            // Removing the row and keeping the same index makes the following row current.
            m_rows.remove(current);
            emit recordsReset();
            setCurrent(current);
            return;
        }
        default:
            return;
        }
    } catch (const fb::Error& e) {
        // Server errors go through fail(); a DatasetError passes unchanged.
        fail(e);
    }
}

void Dataset::edit()
{
    // Editing again keeps the row the edit began from.
    if (state() == DatasetState::Edit)
        return;
    AbstractDataset::edit();
    // Stores the row as read when the edit starts, which is what the post will be compared
    // against.
    m_concurrency.begin(m_rows.row(recNo()));
}

void Dataset::setDerivedValue(Field& target, const QVariant& value, const QList<const Field*>& sources)
{
    std::vector<int> from;
    for (const Field* source : sources)
        from.push_back(source->index());
    // The sources are recorded before the value is set, so the post checks them.
    m_concurrency.setDerived(target.index(), std::move(from));
    target.setValue(value);
}

void Dataset::post()
{
    // Attaches again before the post reaches the server.
    ensureConnected();
    AbstractDataset::post();
    // With the edit over, a pending rerun or master move runs now.
    m_concurrency.end();
    requeryIfPending();
    if (m_masterPending)
        onMasterMoved();
}

void Dataset::cancel()
{
    AbstractDataset::cancel();
    m_concurrency.end();
    requeryIfPending();
    if (m_masterPending)
        onMasterMoved();
}

void Dataset::criteriaChanged(bool keepPosition)
{
    requery(keepPosition);
}

int Dataset::countMatching(const QHash<int, QString>& criteria)
{
    return count(snapshotOf(criteria));
}

// --- search ------------------------------------------------------------------------------------

void Dataset::setSnapshot(const DatasetSnapshot& snapshot)
{
    // With the same text only close() runs, keeping the prepared statements.
    if (m_sql != snapshot.sql)
        setSql(snapshot.sql);
    else
        close();
    for (qsizetype i = 0; i < snapshot.paramNames.size(); ++i)
        setParam(snapshot.paramNames[i], snapshot.paramValues.value(i));
}

DatasetSnapshot Dataset::snapshotOf(const QHash<int, QString>& criteria) const
{
    const Built b = build(criteria);
    DatasetSnapshot s;
    s.sql = b.sql;
    for (const QString& name : SqlText(b.sql).parameters()) {
        const QString upper = name.toUpper();
        // A parameter used twice is listed once.
        if (s.paramNames.contains(upper))
            continue;
        s.paramNames << upper;
        s.paramValues << (b.values.contains(upper) ? b.values.value(upper) : m_params.value(upper));
    }
    return s;
}

DatasetSnapshot Dataset::snapshot() const
{
    return snapshotOf(appliedCriteria());
}

int Dataset::count(const DatasetSnapshot& snapshot) const
{
    try {
        // Each count prepares a fresh statement from the snapshot's count text.
        fb::Statement st(tran(), snapshot.countSql());
        for (int i = 0; i < snapshot.paramNames.size(); ++i)
            st.setParam(snapshot.paramNames[i], snapshot.paramValues[i]);
        st.execute();
        return st.fetch() ? st.value(0).toInt() : 0;
    } catch (const fb::Error& e) {
        // Reported here without fail(), so it neither marks the connection lost nor calls the
        // error handler.
        emit const_cast<Dataset*>(this)->errorOccurred(e);
        throw;
    }
}

int Dataset::countRows() const
{
    return count(snapshot());
}
