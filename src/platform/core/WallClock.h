#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The date and time the program takes as now: the system's, or the one a test sets.
namespace WallClock {

QDateTime now();
QDate today();
// Replaces the clock; an empty function gives the system's back.
void set(std::function<QDateTime()> clock);

} // namespace WallClock
