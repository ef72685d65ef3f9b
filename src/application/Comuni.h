/*
 * A TfrmBase catalogue on the COMUNI table. Its grid layout is saved as Comuni.grd, it has one
 * line edit per field, and focus goes first to the name.
 */
#pragma once

#include "Base.h"

class QLineEdit;

// The municipalities: name, postcode, province and state.
class TfrmComuni : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmComuni(QWidget* parent = nullptr);

    void FormCreate() override;
    QWidget* PrimoControllo() override;
    QString NomeFileGriglia() override { return QStringLiteral("Comuni.grd"); }
    QString NomeTabella() override { return QStringLiteral("COMUNI"); }

    QLineEdit* eDescrizione;
    QLineEdit* eCAP;
    QLineEdit* eSiglaProvincia;
    QLineEdit* eProvincia;
    QLineEdit* eStato;
};
