#pragma once

#include <QString>

#include "veltaro/round/RoundButtonPlace.h"

namespace veltaro {

class ClockClient;
class Form1;
struct CueTable;

// Runs the phases of a round on the round clock: the START, STOP, RESET and
// landing buttons, the phase tickers and the check of the preparation time.
//
// It keeps no time and no state of its own. Clock1 counts each phase down; the
// ticker of the running phase reads its clock text every 10 ms, shows it, fires
// the phase's cues and, on "00.00.00", hands over to the next phase. Which
// phase runs is which phase ticker is enabled.
//
// The preparation and working times are read from Clock2 and Clock3 when a phase
// starts; edits of them never reach a phase already running.
class RoundSequencer {
public:
    explicit RoundSequencer(Form1& form);

    void command5Click();  // START; also the automatic restart of "Loop"
    void command7Click();  // STOP
    void command2Click();  // RESET
    void command3Click();  // ATTERRAGGIO: ends a ZOK working time at once
    void clock2Click();    // the operator clicked, and maybe edited, the preparation time
    void clock3Click();    // the operator clicked, and maybe edited, the working time
    void timer1Tick();     // landing window
    void timer2Tick();     // preparation
    void timer3Tick();     // working time
    void timer4Tick();     // minute beeps
    void timer5Tick();     // one-shot cue flag reset
    void timer6Tick();     // ZOK preparation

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

    Form1& form_;
    RoundButtonPlace buttonPlace_;
};

}  // namespace veltaro
