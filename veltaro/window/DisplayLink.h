#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace platform {
class Dialogs;
class SerialPort;
}  // namespace platform

namespace veltaro {

// The port of the program's own display, port 1: opened at start-up, and its number
// chosen in the set-up panel. What it shows is written by its serial display from the
// display feed.
class DisplayLink {
public:
    DisplayLink(platform::SerialPort& port, platform::Dialogs& dialogs, QWidget& window,
                QComboBox& portChoice);

    // Start-up: port 1 at 9600 baud, 8N1. A port that does not open stays closed
    // and the program runs on without the display until another port is chosen;
    // false tells the caller to say so (texts::kStartupPortMissing).
    bool openAtStartup();

    // The operator picked a port number from the list.
    void choosePort();

    void close();

private:
    bool switchTo(const QString& portText);
    // After the error message of a failed choice: port 1 again, with its confirmation.
    void fallBackToPortOne();
    bool reopenAsPortOne();

    platform::SerialPort& port_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
    QComboBox& portChoice_;
};

}  // namespace veltaro
