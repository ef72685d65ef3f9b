#pragma once

#include "FieldBinder.h"

class QPlainTextEdit;

// A plain-text edit on a memo (or long text) field. Tab leaves it as it leaves the other controls,
// so a tab is typed with Ctrl+Tab; the archive forms take Enter to move to the next control, so a
// line break is typed with Ctrl+Enter or Shift+Enter.
class MemoBinder : public FieldBinder {
    Q_OBJECT
public:
    MemoBinder(QPlainTextEdit* edit, DataSource* source, const QString& fieldName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QPlainTextEdit* m_edit;
};
