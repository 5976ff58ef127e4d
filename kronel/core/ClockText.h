#pragma once

#include <QString>

#include "kronel/core/ClockMembers.h"

// The checks and conversions of the clock text "hh.mm.ss" that every time crossing
// the Clock's interface travels as.
namespace kronel {

// The six-digit form: characters 1-2, 4-5 and the last two characters of text.
QString stringToDigits(const QString& text);

// The six-digit form written as a clock text "hh.mm.ss".
QString digitsToClockText(const QString& digits);

// The six-digit form written "hh:mm:ss": what a digit edit that names no time of day
// leaves as the clock text, the colons marking the refusal.
QString digitsToRefusedText(const QString& digits);

// True when text is no acceptable countdown preset: eight characters, hours 0 to 24,
// minutes and seconds 0 to 59. The separators are not examined.
bool invalidCountReverse(const QString& text);

// True when the six-digit form names no time of day (hours 0 to 23, minutes and
// seconds 0 to 59).
bool invalidTimeDigits(const QString& digits);

}  // namespace kronel
