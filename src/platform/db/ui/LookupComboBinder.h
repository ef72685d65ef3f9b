#pragma once

#include "FieldBinder.h"

#include <QPointer>

#include "db/Dataset.h"
class LookupCombo;

// A combo listing the rows of a lookup query (its display field). Picking a row writes its key
// into the record ("CODICE=C_RISCHIO": lookup column = record field; a key of several columns,
// "SIGLAAZIENDA=SIGLAAZIENDA", "CODICE=C_MANSIONE", writes them all) and copies the description
// columns beside it ("DESCRIZIONE=DES_RISCHIO"). The combo shows the lookup row whose key columns
// all equal the record's. The lookup is read when it is first needed: the combo shown, its list
// dropped down or a code picked; never while the combo stays hidden, so a form's pages not shown
// cost nothing. It is read again each time the list drops down; positionOn() reads it again and
// picks a given code (a row just added elsewhere).
class LookupComboBinder : public FieldBinder {
    Q_OBJECT
public:
    LookupComboBinder(LookupCombo* combo, DataSource* source, Dataset* lookup, const QString& displayField,
                      const QStringList& keyLinks, const QStringList& descriptionLinks = {});

    Dataset* lookup() const { return m_lookup; }
    // See LookupCombo::setDropDownColumns; the display field is one of the columns.
    void setDropDownColumns(const QStringList& columns);
    // Reads the lookup again and moves it to the row whose key equals code; while the record is
    // edited or inserted, the code and its descriptions go into it. False when the code is absent.
    // With a key of several columns the code is the last one's value; the others are the record's.
    bool positionOn(const QVariant& code);
    // The same with a value for every key column, in the order of the key links.
    bool positionOn(const QVariantList& keyValues);

protected:
    void showValue(const Field* field) override;
    void setEditable(bool editable) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reload();
    void pick(int row);
    QString lookupKeyNames() const;
    // The record's values of the key fields; empty when a field is missing or NULL.
    QVariantList recordKey() const;

    LookupCombo* m_combo;
    QPointer<Dataset> m_lookup;
    QString m_displayField;
    QList<QPair<QString, QString>> m_keys;         // lookup column, record field
    QList<QPair<QString, QString>> m_descriptions;
    bool m_read = false; // the combo lists the lookup's rows
};
