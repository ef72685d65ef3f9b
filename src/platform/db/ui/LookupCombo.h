#pragma once

#include <QComboBox>

// A combo box that says when its list is about to drop down, so that its lookup can be read again
// first (entries added elsewhere are then offered), and widens the list to the combo, or to all
// its columns when it drops down as a table.
class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

signals:
    void aboutToPopup();
};
