#include "veltaro/display/SerialDisplay.h"

#include "platform/serial/SerialPort.h"
#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

SerialDisplay::SerialDisplay(platform::SerialPort& port, DisplayFeed& feed)
    : port_(port), feed_(feed) {
    feed_.subscribe([this](const DisplayState&) { show(); });
}

void SerialDisplay::setFormat(SerialFormat format) {
    format_ = format;
    (void)port_.setSettings(lineSettings(format));
    lastSent_.clear();
    show();
}

void SerialDisplay::setFollowed(FollowedClock followed) {
    followed_ = followed;
    show();
}

void SerialDisplay::setOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    lastSent_.clear();
    show();
}

void SerialDisplay::portOpened() {
    lastSent_.clear();
    show();
}

void SerialDisplay::show() {
    if (!on_ || !port_.isOpen()) {
        return;
    }
    const QByteArray next = message(format_, followedClock(feed_.current(), followed_));
    if (next == lastSent_) {
        return;
    }
    // A message the line refuses is dropped, as the display link's are: the next
    // change sends the time again.
    (void)port_.write(next);
    lastSent_ = next;
}

}  // namespace veltaro::display
