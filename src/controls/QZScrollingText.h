#pragma once

#include <QImage>
#include <QWidget>

#include "core/Vcl.h"

class QTimer;

enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TTextDirection { tdLeftToRight, tdRightToLeft };

// A one-line marquee: the text scrolls through the control by timer and fades into the background
// colour over a few pixels at both edges.
class TQZScrollingText : public QWidget {
    Q_OBJECT
public:
    explicit TQZScrollingText(QWidget* parent = nullptr);

    // The fade's k-th colour of n (k from 1 to n): a at 1, b at n; throws std::out_of_range
    // outside 1..n. With n 1 there is no step to take: a.
    static Vcl::TColor Blend(Vcl::TColor a, Vcl::TColor b, int k, int n);
    // The strip offset after one step; a run restarts once the text has left the control.
    static int NextOffset(int offset, int pixelJump, int width, int stripWidth, TTextDirection direction);
    // The text's colour in each column x = i and x = width - 1 - i of the edges, i from 0.
    static QList<Vcl::TColor> FadeColumns(Vcl::TColor background, Vcl::TColor font, int edgeFadeWidth);

    QString Text() const { return text_; }
    void SetText(const QString& value);
    int Speed() const { return speed_; }
    void SetSpeed(int value);
    Vcl::TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Vcl::TColor value);
    Vcl::TColor FontColor() const { return fontColor_; }
    void SetFontColor(Vcl::TColor value);
    int EdgeFadeWidth() const { return edgeFadeWidth_; }
    void SetEdgeFadeWidth(int value);
    TTextLayout Layout() const { return layout_; }
    void SetLayout(TTextLayout value);
    TTextDirection TextDirection() const { return textDirection_; }
    void SetTextDirection(TTextDirection value);
    int PixelJump() const { return pixelJump_; }
    // 0 .. 2^20: a negative or huge jump would run the offset away.
    void SetPixelJump(int value) { pixelJump_ = std::clamp(value, 0, 1 << 20); }
    // Hiding also disables, showing enables again.
    void setVisible(bool visible) override;

    int Offset() const { return offset_; }
    int StripWidth() const { return strip_.width(); }

public slots:
    // The timer's tick: one step, only while enabled.
    void Step();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Build();
    void ResetOffset();

    QString text_ = QStringLiteral("Text");
    int speed_ = 50;
    Vcl::TColor backgroundColor_ = Vcl::clBtnFace;
    Vcl::TColor fontColor_ = Vcl::clWindowText;
    int edgeFadeWidth_ = 15;
    TTextLayout layout_ = tlCenter;
    TTextDirection textDirection_ = tdLeftToRight;
    int pixelJump_ = 1;
    int offset_ = 0;
    QTimer* timer_;
    QImage strip_;
    QImage mask_;
};
