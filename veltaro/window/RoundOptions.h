#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QRadioButton;
class QWidget;

namespace platform {
class Dialogs;
}

namespace veltaro {

class ClockClient;

// The round options of the set-up panel: each option writes its working time to
// the working-time clock, the ready text to the status line and the state of the
// 3-minute cue switch; and the switch that keeps the main window on top.
class RoundOptions {
public:
    struct Controls {
        QRadioButton& provaEOption;
        QRadioButton& tenMinutesOption;
        QRadioButton& freeTimeOption;  // "TO LIBERO"
        QRadioButton& zokOption;
        ClockClient& workingTimeClock;
        QLabel& statusLine;
        QCheckBox& threeMinutesBox;  // the 3-minute cues
        QCheckBox& keepOnTopBox;     // "TIMER IN PRIMO PIANO"
    };

    RoundOptions(Controls controls, platform::Dialogs& dialogs, QWidget& window);

    // The operator clicked an option.
    void onOptionClicked(const QRadioButton& option);
    // Selects an option from the program, with the same effect as a click.
    void select(QRadioButton& option);
    // The working time the selected option writes to the working-time clock ("TO LIBERO":
    // the clock's own).
    QString selectedWorkingTime() const;
    void onKeepOnTopClicked();

private:
    QString workingTimeOf(const QRadioButton& option) const;

    Controls c_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
};

}  // namespace veltaro
