#pragma once

#include "db/fb/Statement.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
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

// One line: our time against the bare object API's, and whether the ratio is within the limit (none
// when not positive). bench/tabella.sh gathers these lines into its table.
inline void report(const char* what, double ours, double bare, double limit)
{
    if (limit > 0)
        std::printf("%-38s %10.2f ms  bare %10.2f ms  ratio %5.2f  (limit %.1f) %s\n", what, ours, bare, ours / bare, limit,
                    ours / bare <= limit ? "ok" : "OVER");
    else
        std::printf("%-38s %10.2f ms  bare %10.2f ms  ratio %5.2f  (no limit)\n", what, ours, bare, ours / bare);
    std::fflush(stdout);
}

// Reads the rows of an executed statement, every column of each: at most Righe (all when negative).
inline void leggiRighe(fb::Statement& st, int righe = -1)
{
    for (int n = 0; (righe < 0 || n < righe) && st.fetch(); ++n)
        for (int c = 0; c < st.columnCount(); ++c)
            (void)st.value(c);
}
