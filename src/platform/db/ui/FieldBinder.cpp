/*
 * Keeps one control in step with one field of a data source. Every signal that can change the
 * record, the state or the data set calls refresh, which works out whether the control may be
 * typed in, applies the state's colours and has the subclass show the value under m_showing. What
 * the user types goes through write, which sets m_writing so the field's change signal does not
 * refill the control, and keeps any error in the tooltip. The field is looked up by name on each
 * use, so it follows a replaced data set.
 */
#include "FieldBinder.h"

#include "StateColours.h"
#include "db/DataSource.h"

#include <QEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

FieldBinder::FieldBinder(QWidget* control, DataSource* source, const QString& fieldName)
    : QObject(control), m_control(control), m_source(source), m_fieldName(fieldName)
{
    connect(source, &DataSource::scrolled, this, &FieldBinder::refresh);
    connect(source, &DataSource::stateChanged, this, &FieldBinder::refresh);
    connect(source, &DataSource::datasetChanged, this, &FieldBinder::refresh);
    connect(source, &DataSource::recordChanged, this, &FieldBinder::refresh);
    // A change the binder itself is writing is not shown back, so the user's text and cursor stay
    // as typed.
    connect(source, &DataSource::fieldChanged, this, [this](Field* f) {
        if (f == field() && !m_writing)
            refresh();
    });
    connect(source, &DataSource::fieldRefused, this, [this](Field* f) {
        if (f == field())
            takeFocus();
    });
    // The filter catches read-only changes made after the state's colours were applied.
    control->installEventFilter(this);
}

void FieldBinder::takeFocus()
{
    if (!m_control)
        return;
    // The page that holds the control comes to the front first: a hidden control takes no focus.
    for (QWidget* w = m_control; w && !w->isWindow(); w = w->parentWidget()) {
        auto* pila = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!pila)
            continue;
        if (auto* schede = qobject_cast<QTabWidget*>(pila->parentWidget()))
            schede->setCurrentWidget(w);
        else
            pila->setCurrentWidget(w);
    }
    m_control->setFocus(Qt::OtherFocusReason);
}

bool FieldBinder::eventFilter(QObject* watched, QEvent* event)
{
    // A form's rule may make the control read-only, or writable again, after the state changed.
    if (watched == m_control && event->type() == QEvent::ReadOnlyChange)
        StateColours::apply(m_control, m_source ? m_source->state() : DatasetState::Inactive);
    return QObject::eventFilter(watched, event);
}

Field* FieldBinder::field() const
{
    AbstractDataset* ds = m_source ? m_source->dataset() : nullptr;
    // Null when the data set is gone or lacks the name.
    return ds ? ds->findField(m_fieldName) : nullptr;
}

void FieldBinder::refresh()
{
    if (!m_control)
        return;
    const Field* f = field();
    const DatasetState state = m_source ? m_source->state() : DatasetState::Inactive;
    const bool writable = f && !f->readOnly && !f->computed;
    // In Search any field takes typing, even a read-only or computed one; in Edit or Insert only a
    // writable field; in any other state none.
    setEditable(f && (state == DatasetState::Search || ((state == DatasetState::Edit || state == DatasetState::Insert) && writable)));
    StateColours::apply(m_control, state);
    // While the control is filled, its change signals reach write and are ignored there.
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
        // A value that does not convert stays in the record as typed, and its post is refused.
        f->setTypedValue(value, label());
        m_error = f->conversionMessage();
    } catch (const DatasetError& e) {
        m_error = e.message();
    }
    m_writing = false;
    // An empty message clears the tooltip of an earlier error.
    m_control->setToolTip(m_error);
}

QString FieldBinder::shownName() const
{
    const QString text = label();
    const Field* f = field();
    // The label wins; the caption is used only when there is no label and the field exists.
    return text.isEmpty() && f ? f->caption() : text;
}

QString FieldBinder::label() const
{
    // The label whose buddy is the control, or the row of controls it stands in.
    const QList<QLabel*> labels = m_control->window()->findChildren<QLabel*>();
    // The control's own buddy label comes first, then its parent's; the first match is used.
    for (const QWidget* w : {m_control.data(), m_control->parentWidget()})
        for (const QLabel* l : labels)
            if (w && l->buddy() == w) {
                // E.g. "&Customer:" gives "Customer".
                QString text = l->text().remove(QLatin1Char('&')).trimmed();
                if (text.endsWith(QLatin1Char(':')))
                    text.chop(1);
                return text;
            }
    return {};
}
