/*
 * Passes a new display state to the engine's subscribers and from there to the window's, dropping
 * one equal to the last on either side. Each side has its own copy of the state, written only by
 * work on its own queue.
 */
#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

DisplayFeed::DisplayFeed() : engine_(immediate_), window_(immediate_) {}

DisplayFeed::DisplayFeed(platform::Runtime& runtime)
    : engine_(runtime.engine()), window_(runtime.window()) {}

DisplayFeed::~DisplayFeed() {
    // The states still on their way to the engine are given before the feed goes.
    engine_.call([] {});
}

void DisplayFeed::subscribe(Subscriber subscriber) {
    windowSubscribers_.append(std::move(subscriber));
}

void DisplayFeed::subscribeOnEngine(Subscriber subscriber) {
    // Capturing the parameter by reference relies on call() returning only once the append has
    // run.
    engine_.call([this, &subscriber] { engineSubscribers_.append(std::move(subscriber)); });
}

void DisplayFeed::publish(const DisplayState& state) {
    engine_.post([this, state] { publishOnEngine(state); });
}

void DisplayFeed::publishOnEngine(const DisplayState& state) {
    if (state == engineState_) {
        return;
    }
    // Stored before the loop because a subscriber may read engineCurrent() instead of its
    // argument, as SerialDisplay does.
    engineState_ = state;
    for (const Subscriber& subscriber : engineSubscribers_) {
        subscriber(engineState_);
    }
    // This work may run after the feed is gone, so it carries its own copy of the state and a weak
    // pointer that expires with alive_.
    window_.post([this, state, alive = std::weak_ptr<const bool>(alive_)] {
        if (!alive.expired()) {
            publishOnWindow(state);
        }
    });
}

void DisplayFeed::publishOnWindow(const DisplayState& state) {
    if (state == windowState_) {
        return;
    }
    windowState_ = state;
    for (const Subscriber& subscriber : windowSubscribers_) {
        subscriber(windowState_);
    }
}

}  // namespace veltaro::display
