#include "FieldBinder.h"

#include "StateColours.h"
#include "db/DataSource.h"

#include <QWidget>

FieldBinder::FieldBinder(QWidget* control, DataSource* source, const QString& fieldName)
    : QObject(control), m_control(control), m_source(source), m_fieldName(fieldName)
{
    connect(source, &DataSource::scrolled, this, &FieldBinder::refresh);
    connect(source, &DataSource::stateChanged, this, &FieldBinder::refresh);
    connect(source, &DataSource::datasetChanged, this, &FieldBinder::refresh);
    connect(source, &DataSource::recordChanged, this, &FieldBinder::refresh);
    connect(source, &DataSource::fieldChanged, this, [this](Field* f) {
        if (f == field() && !m_writing)
            refresh();
    });
}

Field* FieldBinder::field() const
{
    AbstractDataset* ds = m_source ? m_source->dataset() : nullptr;
    return ds ? ds->findField(m_fieldName) : nullptr;
}

void FieldBinder::refresh()
{
    if (!m_control)
        return;
    const Field* f = field();
    const DatasetState state = m_source ? m_source->state() : DatasetState::Inactive;
    const bool writable = f && !f->readOnly && !f->computed;
    setEditable(f && (state == DatasetState::Search || ((state == DatasetState::Edit || state == DatasetState::Insert) && writable)));
    StateColours::apply(m_control, state);
    m_showing = true;
    showValue(f);
    m_showing = false;
}

void FieldBinder::write(const QVariant& value)
{
    Field* f = field();
    if (!f || m_showing)
        return;
    m_writing = true;
    try {
        f->setValue(value);
        m_error.clear();
    } catch (const DatasetError& e) {
        // The control keeps what was typed; the field keeps its last valid value.
        m_error = e.message();
    }
    m_writing = false;
    m_control->setToolTip(m_error);
}
