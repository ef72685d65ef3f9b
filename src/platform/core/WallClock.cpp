/*
 * Keeps one replaceable clock in a function-local static. now and today ask that clock, and use
 * the system time while it is empty.
 */
#include "WallClock.h"

namespace {

std::function<QDateTime()>& Clock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

namespace WallClock {

QDateTime now()
{
    return Clock() ? Clock()() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void set(std::function<QDateTime()> clock)
{
    Clock() = std::move(clock);
}

} // namespace WallClock
