#pragma once

#include <cstdint>
#include <functional>

#include <QColor>
#include <QLayout>
#include <QList>
#include <QRect>
#include <QWidget>

class QPainter;

// Stand-ins for the original platform's geometry, colours, bevels and docking, so that the
// controls keep the pixel rules their forms were designed with.
namespace Vcl {

// A rectangle whose Right and Bottom lie just outside it (Width = Right - Left), as the original
// platform's geometry counts; QRect's right() is inclusive, so conversions go through here.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    static TRect fromQRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect toQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    // Strictly between the edges: the hit rule of the caption buttons.
    bool containsStrictly(const QPoint& p) const { return p.x() > Left && p.x() < Right && p.y() > Top && p.y() < Bottom; }
    void inflate(int dx, int dy) { Left -= dx; Top -= dy; Right += dx; Bottom += dy; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A colour value as the forms store it: $00BBGGRR, or a system colour (high byte $FF, low byte the
// system colour index), or a palette colour ($01/$02 in the high byte, no logical palette here).
using TColor = std::uint32_t;

constexpr TColor clSystemColor = 0xFF000000u;
constexpr TColor clNone = 0x1FFFFFFFu;
constexpr TColor clDefault = 0x20000000u;

constexpr TColor clBlack = 0x000000u;
constexpr TColor clMaroon = 0x000080u;
constexpr TColor clGreen = 0x008000u;
constexpr TColor clNavy = 0x800000u;
constexpr TColor clGray = 0x808080u;
constexpr TColor clSilver = 0xC0C0C0u;
constexpr TColor clRed = 0x0000FFu;
constexpr TColor clLime = 0x00FF00u;
constexpr TColor clYellow = 0x00FFFFu;
constexpr TColor clBlue = 0xFF0000u;
constexpr TColor clAqua = 0xFFFF00u;
constexpr TColor clWhite = 0xFFFFFFu;

constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;

constexpr TColor RGB(int r, int g, int b) { return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16); }
constexpr int GetRValue(TColor c) { return int(c & 0xFF); }
constexpr int GetGValue(TColor c) { return int((c >> 8) & 0xFF); }
constexpr int GetBValue(TColor c) { return int((c >> 16) & 0xFF); }

// The system colours resolve through the application palette (button face = Button, highlight =
// Highlight, info background = ToolTipBase, ...), so the controls follow the desktop's theme.
// Returns plain $00BBGGRR; clNone and clDefault give black.
TColor ColorToRGB(TColor color);
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TBorderStyle { bsNone, bsSingle };

void FillRect(QPainter& p, const TRect& r, TColor color);
// Rows and columns of width pixels: top and left in topColor, bottom and right in bottomColor;
// r shrinks by width on every side.
void Frame3D(QPainter& p, TRect& r, TColor topColor, TColor bottomColor, int width);
// A bevel of the given cut (raised: highlight above and left, shadow below and right; lowered the
// reverse; none and space draw nothing); r shrinks by width unless the cut is bvNone.
void Bevel(QPainter& p, TRect& r, TBevelCut cut, int width);
// The platform panel's frame: outer bevel, BorderWidth in the panel colour, inner bevel; r shrinks.
void PanelFrame(QPainter& p, TRect& r, TBevelCut outer, TBevelCut inner, int bevelWidth, int borderWidth, TColor color);
// The total border of that frame: BorderWidth plus BevelWidth for each bevel that is not bvNone.
int PanelBorder(TBevelCut outer, TBevelCut inner, int bevelWidth, int borderWidth);
// The sunken two-pixel edge of a control with a single border.
void ClientEdge(QPainter& p, TRect& r);

// Docking: each child of a widget with an AlignLayout is placed by its Align, first every top one
// (full width, own height), then bottom, left, right (own width, remaining height) and client, each
// group in the order the children were aligned. alNone children keep their own geometry.
void SetAlign(QWidget* widget, TAlign align);
TAlign GetAlign(const QWidget* widget);
// Places the children of widget again at once (after a child changed its size).
void Realign(QWidget* widget);

class AlignLayout : public QLayout {
public:
    explicit AlignLayout(QWidget* parent);
    ~AlignLayout() override;

    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    QList<QLayoutItem*> items_;
};

// The platform panel: colour, bevels, border, caption with alignment; children dock by Align
// inside the border. The original's default size is 185 x 41.
class Panel : public QWidget {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr);

    TColor Color() const { return color_; }
    void SetColor(TColor value);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);

    AlignLayout* Layout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the frame and the fill; returns what lies inside the frame.
    TRect PaintFrame(QPainter& p);
    void PaintCaption(QPainter& p, const TRect& r);
    // The area the children dock into, as margins from the panel's edges.
    virtual QMargins ClientMargins() const;
    void UpdateClientMargins();

private:
    TColor color_ = clBtnFace;
    QString caption_;
    TAlignment alignment_ = taCenter;
    TBevelCut bevelOuter_ = bvRaised;
    TBevelCut bevelInner_ = bvNone;
    int bevelWidth_ = 1;
    int borderWidth_ = 0;
    AlignLayout* layout_;
};

// A millisecond clock; controls with timed behaviour take one so that tests can set the time.
using Clock = std::function<qint64()>;
Clock SteadyClock();

} // namespace Vcl
