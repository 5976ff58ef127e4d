#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "veltaro/fai/LocalText.h"
#include "veltaro/fai/RoundPlan.h"
#include "veltaro/fai/RoundRunner.h"
#include "veltaro/fai/TaskCatalogue.h"

class QLabel;
class QPushButton;

namespace platform {
class Inhibitor;
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro {

namespace engine {
class RoundEngine;
}

class ClockClient;
class NotifyingLabel;
class RoundButtonPlace;

// Where an F3K round's sounds come from.
struct FaiVoiceFolders {
    QString packs;     // holds the language packs "it" and "en"
    QString recorded;  // sounds that override any cue by name; empty for none
};

// An F3K round run from the round buttons on the round engine, and what the window shows
// of it: the phase's time left on the big display and the task and phase in the status
// line on the phase's colour. The engine runs the round and publishes it to the
// displays itself; this is only its view. At the round's end its 00:00 stays a second
// (kEndHoldMs) on every display before the ready time, so that no board shows the ready
// time as if it were another phase; START is back at once. Between its rounds the window
// looks as the classic round leaves it.
class FaiRound {
public:
    struct Controls {
        NotifyingLabel& bigDisplay;
        QLabel& statusLine;
        QPushButton& startButton;
        QPushButton& stopButton;
        QPushButton& resetButton;
        const ClockClient& roundClock;  // the classic round's, shown between rounds
    };

    // The inhibitor, when there is one, keeps the computer awake from START until the
    // round ends or is reset.
    FaiRound(Controls controls, RoundButtonPlace& buttonPlace, platform::Runtime& runtime,
             engine::RoundEngine& engine, FaiVoiceFolders voices, fai::CueProfile profile,
             platform::Inhibitor* inhibitor);
    ~FaiRound();

    // The round's options and language are fixed here: later choices wait for the next.
    void start(const fai::Task& task, const fai::PlanOptions& options, fai::Language language);
    void stop();
    void reset();
    // Silences the round for good: the program is ending.
    void end();
    // Another round or the contest day takes the window: the end's hold, when on, is
    // over now and the ready look shown first.
    void settle();

    static constexpr int kEndHoldMs = 1000;

    // A round runs or stands stopped: STOP and RESET are its, the big display shows its
    // time.
    bool active() const { return active_; }
    // The round is active, or its end's 00:00 is still held: the displays are the round's.
    bool holdsWindow() const;
    // Called each time the window has shown a new state of the round.
    void setOnShown(std::function<void()> onShown);

private:
    void show(const fai::RoundState& state);
    void showReady();
    void releaseInhibition();

    Controls c_;
    RoundButtonPlace& buttonPlace_;
    platform::Runtime& runtime_;
    engine::RoundEngine& engine_;
    FaiVoiceFolders voices_;
    fai::CueProfile profile_;
    platform::Inhibitor* inhibitor_;
    fai::Language language_ = fai::Language::Italian;
    bool active_ = false;
    std::unique_ptr<platform::Ticker> endHold_;  // the ready time after the end's 00:00
    std::function<void()> onShown_;
};

}  // namespace veltaro
