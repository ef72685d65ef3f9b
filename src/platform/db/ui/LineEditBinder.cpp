/*
 * Binds a line edit to a field: each user edit is written back, upper-cased when the field asks,
 * and each shown value limits the edit to a string field's size. A key filter notes whether the
 * current key is one printable character, so that a refused input can be told apart: a key typed
 * at the limit is refused silently, while a longer text put in at once brings a warning, queued
 * until the edit has taken it.
 */
#include "LineEditBinder.h"

#include "FieldInput.h"

#include "core/UiServices.h"

#include <QKeyEvent>
#include <QLineEdit>

LineEditBinder::LineEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    // textEdited comes only from the user, not from the text set in showValue, so showing a value
    // never writes it back.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
        const Field* f = field();
        write(f && f->upperCase ? text.toUpper() : text);
    });
    connect(edit, &QLineEdit::inputRejected, this, [this] {
        // m_typing is set by eventFilter; a paste with Ctrl+V carries a modifier, so it counts as
        // not typed and is warned about.
        if (!m_typing && m_edit->text().size() >= m_edit->maxLength())
            // Told once the edit has finished taking the text.
            QMetaObject::invokeMethod(this, &LineEditBinder::cut, Qt::QueuedConnection);
    });
    refresh();
}

bool LineEditBinder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key release sets the flag to false, so it holds only during the press that may be
        // refused.
        m_typing = event->type() == QEvent::KeyPress && key->text().size() == 1 && key->text().front().isPrint()
                   && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }
    return FieldBinder::eventFilter(watched, event);
}

void LineEditBinder::cut()
{
    UiServices::instance().warning(
        QStringLiteral("Il testo è più lungo del campo \"%1\": ne sono stati tenuti i primi %2 caratteri.")
            .arg(shownName())
            .arg(m_edit->maxLength()));
}

void LineEditBinder::showValue(const Field* field)
{
    if (field) {
        // A size of 0 or a field that is not a string leaves the previous maximum length.
        if (field->type() == FieldType::String && field->size() > 0)
            m_edit->setMaxLength(field->size());
        FieldInput::prepare(*m_edit, *field);
    }
    // In Search state the raw value is shown, otherwise the field's edit text.
    const QString text = field ? (field->dataset()->state() == DatasetState::Search ? field->value().toString() : field->editText())
                               : QString();
    // A value written from the user's own edit comes back equal, and is not set again.
    if (text != m_edit->text())
        FieldInput::show(*m_edit, text);
}

void LineEditBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
