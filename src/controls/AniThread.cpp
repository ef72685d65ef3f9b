/*
 * Runs a wait bar inside a rectangle of a panel. The constructor lays a WaitBar child over that
 * rectangle, starts a GUI-thread timer and draws the first frame at once. Each tick moves the
 * frame on through NextFrame and asks the bar to repaint, and the bar reads the frame back from
 * its owner when it paints. Terminate stops the timer, removes the bar and schedules the object's
 * own deletion.
 */
#include "AniThread.h"

#include <QPainter>
#include <QTimer>
#include <QWidget>

using namespace Vcl;

namespace {

// Covers the rectangle of the panel and shows the current frame.
class WaitBar : public QWidget {
public:
    WaitBar(QWidget* parent, const TAnimationThread* owner, TColor back, TColor bar)
        : QWidget(parent), owner_(owner), back_(toQColor(back)), bar_(toQColor(bar))
    {
        // paintEvent fills every pixel of the widget, so Qt can skip erasing the background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Clicks go through to the panel underneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), back_);
        const TWaitBarFrame f = owner_->Frame();
        // Nothing is drawn while both edges meet, as at the start where L and R are both 0.
        if (f.R > f.L)
            p.fillRect(QRect(f.L, 0, f.R - f.L, height()), bar_);
    }

private:
    const TAnimationThread* owner_;
    QColor back_;
    QColor bar_;
};

} // namespace

TAnimationThread::TAnimationThread(QWidget* panel, const QRect& rect, TColor backColor, TColor barColor, int interval)
    : QObject(panel)
    , panel_(panel)
    , timer_(new QTimer(this))
{
    auto* bar = new WaitBar(panel, this, backColor, barColor);
    bar->setGeometry(rect);
    bar->show();
    bar->raise();
    bar_ = bar;
    connect(timer_, &QTimer::timeout, this, &TAnimationThread::Execute);
    // A negative interval is clamped to 0.
    timer_->start(std::max(0, interval));
    Execute();
}

// Example with width 200 and step 4: in phase 0, R grows by 4 per tick, reaches 200, then 204,
// which is clamped to 200 and switches to phase 1.
TWaitBarFrame TAnimationThread::NextFrame(const TWaitBarFrame& frame, int step, int width)
{
    TWaitBarFrame f = frame;
    switch (f.Phase) {
    case 0:
        f.R += step;
        if (f.R > width) {
            f.R = width;
            f.Phase = 1;
        }
        break;
    case 1:
        f.L += step;
        if (f.L >= f.R) {
            f.L = f.R;
            f.Phase = 2;
        }
        break;
    case 2:
        f.L -= step;
        if (f.L < 1) {
            f.L = 0;
            f.Phase = 3;
        }
        break;
    default:
        f.R -= step;
        if (f.R < 1) {
            f.R = 0;
            f.Phase = 0;
        }
        break;
    }
    return f;
}

void TAnimationThread::Execute()
{
    if (!bar_)
        return;
    frame_ = NextFrame(frame_, Step(bar_->width()), bar_->width());
    bar_->update();
}

void TAnimationThread::Terminate()
{
    timer_->stop();
    // Deleting the bar nulls the QPointer, so a tick still queued returns early from Execute.
    delete bar_;
    if (panel_)
        panel_->update();
    // deleteLater rather than delete, so the object can end itself from inside a slot.
    deleteLater();
}
