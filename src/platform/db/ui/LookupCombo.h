#pragma once

#include <QComboBox>

class Dataset;

// A combo box that says when its list is about to drop down, so that its lookup can be read again
// first (entries added elsewhere are then offered), and widens the list to the combo, or to all
// its columns when it drops down as a table.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

    // The list drops down as a table of these lookup columns ("FIELD", as wide as its texts and at
    // least, for a text, as a grid shows its field (its length, at most 40 characters), or
    // "FIELD=width"; the last one takes the room left), titled by their captions, so rows of one
    // display text are told apart; the closed combo shows the display field's.
    void setDropDownColumns(const QStringList& columns);
    // The rows of the lookup, each entry holding its row number; an empty entry first when asked
    // (nothing chosen).
    void fill(Dataset& lookup, const QString& displayField, bool emptyFirst = false);

signals:
    void aboutToPopup();

private:
    struct Column {
        QString field;
        int width = 0;      // 0: its texts'
        int characters = 0; // the least, of a text field
    };
    QList<Column> m_columns;
};
