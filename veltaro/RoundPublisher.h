#pragma once

class QPushButton;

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
// and it stands stopped while RESET is shown.
class RoundPublisher {
public:
    struct Sources {
        const FaiRound& faiRound;
        const RoundTickers& classicTickers;
        const QPushButton& resetButton;
        const NotifyingLabel& bigDisplay;
    };

    RoundPublisher(Sources sources, display::DisplayFeed& feed);

    // Publishes what the window shows now, once the handler that changed it is done (in
    // the middle of a change of phase the tickers are not yet those of the new phase).
    // The feed passes it on only when it changed.
    void publish();

private:
    Sources s_;
    display::DisplayFeed& feed_;
};

}  // namespace veltaro
