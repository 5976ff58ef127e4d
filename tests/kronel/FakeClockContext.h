#pragma once

// A stand-in for the Clock under the face's painting and editing code: it records the
// cells painted and keeps the state, with no widget, ticker or host.

#include <array>
#include <stdexcept>

#include "kronel/core/FaceContext.h"

namespace kronel::testing {

class FakeClockContext : public FaceContext {
public:
    ClockState& state() override { return state_; }
    platform::Ticker& countingTicker() override { throw std::logic_error("no ticker"); }
    platform::Ticker& timeOfDayTicker() override { throw std::logic_error("no ticker"); }
    qint32 tipo() const override { return state_.m_Tipo; }
    void paintCell(int cell, int glyph) override { cells.at(cell) = glyph; }
    void setEnableClock(bool) override {}

    std::array<int, 12> cells{};

private:
    ClockState state_;
};

}  // namespace kronel::testing
