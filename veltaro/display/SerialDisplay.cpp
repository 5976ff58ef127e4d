#include "veltaro/display/SerialDisplay.h"

#include "platform/serial/SerialPort.h"
#include "veltaro/display/DisplayFeed.h"

namespace veltaro::display {

namespace {

bool runsOrStands(const fai::RoundState& round) {
    return round.status == fai::RoundStatus::Running || round.status == fai::RoundStatus::Stopped;
}

}  // namespace

SerialDisplay::SerialDisplay(platform::SerialPort& port, DisplayFeed& feed)
    : port_(port), feed_(feed) {
    feed_.subscribeOnEngine([this](const DisplayState&) { show(); });
}

SerialDisplay::~SerialDisplay() {
    feed_.engine().call([] {});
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
    QByteArray next;
    if (mirrorsBigDisplay_ && format_ == SerialFormat::Classic) {
        if (const std::optional<ClassicReading>& classic = state.classicClock) {
            if (classic->change == lastChange_) {
                return;
            }
            lastChange_ = classic->change;
            // Every change is sent, the same digits again included.
            lastSent_.clear();
            next = classicMessage([&classic] { return classic->clockText; });
        } else {
            const GroupClock& shown = runsOrStands(state.current.round) ? state.current : state.next;
            next = message(format_, shown, state.timeOfDay);
        }
    } else {
        next = message(format_, followedClock(state, followed_), state.timeOfDay);
    }
    if (next == lastSent_) {
        return;
    }
    // A message the line refuses is dropped: the next change sends the time again.
    (void)port_.write(next);
    lastSent_ = next;
}

}  // namespace veltaro::display
