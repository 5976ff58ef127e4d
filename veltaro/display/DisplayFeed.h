#pragma once

#include <QList>
#include <functional>
#include <memory>

#include "platform/time/Runtime.h"
#include "veltaro/display/DisplayState.h"

namespace veltaro::display {

// Where what the displays show is published (by the round in progress, each time it
// changes) and where every output reads it from. A state reaches the engine's
// subscribers (the serial displays) on the engine, then the window's (the big display,
// the live page, the contest day's view) on the window's thread, each in the order they
// subscribed and only when the state changed. Without a runtime, or on one without
// threads, both run at once in the publisher's thread.
class DisplayFeed {
public:
    using Subscriber = std::function<void(const DisplayState&)>;

    DisplayFeed();
    explicit DisplayFeed(platform::Runtime& runtime);
    ~DisplayFeed();

    DisplayFeed(const DisplayFeed&) = delete;
    DisplayFeed& operator=(const DisplayFeed&) = delete;

    // From the window's thread, before the first publish.
    void subscribe(Subscriber subscriber);
    void subscribeOnEngine(Subscriber subscriber);
    // From either thread.
    void publish(const DisplayState& state);
    // The last state the window's subscribers were given.
    const DisplayState& current() const { return windowState_; }
    // Where the engine's subscribers run.
    platform::WorkQueue& engine() const { return engine_; }
    // The last state the engine's subscribers were given; read on the engine only.
    const DisplayState& engineCurrent() const { return engineState_; }

private:
    void publishOnEngine(const DisplayState& state);
    void publishOnWindow(const DisplayState& state);

    platform::ImmediateQueue immediate_;
    platform::WorkQueue& engine_;
    platform::WorkQueue& window_;
    QList<Subscriber> engineSubscribers_;
    QList<Subscriber> windowSubscribers_;
    DisplayState engineState_;
    DisplayState windowState_;
    // What a state handed to the window's thread checks there: the feed still exists.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace veltaro::display
