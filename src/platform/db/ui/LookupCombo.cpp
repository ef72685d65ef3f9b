/*
 * A combo whose list can drop down as a table of lookup columns. setDropDownColumns parses the
 * column specs and installs a QTableView as the view. fill rebuilds the model from the dataset's
 * fetched rows, one item per column holding its row number in Qt::UserRole, and records each text
 * column's display width. showPopup emits aboutToPopup, sizes the columns given no width, and
 * widens the list to at least the combo.
 */
#include "LookupCombo.h"

#include "db/Dataset.h"

#include <QHeaderView>
#include <QStyle>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>

void LookupCombo::showPopup()
{
    // Emitted before anything is measured, so a slot can fill the list again first.
    emit aboutToPopup();
    int wanted = width();
    // A table of columns shows them all, each without a width as wide as its texts (sharing the
    // room alike, an empty column beside would cut the names) and a text as wide as its field, as
    // the grids show it, though no row says much yet; the last of those takes the room the combo's
    // width leaves.
    if (auto* table = qobject_cast<QTableView*>(view())) {
        QHeaderView* header = table->horizontalHeader();
        const QAbstractItemView* cells = table;
        // The sum starts with the scroll bar and both frames, then adds each visible section's
        // width.
        int columns = table->verticalScrollBar()->sizeHint().width() + 2 * table->frameWidth();
        int last = -1;
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            // Only columns given without a width are resized; a section beyond m_columns keeps its
            // size but still counts.
            if (c < m_columns.size() && m_columns[c].width <= 0) {
                const int margins = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
                // Example: 30 characters at an average width of 7 px, with a focus margin of 2,
                // give 30*7 + 2*(2+1) = 216 px.
                const int field = m_columns[c].characters * table->fontMetrics().averageCharWidth() + margins;
                header->resizeSection(c, std::max({cells->sizeHintForColumn(c), header->sectionSizeHint(c), field}));
                last = c;
            }
            columns += header->sectionSize(c);
        }
        // Example: a combo of 400 px and columns summing to 320 px make the last automatic column
        // 80 px wider; columns wider than the combo widen the list instead.
        if (last >= 0 && columns < wanted)
            header->resizeSection(last, header->sectionSize(last) + wanted - columns);
        wanted = qMax(wanted, columns);
    }
    view()->setMinimumWidth(wanted);
    QComboBox::showPopup();
}

void LookupCombo::setDropDownColumns(const QStringList& columns)
{
    m_columns.clear();
    // In "FIELD=width" a missing or non-numeric width gives 0, the automatic width.
    for (const QString& c : columns)
        m_columns.append({c.section(QLatin1Char('='), 0, 0).trimmed(), c.section(QLatin1Char('='), 1).toInt()});
    // Each call makes a new table view; the combo owns it and drops its previous view.
    auto* table = new QTableView(this);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    setView(table);
}

void LookupCombo::fill(Dataset& lookup, const QString& displayField, bool emptyFirst)
{
    clear();
    auto* rows = qobject_cast<QStandardItemModel*>(model());
    auto* table = qobject_cast<QTableView*>(view());
    std::vector<const Field*> fields;
    for (Column& column : m_columns) {
        const Field* f = lookup.fieldByName(column.field);
        fields.push_back(f);
        const bool text = f && (f->type() == FieldType::String || f->type() == FieldType::Memo);
        column.characters = text ? f->displayWidth : 0;
    }
    // Without columns or a table view, the list falls back to the display field alone.
    if (fields.empty() || !rows || !table)
        fields = {lookup.fieldByName(displayField)};
    else
        rows->setColumnCount(int(fields.size()));
    for (size_t c = 0; c < fields.size(); ++c) {
        if (table)
            rows->setHorizontalHeaderItem(int(c), new QStandardItem(fields[c]->caption()));
        // The closed combo shows the column that is the display field; if none matches, the model
        // column stays as it was.
        if (fields[c]->name().compare(displayField, Qt::CaseInsensitive) == 0)
            setModelColumn(int(c));
    }
    // Row -1 makes the empty entry, with no row number in UserRole.
    const auto append = [&](int row) {
        QList<QStandardItem*> cells;
        for (const Field* f : fields) {
            cells << new QStandardItem(row < 0 ? QString() : f->displayTextOf(lookup.valueAt(row, f->index())));
            cells.last()->setData(row < 0 ? QVariant() : QVariant(row), Qt::UserRole);
        }
        rows->appendRow(cells);
    };
    if (emptyFirst)
        append(-1);
    for (int row = 0; row < lookup.fetchedCount(); ++row)
        append(row);
    if (!table)
        return;
    // Fixed widths are set after the rows are in.
    for (int c = 0; c < int(fields.size()); ++c)
        if (m_columns[c].width > 0)
            table->setColumnWidth(c, m_columns[c].width);
}
