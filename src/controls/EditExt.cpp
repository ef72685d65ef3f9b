#include "EditExt.h"

#include <QKeyEvent>
#include <QSignalBlocker>

#include "core/UiServices.h"

using namespace Vcl;

TEditExt::TEditExt(QWidget* parent)
    : QLineEdit(parent)
    , savedColor_(Color())
{
}

void TEditExt::SetAlignment(TAlignment value)
{
    alignment_ = value;
    setAlignment((value == taLeftJustify ? Qt::AlignLeft : value == taRightJustify ? Qt::AlignRight : Qt::AlignHCenter)
                 | Qt::AlignVCenter);
}

void TEditExt::SetDataType(TDataType value, const FormatSettings& formats)
{
    {
        const QSignalBlocker noChange(this);
        clear();
    }
    const QString integer = QStringLiteral("\b+-0123456789");
    switch (value) {
    case dtString:
        accepted_.clear();
        break;
    case dtFloat:
        accepted_ = integer + QStringLiteral("Ee") + formats.decimalSeparator;
        break;
    case dtInteger:
        accepted_ = integer;
        break;
    }
    dataType_ = value;
}

bool TEditExt::Accepts(QChar c) const
{
    return accepted_.isEmpty() || accepted_.contains(c);
}

namespace {

// Keys that type nothing keep their meaning in any edit: Enter and Esc, which press the dialog's
// buttons, and the editing commands select all, copy, cut and undo. A paste, which would bring in
// what the filter refuses, does not.
bool EditingCommand(const QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return true;
    for (const QKeySequence::StandardKey command :
         {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo})
        if (event->matches(command))
            return true;
    return false;
}

} // namespace

void TEditExt::keyPressEvent(QKeyEvent* event)
{
    // Characters only: arrows, Delete and the like type nothing and pass.
    const QString text = event->text();
    if (!text.isEmpty() && event->key() != Qt::Key_Delete && !EditingCommand(event) && !Accepts(text.front())) {
        UiServices::instance().beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

TColor TEditExt::Color() const
{
    return fromQColor(palette().color(QPalette::Base));
}

void TEditExt::SetColor(TColor value)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(value));
    setPalette(p);
}

void TEditExt::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    savedColor_ = Color();
    SetColor(enterColor_);
}

void TEditExt::focusOutEvent(QFocusEvent* event)
{
    SetColor(savedColor_);
    QLineEdit::focusOutEvent(event);
}
