#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace platform {
class Dialogs;
class SerialPort;
}  // namespace platform

namespace veltaro {

class ClockClient;

// The one-way link to the external display: the serial port, the
// six-byte time message sent on every change of the large display, and the
// choice of the port number in the set-up panel.
class DisplayLink {
public:
    DisplayLink(platform::SerialPort& port, platform::Dialogs& dialogs, QWidget& window,
                const ClockClient& roundClock, QComboBox& portChoice);

    // Start-up: port 1 at 9600 baud, 8N1. A port that does not open stays closed
    // and the program runs on without the display until another port is chosen;
    // false tells the caller to say so (texts::kStartupPortMissing).
    bool openAtStartup();

    // Sends the minutes and seconds the round clock shows now. While the port is
    // closed the message is dropped: the display misses one second, the round
    // must not be held up by it.
    void sendTime();
    // The same message for a clock text the caller gives ("hh.mm.ss"), for a round the
    // round clock does not count.
    void sendClockText(const QString& clockText);

    // The operator picked a port number from the list.
    void choosePort();

    void close();

    // The message for a clock text: "A", minutes tens and units, seconds tens and
    // units, carriage return. readClockText is called once per digit, seconds first.
    static QByteArray timeMessage(const std::function<QString()>& readClockText);

private:
    void send(const QByteArray& message);
    bool switchTo(const QString& portText);
    // After the error message of a failed choice: port 1 again, with its confirmation.
    void fallBackToPortOne();
    bool reopenAsPortOne();

    platform::SerialPort& port_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
    const ClockClient& roundClock_;
    QComboBox& portChoice_;
};

}  // namespace veltaro
