/*
 * Shows a field's display text in a sunken read-only label: the current record's field, or in
 * lookup mode a field of the row of another data set whose key columns equal the record's link
 * fields. It refreshes on the data source's record, state and field signals and when the lookup
 * data set is reset. A text field that does not wrap is painted by hand, cut off with an ellipsis,
 * asks for room for only about ten characters, and carries its whole text in the tooltip only
 * while it is cut.
 */
#include "FieldPanel.h"

#include "db/DataSource.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// What a text panel keeps when its layout is short of room: a few characters before the ellipsis.
constexpr int MinimumCharacters = 10;

} // namespace

FieldPanel::FieldPanel(DataSource* source, const QString& fieldName, QWidget* parent)
    : FieldPanel(source, nullptr, {}, fieldName, parent)
{
}

FieldPanel::FieldPanel(DataSource* source, AbstractDataset* lookup, const QStringList& keyLinks, const QString& lookupField,
                       QWidget* parent)
    : QLabel(parent), m_source(source), m_fieldName(lookupField), m_lookup(lookup)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // A value is shown as it is, never read as markup.
    setTextFormat(Qt::PlainText);
    for (const QString& link : keyLinks)
        m_keys.append({link.section(QLatin1Char('='), 0, 0).trimmed(), link.section(QLatin1Char('='), 1).trimmed()});
    for (auto signal : {&DataSource::scrolled, &DataSource::recordsReset})
        connect(source, signal, this, &FieldPanel::refresh);
    connect(source, &DataSource::stateChanged, this, &FieldPanel::refresh);
    connect(source, &DataSource::fieldChanged, this, &FieldPanel::refresh);
    connect(source, &DataSource::recordChanged, this, &FieldPanel::refresh);
    if (lookup)
        connect(lookup, &AbstractDataset::recordsReset, this, &FieldPanel::refresh);
    refresh();
}

QSize FieldPanel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    if (elides())
        size.setWidth(std::min(size.width(), 2 * (frameWidth() + margin()) + indentWidth()
                                                 + fontMetrics().averageCharWidth() * MinimumCharacters));
    // At least one line of text tall inside the frame, even when empty.
    size.setHeight(std::max(size.height(), fontMetrics().height() + 2 * (frameWidth() + margin())));
    return size;
}

QSize FieldPanel::sizeHint() const
{
    // The preferred size is never below the minimum.
    return QLabel::sizeHint().expandedTo(minimumSizeHint());
}

bool FieldPanel::elides() const
{
    // Only a text field that does not wrap is painted elided; any other falls back to QLabel.
    return m_text && !wordWrap();
}

int FieldPanel::indentWidth() const
{
    // As a label indents its text: half an "x" from a frame unless told otherwise.
    return indent() >= 0 ? indent() : frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

QRect FieldPanel::textArea() const
{
    // Mirrors QLabel's own layout, so the elision and the cut test agree with what is drawn.
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (alignment() & Qt::AlignRight)
        area.setRight(area.right() - indentWidth());
    else if (alignment() & Qt::AlignLeft)
        area.setLeft(area.left() + indentWidth());
    return area;
}

bool FieldPanel::isCut() const
{
    return elides() && fontMetrics().horizontalAdvance(text()) > textArea().width();
}

void FieldPanel::updateToolTip()
{
    if (elides())
        setToolTip(isCut() ? text() : QString());
}

void FieldPanel::paintEvent(QPaintEvent* event)
{
    if (!elides()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The frame and the elided text are drawn here instead of by QLabel, which would clip without
    // an ellipsis.
    drawFrame(&painter);
    const QRect area = textArea();
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()), foregroundRole());
}

void FieldPanel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // A wider or narrower panel may now cut or fit its text.
    updateToolTip();
}

int FieldPanel::lookupRow() const
{
    AbstractDataset* record = m_source ? m_source->dataset() : nullptr;
    // -1 when there is no record, no open lookup or no key pairs.
    if (!record || !m_lookup || !m_lookup->isOpen() || m_keys.isEmpty())
        return -1;
    QList<QPair<int, QVariant>> key; // lookup column, value
    for (const auto& [column, fieldName] : m_keys) {
        const Field* lookupField = m_lookup->findField(column);
        const Field* recordField = record->findField(fieldName);
        // A NULL or missing key field matches no row.
        if (!lookupField || !recordField || recordField->isNull())
            return -1;
        key.append({lookupField->index(), recordField->value()});
    }
    const auto names = [&](int row) {
        for (const auto& [column, value] : key)
            if (QVariant::compare(m_lookup->valueAt(row, column), value) != QPartialOrdering::Equivalent)
                return false;
        return true;
    };
    for (int row = 0;; ++row) {
        // At the end of the fetched rows it fetches at least 64 more, or as many as it already
        // holds: at row 64 it asks for 64, at 128 for 128. It stops when nothing more comes.
        if (row == m_lookup->fetchedCount() && (!m_lookup->canFetchMore() || m_lookup->fetchMore(std::max(row, 64)) == 0))
            return -1;
        if (names(row))
            return row;
    }
}

void FieldPanel::refresh()
{
    // In lookup mode the field name belongs to the lookup data set.
    AbstractDataset* ds = m_lookup ? m_lookup.data() : m_source ? m_source->dataset() : nullptr;
    const Field* f = ds ? ds->findField(m_fieldName) : nullptr;
    // m_text changes only when the field is found; the minimum size hint depends on it, so the
    // layout is told.
    if (const bool text = f && (f->type() == FieldType::String || f->type() == FieldType::Memo); f && text != m_text) {
        m_text = text;
        updateGeometry();
    }
    if (!m_lookup) {
        setText(f ? f->displayText() : QString());
    } else {
        const int row = f ? lookupRow() : -1;
        // The lookup field formats its own value; no matching row leaves the panel empty.
        setText(row >= 0 ? f->displayTextOf(m_lookup->valueAt(row, f->index())) : QString());
    }
    if (f)
        setAlignment(f->alignment == FieldAlignment::Right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
    updateToolTip();
}
