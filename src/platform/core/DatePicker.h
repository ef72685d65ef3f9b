#pragma once

#include <QDateEdit>

// A date picked as dd/MM/yyyy, typed or chosen on a calendar. A click selects the part of the date
// under it, as Tab and the arrows do, so the digits typed replace that part: left to Qt, they would
// be inserted beside it and refused as a day of three digits.
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
