#include "veltaro/round/RoundSequencer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/time/Runtime.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/window/RoundOptions.h"
#include "veltaro/round/CueSchedule.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

constexpr auto kZero = "00.00.00";
constexpr auto kLandingWindowTime = "00.00.30";
// What a preparation time of zero becomes.
constexpr auto kShortestPreparation = "00.00.09";
// What a working time of zero becomes.
constexpr auto kShortestWorkingTime = "00.01.00";
// RESET writes it without the trailing space of the options' ready text.

}  // namespace

RoundSequencer::RoundSequencer(RoundControls controls, RoundTickers& tickers, CueChecks cues,
                               const RoundOptions& options, RoundButtonPlace& buttonPlace,
                               platform::Dialogs& dialogs, QWidget& window)
    : c_(controls),
      tickers_(tickers),
      cues_(cues),
      options_(options),
      dialogs_(dialogs),
      window_(window),
      buttonPlace_(buttonPlace) {}

void RoundSequencer::onStartClicked() {
    // The text the round clock shows stays as it is until the count's first tick.
    c_.roundClock.setImpostaCountReverse(c_.preparationClock.clockToString());
    buttonPlace_.show(&c_.stopButton);
    tickers_.cueFlagReset->setEnabled(true);
    if (c_.startAnnouncementBox.isChecked()) {
        cues_.player.play(cues::kStartAnnouncement);
    }
    // The mode is fixed here: choosing another option later leaves this round
    // alone.
    c_.roundClock.cronoStart();
    (c_.zokOption.isChecked() ? tickers_.zokPreparation : tickers_.preparation)->setEnabled(true);
}

void RoundSequencer::onStopClicked() {
    buttonPlace_.show(&c_.resetButton);
    c_.landingButton.hide();
    c_.roundClock.cronoStop();
    tickers_.workingTime->setEnabled(false);
    tickers_.preparation->setEnabled(false);
    tickers_.landing->setEnabled(false);
    tickers_.zokPreparation->setEnabled(false);
    // Left running, the minute beeps would sound in the next preparation, where
    // pilots would take them for working-time signals.
    tickers_.minuteBeep->setEnabled(false);
}

void RoundSequencer::onResetClicked() {
    buttonPlace_.show(&c_.startButton);
    c_.workingTimeClock.stringToClock(options_.selectedWorkingTime());
    c_.roundClock.stringToClock(c_.preparationClock.clockToString());
    c_.statusLine.setText(texts::translated(texts::kReady));
    c_.bigDisplay.setText(c_.roundClock.clockToString());
}

void RoundSequencer::onLandingClicked() {
    c_.roundClock.cronoStop();
    tickers_.workingTime->setEnabled(false);
    c_.roundClock.stringToClock(kZero);
    c_.bigDisplay.setText(c_.roundClock.clockToString());
    cues_.player.play(cues::kSiren);
    loadRoundClock(kLandingWindowTime);
    c_.roundClock.cronoStart();
    tickers_.minuteBeep->setEnabled(false);
    tickers_.landing->setEnabled(true);
    c_.landingButton.hide();
}

void RoundSequencer::onPreparationClockClicked() {
    refuseZeroTime(c_.preparationClock, kShortestPreparation);
    // A running round keeps its round clock: a phase tick could copy the edit to the
    // displays, or fire its cue, before the count's next tick overwrote it. The edit
    // waits for the next RESET or START.
    if (roundRunning()) {
        return;
    }
    // The display keeps its text until the next phase tick or RESET.
    c_.roundClock.stringToClock(c_.preparationClock.clockToString());
}

void RoundSequencer::onWorkingTimeClockClicked() {
    refuseZeroTime(c_.workingTimeClock, kShortestWorkingTime);
}

void RoundSequencer::onLandingTick() {
    phaseTick(
        {texts::kLandingWindow, cues::kLandingWindow, &RoundSequencer::endLandingWindow});
}

void RoundSequencer::onPreparationTick() {
    phaseTick({texts::kPreparation, cues::kPreparation, &RoundSequencer::endPreparation});
}

void RoundSequencer::onWorkingTimeTick() {
    phaseTick({texts::kWorkingTime, cues::kWorkingTime, &RoundSequencer::endWorkingTime});
}

void RoundSequencer::onMinuteBeepTick() {
    cues_.run(cues::kMinuteBeeps);
}

void RoundSequencer::onCueFlagResetTick() {
    cues_.flags.clear();
    tickers_.cueFlagReset->setEnabled(false);
}

void RoundSequencer::onZokPreparationTick() {
    phaseTick({texts::kPreparation, cues::kZokPreparation, &RoundSequencer::endZokPreparation});
}

void RoundSequencer::phaseTick(const Phase& phase) {
    c_.bigDisplay.setText(c_.roundClock.clockToString());
    c_.statusLine.setText(texts::translated(phase.status));
    cues_.run(phase.cues);
    if (c_.roundClock.clockToString() == kZero) {
        (this->*phase.end)();
    }
}

void RoundSequencer::endPreparation() {
    cues_.player.play(cues::kSiren);
    tickers_.preparation->setEnabled(false);
    startWorkingTime();
}

void RoundSequencer::endZokPreparation() {
    cues_.player.play(cues::kZokPreparationEnd);
    tickers_.zokPreparation->setEnabled(false);
    startWorkingTime();
    c_.landingButton.show();
}

void RoundSequencer::startWorkingTime() {
    // Read now, not at START: an option chosen during the preparation still
    // counts. Checked again here, since the second step of a double-click edits
    // without a Click.
    refuseZeroTime(c_.workingTimeClock, kShortestWorkingTime);
    loadRoundClock(c_.workingTimeClock.clockToString());
    c_.roundClock.cronoStart();
    tickers_.workingTime->setEnabled(true);
    tickers_.minuteBeep->setEnabled(true);
}

void RoundSequencer::endWorkingTime() {
    cues_.player.play(cues::kSiren);
    loadRoundClock(kLandingWindowTime);
    c_.roundClock.cronoStart();
    tickers_.workingTime->setEnabled(false);
    tickers_.minuteBeep->setEnabled(false);
    tickers_.landing->setEnabled(true);
    c_.landingButton.hide();
}

void RoundSequencer::endLandingWindow() {
    cues_.player.play(cues::kLandingEnd);
    loadRoundClock(c_.preparationClock.clockToString());
    c_.roundClock.cronoStop();
    tickers_.workingTime->setEnabled(false);
    tickers_.preparation->setEnabled(false);
    tickers_.landing->setEnabled(false);
    buttonPlace_.show(&c_.startButton);
    c_.statusLine.setText(texts::translated(texts::kReady));
    if (c_.loopBox.isChecked()) {
        onStartClicked();
    }
}

void RoundSequencer::loadRoundClock(const QString& clockText) {
    c_.roundClock.stringToClock(clockText);
    c_.roundClock.setImpostaCountReverse(clockText);
    c_.bigDisplay.setText(c_.roundClock.clockToString());
    // The flags are cleared at the flag-reset ticker's next tick, which may come before or after
    // the new phase's first tick.
    tickers_.cueFlagReset->setEnabled(true);
}

bool RoundSequencer::roundRunning() const {
    return tickers_.landing->isEnabled() || tickers_.preparation->isEnabled() ||
           tickers_.workingTime->isEnabled() || tickers_.zokPreparation->isEnabled();
}

void RoundSequencer::refuseZeroTime(ClockClient& clock, const char* shortest) {
    if (clock.clockToString() != kZero) {
        return;
    }
    // Set at once, not when the box is answered: the round never waits for the operator.
    clock.stringToClock(shortest);
    dialogs_.openMessageBox(&window_, texts::translated(texts::kZeroTimeRefused),
                            texts::translated(texts::kInfoMessageTitle),
                            platform::MessageButtons::Ok, platform::MessageIcon::Critical);
}

}  // namespace veltaro
