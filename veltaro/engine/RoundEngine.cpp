#include "veltaro/engine/RoundEngine.h"

#include "platform/time/Runtime.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/display/TimeOfDayClock.h"

namespace veltaro::engine {

namespace {

bool shown(const fai::RoundState& state) {
    return state.status == fai::RoundStatus::Running || state.status == fai::RoundStatus::Stopped;
}

}  // namespace

// What lives on the engine: created, used and destroyed there.
struct RoundEngine::Core {
    Core(platform::Runtime& runtime, platform::SoundPlayer& player, display::DisplayFeed& feed)
        : runtime(runtime), player(player), feed(feed), timeOfDay(runtime, [this] { publish(); }) {}

    // The round's state on the feed while it runs or stands stopped; a finished round
    // leaves the displays to the window's round.
    void publish() {
        if (!runner || !shown(runner->state())) {
            return;
        }
        display::DisplayState state = feed.engineCurrent();
        state.current.round = runner->state();
        state.classicClock.reset();
        timeOfDay.stamp(state);
        feed.publish(state);
    }

    platform::Runtime& runtime;
    platform::SoundPlayer& player;
    display::DisplayFeed& feed;
    display::TimeOfDayClock timeOfDay;
    std::unique_ptr<fai::RoundRunner> runner;
};

RoundEngine::RoundEngine(platform::Runtime& runtime, platform::SoundPlayer& player,
                         display::DisplayFeed& feed)
    : runtime_(runtime) {
    runtime_.engine().call([&] { core_ = std::make_unique<Core>(runtime, player, feed); });
}

RoundEngine::~RoundEngine() {
    runtime_.engine().call([this] { core_.reset(); });
}

void RoundEngine::setListener(StateListener listener) {
    listener_ = std::move(listener);
}

void RoundEngine::start(fai::RoundPlan plan, quint32 pressedAt, fai::VoicePack voices) {
    const quint64 round = ++round_;
    // Told on the window's thread, where a state of a round replaced or reset meanwhile
    // is no longer the window's.
    const auto tell = [this, round, alive = std::weak_ptr<const bool>(alive_)](
                          const fai::RoundState& state) {
        runtime_.window().post([this, round, alive, state] {
            if (!alive.expired() && round == round_ && listener_) {
                listener_(state);
            }
        });
    };
    runtime_.engine().post([this, plan = std::move(plan), pressedAt, voices = std::move(voices),
                            tell] {
        Core& core = *core_;
        core.runner = std::make_unique<fai::RoundRunner>(core.runtime, core.player, voices);
        core.runner->setListener([&core, tell](const fai::RoundState& state) {
            core.publish();
            tell(state);
        });
        core.runner->start(plan, pressedAt);
    });
}

void RoundEngine::stop() {
    runtime_.engine().post([this] {
        if (core_->runner) {
            core_->runner->stop();
        }
    });
}

void RoundEngine::reset() {
    ++round_;
    runtime_.engine().post([this] {
        core_->runner.reset();
        core_->timeOfDay.stop();
    });
}

}  // namespace veltaro::engine
