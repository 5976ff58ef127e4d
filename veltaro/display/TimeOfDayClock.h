#pragma once

#include <QTime>
#include <functional>
#include <memory>

#include "veltaro/display/DisplayState.h"

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::display {

// The time of day the publishers of the display feed put on the state while no round
// runs: the runtime's local wall clock to the minute (a change of daylight saving time
// shows at the next minute). Kept up to date by one ticker armed for the next minute's
// boundary, which reads the clock again and arms itself afresh, so it never drifts and
// never polls; as the wall clock reads whole seconds, the new minute shows within a second
// of its start. While a round runs the ticker is off and no clock is read.
class TimeOfDayClock {
public:
    // onMinute publishes again: it is called at each minute's boundary while no round runs.
    TimeOfDayClock(platform::Runtime& runtime, std::function<void()> onMinute);
    ~TimeOfDayClock();

    TimeOfDayClock(const TimeOfDayClock&) = delete;
    TimeOfDayClock& operator=(const TimeOfDayClock&) = delete;

    // Puts the time of day on the state while none of its rounds runs, none while one does,
    // and arms or stops the minute's call to match.
    void stamp(DisplayState& state);
    // No more calls of onMinute (the program is ending) until the next stamp.
    void stop();

private:
    platform::Runtime& runtime_;
    std::unique_ptr<platform::Ticker> minuteTicker_;
};

}  // namespace veltaro::display
