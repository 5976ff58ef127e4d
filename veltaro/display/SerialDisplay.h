#pragma once

#include <QByteArray>
#include <memory>

#include "veltaro/display/SerialFormats.h"

namespace platform {
class Runtime;
class SerialPort;
class Ticker;
}  // namespace platform

namespace veltaro::display {

class DisplayFeed;

// One serial port showing one clock of the display feed in one format. The message is
// written once each time it changes (each second while a round runs), on the port's
// own write, which never waits for the line; while the port is closed nothing is
// written, and the first state after it opens is sent whatever was sent before. In the
// Pandora format the Pandora line follows the extended line kPandoraLineDelayMs later,
// as the devices take them.
class SerialDisplay {
public:
    SerialDisplay(platform::SerialPort& port, DisplayFeed& feed, platform::Runtime& runtime);
    ~SerialDisplay();

    // Also gives the port the format's line settings, and shows the feed's state in it.
    void setFormat(SerialFormat format);
    SerialFormat format() const { return format_; }
    void setFollowed(FollowedClock followed);
    // A display that is off writes nothing (port 1 in the classic format, which the
    // display link writes as it always has); turned on it shows the feed's state.
    void setOn(bool on);
    // The port has just been opened: shows the feed's state on it.
    void portOpened();

private:
    void show();
    void sendPandoraLine();

    platform::SerialPort& port_;
    DisplayFeed& feed_;
    SerialFormat format_ = SerialFormat::Classic;
    FollowedClock followed_ = FollowedClock::Current;
    bool on_ = true;
    QByteArray lastSent_;
    QByteArray pandoraLine_;  // to follow the extended line just sent
    std::unique_ptr<platform::Ticker> pandoraDelay_;
};

}  // namespace veltaro::display
