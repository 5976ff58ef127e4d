/*
 * Runs a contest day on the engine's thread and keeps a copy of its state for the window. Commands
 * go one way, as closures posted to the engine; changes, notices and store states come back as
 * closures posted to the window's thread, where the listeners are called. The day is created and
 * destroyed through blocking calls, so neither the constructor nor the destructor returns while
 * that work is pending.
 */
#include "veltaro/engine/DayEngine.h"

#include <algorithm>

namespace veltaro::engine {

namespace {

DayEngine::View viewOf(const day::ContestDay& day) {
    return {day.status(), day.paused(), day.currentSlot(), day.clockSet(), day.daySlots(),
            day.settings(), day.firstOpenSlot(), day.setStart()};
}

}  // namespace

DayEngine::DayEngine(platform::Runtime& runtime, platform::SoundPlayer& player,
                     contest::ContestStore& store, const callup::NameVoices& names,
                     display::DisplayFeed& feed, fai::VoicePack voices, fai::CueProfile profile,
                     day::DaySettings settings)
    : runtime_(runtime) {
    // A weak reference, so a queued message does not keep the token alive: alive_ goes with the
    // engine, and the message then finds it expired before touching this.
    const std::weak_ptr<const bool> alive = alive_;
    // Each message for the window's thread is dropped there once the engine has gone.
    const auto toWindow = [this, alive](std::function<void(DayEngine&)> message) {
        runtime_.window().post([this, alive, message = std::move(message)] {
            if (!alive.expired()) {
                message(*this);
            }
        });
    };
    // Made on the engine: its tickers are the engine's.
    runtime_.engine().call([&] {
        day_ = std::make_unique<day::ContestDay>(runtime, player, store, names, feed,
                                                 std::move(voices), std::move(profile), settings);
        view_ = viewOf(*day_);
        day_->setListener([this, toWindow] {
            // The view is copied here, on the engine, and travels by value, so the window never
            // reads day_ while the day is changing it.
            toWindow([view = viewOf(*day_)](DayEngine& engine) {
                engine.view_ = view;
                if (engine.listener_) {
                    engine.listener_();
                }
            });
        });
        day_->setOnNotice([toWindow](const QString& text) {
            toWindow([text](DayEngine& engine) {
                if (engine.onNotice_) {
                    engine.onNotice_(text);
                }
            });
        });
        day_->setOnStoreState([toWindow](const QString& problem) {
            toWindow([problem](DayEngine& engine) {
                if (engine.onStoreState_) {
                    engine.onStoreState_(problem);
                }
            });
        });
    });
}

DayEngine::~DayEngine() {
    runtime_.engine().call([this] { day_.reset(); });
}

void DayEngine::setListener(Changed listener) {
    listener_ = std::move(listener);
}

void DayEngine::setOnNotice(Told onNotice) {
    onNotice_ = std::move(onNotice);
}

void DayEngine::setOnStoreState(Told onStoreState) {
    onStoreState_ = std::move(onStoreState);
}

void DayEngine::post(std::function<void(day::ContestDay&)> command) {
    runtime_.engine().post([this, command = std::move(command)] { command(*day_); });
}

void DayEngine::drawChanged(const contest::Contest& contest) {
    post([contest](day::ContestDay& day) { day.drawChanged(contest); });
}

void DayEngine::setGapSeconds(int seconds) {
    post([seconds](day::ContestDay& day) { day.setGapSeconds(seconds); });
    // A negative gap shows as 0 at once, so -5 reads 0; the next change told by the day replaces
    // the whole view.
    view_.settings.gapSeconds = std::max(seconds, 0);
}

}  // namespace veltaro::engine
