#pragma once

#include "FieldBinder.h"

class QLineEdit;

// A date typed as dd/MM/yyyy (four-digit years, the mask keeps the separators, an impossible day
// or month is refused as typed); an empty edit is NULL, an incomplete date stays in the record as
// typed, and its post is refused.
class DateEditBinder : public FieldBinder {
    Q_OBJECT
public:
    DateEditBinder(QLineEdit* edit, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    bool searching() const;
    void typed();

    QLineEdit* m_edit;
};
