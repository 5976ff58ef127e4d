/*
 * Opens, switches and closes one serial port and tells the operator in message boxes how a choice
 * went. choosePort runs switchTo, which closes the open port before trying the new number; if that
 * fails, the answer to the error box starts the return to port 1.
 */
#include "veltaro/window/DisplayLink.h"

#include <QComboBox>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

constexpr int kStartupPort = 1;
constexpr auto kPortSettings = "9600,n,8,1";

}  // namespace

DisplayLink::DisplayLink(platform::SerialPort& port, platform::Dialogs& dialogs, QWidget& window,
                         QComboBox& portChoice)
    : port_(port), dialogs_(dialogs), window_(window), portChoice_(portChoice) {}

// The only place that passes kPortSettings; switchTo changes just the number.
bool DisplayLink::openAtStartup() {
    (void)port_.setPortNumber(kStartupPort);
    (void)port_.setSettings(kPortSettings);
    return port_.open().ok();
}

void DisplayLink::choosePort() {
    if (switchTo(portChoice_.currentText())) {
        return;
    }
    // The callback holds this, so the link must outlive the open box.
    dialogs_.openMessageBox(&window_, texts::translated(texts::kPortNotAvailable), texts::translated(texts::kPortTitle),
                            platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                            [this](platform::MessageAnswer) { fallBackToPortOne(); });
}

// Port 1 is first opened without a message; only if that works does switchTo close and reopen it,
// to show the confirmation.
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
    // The checks stop at the first failure, so text such as "x" never reaches the port, though the
    // previous one is closed by then.
    if (!isNumber || !port_.setPortNumber(number) || !port_.open()) {
        return false;
    }
    dialogs_.openMessageBox(&window_, texts::portChosen(portText), texts::translated(texts::kPortTitle), platform::MessageButtons::Ok,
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
