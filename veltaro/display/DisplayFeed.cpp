#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

void DisplayFeed::subscribe(Subscriber subscriber) {
    subscribers_.append(std::move(subscriber));
}

void DisplayFeed::publish(const DisplayState& state) {
    if (state == state_) {
        return;
    }
    state_ = state;
    for (const Subscriber& subscriber : subscribers_) {
        subscriber(state_);
    }
}

}  // namespace veltaro::display
