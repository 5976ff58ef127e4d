#pragma once

#include <QByteArray>
#include <atomic>
#include <functional>
#include <memory>

#include "veltaro/display/SerialFormats.h"

namespace platform {
class Runtime;
class SerialPort;
class Ticker;
}  // namespace platform

namespace veltaro::display {

class DisplayFeed;

// One serial port showing one clock of the display feed in one format, on the engine: the
// message is written once each time it changes (each second while a round runs), on the
// port's own write, which never waits for the line; while the port is closed nothing is
// written, and the first state after it opens is sent whatever was sent before. In the
// Pandora format the Pandora line follows the extended line kPandoraLineDelayMs later,
// as the devices take them. Its settings are made from the window's thread and take
// effect on the engine.
class SerialDisplay {
public:
    SerialDisplay(platform::SerialPort& port, DisplayFeed& feed, platform::Runtime& runtime);
    // Lets what the engine was still given to show run first.
    ~SerialDisplay();

    SerialDisplay(const SerialDisplay&) = delete;
    SerialDisplay& operator=(const SerialDisplay&) = delete;

    // Also gives the port the format's line settings, and shows the feed's state in it.
    void setFormat(SerialFormat format);
    SerialFormat format() const { return format_; }
    void setFollowed(FollowedClock followed);
    // A display that is off writes nothing; turned on it shows the feed's state.
    void setOn(bool on);
    // The program's own board (port 1): in the classic format it shows what the big
    // display shows, as it always has. While the classic round has the window that is its
    // clock as it read at each change of the big display, sent at each change, and a port
    // opened or a format chosen sends nothing until the next; else the feed's clock in the
    // air, as the big display shows it.
    void setMirrorsBigDisplay(bool mirrors);
    // The port has just been opened: shows the feed's state on it.
    void portOpened();
    // The line refused the last message written while the port stayed open (the far end
    // stopped reading, or flow control holds it). From any thread.
    bool lineStuck() const { return lineStuck_; }

private:
    // On the engine.
    void show();
    // The next show() writes the state whatever was written before.
    void forget();
    // Runs a change of the settings on the engine, then shows the state.
    void change(const std::function<void()>& what);
    void sendPandoraLine();
    void write(const QByteArray& bytes);

    platform::SerialPort& port_;
    DisplayFeed& feed_;
    SerialFormat format_ = SerialFormat::Classic;
    FollowedClock followed_ = FollowedClock::Current;
    bool on_ = true;
    bool mirrorsBigDisplay_ = false;
    QByteArray lastSent_;
    quint64 lastChange_ = 0;  // of the classic round's clock, shown or passed over
    QByteArray pandoraLine_;  // to follow the extended line just sent
    std::unique_ptr<platform::Ticker> pandoraDelay_;  // on the engine
    std::atomic<bool> lineStuck_ = false;
};

}  // namespace veltaro::display
