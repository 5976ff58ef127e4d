#include "veltaro/DisplayLink.h"

#include <QComboBox>
#include <array>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/ClockClient.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

constexpr int kStartupPort = 1;
constexpr auto kPortSettings = "9600,n,8,1";
constexpr char kMessageStart = 'A';
constexpr char kMessageEnd = '\r';

// The digit at a 1-based position of a clock text, as a number 0 to 9; a
// position that holds no digit (or lies past the end) counts as 0.
int digitAt(const QString& clockText, int position) {
    if (position > clockText.size()) {
        return 0;
    }
    const int value = clockText.at(position - 1).digitValue();
    return value >= 0 && value <= 9 ? value : 0;
}

}  // namespace

DisplayLink::DisplayLink(platform::SerialPort& port, platform::Dialogs& dialogs, QWidget& window,
                         const ClockClient& roundClock, QComboBox& portChoice)
    : port_(port),
      dialogs_(dialogs),
      window_(window),
      roundClock_(roundClock),
      portChoice_(portChoice) {}

bool DisplayLink::openAtStartup() {
    (void)port_.setPortNumber(kStartupPort);
    (void)port_.setSettings(kPortSettings);
    return port_.open().ok();
}

QByteArray DisplayLink::timeMessage(const std::function<QString()>& readClockText) {
    // Positions in the clock text "hh.mm.ss": minutes at 4 and 5, seconds at 7 and 8.
    const std::array<int, 4> readOrder = {8, 7, 5, 4};
    std::array<int, 9> digits{};
    for (int position : readOrder) {
        digits[position] = digitAt(readClockText(), position);
    }
    QByteArray message;
    message.append(kMessageStart);
    for (int position : {4, 5, 7, 8}) {
        message.append(char('0' + digits[position]));
    }
    message.append(kMessageEnd);
    return message;
}

void DisplayLink::sendTime() {
    send(timeMessage([this] { return roundClock_.clockToString(); }));
}

void DisplayLink::sendClockText(const QString& clockText) {
    send(timeMessage([&clockText] { return clockText; }));
}

void DisplayLink::send(const QByteArray& message) {
    if (port_.isOpen()) {
        (void)port_.write(message);
    }
}

void DisplayLink::choosePort() {
    if (switchTo(portChoice_.currentText())) {
        return;
    }
    dialogs_.openMessageBox(&window_, texts::kPortNotAvailable, texts::kPortTitle,
                            platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                            [this](platform::MessageAnswer) { fallBackToPortOne(); });
}

void DisplayLink::fallBackToPortOne() {
    portChoice_.setCurrentIndex(portChoice_.findText(QString::number(kStartupPort)));
    // When port 1 fails as well the port stays closed: the operator has been told
    // once, and trying again here would only repeat the same message.
    if (reopenAsPortOne()) {
        (void)switchTo(QString::number(kStartupPort));
    }
}

bool DisplayLink::switchTo(const QString& portText) {
    if (port_.isOpen() && !port_.close()) {
        return false;
    }
    bool isNumber = false;
    const int number = portText.trimmed().toInt(&isNumber);
    if (!isNumber || !port_.setPortNumber(number) || !port_.open()) {
        return false;
    }
    dialogs_.openMessageBox(&window_, texts::portChosen(portText), texts::kPortTitle, platform::MessageButtons::Ok,
                            platform::MessageIcon::Information);
    return true;
}

bool DisplayLink::reopenAsPortOne() {
    return port_.setPortNumber(kStartupPort).ok() && port_.open().ok();
}

void DisplayLink::close() {
    if (port_.isOpen()) {
        (void)port_.close();
    }
}

}  // namespace veltaro
