#pragma once

#include "FieldBinder.h"

class QCheckBox;

// A check box on an S/N flag (or a Boolean field): checked is "S", unchecked "N"; NULL shows
// unchecked.
class CheckBoxBinder : public FieldBinder {
    Q_OBJECT
public:
    CheckBoxBinder(QCheckBox* box, DataSource* source, const QString& fieldName);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QCheckBox* m_box;
};
