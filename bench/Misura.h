#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>

// The best time of a few runs of the work, in milliseconds.
inline double bestMs(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        work();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}
