#pragma once

#include <QString>

#include "kronel/core/ClockState.h"

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace kronel {

// What the countdown, the stopwatch and the time of day need of the Clock they run
// in. The Clock implements it privately; timekeeping never sees the Clock class itself.
class TimekeepingContext {
public:
    virtual ClockState& state() = 0;
    virtual platform::Runtime& runtime() = 0;
    virtual platform::Ticker& countingTicker() = 0;   // the counting ticker, 1 ms requested
    virtual platform::Ticker& timeOfDayTicker() = 0;  // the time-of-day ticker, 180 ms

    // The Tipo property, read through its get.
    virtual qint32 tipo() const = 0;
    // One cell shows one glyph (1-based glyph index; 0 clears the cell).
    virtual void paintCell(int cell, int glyph) = 0;
    // Paints a whole clock text for the current mode and stores it as m_ClockText.
    virtual void showClockText(const QString& text) = 0;
    // The StringToClock let, with its checks (raises ComError 10002).
    virtual void stringToClock(const QString& text) = 0;

    // Delivers an event without arguments (an id of kronel::event) to the host,
    // synchronously.
    virtual void raiseEvent(int eventId) = 0;

protected:
    ~TimekeepingContext() = default;
};

}  // namespace kronel
