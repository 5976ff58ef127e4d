#include "veltaro/display/SerialDisplay.h"

#include "platform/serial/SerialPort.h"
#include "platform/time/Runtime.h"
#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

SerialDisplay::SerialDisplay(platform::SerialPort& port, DisplayFeed& feed,
                             platform::Runtime& runtime)
    : port_(port), feed_(feed) {
    // Made on the engine, so that the Pandora line ticks there.
    feed_.engine().call([this, &runtime] {
        pandoraDelay_ = runtime.createTicker();
        pandoraDelay_->setInterval(kPandoraLineDelayMs);
        pandoraDelay_->setOnTick([this] { sendPandoraLine(); });
    });
    feed_.subscribeOnEngine([this](const DisplayState&) { show(); });
}

SerialDisplay::~SerialDisplay() {
    // What the engine was still given to show runs first; the ticker ends there.
    feed_.engine().call([this] { pandoraDelay_.reset(); });
}

void SerialDisplay::setFormat(SerialFormat format) {
    change([this, format] {
        format_ = format;
        (void)port_.setSettings(lineSettings(format));
        forget();
    });
}

void SerialDisplay::setFollowed(FollowedClock followed) {
    change([this, followed] { followed_ = followed; });
}

void SerialDisplay::setOn(bool on) {
    change([this, on] {
        if (on != on_) {
            on_ = on;
            forget();
        }
    });
}

void SerialDisplay::setMirrorsBigDisplay(bool mirrors) {
    change([this, mirrors] {
        mirrorsBigDisplay_ = mirrors;
        forget();
    });
}

void SerialDisplay::portOpened() {
    change([this] { forget(); });
}

void SerialDisplay::change(const std::function<void()>& what) {
    feed_.engine().call([this, &what] {
        what();
        show();
    });
}

void SerialDisplay::forget() {
    lastSent_.clear();
    if (const std::optional<ClassicReading>& classic = feed_.engineCurrent().classicClock) {
        lastChange_ = classic->change;
    }
}

void SerialDisplay::show() {
    if (!on_ || !port_.isOpen()) {
        return;
    }
    const DisplayState& state = feed_.engineCurrent();
    if (mirrorsBigDisplay_ && format_ == SerialFormat::Classic) {
        if (const std::optional<ClassicReading>& classic = state.classicClock) {
            if (classic->change == lastChange_) {
                return;
            }
            lastChange_ = classic->change;
            // Every change is sent, the same digits again included.
            const QByteArray next = classicMessage([&classic] { return classic->clockText; });
            write(next);
            lastSent_ = next;
            return;
        }
    }
    const GroupClock& clock = followedClock(state, followed_);
    const QByteArray next = message(format_, clock, state.timeOfDay);
    const QByteArray follower = format_ == SerialFormat::Pandora ? pandoraLine(clock) : QByteArray();
    if (next + follower == lastSent_) {
        return;
    }
    // A message the line refuses is dropped: the next change sends the time again.
    write(next);
    lastSent_ = next + follower;
    // The Pandora line goes out its delay after this extended line, restarted by a newer one.
    pandoraLine_ = follower;
    pandoraDelay_->setEnabled(false);
    pandoraDelay_->setEnabled(!pandoraLine_.isEmpty());
}

void SerialDisplay::write(const QByteArray& bytes) {
    // A message the line refuses is dropped; a port closed by a failed write shows as closed.
    lineStuck_ = !port_.write(bytes) && port_.isOpen();
}

void SerialDisplay::sendPandoraLine() {
    pandoraDelay_->setEnabled(false);
    if (on_ && port_.isOpen() && format_ == SerialFormat::Pandora && !pandoraLine_.isEmpty()) {
        write(pandoraLine_);
    }
    pandoraLine_.clear();
}

}  // namespace veltaro::display
