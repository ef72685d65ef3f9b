#pragma once

#include "OperatoriBase.h"

// The product's operators: the framework's form with the rights of all five menu groups.
class TfrmOperatori : public TfrmOperatoriBASE {
    Q_OBJECT
public:
    explicit TfrmOperatori(QWidget* parent = nullptr);

    void FormCreate() override;

    QCheckBox* IB_CheckBox12;
    QCheckBox* IB_CheckBox13;
    QCheckBox* IB_CheckBox9;

protected:
    bool FormCloseQuery() override;
};
