#pragma once

#include "FieldBinder.h"

class QPlainTextEdit;

// A plain-text edit on a memo (or long text) field.
class MemoBinder : public FieldBinder {
    Q_OBJECT
public:
    MemoBinder(QPlainTextEdit* edit, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QPlainTextEdit* m_edit;
};
