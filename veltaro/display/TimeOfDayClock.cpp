#include "veltaro/display/TimeOfDayClock.h"

#include "platform/time/Runtime.h"

namespace veltaro::display {

namespace {

bool runs(const GroupClock& clock) {
    return clock.round.status == fai::RoundStatus::Running;
}

}  // namespace

TimeOfDayClock::TimeOfDayClock(platform::Runtime& runtime, std::function<void()> onMinute)
    : runtime_(runtime), minuteTicker_(runtime.createTicker()) {
    minuteTicker_->setOnTick([this, onMinute = std::move(onMinute)] {
        // Off first: the publish that follows stamps the state and arms for the next minute.
        minuteTicker_->setEnabled(false);
        onMinute();
    });
}

TimeOfDayClock::~TimeOfDayClock() = default;

void TimeOfDayClock::stamp(DisplayState& state) {
    if (runs(state.current) || (state.overlapping && runs(*state.overlapping))) {
        minuteTicker_->setEnabled(false);
        state.timeOfDay = QTime();
        return;
    }
    const QTime now = runtime_.localNow().time();
    state.timeOfDay = QTime(now.hour(), now.minute());
    if (!minuteTicker_->isEnabled()) {
        // A tick that comes early reads the same minute and arms for the second left.
        minuteTicker_->setInterval((60 - now.second()) * 1000);
        minuteTicker_->setEnabled(true);
    }
}

void TimeOfDayClock::stop() {
    minuteTicker_->setEnabled(false);
}

}  // namespace veltaro::display
