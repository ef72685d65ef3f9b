#pragma once

#include "FieldBinder.h"

class QLineEdit;

// A line edit on a text or number field: the edit text of the value, at most the field's
// characters, upper case as the field asks.
class LineEditBinder : public FieldBinder {
    Q_OBJECT
public:
    LineEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QLineEdit* m_edit;
};
