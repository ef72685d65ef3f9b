#pragma once

#include "FieldBinder.h"

class QButtonGroup;

// A group of radio buttons, each standing for one value of the field (in the group's id order:
// values[0] for the button of id 0, ...). A value with no button checks none.
class RadioGroupBinder : public FieldBinder {
    Q_OBJECT
public:
    RadioGroupBinder(QWidget* box, QButtonGroup* group, DataSource* source, const QString& fieldName, const QStringList& values);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QButtonGroup* m_group;
    QStringList m_values;
};
