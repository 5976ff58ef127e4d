#pragma once

#include <QList>
#include <functional>

#include "veltaro/display/DisplayState.h"

namespace veltaro::display {

// Where what the displays show is published (by the round in progress, each time it
// changes) and where every display reads it from. Subscribers are called in the order
// they subscribed, on the user-interface thread, only when the state changes.
class DisplayFeed {
public:
    using Subscriber = std::function<void(const DisplayState&)>;

    void subscribe(Subscriber subscriber);
    void publish(const DisplayState& state);
    const DisplayState& current() const { return state_; }

private:
    QList<Subscriber> subscribers_;
    DisplayState state_;
};

}  // namespace veltaro::display
