#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

#include "core/Vcl.h"

class QTimer;
class QWidget;

// Where the wait bar is: its left and right edge and which of its four moves it is making.
struct TWaitBarFrame {
    int Phase = 0;
    int L = 0;
    int R = 0;
    friend bool operator==(const TWaitBarFrame&, const TWaitBarFrame&) = default;
};

// The wait bar: a bar running back and forth in a rectangle of a panel while a long operation
// runs. Qt widgets paint only on the GUI thread, so the frames come from a GUI-thread timer and
// the long operation must leave the event loop running (a worker thread or a process).
// The object deletes itself once terminated; owners keep it in a QPointer.
class TAnimationThread : public QObject {
    Q_OBJECT
public:
    TAnimationThread(QWidget* panel, const QRect& rect, Vcl::TColor backColor, Vcl::TColor barColor, int interval);

    // The bar grows from the left edge to the full width, its left end runs to the right, it grows
    // back from the right edge, its right end runs back to the left; each frame moves by step.
    static TWaitBarFrame NextFrame(const TWaitBarFrame& frame, int step, int width);
    static int Step(int width) { return width / 50; }

    TWaitBarFrame Frame() const { return frame_; }
    // Stops at once and hands the panel back to its own painting.
    void Terminate();

public slots:
    // One frame: the timer's tick.
    void Execute();

private:
    QPointer<QWidget> panel_;
    QPointer<QWidget> bar_;
    QTimer* timer_;
    TWaitBarFrame frame_;
};
