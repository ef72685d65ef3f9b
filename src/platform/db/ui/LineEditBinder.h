#pragma once

#include "FieldBinder.h"

class QLineEdit;

// A line edit on a text or number field: the edit text of the value, at most the field's
// characters, upper case as the field asks. A key typed at the field's length is refused as in any
// edit; a longer text put in at once (a paste, a drop) is cut there, and the user is told.
class LineEditBinder : public FieldBinder {
    Q_OBJECT
public:
    LineEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cut();

    QLineEdit* m_edit;
    bool m_typing = false;
};
