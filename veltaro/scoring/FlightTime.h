#pragma once

#include <QString>
#include <QStringView>

#include "platform/Status.h"

namespace veltaro::scoring {

// Flight times, task scores and points are whole tenths (of a second, of a point), so
// that sums, caps and comparisons are exact.
using Tenths = int;

// The longest flight time that can be typed: the longest working time of any task.
inline constexpr Tenths kMostFlightTenths = 15 * 60 * 10;

// A flight time as the director types it from the card: seconds ("83.4", "83,4",
// "83"), or minutes and seconds ("1:23.4", "1.23.4", "1:23"). Digits after the first
// tenth are cut, never rounded ("83.49" is 83.4 s). Refused with the reason: anything
// but digits and the separators, a negative time, seconds of 60 or more after the
// minutes, a time longer than kMostFlightTenths.
platform::Result<Tenths> parseFlightTime(QStringView typed);

// "83.4", "0", "300": seconds with their tenth where it is not 0.
QString formatTenths(Tenths tenths);

}  // namespace veltaro::scoring
