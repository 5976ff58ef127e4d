#pragma once

#include "veltaro/display/DisplayState.h"
#include "veltaro/display/TimeOfDayClock.h"

class QPushButton;

namespace platform {
class Runtime;
}

namespace veltaro {

namespace display {
class DisplayFeed;
}

class ClockClient;
class ContestRun;
class FaiRound;
class NotifyingLabel;
struct RoundTickers;

// Publishes into the display feed the classic round, while it has the window: no F3K
// round is active or holds its end, and no contest day runs (those publish themselves,
// a day's new minutes included). Its phase is its
// running phase ticker, as the round sequencer keeps it, its time the big display's, and
// it stands stopped while RESET is shown; with it goes its clock as it read at each
// change of the big display, which the program's own board shows. Between rounds the
// state carries the time of day, published again at each new minute.
class RoundPublisher {
public:
    struct Sources {
        const FaiRound& faiRound;
        const ContestRun& contestRun;
        const RoundTickers& classicTickers;
        const QPushButton& resetButton;
        const NotifyingLabel& bigDisplay;
        const ClockClient& roundClock;
    };

    RoundPublisher(Sources sources, platform::Runtime& runtime, display::DisplayFeed& feed);

    // Publishes what the window shows now, once the handler that changed it is done (in
    // the middle of a change of phase the tickers are not yet those of the new phase).
    // The feed passes it on only when it changed.
    void publish();
    // The big display has changed: the classic round's clock as it reads now goes to the
    // feed at once, the rest of the state waits for publish().
    void bigDisplayChanged();
    // A contest day runs (and publishes itself: the minutes of the window's stop) or has
    // ended: on its end the window's round is published again.
    void setDayRunning(bool running);
    // The program has ended (its tickers are off): the next minute is not published either.
    void end();

private:
    bool hasWindow() const;

    Sources s_;
    display::DisplayFeed& feed_;
    display::TimeOfDayClock timeOfDay_;
    display::ClassicReading reading_;
};

}  // namespace veltaro
