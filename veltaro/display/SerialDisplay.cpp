#include "veltaro/display/SerialDisplay.h"

#include "platform/serial/SerialPort.h"
#include "platform/time/Runtime.h"
#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

SerialDisplay::SerialDisplay(platform::SerialPort& port, DisplayFeed& feed,
                             platform::Runtime& runtime)
    : port_(port), feed_(feed), pandoraDelay_(runtime.createTicker()) {
    pandoraDelay_->setInterval(kPandoraLineDelayMs);
    pandoraDelay_->setOnTick([this] { sendPandoraLine(); });
    feed_.subscribe([this](const DisplayState&) { show(); });
}

SerialDisplay::~SerialDisplay() = default;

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
    const DisplayState& state = feed_.current();
    const GroupClock& clock = followedClock(state, followed_);
    const QByteArray next = message(format_, clock, state.timeOfDay);
    const QByteArray follower = format_ == SerialFormat::Pandora ? pandoraLine(clock) : QByteArray();
    if (next + follower == lastSent_) {
        return;
    }
    // A message the line refuses is dropped, as the display link's are: the next
    // change sends the time again.
    (void)port_.write(next);
    lastSent_ = next + follower;
    // The Pandora line goes out its delay after this extended line, restarted by a newer one.
    pandoraLine_ = follower;
    pandoraDelay_->setEnabled(false);
    pandoraDelay_->setEnabled(!pandoraLine_.isEmpty());
}

void SerialDisplay::sendPandoraLine() {
    pandoraDelay_->setEnabled(false);
    if (on_ && port_.isOpen() && format_ == SerialFormat::Pandora && !pandoraLine_.isEmpty()) {
        (void)port_.write(pandoraLine_);
    }
    pandoraLine_.clear();
}

}  // namespace veltaro::display
