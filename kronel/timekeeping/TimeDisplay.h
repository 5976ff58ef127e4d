#pragma once

#include <QString>
#include <QtGlobal>

namespace kronel {

class TimekeepingContext;

// What the counting and time-of-day ticks share: the sleep of every tick, and the
// shown time with its digits and cells.

// Every tick of either ticker blocks the thread this long.
constexpr int kTickSleepMs = 5;

// Hours, minutes and seconds as the clock shows them, each 0 to 99.
struct ShownTime {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
};

// 99.59.59, the largest time the two hour cells can hold.
constexpr qint64 kLargestShownSeconds = 99 * 3600 + 59 * 60 + 59;

// Splits a non-negative count of seconds; anything longer than the largest shown
// time shows as that time, so the texts keep their width and no cell is overrun.
ShownTime splitSeconds(qint64 seconds);

// value in decimal, with leading zeros to width digits.
QString zeroPadded(int value, int width);

// The six-digit form "hhmmss".
QString sixDigits(const ShownTime& time);

// Paints cells first to first + size - 1 with the decimal digits of digits, last
// cell first.
void paintDigitCells(TimekeepingContext& clock, int first, const QString& digits);

}  // namespace kronel
