#pragma once

#include <QList>

#include "core/Vcl.h"

// One band of a gradient: a rectangle filled with one colour.
struct TGradientBand {
    QRect Rect;
    Vcl::TColor Color;
    friend bool operator==(const TGradientBand&, const TGradientBand&) = default;
};

// A panel painted over with a two- or three-colour gradient in bands.
class TGPanel : public Vcl::Panel {
    Q_OBJECT
public:
    explicit TGPanel(QWidget* parent = nullptr);

    // The bands from colour a to colour c over (x, y, w, h): about one band per colour step,
    // the last one holding the remainder (possibly 0 wide); none when the colours are the same.
    static QList<TGradientBand> Bands(Vcl::TColor a, Vcl::TColor c, const QRect& area, bool horizontal);
    // Every band the panel paints, in order.
    QList<TGradientBand> GradientBands() const;

    bool Active() const { return active_; }
    void SetActive(bool value);
    Vcl::TColor Color_1() const { return color1_; }
    void SetColor_1(Vcl::TColor value);
    Vcl::TColor Color_2() const { return color2_; }
    void SetColor_2(Vcl::TColor value);
    Vcl::TColor Color_3() const { return color3_; }
    void SetColor_3(Vcl::TColor value);
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool value);
    int Percent() const { return percent_; }
    void SetPercent(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool active_ = true;
    Vcl::TColor color1_ = Vcl::clBtnFace;
    Vcl::TColor color2_ = Vcl::clWhite;
    Vcl::TColor color3_ = Vcl::clAqua;
    bool horizontal_ = true;
    int percent_ = 100;
};
