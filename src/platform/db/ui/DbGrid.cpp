#include "DbGrid.h"

#include "DatasetModel.h"
#include "FieldInput.h"
#include "db/AbstractDataset.h"
#include "db/DataSource.h"

#include <QApplication>
#include <QDateTime>
#include <QDrag>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QDropEvent>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lower than its titles and these rows, a grid shows too little of its list to work on.
constexpr int RigheMinimeGriglia = 4;

// Room between a cell's text and its edges, on either side.
constexpr int kCellMargin = 3;

// The room a cell's text is given on either side when its column is sized: the style's margin of
// an item's text, as the item views measure it, where it is wider than the one the cells are drawn with.
int sizingMargin(const QWidget& grid)
{
    return std::max(kCellMargin, grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
}

// The titles and the indicator column hold one line each, so their size hint is that of one line
// in the header's font. Qt's own measures every section, and the grid asks again whenever rows
// arrive: with 40 columns and a page of rows, that was most of the time to open a list. The hint is
// kept per style, font and resolution, since every form makes its grids anew. The title row keeps
// its height while the grid has no columns yet, so the rows do not move down when the query opens
// (and the view is not laid out again for it).
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent) {}

    // Asked several times by every layout of the view: worked out once per font and style.
    QSize sizeHint() const override
    {
        if (!m_hint.isValid())
            m_hint = titleHint();
        return m_hint;
    }

    // The width a title needs in the header's font with the style's margins, and with room for the
    // ordering arrow when asked. In bold, as Qt measures it: the titles of the columns holding the
    // selection (every one, as a grid selects whole rows) are drawn bold.
    int titleWidth(const QString& title, bool arrow) const
    {
        QStyleOptionHeaderV2 option;
        initStyleOption(&option);
        QFont bold = font();
        bold.setBold(true);
        option.fontMetrics = QFontMetrics(bold);
        option.text = title;
        option.sortIndicator = arrow ? QStyleOptionHeader::SortDown : QStyleOptionHeader::None;
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width();
    }

    // The user is dragging a title's edge or double-clicked it: the width comes from the user.
    bool userResizing() const { return m_pressed; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        m_pressed = true;
        QHeaderView::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        m_pressed = true;
        QHeaderView::mouseDoubleClickEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QHeaderView::mouseReleaseEvent(event);
        m_pressed = false;
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
            event->type() == QEvent::ScreenChangeInternal)
            m_hint = QSize();
        QHeaderView::changeEvent(event);
    }

private:
    // One title's size: the same for every grid of a style, font and resolution, so measured once.
    QSize titleHint() const
    {
        static QHash<QString, QSize> hints;
        const QString key = QStringLiteral("%1\n%2\n%3\n%4").arg(style()->name(), font().key()).arg(logicalDpiY()).arg(orientation());
        auto hint = hints.constFind(key);
        if (hint == hints.constEnd()) {
            QStyleOptionHeaderV2 option;
            initStyleOption(&option);
            option.text = QStringLiteral("M");
            hint = hints.insert(key, style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this));
        }
        return *hint;
    }

    mutable QSize m_hint;
    bool m_pressed = false;
};

// The number or date field of a cell of a dataset model, whose typing the cell's editor checks.
const Field* typedField(const QModelIndex& index)
{
    const auto* model = qobject_cast<const DatasetModel*>(index.model());
    const Field* f = model ? model->fieldAt(index.column()) : nullptr;
    return f && (f->isNumeric() || f->type() == FieldType::Date) ? f : nullptr;
}

Qt::Alignment alignmentOf(const QModelIndex& index)
{
    const int alignment = index.data(Qt::TextAlignmentRole).toInt();
    return alignment ? Qt::Alignment::fromInt(alignment) : Qt::AlignLeft | Qt::AlignVCenter;
}

// A cell as the list grids show it: its background, then a flag's check centred or its text on one
// line in the cell's alignment, cut at its right with an ellipsis where it is too wide. The style's
// own item painting lays every text out to elide it, which made painting a screen of cells many
// times slower than reading its rows: only a text too wide is elided here.
class GridCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // A number or date cell is edited in a line under the bound edits' typing rules, and what was
    // typed goes into the record as a bound edit puts it there.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const Field* f = typedField(index);
        if (!f)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (f->type() == FieldType::Date)
            FieldInput::prepareDate(*edit);
        else
            FieldInput::prepare(*edit, *f);
        edit->setAlignment(alignmentOf(index));
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit || !typedField(index))
            return QStyledItemDelegate::setEditorData(editor, index);
        edit->setText(static_cast<const DatasetModel*>(index.model())->editText(index));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        const Field* f = typedField(index);
        if (!edit || !f)
            return QStyledItemDelegate::setModelData(editor, model, index);
        // An editor left unchanged starts no edit.
        if (edit->isModified())
            model->setData(index, f->type() == FieldType::Date ? FieldInput::dateValue(*edit) : QVariant(edit->text()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : option.state & QStyle::State_Active   ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        else if (const QVariant background = index.data(Qt::BackgroundRole); background.isValid())
            painter->fillRect(option.rect, qvariant_cast<QBrush>(background));
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        if (const QVariant check = index.data(Qt::CheckStateRole); check.isValid()) {
            QStyleOptionViewItem box(option);
            const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, widget),
                             style->pixelMetric(QStyle::PM_IndicatorHeight, &option, widget));
            box.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
            box.state &= ~(QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange | QStyle::State_HasFocus);
            box.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, widget);
        }
        if (QString text = index.data(Qt::DisplayRole).toString(); !text.isEmpty()) {
            const QRect area = option.rect.adjusted(kCellMargin, 0, -kCellMargin, 0);
            // Too wide, cut at the right with an ellipsis whatever its alignment: an amount cut at
            // the cell's left edge would read as another amount.
            if (const QFontMetrics metrics = painter->fontMetrics(); metrics.horizontalAdvance(text) > area.width())
                text = metrics.elidedText(text, Qt::ElideRight, area.width());
            painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(area, alignmentOf(index).toInt() | Qt::TextSingleLine, text);
        }
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }
};

} // namespace

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    auto* titles = new GridHeader(Qt::Horizontal, this);
    auto* indicators = new GridHeader(Qt::Vertical, this);
    titles->setHighlightSections(true); // as QTableView's own headers
    indicators->setHighlightSections(true);
    setHorizontalHeader(titles);
    setVerticalHeader(indicators);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setAlternatingRowColors(false);
    setItemDelegate(new GridCellDelegate(this));
    setDragEnabled(true);
    setAcceptDrops(false);
    // Rows of one height: the header then needs no per-row bookkeeping, which keeps long lists fast.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(17);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::orderBy);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this, titles](int column, int, int width) {
        // A width set by the form, a layout file or the user's drag is the field's from then on
        // (a hidden column's 0 is none); one the program set is widened to the title at once.
        const Field* f = m_model && !m_fitting && width > 0 ? m_model->fieldAt(column) : nullptr;
        if (!f)
            return;
        m_givenWidths.insert(f, {width, titles->userResizing()});
        fitColumn(column);
        shareRoomLater();
        updateGeometry();
    });
}

void DbGrid::setDataSource(DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    delete m_model;
    m_model = nullptr;
    m_givenWidths.clear();
    m_source = source;
    if (!source) {
        setModel(nullptr);
        return;
    }
    m_model = new DatasetModel(source, this);
    m_model->setBackgroundHook(m_background);
    m_model->setEditable(m_editable);
    setModel(m_model);
    // After the header, which makes the sections anew on a reset. A reset also drops the view's
    // current cell: without the data set's row again, taking the focus would move it to the first.
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::fitColumns);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::followDataset);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &DbGrid::shareRoomLater);
    connect(source, &DataSource::scrolled, this, &DbGrid::followDataset);
    connect(source, &DataSource::recordsReset, this, &DbGrid::followDataset);
    fitColumns();
    followDataset();
}

void DbGrid::fitColumns()
{
    for (int column = 0; m_model && column < m_model->columnCount(); ++column)
        fitColumn(column);
    shareRoomLater();
    updateGeometry();
}

bool DbGrid::stretched(int column) const
{
    const QHeaderView* header = horizontalHeader();
    const int last = header->count() > 0 ? header->logicalIndex(header->count() - 1) : -1;
    return header->sectionResizeMode(column) == QHeaderView::Stretch || (header->stretchLastSection() && column == last);
}

int DbGrid::onlyColumn() const
{
    const QHeaderView* header = horizontalHeader();
    int only = -1;
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) {
            if (only >= 0)
                return -1;
            only = column;
        }
    return only;
}

int DbGrid::cellWidth(const Field& f) const
{
    // A date or a time is as wide as its text, whose digits are wider than the average character.
    const QDate day(2000, 12, 28);
    const QTime time(20, 58, 58);
    QString sample;
    switch (f.type()) {
    case FieldType::Date: sample = f.displayTextOf(day); break;
    case FieldType::Time: sample = f.displayTextOf(time); break;
    case FieldType::DateTime: sample = f.displayTextOf(QDateTime(day, time)); break;
    default: break;
    }
    const int text = sample.isEmpty() ? f.displayWidth * fontMetrics().averageCharWidth() : fontMetrics().horizontalAdvance(sample);
    // The text, its margins and the grid line.
    return text + 2 * sizingMargin(*this) + 1;
}

int DbGrid::givenWidth(int column) const
{
    const Field* f = m_model ? m_model->fieldAt(column) : nullptr;
    const auto given = f ? m_givenWidths.constFind(f) : m_givenWidths.constEnd();
    return given == m_givenWidths.constEnd() ? 0 : given->width;
}

int DbGrid::programWidth(int column) const
{
    const Field* f = m_model ? m_model->fieldAt(column) : nullptr;
    if (!f)
        return horizontalHeader()->sectionSize(column);
    const auto* titles = static_cast<const GridHeader*>(horizontalHeader());
    const auto given = m_givenWidths.constFind(f);
    if (given == m_givenWidths.constEnd())
        return std::max(titles->titleWidth(f->caption(), true), cellWidth(*f));
    return given->byUser ? given->width : std::max(titles->titleWidth(f->caption(), false), given->width);
}

void DbGrid::fitColumn(int column)
{
    QHeaderView* header = horizontalHeader();
    // A column the form stretches over the free room has the width it gives.
    if (!m_model || !m_model->fieldAt(column) || header->isSectionHidden(column) || stretched(column))
        return;
    const int width = fills(column) ? fillWidth(column) : programWidth(column);
    if (header->sectionSize(column) == width)
        return;
    m_fitting = true;
    header->resizeSection(column, width);
    m_fitting = false;
}

bool DbGrid::fills(int column) const
{
    // Unless a width was given for it (the form, a layout file, the user).
    const Field* f = m_model ? m_model->fieldAt(column) : nullptr;
    return f && column == onlyColumn() && !m_givenWidths.contains(f);
}

int DbGrid::fillWidth(int column) const
{
    const Field* f = m_model->fieldAt(column);
    return std::max(static_cast<const GridHeader*>(horizontalHeader())->titleWidth(f->caption(), false), viewport()->width());
}

void DbGrid::shareRoomLater()
{
    if (m_sharing)
        return;
    m_sharing = true;
    QTimer::singleShot(0, this, &DbGrid::shareRoom);
}

void DbGrid::shareRoomNow()
{
    shareRoom();
}

void DbGrid::shareRoom()
{
    m_sharing = false;
    QHeaderView* header = horizontalHeader();
    if (!m_model || header->count() == 0)
        return;
    const auto* titles = static_cast<const GridHeader*>(header);
    const int first = std::max(0, rowAt(0));
    const int last = rowAt(viewport()->height() - 1) >= 0 ? rowAt(viewport()->height() - 1) : m_model->rowCount() - 1;
    // A text's whole width, fractions of a pixel included: the style's item painting elides a text
    // that does not fit by a fraction.
    const QFontMetricsF metrics(font());
    const int margin = sizingMargin(*this);
    const auto valuesWidth = [&](int column) {
        int width = 0;
        for (int row = first; row <= last; ++row)
            if (const QString text = m_model->index(row, column).data(Qt::DisplayRole).toString(); !text.isEmpty())
                width = std::max(width, int(std::ceil(metrics.horizontalAdvance(text))) + 2 * margin + 1);
        return width;
    };
    // Each column shown at three widths, the grid's room going to all of them up to each width in
    // turn: the least it does with (its title; a date's text, a number's values, a width given),
    // its values shown, and its own width as the program sized it. A stretched column takes its
    // title, then its values, and the rest. No title needs the room of an ordering arrow, which the
    // grids never draw. Where the titles do not fit, the columns keep their least widths, scrolled.
    // The room of a scroll bar that more rows would show is kept.
    struct Column {
        int column;
        bool stretched;
        bool programText; // a text column nobody gave a width
        std::array<int, 3> widths;
        int width;
    };
    QList<Column> columns;
    const bool scrollBarAhead = !verticalScrollBar()->isVisible()
                                && (m_model->canFetchMore(QModelIndex()) || verticalHeader()->length() > viewport()->height());
    int room = viewport()->width() - (scrollBarAhead ? verticalScrollBar()->sizeHint().width() : 0);
    int titlesWidth = 0;
    for (int column = 0; column < header->count(); ++column) {
        const Field* f = m_model->fieldAt(column);
        if (!f || header->isSectionHidden(column))
            continue;
        const int title = titles->titleWidth(f->caption(), false);
        const int values = valuesWidth(column);
        const auto given = m_givenWidths.constFind(f);
        const bool text = f->type() == FieldType::String || f->type() == FieldType::Memo;
        Column c{column, stretched(column), given == m_givenWidths.constEnd() && text, {}, 0};
        if (c.stretched) {
            c.widths = {title, std::max(title, values), std::max(title, values)};
        } else {
            const int own = programWidth(column);
            // A date keeps its text, a number its values; a text column gives way down to its
            // title, one whose width the form or a layout file gave only its room beyond its values.
            int least = given == m_givenWidths.constEnd() ? std::max(title, std::min(own, cellWidth(*f))) : own;
            if (given == m_givenWidths.constEnd() && f->isNumeric())
                least = std::min(own, std::max(title, values));
            else if (text)
                least = std::min(own, given == m_givenWidths.constEnd() ? title : std::max(title, values));
            if (given != m_givenWidths.constEnd() && given->byUser)
                c.widths = {own, own, own};
            else
                c.widths = {least, std::max(least, values), std::max(own, values)};
        }
        titlesWidth += c.widths[0];
        columns.append(c);
    }
    // The first column's least width bounds the grid's own; what the titles and values shown take
    // is the width the grid asks of its layout, so grids side by side share the room by need.
    int firstLeast = 0;
    int wanted = 0;
    for (int v = header->count(); const Column& c : columns) {
        if (header->visualIndex(c.column) < v) {
            v = header->visualIndex(c.column);
            firstLeast = c.widths[0];
        }
        wanted += c.widths[1];
    }
    followRoom(firstLeast, wanted);
    // A list of one column nobody sized fills the grid with it, however narrow.
    if (const int only = onlyColumn(); only >= 0 && (stretched(only) || fills(only))) {
        if (!stretched(only))
            fitColumn(only);
        return;
    }
    for (Column& c : columns)
        c.width = c.widths[0];
    if (titlesWidth <= room) {
        room -= titlesWidth;
        // Short of room, the columns wanting least are served whole first, each by an even share:
        // one long value is cut rather than every one a little.
        for (int step = 1; step < 3 && room > 0; ++step) {
            QList<Column*> wanting;
            for (Column& c : columns)
                wanting.append(&c);
            std::sort(wanting.begin(), wanting.end(), [step](const Column* a, const Column* b) {
                return a->widths[step] - a->width < b->widths[step] - b->width;
            });
            for (qsizetype i = 0; i < wanting.size(); ++i) {
                Column& c = *wanting[i];
                const int given = std::min(c.widths[step] - c.width, int(room / (wanting.size() - i)));
                c.width += given;
                room -= given;
            }
        }
        // Room beyond every column's own width goes to the last text column the program sized (else
        // the last the user did not size), so the columns reach the grid's right edge.
        const auto takes = std::find_if(columns.rbegin(), columns.rend(), [](const Column& c) { return c.programText; });
        const auto other = std::find_if(columns.rbegin(), columns.rend(), [&](const Column& c) {
            const auto given = m_givenWidths.constFind(m_model->fieldAt(c.column));
            return given == m_givenWidths.constEnd() || !given->byUser;
        });
        if (room > 0 && std::none_of(columns.begin(), columns.end(), [](const Column& c) { return c.stretched; }))
            if (auto target = takes != columns.rend() ? takes : other; target != columns.rend())
                target->width += room;
    }
    for (const Column& c : columns)
        if (!c.stretched && header->sectionSize(c.column) != c.width) {
            m_fitting = true;
            header->resizeSection(c.column, c.width);
            m_fitting = false;
        }
}

void DbGrid::followRoom(int firstLeast, int wanted)
{
    if (firstLeast == m_firstLeast && wanted == m_wanted)
        return;
    m_firstLeast = firstLeast;
    m_wanted = wanted;
    updateGeometry();
}

QSize DbGrid::sizeHint() const
{
    QSize hint = QTableView::sizeHint();
    if (m_wanted > 0)
        hint.setWidth(m_wanted + (verticalHeader()->isVisible() ? verticalHeader()->width() : 0)
                      + verticalScrollBar()->sizeHint().width() + 2 * frameWidth());
    return hint;
}

QSize DbGrid::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    // Narrower than its first column, a grid shows no title at all.
    const QHeaderView* header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (header->isSectionHidden(column))
            continue;
        const Field* f = m_model ? m_model->fieldAt(column) : nullptr;
        // Its least width: a column the program widened gives that room back before the grid narrows.
        const bool whole = stretched(column) || fills(column);
        const int first = whole && f ? static_cast<const GridHeader*>(header)->titleWidth(f->caption(), false)
                          : m_firstLeast > 0 ? m_firstLeast
                                             : header->sectionSize(column);
        const int indicators = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
        hint.setWidth(std::max(hint.width(), first + indicators + verticalScrollBar()->sizeHint().width() + 2 * frameWidth()));
        break;
    }
    hint.setHeight(std::max(hint.height(), header->sizeHint().height() + RigheMinimeGriglia * verticalHeader()->defaultSectionSize()
                                               + horizontalScrollBar()->sizeHint().height() + 2 * frameWidth()));
    return hint;
}

void DbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    shareRoomLater();
}

void DbGrid::showEvent(QShowEvent* event)
{
    // Titles given after the columns were chosen are measured again.
    fitColumns();
    QTableView::showEvent(event);
}

void DbGrid::setBackgroundHook(std::function<QVariant(int, int)> hook)
{
    m_background = std::move(hook);
    if (m_model)
        m_model->setBackgroundHook(m_background);
}

void DbGrid::setDropRule(std::function<bool(const QDropEvent*)> rule)
{
    m_dropRule = std::move(rule);
    setAcceptDrops(bool(m_dropRule));
    setDropIndicatorShown(false);
}

void DbGrid::followDataset()
{
    const int row = m_model ? m_model->currentRow() : -1;
    m_following = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        setCurrentIndex(m_model->index(row, column));
        scrollTo(currentIndex());
    } else {
        setCurrentIndex({});
    }
    m_following = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    AbstractDataset* ds = m_model ? m_model->dataset() : nullptr;
    if (m_following || !ds || !current.isValid() || current.row() == m_model->currentRow())
        return;
    const int newRow = m_model->newRecordRow();
    int record = m_model->recordOf(current.row());
    if (newRow >= 0) {
        // Leaving the new record posts it (or drops it untouched): the rows below it move.
        const int before = ds->fetchedCount();
        ds->checkBrowseMode();
        if (ds->fetchedCount() > before && current.row() > newRow)
            ++record;
    }
    ds->setRecNo(record);
}

void DbGrid::orderBy(int column)
{
    Field* f = m_model ? m_model->fieldAt(column) : nullptr;
    if (!f)
        return;
    emit titleClicked(f);
    AbstractDataset* ds = m_model->dataset();
    const int item = ds ? ds->orderingItemForField(f->name()) : 0;
    if (item > 0)
        ds->setOrderingItemNo(ds->orderingItemNo() == item ? -item : item);
}

void DbGrid::setEditable(bool editable)
{
    m_editable = editable;
    if (m_model)
        m_model->setEditable(editable);
    setEditTriggers(editable ? DoubleClicked | EditKeyPressed | AnyKeyPressed : NoEditTriggers);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit rowDoubleClicked();
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    m_pressOnCell = indexAt(event->position().toPoint()).isValid();
    QTableView::mousePressEvent(event);
}

void DbGrid::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    if (!m_pressOnCell || !m_dragData)
        return;
    QMimeData* mime = m_dragData();
    if (!mime)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    emit dragStarted(mime);
    drag->exec(Qt::CopyAction);
}

void DbGrid::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_dropRule && m_dropRule(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DbGrid::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_dropRule && m_dropRule(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DbGrid::dropEvent(QDropEvent* event)
{
    if (!m_dropRule || !m_dropRule(event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(event);
}

void DbGrid::wheelEvent(QWheelEvent* event)
{
    QTableView::wheelEvent(event);
    emit wheelTurned();
}
