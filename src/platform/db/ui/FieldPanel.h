#pragma once

#include <QLabel>
#include <QPointer>

#include "db/DataSource.h"

// A read-only panel showing a field's display text in the current record. A text longer than the
// room the layout gives it is cut with an ellipsis, its whole value in the tooltip, so a long name
// never widens the page; numbers and dates ask for their whole width.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    // Whether the text gives way to the layout, and whether it is cut now.
    bool elides() const;
    bool isCut() const;
    // Where the text goes: inside the frame and the margin, indented as a label indents it.
    QRect textArea() const;
    int indentWidth() const;
    void updateToolTip();

    // The lookup's row the record names, -1 when none.
    int lookupRow() const;

    QPointer<DataSource> m_source;
    QString m_fieldName;
    QPointer<AbstractDataset> m_lookup;
    QList<QPair<QString, QString>> m_keys; // lookup column, record field
    bool m_text = false;                   // the field holds a text (not a number or a date)
};
