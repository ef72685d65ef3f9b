#pragma once

#include <QLabel>
#include <QPointer>

#include "db/DataSource.h"

// A read-only panel showing a field's display text in the current record.
class FieldPanel : public QLabel {
    Q_OBJECT
public:
    FieldPanel(DataSource* source, const QString& fieldName, QWidget* parent = nullptr);

private:
    void refresh();

    QPointer<DataSource> m_source;
    QString m_fieldName;
};
