/*
 * Exposes the source's data set as a flat table. Columns are the visible fields, or the fields
 * named by setColumns. Rows are the fetched records, plus one extra row for a new record, placed
 * at newRecordRow. The model keeps its own row count, current record and new-row position, and
 * updates them from the source's signals. Resets rebuild everything, recordsFetched appends rows,
 * state changes add or remove the new row, and scrolling repaints the old and new current rows.
 * Cells of the record being typed come from the field buffers, the others from valueAt.
 */
#include "DatasetModel.h"

#include "db/DataSource.h"

namespace {

// The row indicator of the original grids: the current row, and what is being done to it.
QString indicator(DatasetState state)
{
    switch (state) {
    // Browse and every unlisted state show the arrow. headerData shows this mark on the current
    // row only.
    case DatasetState::Edit: return QStringLiteral("✎");
    case DatasetState::Insert: return QStringLiteral("✱");
    case DatasetState::Delete: return QStringLiteral("✖");
    case DatasetState::Search: return QStringLiteral("?");
    default: return QStringLiteral("▶");
    }
}

Qt::Alignment alignmentOf(const Field* f)
{
    switch (f->alignment) {
    case FieldAlignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case FieldAlignment::Center: return Qt::AlignCenter;
    case FieldAlignment::Left: break;
    }
    // Left, and any value not listed, aligns left and centred vertically.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

DatasetModel::DatasetModel(DataSource* source, QObject* parent) : QAbstractTableModel(parent), m_source(source)
{
    connect(source, &DataSource::datasetChanged, this, &DatasetModel::rebind);
    connect(source, &DataSource::recordsReset, this, &DatasetModel::reset);
    connect(source, &DataSource::recordChanged, this, &DatasetModel::onRecordChanged);
    connect(source, &DataSource::scrolled, this, &DatasetModel::onCurrentChanged);
    connect(source, &DataSource::stateChanged, this, &DatasetModel::onStateChanged);
    // A field edit repaints every column of the current row only, and only when such a row and
    // columns exist.
    connect(source, &DataSource::fieldChanged, this, [this] {
        const int row = currentRow();
        if (row >= 0 && !m_columns.empty())
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    });
    rebind();
}

AbstractDataset* DatasetModel::dataset() const
{
    return m_source ? m_source->dataset() : nullptr;
}

void DatasetModel::rebind()
{
    // UniqueConnection stops a second rebind to the same data set from doubling the connection. A
    // previous data set stays connected, and onFetched filters it out by sender.
    if (AbstractDataset* ds = dataset())
        connect(ds, &AbstractDataset::recordsFetched, this, &DatasetModel::onFetched, Qt::UniqueConnection);
    reset();
}

void DatasetModel::setColumns(const QStringList& fieldNames)
{
    m_columnNames = fieldNames;
    reset();
}

void DatasetModel::reset()
{
    beginResetModel();
    m_columns.clear();
    AbstractDataset* ds = dataset();
    if (ds) {
        // With no names chosen, the visible fields are shown. Chosen names that match no field are
        // skipped.
        if (m_columnNames.isEmpty()) {
            for (int i = 0; i < ds->fieldCount(); ++i)
                if (ds->field(i)->visible)
                    m_columns.push_back(ds->field(i));
        } else {
            for (const QString& name : m_columnNames)
                if (Field* f = ds->findField(name))
                    m_columns.push_back(f);
        }
    }
    // Held through the reset so that the recordsFetched emitted by the fetchMore below, and any
    // view fetch, do not insert rows into a model being reset.
    m_inserting = true;
    // The first screen comes with the reset itself, not as a later insertion the view must process.
    if (ds && ds->isOpen() && ds->fetchedCount() < PageSize && ds->canFetchMore())
        ds->fetchMore(PageSize - ds->fetchedCount());
    m_open = ds && ds->isOpen();
    m_rows = m_open ? ds->fetchedCount() : 0;
    m_currentRow = ds ? ds->recNo() : -1;
    // Clamped to the fetched count, so the new row lies at most just after the last record. A
    // negative newRecordRow means there is no new row.
    m_newRow = ds ? std::min(ds->newRecordRow(), m_rows) : -1;
    endResetModel();
    m_inserting = false;
}

void DatasetModel::onFetched(int count)
{
    // Only the current data set's fetches count.
    if (sender() == dataset())
        addRows(count);
}

void DatasetModel::addRows(int count)
{
    // Rows of a data set that opened since the last reset come with its reset, which follows.
    if (m_inserting || !m_open || count <= m_rows)
        return;
    // Views may ask for more rows while they are told of these; that waits for the next call.
    m_inserting = true;
    // Starts at rowCount(), which includes the new row, so fetched records are inserted after it.
    const int first = rowCount();
    beginInsertRows({}, first, first + count - m_rows - 1);
    m_rows = count;
    endInsertRows();
    m_inserting = false;
}

int DatasetModel::rowOf(int record) const
{
    // For example, with the new row at 3, record 2 stays row 2 and record 3 becomes row 4.
    return m_newRow >= 0 && record >= m_newRow ? record + 1 : record;
}

int DatasetModel::recordOf(int row) const
{
    if (m_newRow < 0 || row < m_newRow)
        return row;
    // With the new row at 3, row 3 gives -1 (the new record) and row 5 gives record 4.
    return row == m_newRow ? -1 : row - 1;
}

int DatasetModel::currentRow() const
{
    // While a new row exists, it is the current row.
    if (m_newRow >= 0)
        return m_newRow;
    return m_currentRow >= 0 && m_currentRow < m_rows ? m_currentRow : -1;
}

void DatasetModel::onRecordChanged(int record)
{
    if (m_rows == 0 || m_columns.empty())
        return;
    // A negative record repaints the whole table; a record not yet shown is ignored.
    if (record < 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    else if (record < m_rows)
        emit dataChanged(index(rowOf(record), 0), index(rowOf(record), columnCount() - 1));
}

void DatasetModel::onCurrentChanged()
{
    AbstractDataset* ds = dataset();
    const int old = m_currentRow;
    m_currentRow = ds ? ds->recNo() : -1;
    // The old and the new current rows both get their header mark and cells repainted. For a
    // record that is not shown, both steps are skipped.
    for (int record : {old, m_currentRow}) {
        if (record >= 0 && record < m_rows) {
            emit headerDataChanged(Qt::Vertical, rowOf(record), rowOf(record));
            onRecordChanged(record);
        }
    }
}

void DatasetModel::onStateChanged()
{
    AbstractDataset* ds = dataset();
    if (ds && ds->isOpen())
        addRows(ds->fetchedCount()); // an append first fetches every row
    const int wanted = ds ? std::min(ds->newRecordRow(), m_rows) : -1;
    // The old new row is removed before one is inserted elsewhere. Views are told of the removal
    // and then the insertion, each with the model already consistent.
    if (wanted != m_newRow && m_newRow >= 0) {
        beginRemoveRows({}, m_newRow, m_newRow);
        m_newRow = -1;
        endRemoveRows();
    }
    if (wanted != m_newRow && wanted >= 0) {
        beginInsertRows({}, wanted, wanted);
        m_newRow = wanted;
        endInsertRows();
    }
    onCurrentChanged();
}

Field* DatasetModel::fieldAt(int column) const
{
    return column >= 0 && column < int(m_columns.size()) ? m_columns[size_t(column)] : nullptr;
}

int DatasetModel::columnOf(const Field* field) const
{
    const auto it = std::find(m_columns.begin(), m_columns.end(), field);
    return it == m_columns.end() ? -1 : int(it - m_columns.begin());
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows + (m_newRow >= 0 ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    AbstractDataset* ds = dataset();
    if (!ds || !index.isValid() || index.row() >= rowCount())
        return {};
    const int record = recordOf(index.row());
    // A row beyond the fetched records has no data.
    if (record >= ds->fetchedCount())
        return {};
    const Field* f = m_columns[size_t(index.column())];
    const bool typed = isTyped(record);
    switch (role) {
    case Qt::DisplayRole:
        // A flag shows as a check, as its check box shows it in the forms, not as its letter.
        if (f->isFlag())
            return {};
        // Typed rows show the field buffer's text, and other rows format the stored value with the
        // same field.
        return typed ? f->displayText() : f->displayTextOf(ds->valueAt(record, f->index()));
    case Qt::CheckStateRole:
        if (!f->isFlag())
            return {};
        return f->isTicked(typed ? f->value() : ds->valueAt(record, f->index())) ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return typed ? f->value() : ds->valueAt(record, f->index());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(alignmentOf(f));
    case Qt::BackgroundRole:
        // Colours come only from a background function when one is set.
        return m_background ? m_background(index.row(), index.column()) : QVariant();
    default:
        return {};
    }
}

bool DatasetModel::isTyped(int record) const
{
    // The new record's row, or the record being edited or deleted: the buffer's values.
    const AbstractDataset* ds = dataset();
    // Record -1 is the new row, whose values live only in the buffers.
    return record < 0
           || ((ds->state() == DatasetState::Edit || ds->state() == DatasetState::Delete) && record == ds->recNo());
}

QString DatasetModel::editText(const QModelIndex& index) const
{
    AbstractDataset* ds = dataset();
    const Field* f = fieldAt(index.column());
    if (!ds || !f || !index.isValid() || index.row() >= rowCount())
        return {};
    const int record = recordOf(index.row());
    if (record >= ds->fetchedCount())
        return {};
    return isTyped(record) ? f->editText() : f->editTextOf(ds->valueAt(record, f->index()));
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal)
        return section < int(m_columns.size()) ? QVariant(m_columns[size_t(section)]->caption()) : QVariant();
    AbstractDataset* ds = dataset();
    // Only the current row carries the state mark; every other row shows an empty header.
    return ds && section == currentRow() ? QVariant(indicator(ds->state())) : QVariant(QString());
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
    const Field* f = fieldAt(index.column());
    // Read-only and computed fields are never editable, even in an editable model.
    if (m_editable && f && !f->readOnly && !f->computed)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    AbstractDataset* ds = dataset();
    if (role != Qt::EditRole || !ds || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int record = recordOf(index.row());
    Field* f = fieldAt(index.column());
    // An editor left unchanged starts no edit.
    if (ds->state() == DatasetState::Browse && record == ds->recNo() && value == f->value())
        return false;
    // The new row (record -1) needs no move; any other record becomes current before it is edited.
    if (record >= 0 && record != ds->recNo())
        ds->setRecNo(record);
    try {
        if (ds->state() == DatasetState::Browse)
            ds->edit();
        // As in a bound control: a value that does not convert stays as typed and refuses the post.
        f->setTypedValue(value);
    } catch (const DatasetError&) {
        // A DatasetError refuses the edit, and the view keeps its editor value unapplied.
        return false;
    }
    return true;
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    AbstractDataset* ds = dataset();
    // Also true when the data set has fetched more rows than the model shows, for example after a
    // fetch made elsewhere.
    return !parent.isValid() && !m_inserting && ds && ds->isOpen() && (ds->canFetchMore() || ds->fetchedCount() > m_rows);
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    AbstractDataset* ds = dataset();
    if (parent.isValid() || !ds || m_inserting)
        return;
    // The server is asked only when the model has caught up with the fetched rows: PageSize while
    // fewer than a page are shown, LaterPageSize after that.
    if (ds->fetchedCount() == m_rows)
        ds->fetchMore(m_rows < PageSize ? PageSize : LaterPageSize); // answers through recordsFetched
    // Adds whatever is fetched but not yet shown. Rows that recordsFetched already added make this
    // call insert nothing.
    onFetched(ds->fetchedCount());
}
