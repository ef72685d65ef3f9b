#include "MemoBinder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>

MemoBinder::MemoBinder(QPlainTextEdit* edit, DataSource* source, const QString& fieldName)
    : FieldBinder(edit, source, fieldName), m_edit(edit)
{
    connect(edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!isShowing() && !m_edit->isReadOnly())
            write(m_edit->toPlainText());
    });
    // Tab leaves it, as it leaves every other control; Ctrl+Tab writes a tab.
    edit->setTabChangesFocus(true);
    edit->installEventFilter(this);
    refresh();
}

bool MemoBinder::eventFilter(QObject* watched, QEvent* event)
{
    // While the memo has the focus its keys are seen before the application's other filters: an
    // MDI area takes Ctrl+Tab there to go to the next window.
    if (watched == m_edit && event->type() == QEvent::FocusIn)
        QCoreApplication::instance()->installEventFilter(this);
    else if (watched == m_edit && event->type() == QEvent::FocusOut)
        QCoreApplication::instance()->removeEventFilter(this);
    if (watched == m_edit && event->type() == QEvent::KeyPress && !m_edit->isReadOnly()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (modifiers == Qt::ControlModifier || modifiers == Qt::ShiftModifier)) {
            m_edit->textCursor().insertText(QStringLiteral("\n"));
            m_edit->ensureCursorVisible();
            return true;
        }
        if (key->key() == Qt::Key_Tab && modifiers == Qt::ControlModifier) {
            m_edit->textCursor().insertText(QStringLiteral("\t"));
            m_edit->ensureCursorVisible();
            return true;
        }
    }
    return FieldBinder::eventFilter(watched, event);
}

void MemoBinder::showValue(const Field* field)
{
    const QString text = field ? field->asString() : QString();
    if (text != m_edit->toPlainText())
        m_edit->setPlainText(text);
}

void MemoBinder::setEditable(bool editable)
{
    m_edit->setReadOnly(!editable);
}
