#pragma once

#include <QHash>
#include <QPointer>
#include <QTableView>

#include <functional>

#include "db/DataSource.h"
class DatasetModel;
class Field;
class QMimeData;

// The read-only list grid of a data source: one row per record, the current record selected and
// marked in the indicator column, paged fetching as it scrolls. A click on a title orders by that
// column (again: the other way round) when the query has an ordering item for it. A press on a data
// cell (not on the title row nor on the indicator column) starts a drag of the current row once the
// mouse moves past the system's drag distance, when the form gives the data it carries; drops are
// offered to the drop rule; a wheel turn is announced. A column whose width nobody gave (the form,
// a layout file, the user) is as wide as its title with room for the ordering arrow, or as its
// field's display size (for a text column its declared length, at most 40 characters) in average
// characters of the grid's font, whichever is wider; a given width stays with its field, widened to
// show the whole title when the form or a layout file gave it (the user's drag may cut a title).
// Columns the header stretches are left to it (the last one: stretched before the data source is set).
// A date or time column is as wide as its text. Where the grid has room to spare (beyond its last
// column, or in a stretched column wider than its title and values), the columns the program sized
// widen to show their values in the rows shown, each by its share of that room. Where it lacks the
// room while the titles would fit, the text columns the program sized give way down to their
// titles (those the form or a layout file sized, the room beyond their values), the room going to
// the values shown before any column's own width: every column shows, a stretched one at least its
// title, and a long name takes the room of the empty columns beside it. Room beyond every column's
// own width goes to the last text column the program sized, so no part of the title row is left
// empty. Where even the titles do not fit, every column keeps its least width and the grid scrolls.
// The one column of a grid that shows no other fills the grid, at least as wide as its title,
// unless a width was given. A grid asks its layout for the width its titles and the values shown
// take, and does with its first column's least width.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }
    DatasetModel* datasetModel() const { return m_model; }
    // The cells of writable fields are edited in place (a double click, F2 or typing), see
    // DatasetModel::setEditable.
    void setEditable(bool editable);

    // Alternate-row colouring and the like: the background of a cell.
    void setBackgroundHook(std::function<QVariant(int row, int column)> hook);
    // The data a drag of the current row carries (the caller's, owned by the drag); no function, or
    // none answered, starts no drag (the default).
    void setDragData(std::function<QMimeData*()> data) { m_dragData = std::move(data); }
    // Whether a drop from this source is accepted (the default: none); accepted drops are signalled.
    void setDropRule(std::function<bool(const QDropEvent*)> rule);

    // The width the form, a layout file or the user gave the column; 0 when the grid sizes it
    // itself (what it worked out for one window is no width for the next).
    int givenWidth(int column) const;
    // Shares the room out among the columns now rather than from the event loop, and asks its
    // layout for the width that takes: for rows read while the grid shows.
    void shareRoomNow();

    // At least its first column whole (at its least width) beside the indicators and the scroll bar.
    QSize minimumSizeHint() const override;
    // As wide as its titles and the values shown ask.
    QSize sizeHint() const override;

signals:
    void titleClicked(Field* field);
    void rowDoubleClicked();
    void dropped(QDropEvent* event);
    // A drag of the current row begins with this data.
    void dragStarted(const QMimeData* data);
    void wheelTurned();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followDataset();
    void orderBy(int column);
    void fitColumns();
    void fitColumn(int column);
    bool stretched(int column) const;
    // The one column shown, -1 when there are more or none; whether it fills the grid (no width was
    // given for it), and with which width.
    int onlyColumn() const;
    bool fills(int column) const;
    int fillWidth(int column) const;
    // The width a field's values take: its display size in average characters, a date's its text.
    int cellWidth(const Field& f) const;
    // The column's width as the program sizes it, before any room is shared out.
    int programWidth(int column) const;
    void shareRoomLater();
    void shareRoom();
    // The first column's least width and the width the columns want changed: the layout is asked again.
    void followRoom(int firstLeast, int wanted);

    QPointer<DataSource> m_source;
    DatasetModel* m_model = nullptr;
    std::function<QVariant(int, int)> m_background;
    std::function<QMimeData*()> m_dragData;
    bool m_pressOnCell = false;
    std::function<bool(const QDropEvent*)> m_dropRule;
    bool m_following = false;
    bool m_editable = false;
    struct GivenWidth {
        int width;
        bool byUser;
    };
    QHash<const Field*, GivenWidth> m_givenWidths;
    bool m_fitting = false;
    bool m_sharing = false;
    int m_firstLeast = 0;
    int m_wanted = 0;
};
