#pragma once

#include <functional>

namespace veltaro::day {

// What the operator can ask of the contest day, from the contest panel's buttons or the
// console's keys alike.
struct DayCommands {
    std::function<void()> start;
    std::function<void()> pauseOrProceed;
    std::function<void()> interrupt;
    std::function<void()> refly;
    std::function<void()> skip;
    std::function<void()> back;
};

}  // namespace veltaro::day
