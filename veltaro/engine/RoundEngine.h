#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "veltaro/fai/RoundPlan.h"
#include "veltaro/fai/RoundRunner.h"
#include "veltaro/fai/VoicePack.h"

namespace platform {
class Runtime;
class SoundPlayer;
}  // namespace platform

namespace veltaro::display {
class DisplayFeed;
}

namespace veltaro::engine {

// The F3K round on the engine (Runtime::engine()): its runner, whose precise ticker and
// cue requests run there, and its states published on the display feed there, so that
// the serial displays write each second on its millisecond whatever the window's thread
// is doing. The window commands it by messages and is told each state on its own thread.
// In a runtime without threads all of it runs at once in the caller's thread.
class RoundEngine {
public:
    // Told on the window's thread, for the round started last only.
    using StateListener = std::function<void(const fai::RoundState&)>;

    RoundEngine(platform::Runtime& runtime, platform::SoundPlayer& player,
                display::DisplayFeed& feed);
    // Stops the round on the engine and waits for it.
    ~RoundEngine();

    RoundEngine(const RoundEngine&) = delete;
    RoundEngine& operator=(const RoundEngine&) = delete;

    void setListener(StateListener listener);

    // The plan's start stands for the tick count pressedAt (the press of START).
    void start(fai::RoundPlan plan, quint32 pressedAt, fai::VoicePack voices);
    void stop();
    // No round: none is published any more (the window's round takes the displays back).
    void reset();

private:
    struct Core;

    platform::Runtime& runtime_;
    std::unique_ptr<Core> core_;  // used on the engine only
    StateListener listener_;
    quint64 round_ = 0;  // the round started last, counted on the window's thread
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace veltaro::engine
