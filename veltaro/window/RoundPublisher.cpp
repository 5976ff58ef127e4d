/*
 * Copies the classic round from the window's controls and tickers into the display feed. Both
 * publishing paths start from the feed's current state and replace just their own fields, and both
 * do nothing while another round or a contest day has the window. bigDisplayChanged stores a clock
 * reading, which later calls of publish send again unchanged.
 */
#include "veltaro/window/RoundPublisher.h"

#include <QPushButton>
#include <QTime>

#include "platform/time/Runtime.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/round/RoundSequencer.h"

namespace veltaro {

namespace {

// The seconds of a clock text "hh.mm.ss"; 0 for a text that is none.
int secondsOf(const QString& clockText) {
    const QTime time = QTime::fromString(clockText, QStringLiteral("HH.mm.ss"));
    // "00.10.00" is 600000 ms, so 600; a text that does not parse, such as an empty one, gives 0.
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

// The first enabled ticker decides, so preparation wins over working time and working time over
// landing.
std::optional<fai::PhaseKind> classicPhase(const RoundTickers& tickers) {
    if (tickers.preparation->isEnabled() || tickers.zokPreparation->isEnabled()) {
        return fai::PhaseKind::Preparation;
    }
    if (tickers.workingTime->isEnabled()) {
        return fai::PhaseKind::WorkingTime;
    }
    if (tickers.landing->isEnabled()) {
        return fai::PhaseKind::LandingWindow;
    }
    return std::nullopt;
}

}  // namespace

RoundPublisher::RoundPublisher(Sources sources, platform::Runtime& runtime,
                               display::DisplayFeed& feed)
    : s_(sources), feed_(feed), timeOfDay_(runtime, [this] { publish(); }) {}

bool RoundPublisher::hasWindow() const {
    return !s_.faiRound.holdsWindow() && !s_.contestRun.active();
}

void RoundPublisher::publish() {
    if (!hasWindow()) {
        return;
    }
    display::DisplayState state = feed_.current();
    fai::RoundState classic;
    classic.phase = classicPhase(s_.classicTickers);
    if (classic.phase) {
        classic.status = fai::RoundStatus::Running;
        classic.colour = fai::phaseColourName(*classic.phase);
    } else if (!s_.resetButton.isHidden()) {
        classic.status = fai::RoundStatus::Stopped;
    }
    classic.secondsLeft = secondsOf(s_.bigDisplay.text());
    state.current.round = classic;
    state.classicClock = reading_;
    timeOfDay_.stamp(state);
    feed_.publish(state);
}

void RoundPublisher::bigDisplayChanged() {
    if (!hasWindow()) {
        return;
    }
    // The counter goes up even if the text is the same, so two equal readings still differ.
    reading_ = {s_.roundClock.clockToString(), reading_.change + 1};
    display::DisplayState state = feed_.current();
    state.classicClock = reading_;
    feed_.publish(state);
}

void RoundPublisher::setDayRunning(bool running) {
    if (running) {
        timeOfDay_.stop();
    } else {
        // Passes through hasWindow(), so it has an effect only once the contest run is no longer
        // active.
        publish();
    }
}

void RoundPublisher::end() {
    timeOfDay_.stop();
}

}  // namespace veltaro
