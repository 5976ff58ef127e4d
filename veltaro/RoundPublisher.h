#pragma once

#include "veltaro/display/TimeOfDayClock.h"

class QPushButton;

namespace platform {
class Runtime;
}

namespace veltaro {

namespace display {
class DisplayFeed;
}

class FaiRound;
class NotifyingLabel;
struct RoundTickers;

// Publishes into the display feed the round the window shows: the F3K round while one
// runs or stands stopped, else the classic round. The classic round's phase is its
// running phase ticker, as the round sequencer keeps it, its time the big display's,
// and it stands stopped while RESET is shown. Between rounds the state carries the time
// of day, published again at each new minute. While a contest day runs the day alone
// publishes (ContestDay): nothing of the window's round, not even a new minute.
class RoundPublisher {
public:
    struct Sources {
        const FaiRound& faiRound;
        const RoundTickers& classicTickers;
        const QPushButton& resetButton;
        const NotifyingLabel& bigDisplay;
    };

    RoundPublisher(Sources sources, platform::Runtime& runtime, display::DisplayFeed& feed);

    // Publishes what the window shows now, once the handler that changed it is done (in
    // the middle of a change of phase the tickers are not yet those of the new phase).
    // The feed passes it on only when it changed.
    void publish();
    // A contest day runs (and publishes itself) or has ended: on its end the window's
    // round is published again.
    void setDayRunning(bool running);
    // The program has ended (its tickers are off): the next minute is not published either.
    void end();

private:
    Sources s_;
    display::DisplayFeed& feed_;
    display::TimeOfDayClock timeOfDay_;
    bool dayRunning_ = false;
};

}  // namespace veltaro
