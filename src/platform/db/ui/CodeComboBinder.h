#pragma once

#include "FieldBinder.h"

#include <QList>
#include <QPair>

class QComboBox;

// A combo of fixed codes with their texts ("AA" "Anni"): it shows the text and writes the code.
class CodeComboBinder : public FieldBinder {
    Q_OBJECT
public:
    CodeComboBinder(QComboBox* combo, DataSource* source, const QString& fieldName,
                    const QList<QPair<QString, QString>>& codes);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;

private:
    QComboBox* m_combo;
};
