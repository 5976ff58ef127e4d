#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/sound/SoundPlayer.h"
#include "platform/time/Runtime.h"
#include "veltaro/fai/RoundPlan.h"
#include "veltaro/fai/VoicePack.h"

namespace veltaro::fai {

enum class RoundStatus { Idle, Running, Stopped, Finished };

// What the outputs show of the round.
struct RoundState {
    RoundStatus status = RoundStatus::Idle;
    QString taskId;
    // None when idle or finished.
    std::optional<PhaseKind> phase;
    // The phase's colour; "grey" when no phase runs or the round is stopped.
    QString colour = QStringLiteral("grey");
    int secondsLeft = 0;  // in the phase, rounded up: a phase of 45 s shows 45 at its start
    int attempt = 0;      // task C, from 1; otherwise 0
    int attempts = 0;

    QString timeLeft() const;  // "mm:ss"
    bool operator==(const RoundState&) const = default;
};

// Runs a round plan on the platform's time: plays each cue at its moment and publishes
// the state whenever it changes, which is each second while the round runs; at the
// round's end the last phase with 0 left, then the finished round.
//
// The round's time line is the tick counter, not the wall clock: the wall clock reads
// only whole seconds, the 32-bit tick counter reads milliseconds (and its wrap-around
// cancels out in the difference). start() takes the tick count as the plan's start, so
// every moment of the plan is a number of ms after it. One precise ticker (it wakes on
// the very millisecond, so a cue leaves on its second) is armed for the next event (a
// second boundary or a cue's play moment), restarted with the interval left
// each time it wakes; a wake that comes early just arms for the rest, one that comes
// late catches up on what fell due. Nothing waits or polls.
//
// Each cue is handed to the player kCueHandOverMs before its play moment, with the tick
// it is to be heard at, so that the player places it in the output at that moment: a
// wake that comes late, up to the hand-over, moves no onset. stop(), reset() and a new
// start take back the cues handed over that have not begun to sound.
//
// Of the cues a late wake finds already due, only the newest sounds (they would cut each
// other off), and only while its moment is at most kMostLateCueMs past: a horn heard
// seconds after its moment (the program was stopped, the machine froze) misleads more
// than a missing one. Each cue not played is reported.
class RoundRunner {
public:
    using Listener = std::function<void(const RoundState&)>;
    // A cue of the plan that was not played: how late its play moment was when the round
    // found it due, and whether it was left for a newer cue due at the same wake.
    struct MissedCue {
        QString name;
        qint64 lateMs = 0;
        bool superseded = false;
    };
    using CueMissed = std::function<void(const MissedCue&)>;

    static constexpr qint64 kMostLateCueMs = 1000;
    // Longer than a loaded machine's late wakes (some 200 ms seen), short enough that
    // STOP takes back at most the next cue or two.
    static constexpr qint64 kCueHandOverMs = 400;

    RoundRunner(platform::Runtime& runtime, platform::SoundPlayer& player, VoicePack voices);
    ~RoundRunner();

    RoundRunner(const RoundRunner&) = delete;
    RoundRunner& operator=(const RoundRunner&) = delete;

    void setListener(Listener listener);
    void setOnCueMissed(CueMissed onCueMissed);

    // Starts the round; the plan's start stands for the tick count startTick (the press
    // of START, read before the round was set up, so that setting it up takes nothing off
    // its seconds), or for now (a plan made from Runtime::localNow() is labelled to the
    // whole second). A running round is replaced.
    void start(RoundPlan plan, std::optional<quint32> startTick = std::nullopt);
    // Starts the round elapsedMs into its plan, as if start() had been called that long
    // ago: the cues due before that moment are not played. For a round taken up again
    // after the program stopped, or started a little late.
    void startAt(RoundPlan plan, qint64 elapsedMs);
    // Silences the round where it stands; the state keeps the phase and time left.
    void stop();
    // Back to idle, with no round.
    void reset();

    const RoundState& state() const { return state_; }
    // The state at this moment, before the runner's own wake publishes it: what a display
    // of two rounds shows when the other round's wake comes first at the same instant.
    // The published state when the round is not running; a round over by the time whose
    // end is not published yet reads its last second's 0, as its end first does.
    RoundState stateNow() const;

private:
    void wake();
    qint64 elapsedMs() const;
    void handOverCues(qint64 nowMs);
    // Takes back from the player the cues handed over that have not sounded.
    void takeBackCues();
    qint64 playMsOf(qsizetype cue) const;
    RoundState stateAt(qint64 nowMs) const;
    // The running round's last second at its end: its last phase at 0.
    RoundState lastSecond() const;
    void publish(const RoundState& state);
    void armFor(qint64 ms);

    platform::Runtime& runtime_;
    platform::SoundPlayer& player_;
    VoicePack voices_;
    std::unique_ptr<platform::Ticker> ticker_;
    Listener listener_;
    CueMissed onCueMissed_;

    RoundPlan plan_;
    quint32 startTick_ = 0;
    qsizetype nextCue_ = 0;  // the first cue not handed over
    struct HandedCue {
        platform::SoundPlayer::CueId id;
        qint64 playMs;
    };
    std::vector<HandedCue> handed_;  // whose play moment had not come at the last wake
    RoundState state_;
};

}  // namespace veltaro::fai
