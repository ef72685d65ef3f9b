#pragma once

#include "db/AbstractDataset.h"

#include <QPointer>

#include "db/DataSource.h"
class QWidget;

// Ties one control to one field of a data source. The control shows the current record (or the
// search criterion), accepts typing only while the data set edits, inserts or searches (and the
// field may be written), writes what the user changes into the field at once, and takes the colour
// of the state. It never starts an edit itself.
class FieldBinder : public QObject {
    Q_OBJECT
public:
    FieldBinder(QWidget* control, DataSource* source, const QString& fieldName);

    Field* field() const;
    QWidget* control() const { return m_control; }
    DataSource* dataSource() const { return m_source; }
    // Why the control's last value was not stored (a text that is not a number, a field that may
    // not be written), empty if it was.
    const QString& lastError() const { return m_error; }
    // Puts the cursor in the control, bringing its page to the front (a refused value is mended there).
    void takeFocus();

protected:
    // Puts the field's value (field may be null: no data set, no such field) into the control.
    virtual void showValue(const Field* field) = 0;
    virtual void setEditable(bool editable) = 0;
    // Writes the user's value; the control is not refreshed from the field while it does.
    void write(const QVariant& value);
    // While the control is being filled from the field: its change signals are not the user's.
    bool isShowing() const { return m_showing; }
    // The name the user knows the field by, for a message: the control's label, else the field's caption.
    QString shownName() const;
    // Call at the end of the subclass constructor.
    void refresh();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The text of the control's label, which names the field to the user; empty when it has none.
    QString label() const;

    QPointer<QWidget> m_control;
    QPointer<DataSource> m_source;
    QString m_fieldName;
    QString m_error;
    bool m_showing = false;
    bool m_writing = false;
};
