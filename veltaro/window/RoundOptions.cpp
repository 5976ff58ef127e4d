/*
 * Turns the chosen round option into a working time and carries it to the set-up controls. A click
 * and a selection made by the program both end in onOptionClicked, while selectedWorkingTime works
 * out the same text without writing anything.
 */
#include "veltaro/window/RoundOptions.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include "platform/ui/Dialogs.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {
constexpr auto kThreeMinutes = "00.03.00";
constexpr auto kTenMinutes = "00.10.00";
}  // namespace

RoundOptions::RoundOptions(Controls controls, platform::Dialogs& dialogs, QWidget& window)
    : c_(controls), dialogs_(dialogs), window_(window) {}

QString RoundOptions::workingTimeOf(const QRadioButton& option) const {
    // Options are told apart by address, so the argument must be one of the controls in c_;
    // another button would get the clock's own text.
    if (&option == &c_.provaEOption || &option == &c_.zokOption) {
        return kThreeMinutes;
    }
    if (&option == &c_.tenMinutesOption) {
        return kTenMinutes;
    }
    // "TO LIBERO" keeps the working time the operator has set.
    return c_.workingTimeClock.clockToString();
}

QString RoundOptions::selectedWorkingTime() const {
    for (const QRadioButton* option :
         {&c_.provaEOption, &c_.tenMinutesOption, &c_.freeTimeOption, &c_.zokOption}) {
        if (option->isChecked()) {
            return workingTimeOf(*option);
        }
    }
    // Reached when no option is checked.
    return c_.workingTimeClock.clockToString();
}

void RoundOptions::onOptionClicked(const QRadioButton& option) {
    // "PROVA E" and ZOK are three-minute rounds, which start on the 3-minute beep's second.
    const bool threeMinuteRound = &option == &c_.provaEOption || &option == &c_.zokOption;
    c_.workingTimeClock.stringToClock(workingTimeOf(option));
    c_.statusLine.setText(texts::translated(texts::kReadyAfterOption));
    // Overwrites the operator's own setting of this switch at each option click.
    c_.threeMinutesBox.setChecked(!threeMinuteRound);
}

void RoundOptions::select(QRadioButton& option) {
    // setChecked does not emit clicked(), so the handler is called directly.
    option.setChecked(true);
    onOptionClicked(option);
}

void RoundOptions::onKeepOnTopClicked() {
    dialogs_.keepOnTop(&window_, c_.keepOnTopBox.isChecked());
}

}  // namespace veltaro
