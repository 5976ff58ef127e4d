#pragma once

#include <QString>
#include <memory>

#include "veltaro/round/CueSchedule.h"
#include "veltaro/round/RoundButtonPlace.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Dialogs;
class Ticker;
}  // namespace platform

namespace veltaro {

class ClockClient;
class NotifyingLabel;
class RoundOptions;

// The controls of the main window a round reads and writes.
struct RoundControls {
    ClockClient& roundClock;  // hidden; counts every phase down
    ClockClient& preparationClock;
    ClockClient& workingTimeClock;
    NotifyingLabel& bigDisplay;
    QLabel& statusLine;
    QPushButton& startButton;
    QPushButton& stopButton;   // in START's place
    QPushButton& resetButton;  // in START's place
    QPushButton& landingButton;
    QCheckBox& startAnnouncementBox;  // " PREPARAZIONE"
    QCheckBox& loopBox;
    QRadioButton& zokOption;
};

// The tickers of the phases and their companions, all disabled at start-up.
struct RoundTickers {
    std::unique_ptr<platform::Ticker> landing;         // the landing window, 10 ms
    std::unique_ptr<platform::Ticker> preparation;     // 10 ms
    std::unique_ptr<platform::Ticker> workingTime;     // 10 ms
    std::unique_ptr<platform::Ticker> minuteBeep;      // 10 ms
    std::unique_ptr<platform::Ticker> cueFlagReset;    // one-shot, 1 ms
    std::unique_ptr<platform::Ticker> zokPreparation;  // 10 ms
};

// Runs the phases of a round on the round clock: the START, STOP, RESET and
// landing buttons, the phase tickers and the check of the preparation time.
//
// It keeps no time and no state of its own. The round clock counts each phase
// down; the ticker of the running phase reads its clock text every 10 ms, shows
// it, fires the phase's cues and, on "00.00.00", hands over to the next phase.
// Which phase runs is which phase ticker is enabled.
//
// The preparation and working times are read from their clocks when a phase
// starts; edits of them never reach a phase already running.
class RoundSequencer {
public:
    // Messages go to the operator in boxes over `window`. The button place holds the
    // controls' START, STOP and RESET buttons.
    RoundSequencer(RoundControls controls, RoundTickers& tickers, CueChecks cues,
                   const RoundOptions& options, RoundButtonPlace& buttonPlace,
                   platform::Dialogs& dialogs, QWidget& window);

    void onStartClicked();  // also the automatic restart of "Loop"
    void onStopClicked();
    void onResetClicked();
    void onLandingClicked();  // ATTERRAGGIO: ends a ZOK working time at once
    // The operator clicked, and maybe edited, the preparation or the working time.
    void onPreparationClockClicked();
    void onWorkingTimeClockClicked();
    void onLandingTick();
    void onPreparationTick();
    void onWorkingTimeTick();
    void onMinuteBeepTick();
    void onCueFlagResetTick();
    void onZokPreparationTick();

private:
    struct Phase {
        const char* status;
        const CueTable& cues;
        void (RoundSequencer::*end)();
    };

    void phaseTick(const Phase& phase);
    void endPreparation();
    void endZokPreparation();
    void startWorkingTime();
    void endWorkingTime();
    void endLandingWindow();
    void loadRoundClock(const QString& clockText);
    bool roundRunning() const;
    // A time of zero is refused: the operator is told, and the clock takes `shortest`.
    void refuseZeroTime(ClockClient& clock, const char* shortest);

    RoundControls c_;
    RoundTickers& tickers_;
    CueChecks cues_;
    const RoundOptions& options_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
    RoundButtonPlace& buttonPlace_;
};

}  // namespace veltaro
