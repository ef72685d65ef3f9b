#pragma once

#include <QLabel>
#include <QPointer>

#include "db/DataSource.h"

// A read-only panel showing a field's display text in the current record.
class FieldPanel : public QLabel {
    Q_OBJECT
public:
    FieldPanel(DataSource* source, const QString& fieldName, QWidget* parent = nullptr);
    // A field of the lookup row the record names ("SIGLA=C_CLIENTE": lookup column = record field),
    // as a lookup combo on the record shows it; empty while the record names none.
    FieldPanel(DataSource* source, AbstractDataset* lookup, const QStringList& keyLinks, const QString& lookupField,
               QWidget* parent = nullptr);

    // One line high also while empty, so a panel does not collapse between records.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

private:
    void refresh();

    // The lookup's row the record names, -1 when none.
    int lookupRow() const;

    QPointer<DataSource> m_source;
    QString m_fieldName;
    QPointer<AbstractDataset> m_lookup;
    QList<QPair<QString, QString>> m_keys; // lookup column, record field
};
