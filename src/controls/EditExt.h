#pragma once

#include <QLineEdit>

#include "core/Formats.h"
#include "core/Vcl.h"

enum TDataType { dtString, dtFloat, dtInteger };

// An edit box with a text alignment, a key filter by data type and a colour of its own while it
// has the focus.
class TEditExt : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditExt(QWidget* parent = nullptr);

    Vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(Vcl::TAlignment value);
    TDataType DataType() const { return dataType_; }
    // Empties the text without a change notice; a float edit takes the decimal separator of the
    // given format set as it is now.
    void SetDataType(TDataType value, const FormatSettings& formats = FormatSettings::italian());
    Vcl::TColor EnterColor() const { return enterColor_; }
    void SetEnterColor(Vcl::TColor value) { enterColor_ = value; }
    Vcl::TColor Color() const;
    void SetColor(Vcl::TColor value);

    bool Accepts(QChar c) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    Vcl::TAlignment alignment_ = Vcl::taLeftJustify;
    TDataType dataType_ = dtString;
    Vcl::TColor enterColor_ = 0xDDFFFF;
    QString accepted_; // empty: every character
    Vcl::TColor savedColor_;
};
