#pragma once

#include <QGroupBox>

#include "core/Vcl.h"

// A group box that paints itself, with a choice of where its caption sits on the frame.
class TGroupBoxExt : public QGroupBox {
    Q_OBJECT
public:
    explicit TGroupBoxExt(QWidget* parent = nullptr);

    // Left edge of the caption for a box width and a text width.
    static int CaptionLeft(Vcl::TAlignment alignment, int width, int textWidth, bool rightToLeft);

    Vcl::TAlignment CaptionAlignment() const { return captionAlignment_; }
    void SetCaptionAlignment(Vcl::TAlignment value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Vcl::TAlignment captionAlignment_ = Vcl::taLeftJustify;
};
