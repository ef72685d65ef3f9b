#pragma once

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

class AbstractDataset;
#include "db/DataSource.h"
class Field;

// A table model over the data set of a data source, one column per visible field. Rows are the
// records fetched so far; a view asks for more through canFetchMore()/fetchMore(), one page at a
// time, so a large table shows its first screen without being read whole. The record being edited
// shows its typed values; the record being inserted has a row of its own where it will stand (gone
// on cancel, the posted record after a post). A flag's cell has no text but a check state.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The first page is a screen; later ones are larger, as a view asking again is scrolling on.
    static constexpr int PageSize = 50;
    static constexpr int LaterPageSize = 256;

    explicit DatasetModel(DataSource* source, QObject* parent = nullptr);

    DataSource* dataSource() const { return m_source; }
    AbstractDataset* dataset() const;
    Field* fieldAt(int column) const;
    int columnOf(const Field* field) const;
    // The visible fields by name, in this order (unknown names are skipped); empty for all visible.
    void setColumns(const QStringList& fieldNames);
    // Cells of the fields that may be written are edited in place: the first change of a record
    // starts its edit (moving there first), which the data set posts when the current row moves.
    void setEditable(bool editable) { m_editable = editable; }
    bool isEditable() const { return m_editable; }
    // Background of a cell (the alternate-row colouring), asked for every painted cell.
    void setBackgroundHook(std::function<QVariant(int row, int column)> hook) { m_background = std::move(hook); }
    // The row of the current record (the new record's while inserting); -1 when none.
    int currentRow() const;
    // The data set's record number shown in a row; -1 for the new record's row.
    int recordOf(int row) const;
    // The row of the record being inserted, -1 when none is.
    int newRecordRow() const { return m_newRow; }
    // The text a cell's editor starts from (Field::editText of the row's value).
    QString editText(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void rebind();
    void reset();
    void onFetched(int count);
    void addRows(int count);
    void onRecordChanged(int row);
    void onCurrentChanged();
    void onStateChanged();
    int rowOf(int record) const;
    bool isTyped(int record) const;

    QPointer<DataSource> m_source;
    QStringList m_columnNames;
    std::vector<Field*> m_columns;
    std::function<QVariant(int, int)> m_background;
    int m_rows = 0;
    int m_currentRow = -1;
    int m_newRow = -1;
    bool m_open = false; // the data set was open at the last reset
    bool m_inserting = false;
    bool m_editable = false;
};
