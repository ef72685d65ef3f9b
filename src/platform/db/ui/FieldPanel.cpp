#include "FieldPanel.h"

#include "db/DataSource.h"

#include <algorithm>

FieldPanel::FieldPanel(DataSource* source, const QString& fieldName, QWidget* parent)
    : QLabel(parent), m_source(source), m_fieldName(fieldName)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    for (auto signal : {&DataSource::scrolled, &DataSource::recordsReset})
        connect(source, signal, this, &FieldPanel::refresh);
    connect(source, &DataSource::stateChanged, this, &FieldPanel::refresh);
    connect(source, &DataSource::fieldChanged, this, &FieldPanel::refresh);
    connect(source, &DataSource::recordChanged, this, &FieldPanel::refresh);
    refresh();
}

QSize FieldPanel::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    size.setHeight(std::max(size.height(), fontMetrics().height() + 2 * (frameWidth() + margin())));
    return size;
}

QSize FieldPanel::sizeHint() const
{
    return QLabel::sizeHint().expandedTo(minimumSizeHint());
}

void FieldPanel::refresh()
{
    AbstractDataset* ds = m_source ? m_source->dataset() : nullptr;
    const Field* f = ds ? ds->findField(m_fieldName) : nullptr;
    setText(f ? f->displayText() : QString());
    if (f)
        setAlignment(f->alignment == FieldAlignment::Right ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter);
}
