/*
 * Shows a pop-up that points at a spot on the screen. AnchorPoint picks the spot on a control,
 * LayoutFor picks one of four layouts, Arrange places the parts, and OnTheScreen tries other sides
 * until the window fits the screen. ShowAt applies that geometry, builds the outline that is both
 * painted and used as the window mask, and arms a single-shot timer that is checked against an
 * injectable clock. An application-wide event filter closes the balloon on outside presses or
 * keys, reports left-button releases inside it as clicks, and hides it while its window is blocked
 * by a modal dialog. TBalloonControl makes a new balloon from its stored settings on each
 * ShowBalloon.
 */
#include "Balloon.h"

#include "core/OnScreen.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>

#include <limits>

using namespace Vcl;

namespace {

// Half a length taken to the nearest integer, halves to even.
int HalfRoundedToEven(int length)
{
    const int half = length / 2;
    if (length % 2 == 0)
        return half;
    // An odd length has a .5 half, which goes to the even neighbour: 7 gives 3.5 and then 4, while
    // 5 gives 2.5 and then 2.
    return half % 2 == 0 ? half : half + 1;
}

} // namespace

TBalloon::TBalloon(QWidget* owner, Clock clock)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                         | Qt::WindowTransparentForInput)
    , clock_(std::move(clock))
    , window_(owner ? owner->window() : nullptr)
    , title_(new QLabel(this))
    , text_(new QLabel(this))
    , icon_(new QLabel(this))
    , timer_(new QTimer(this))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every way of closing (timer, click, outside press or key) therefore deletes the balloon.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    QFont f(QStringLiteral("Tahoma"));
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, toQColor(clInfoBk));
    pal.setColor(QPalette::WindowText, toQColor(clInfoText));
    setPalette(pal);
    f.setBold(true);
    title_->setFont(f);
    // The balloon is transparent for input, so it sees presses and keys only through this filter
    // on the whole application.
    qApp->installEventFilter(this);
    icon_->resize(16, 16);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TBalloon::TimerTick);
}

QPoint TBalloon::AnchorPoint(const QRect& r, TBalloonHoriz horizontal, TBalloonVert vertical)
{
    // Example: left 100 and width 7 give x 104 for blnMiddle and 107 for blnRight, which is one
    // past QRect::right().
    const int x = horizontal == blnLeft ? r.left() : horizontal == blnMiddle ? r.left() + HalfRoundedToEven(r.width()) : r.left() + r.width();
    const int y = vertical == blnTop ? r.top() : vertical == blnCenter ? r.top() + HalfRoundedToEven(r.height()) : r.top() + r.height();
    return QPoint(x, y);
}

int TBalloon::LayoutFor(TBalloonHoriz horizontal, TBalloonVert vertical)
{
    static const int layouts[3][3] = {
        // left, middle, right
        {0, 0, 1}, // top
        {2, 3, 1}, // center
        {2, 3, 3}, // bottom
    };
    // Rows are the vertical choice and columns the horizontal one, so top-right gives layout 1
    // (above, extending right) and center-left gives 2 (below, extending right).
    return layouts[vertical][horizontal];
}

TBalloonGeometry TBalloon::Arrange(const QPoint& anchor, int layout, const QSize& title, const QSize& text)
{
    // Below layouts keep a 22-pixel band at the top for the pointer, so the title and icon move
    // down 20 and the bottom padding shrinks from 30 to 10.
    const bool below = layout == 2 || layout == 3;
    TBalloonGeometry g;
    g.Title = QPoint(34, below ? 32 : 12);
    g.Text = QPoint(10, g.Title.y() + title.height() + 8);
    g.Icon = QPoint(10, below ? 30 : 10);
    const int h = g.Text.y() + text.height() + (below ? 10 : 30);
    // Example: title 60x14, text 100x30 in layout 1 put Text at (10,34), h = 34+30+30 = 94 and w =
    // 10+max(94,110) = 120.
    const int w = 10 + std::max(g.Title.x() + title.width(), g.Text.x() + text.width());
    const int x = anchor.x();
    const int y = anchor.y();
    switch (layout) {
    case 0:
        g.Window = QRect(x - w + 20, y - h, w, h);
        g.Body = QRect(0, 0, w, h - 18);
        g.Pointer = QPolygon({QPoint(w - 40, h - 20), QPoint(w - 20, h), QPoint(w - 20, h - 20)});
        break;
    case 1:
        // The window starts 20 left of the anchor, so the pointer tip at (20,h) lands on the
        // anchor.
        g.Window = QRect(x - 20, y - h, w, h);
        g.Body = QRect(0, 0, w, h - 18);
        g.Pointer = QPolygon({QPoint(20, h - 20), QPoint(20, h), QPoint(40, h - 20)});
        break;
    case 2:
        g.Window = QRect(x - 20, y - 2, w, h);
        g.Body = QRect(0, 22, w, h - 22);
        g.Pointer = QPolygon({QPoint(20, 2), QPoint(20, 22), QPoint(40, 22)});
        break;
    default:
        g.Window = QRect(x - w + 20, y - 2, w, h);
        g.Body = QRect(0, 22, w, h - 22);
        g.Pointer = QPolygon({QPoint(w - 20, 2), QPoint(w - 20, 22), QPoint(w - 40, 22)});
        break;
    }
    return g;
}

TBalloonGeometry TBalloon::OnTheScreen(const QPoint& anchor, int layout, const QSize& title, const QSize& text)
{
    // The other side when the balloon would pass an edge of the screen: first left or right, then
    // above or below, then both; the pointer keeps aiming at the anchor.
    const QRect screen = availableScreenArea(anchor);
    // XOR 1 swaps left and right extension (0↔1, 2↔3), and 3 - layout swaps above and below,
    // keeping the direction; layout 0 tries 0, 1, 3, 2.
    const int sides[4] = {layout, layout ^ 1, 3 - layout, 3 - (layout ^ 1)};
    for (const int side : sides) {
        const TBalloonGeometry g = Arrange(anchor, side, title, text);
        if (screen.contains(g.Window))
            return g;
    }
    // When no side fits, the requested layout is used, with its window passed through
    // keptOnScreen.
    TBalloonGeometry g = Arrange(anchor, layout, title, text);
    g.Window = keptOnScreen(g.Window);
    return g;
}

void TBalloon::ShowAtControl(QWidget* control, TBalloonHoriz horizontal, int duration, TBalloonType type,
                             const QString& text, const QString& title, TBalloonVert vertical)
{
    // The balloon is a top-level window, so the control's rectangle is taken in global
    // coordinates.
    const QRect r(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QPoint anchor = AnchorPoint(r, horizontal, vertical);
    ShowAt(anchor.x(), anchor.y(), LayoutFor(horizontal, vertical), duration, type, text, title);
}

void TBalloon::ShowAt(int x, int y, int layout, int duration, TBalloonType type, const QString& text, const QString& title)
{
    title_->setText(title);
    // The labels are sized to their text before Arrange uses those sizes.
    title_->adjustSize();
    text_->setText(text);
    text_->adjustSize();
    const QStyle::StandardPixmap icon = type == blnError ? QStyle::SP_MessageBoxCritical
                                      : type == blnWarning ? QStyle::SP_MessageBoxWarning
                                                           : QStyle::SP_MessageBoxInformation;
    icon_->setPixmap(style()->standardIcon(icon).pixmap(16, 16));

    const TBalloonGeometry g = OnTheScreen(QPoint(x, y), layout, title_->size(), text_->size());
    title_->move(g.Title);
    text_->move(g.Text);
    icon_->move(g.Icon);
    setGeometry(g.Window);

    // Reset so the outline of an earlier show doesn't stay in the union.
    outline_ = QPainterPath();
    outline_.addRoundedRect(QRectF(g.Body), 3.5, 3.5);
    QPainterPath pointer;
    pointer.addPolygon(QPolygonF(g.Pointer));
    pointer.closeSubpath();
    outline_ = outline_.united(pointer);
    // The mask clips the window to the body plus pointer, so nothing outside the shape shows, and
    // Contains tests this shape.
    setMask(QRegion(outline_.toFillPolygon().toPolygon(), Qt::WindingFill));

    show();
    raise();
    // Duration is in seconds; 0 leaves the balloon up until a press, key or click closes it.
    if (duration > 0) {
        deadline_ = clock_() + qint64(duration) * 1000;
        // QTimer takes an int of milliseconds, so longer times are capped here and TimerTick
        // restarts for the rest.
        timer_->start(int(std::min<qint64>(qint64(duration) * 1000, std::numeric_limits<int>::max())));
    }
}

void TBalloon::TimerTick()
{
    // -1 means no duration was ever set.
    if (deadline_ < 0)
        return;
    const qint64 left = deadline_ - clock_();
    if (left > 0) {
        timer_->start(int(std::min<qint64>(left, std::numeric_limits<int>::max()))); // timers may fire early
        return;
    }
    timer_->stop();
    close();
}

void TBalloon::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The whole rectangle is filled; the mask limits what shows.
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(QPen(Qt::black, 1));
    p.drawPath(outline_);
}

void TBalloon::ClickedOn(QObject* sender)
{
    emit Clicked(sender);
    close();
}

bool TBalloon::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks pass through the balloon to what lies under it, so it never stands in the way of a
    // control: the user's first press or key anywhere closes it, and a click on it fires the event.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
        // Contains is false for any key, so every key press closes a visible balloon.
        if (isVisible() && !Contains(event))
            close();
        break;
    case QEvent::MouseButtonRelease:
        if (isVisible() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && Contains(event)) {
            const QPoint point = mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            // The sender is the label or icon under the cursor, or the balloon itself.
            QWidget* part = childAt(point);
            ClickedOn(part ? part : this);
        }
        break;
    case QEvent::WindowBlocked:
        // A modal question of its window comes first; the balloon is back once it is answered.
        if (watched == window_ && isVisible()) {
            hiddenByModal_ = true;
            hide();
        }
        break;
    case QEvent::WindowUnblocked:
        if (watched == window_ && hiddenByModal_) {
            hiddenByModal_ = false;
            show();
        }
        break;
    default: break;
    }
    // The base filter lets the event go on to its target, so the click still reaches the control
    // beneath.
    return QWidget::eventFilter(watched, event);
}

bool TBalloon::Contains(const QEvent* event) const
{
    if (event->type() == QEvent::KeyPress)
        return false;
    const QPoint point = mapFromGlobal(static_cast<const QMouseEvent*>(event)->globalPosition().toPoint());
    // The mask is empty before the first ShowAt, so the whole rectangle counts then.
    return mask().isEmpty() ? rect().contains(point) : mask().contains(point);
}

// ---- the component ----

TBalloonControl::TBalloonControl(QObject* owner)
    : QObject(owner)
{
}

TBalloon* TBalloonControl::ShowBalloon()
{
    // control_ is a QPointer, so a destroyed control also gives no balloon.
    if (!control_)
        return nullptr;
    // An owner that is not a widget gives a balloon with no parent and no window to watch for
    // modal dialogs.
    auto* balloon = new TBalloon(qobject_cast<QWidget*>(parent()), clock_);
    connect(balloon, &TBalloon::Clicked, this, &TBalloonControl::OnButtonClick);
    // The text lines are joined with newlines, and blank space at either end is dropped.
    balloon->ShowAtControl(control_, horizontal_, duration_, type_, text_.join(QLatin1Char('\n')).trimmed(), title_, vertical_);
    return balloon;
}
