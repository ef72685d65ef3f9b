/*
 * A TfrmBase catalogue on the CODICI_IVA table, whose grid layout is kept in CodiciIVA.grd and
 * whose first control is the description edit.
 */
#pragma once

#include "Base.h"

class QLineEdit;

// The VAT codes with their rate in percent.
class TfrmCodiciIVA : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCodiciIVA(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("CodiciIVA.grd"); }
    QString NomeTabella() override { return QStringLiteral("CODICI_IVA"); }

    QLineEdit* eDescrizione;
    QLineEdit* eValore;
};
