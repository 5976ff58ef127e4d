#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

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
    // The day set to start by itself at atMs (wall clock, ms since the epoch), or (none)
    // that set start cancelled; the reason when refused, empty when done.
    std::function<QString(std::optional<qint64> atMs)> startAt = {};
};

}  // namespace veltaro::day
