#pragma once

#include <QLabel>
#include <QPointer>

#include "db/DataSource.h"

// A read-only panel showing a field's display text in the current record.
class FieldPanel : public QLabel {
    Q_OBJECT
public:
    FieldPanel(DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

    // One line high also while empty, so a panel does not collapse between records.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    void refresh();

    QPointer<DataSource> m_source;
    QString m_fieldName;
};
