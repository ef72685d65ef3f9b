#pragma once

#include <QPainterPath>
#include <QPointer>
#include <QPolygon>
#include <QStringList>
#include <QWidget>

#include "core/Vcl.h"

class QLabel;
class QTimer;

enum TBalloonHoriz { blnLeft, blnMiddle, blnRight };
enum TBalloonVert { blnTop, blnCenter, blnBottom };
enum TBalloonPosition { blnArrowTopLeft, blnArrowTopRight, blnArrowBottomLeft, blnArrowBottomRight };
enum TBalloonType { blnInfo, blnError, blnWarning };

// Where a balloon's parts go for an anchor point: layout 0 above the anchor extending left,
// 1 above extending right, 2 below extending right, 3 below extending left.
struct TBalloonGeometry {
    QRect Window; // screen coordinates
    QPoint Title; // balloon coordinates from here on
    QPoint Text;
    QPoint Icon;
    QRect Body; // the rounded rectangle
    QPolygon Pointer; // the triangle; its tip is the anchor
};

// The cartoon-style pop-up itself: icon, bold title and text in a yellow rounded shape with a
// pointer. It never takes the focus and stays on top, but gives way to a modal question of its
// window and to the user's work: clicks pass through it, and it goes away at the first press or
// key, or when its time is up.
class TBalloon : public QWidget {
    Q_OBJECT
public:
    explicit TBalloon(QWidget* owner, Vcl::Clock clock = Vcl::SteadyClock());

    static QPoint AnchorPoint(const QRect& controlRect, TBalloonHoriz horizontal, TBalloonVert vertical);
    static int LayoutFor(TBalloonHoriz horizontal, TBalloonVert vertical);
    static TBalloonGeometry Arrange(const QPoint& anchor, int layout, const QSize& title, const QSize& text);

    void ShowAtControl(QWidget* control, TBalloonHoriz horizontal, int duration, TBalloonType type,
                       const QString& text, const QString& title, TBalloonVert vertical);
    void ShowAt(int x, int y, int layout, int duration, TBalloonType type, const QString& text, const QString& title);

public slots:
    // The timer's tick: closes the balloon once its time is up.
    void TimerTick();

signals:
    // The user clicked the balloon, its labels or its icon (the sender).
    void Clicked(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The layout asked for, or the first other side that keeps the balloon on the screen.
    static TBalloonGeometry OnTheScreen(const QPoint& anchor, int layout, const QSize& title, const QSize& text);
    void ClickedOn(QObject* sender);
    bool Contains(const QEvent* event) const;

    Vcl::Clock clock_;
    QPointer<QWidget> window_; // the window it points into
    bool hiddenByModal_ = false;
    QLabel* title_;
    QLabel* text_;
    QLabel* icon_;
    QTimer* timer_;
    qint64 deadline_ = -1;
    QPainterPath outline_;
};

// A non-visual component that shows, on request, a balloon pointing at a control of its form.
class TBalloonControl : public QObject {
    Q_OBJECT
public:
    explicit TBalloonControl(QObject* owner = nullptr);

    QString Title() const { return title_; }
    void SetTitle(const QString& value) { title_ = value; }
    QStringList Text() const { return text_; }
    void SetText(const QStringList& value) { text_ = value; }
    int Duration() const { return duration_; }
    void SetDuration(int value) { duration_ = std::max(0, value); }
    TBalloonHoriz Horizontal() const { return horizontal_; }
    void SetHorizontal(TBalloonHoriz value) { horizontal_ = value; }
    TBalloonVert Vertical() const { return vertical_; }
    void SetVertical(TBalloonVert value) { vertical_ = value; }
    // Stored only: the layout follows Horizontal and Vertical.
    TBalloonPosition Position() const { return position_; }
    void SetPosition(TBalloonPosition value) { position_ = value; }
    int PixelCoordinateX() const { return pixelX_; }
    void SetPixelCoordinateX(int value) { pixelX_ = value; }
    int PixelCoordinateY() const { return pixelY_; }
    void SetPixelCoordinateY(int value) { pixelY_ = value; }
    QWidget* Control() const { return control_; }
    void SetControl(QWidget* value) { control_ = value; }
    TBalloonType BalloonType() const { return type_; }
    void SetBalloonType(TBalloonType value) { type_ = value; }
    void SetClock(Vcl::Clock clock) { clock_ = std::move(clock); }

    // A new balloon each time; earlier ones stay until they close. None without a control.
    TBalloon* ShowBalloon();

signals:
    void OnButtonClick(QObject* sender);

private:
    QString title_;
    QStringList text_;
    int duration_ = 0;
    TBalloonHoriz horizontal_ = blnLeft;
    TBalloonVert vertical_ = blnTop;
    TBalloonPosition position_ = blnArrowTopLeft;
    int pixelX_ = 0;
    int pixelY_ = 0;
    QPointer<QWidget> control_;
    TBalloonType type_ = blnInfo;
    Vcl::Clock clock_ = Vcl::SteadyClock();
};
