#include "veltaro/round/RoundSequencer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/Dialogs.h"
#include "veltaro/Form1.h"
#include "veltaro/RoundOptions.h"
#include "veltaro/round/CueSchedule.h"

namespace veltaro {

namespace {

constexpr auto kZero = "00.00.00";
constexpr auto kLandingWindowTime = "00.00.30";
// What a preparation time of zero becomes.
constexpr auto kShortestPreparation = "00.00.09";
// What a working time of zero becomes.
constexpr auto kShortestWorkingTime = "00.01.00";
// RESET writes it without the trailing space of the options' ready text.
constexpr auto kReady = "READY";

}  // namespace

RoundSequencer::RoundSequencer(Form1& form)
    : form_(form), buttonPlace_({form.Command5, form.Command7, form.Command2}, form.runtime()) {}

void RoundSequencer::command5Click() {
    // The text Clock1 shows stays as it is until the count's first tick.
    form_.Clock1->setImpostaCountReverse(form_.Clock2->clockToString());
    buttonPlace_.show(form_.Command7);
    form_.Timer5->setEnabled(true);
    if (form_.Check2->isChecked()) {
        playCue(form_, cues::kStartAnnouncement);
    }
    // The mode is fixed here: choosing another option later leaves this round
    // alone.
    form_.Clock1->cronoStart();
    (form_.Option4->isChecked() ? form_.Timer6 : form_.Timer2)->setEnabled(true);
}

void RoundSequencer::command7Click() {
    buttonPlace_.show(form_.Command2);
    form_.Command3->hide();
    form_.Clock1->cronoStop();
    form_.Timer3->setEnabled(false);
    form_.Timer2->setEnabled(false);
    form_.Timer1->setEnabled(false);
    form_.Timer6->setEnabled(false);
    // Left running, the minute beeps would sound in the next preparation, where
    // pilots would take them for working-time signals.
    form_.Timer4->setEnabled(false);
}

void RoundSequencer::command2Click() {
    buttonPlace_.show(form_.Command5);
    form_.Clock3->stringToClock(form_.roundOptions().selectedWorkingTime());
    form_.Clock1->stringToClock(form_.Clock2->clockToString());
    form_.Label4->setText(kReady);
    form_.Label2->setText(form_.Clock1->clockToString());
}

void RoundSequencer::command3Click() {
    form_.Clock1->cronoStop();
    form_.Timer3->setEnabled(false);
    form_.Clock1->stringToClock(kZero);
    form_.Label2->setText(form_.Clock1->clockToString());
    playCue(form_, cues::kSiren);
    loadRoundClock(kLandingWindowTime);
    form_.Clock1->cronoStart();
    form_.Timer4->setEnabled(false);
    form_.Timer1->setEnabled(true);
    form_.Command3->hide();
}

void RoundSequencer::clock2Click() {
    refuseZeroTime(*form_.Clock2, kShortestPreparation);
    // A running round keeps its round clock: a phase tick could copy the edit to the
    // displays, or fire its cue, before the count's next tick overwrote it. The edit
    // waits for the next RESET or START.
    if (roundRunning()) {
        return;
    }
    // The display keeps its text until the next phase tick or RESET.
    form_.Clock1->stringToClock(form_.Clock2->clockToString());
}

void RoundSequencer::clock3Click() {
    refuseZeroTime(*form_.Clock3, kShortestWorkingTime);
}

void RoundSequencer::timer1Tick() {
    phaseTick(
        {"ATTERRAGGIO IN 30 SECONDI", cues::kLandingWindow, &RoundSequencer::endLandingWindow});
}

void RoundSequencer::timer2Tick() {
    phaseTick({"PREPARAZIONE", cues::kPreparation, &RoundSequencer::endPreparation});
}

void RoundSequencer::timer3Tick() {
    phaseTick({"TEMPO OPERATIVO", cues::kWorkingTime, &RoundSequencer::endWorkingTime});
}

void RoundSequencer::timer4Tick() {
    runCueChecks(form_, cues::kMinuteBeeps);
}

void RoundSequencer::timer5Tick() {
    form_.clearCueFlags();
    form_.Timer5->setEnabled(false);
}

void RoundSequencer::timer6Tick() {
    phaseTick({"PREPARAZIONE", cues::kZokPreparation, &RoundSequencer::endZokPreparation});
}

void RoundSequencer::phaseTick(const Phase& phase) {
    form_.Label2->setText(form_.Clock1->clockToString());
    form_.Label4->setText(phase.status);
    runCueChecks(form_, phase.cues);
    if (form_.Clock1->clockToString() == kZero) {
        (this->*phase.end)();
    }
}

void RoundSequencer::endPreparation() {
    playCue(form_, cues::kSiren);
    form_.Timer2->setEnabled(false);
    startWorkingTime();
}

void RoundSequencer::endZokPreparation() {
    playCue(form_, cues::kZokPreparationEnd);
    form_.Timer6->setEnabled(false);
    startWorkingTime();
    form_.Command3->show();
}

void RoundSequencer::startWorkingTime() {
    // Read now, not at START: an option chosen during the preparation still
    // counts. Checked again here, since the second step of a double-click edits
    // without a Click.
    refuseZeroTime(*form_.Clock3, kShortestWorkingTime);
    loadRoundClock(form_.Clock3->clockToString());
    form_.Clock1->cronoStart();
    form_.Timer3->setEnabled(true);
    form_.Timer4->setEnabled(true);
}

void RoundSequencer::endWorkingTime() {
    playCue(form_, cues::kSiren);
    loadRoundClock(kLandingWindowTime);
    form_.Clock1->cronoStart();
    form_.Timer3->setEnabled(false);
    form_.Timer4->setEnabled(false);
    form_.Timer1->setEnabled(true);
    form_.Command3->hide();
}

void RoundSequencer::endLandingWindow() {
    playCue(form_, cues::kLandingEnd);
    loadRoundClock(form_.Clock2->clockToString());
    form_.Clock1->cronoStop();
    form_.Timer3->setEnabled(false);
    form_.Timer2->setEnabled(false);
    form_.Timer1->setEnabled(false);
    buttonPlace_.show(form_.Command5);
    form_.Label4->setText(kReady);
    if (form_.Check17->isChecked()) {
        command5Click();
    }
}

void RoundSequencer::loadRoundClock(const QString& clockText) {
    form_.Clock1->stringToClock(clockText);
    form_.Clock1->setImpostaCountReverse(clockText);
    form_.Label2->setText(form_.Clock1->clockToString());
    // The flags are cleared at Timer5's next tick, which may come before or after
    // the new phase's first tick.
    form_.Timer5->setEnabled(true);
}

bool RoundSequencer::roundRunning() const {
    return form_.Timer1->isEnabled() || form_.Timer2->isEnabled() || form_.Timer3->isEnabled() ||
           form_.Timer6->isEnabled();
}

void RoundSequencer::refuseZeroTime(ClockClient& clock, const char* shortest) {
    if (clock.clockToString() != kZero) {
        return;
    }
    // Set at once, not when the box is answered: the round never waits for the operator.
    clock.stringToClock(shortest);
    form_.dialogs().openMessageBox(&form_, "Il valore non puo essere 00.00.00", "InfoMessage",
                                   platform::MessageButtons::Ok, platform::MessageIcon::Critical);
}

}  // namespace veltaro
