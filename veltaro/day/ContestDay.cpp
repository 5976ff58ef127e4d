#include "veltaro/day/ContestDay.h"

namespace veltaro::day {

struct ContestDay::Impl {
    DaySettings settings;
    QList<DaySlot> daySlots;
};

ContestDay::ContestDay(platform::Runtime&, platform::SoundPlayer&, contest::ContestStore& store,
                       const callup::NameVoices&, display::DisplayFeed&, fai::VoicePack,
                       fai::CueProfile, DaySettings settings)
    : impl_(std::make_unique<Impl>(Impl{settings, slotsOf(store.contest())})) {}

ContestDay::~ContestDay() = default;

QStringList ContestDay::callUpTexts(const contest::Contest&, fai::Language) {
    return {};
}

void ContestDay::setListener(Listener) {}
void ContestDay::start(int) {}
void ContestDay::resume(const DayPosition&) {}
void ContestDay::setGapSeconds(int) {}
void ContestDay::pause() {}
void ContestDay::proceed() {}
void ContestDay::interrupt() {}
void ContestDay::refly() {}
void ContestDay::skip() {}
void ContestDay::back() {}
DayStatus ContestDay::status() const {
    return DayStatus::Ready;
}
bool ContestDay::paused() const {
    return false;
}
int ContestDay::currentSlot() const {
    return -1;
}
const QList<DaySlot>& ContestDay::daySlots() const {
    return impl_->daySlots;
}
const DaySettings& ContestDay::settings() const {
    return impl_->settings;
}

}  // namespace veltaro::day
