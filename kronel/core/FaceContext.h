#pragma once

#include "kronel/core/ClockState.h"

namespace platform {
class Ticker;
}

namespace kronel {

// What the face's painting, editing and mode layout need of the Clock they serve.
// The Clock implements it privately; the face never sees the Clock class itself.
class FaceContext {
public:
    virtual ClockState& state() = 0;
    virtual platform::Ticker& countingTicker() = 0;   // the counting ticker
    virtual platform::Ticker& timeOfDayTicker() = 0;  // the time-of-day ticker

    // The Tipo property, read through its get.
    virtual qint32 tipo() const = 0;
    // One cell shows one glyph (1-based glyph index; 0 clears the cell).
    virtual void paintCell(int cell, int glyph) = 0;
    // The EnableClock let, with its notification.
    virtual void setEnableClock(bool enabled) = 0;

protected:
    ~FaceContext() = default;
};

}  // namespace kronel
