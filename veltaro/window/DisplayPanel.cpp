#include "veltaro/window/DisplayPanel.h"

#include <QComboBox>
#include <QPushButton>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

display::SerialFormat formatChosenIn(const QComboBox& choice) {
    return display::serialFormats().value(choice.currentIndex(), display::SerialFormat::Classic);
}

}  // namespace

DisplayPanel::DisplayPanel(Controls controls, PanelPlace& place, display::SerialDisplay& first,
                           Port second, platform::Dialogs& dialogs, QWidget& window)
    : c_(controls), first_(first), second_(second), dialogs_(dialogs), window_(window) {
    place.add(c_.button, c_.frame);
    for (QComboBox* choice :
         {&c_.secondPortChoice, &c_.secondFormatChoice, &c_.secondClockChoice}) {
        choice->setEnabled(second_.serial != nullptr);
    }
    // Only the operator's choices act: the program's own settings of a list do not.
    QObject::connect(&c_.firstFormatChoice, &QComboBox::activated, &c_.frame,
                     [this] { chooseFirstFormat(); });
    QObject::connect(&c_.secondPortChoice, &QComboBox::activated, &c_.frame,
                     [this] { chooseSecondPort(); });
    QObject::connect(&c_.secondFormatChoice, &QComboBox::activated, &c_.frame,
                     [this] { chooseSecondFormat(); });
    QObject::connect(&c_.secondClockChoice, &QComboBox::activated, &c_.frame,
                     [this] { chooseSecondClock(); });
}

void DisplayPanel::chooseFirstFormat() {
    first_.setFormat(formatChosenIn(c_.firstFormatChoice));
}

void DisplayPanel::chooseSecondPort() {
    platform::SerialPort& port = *second_.serial;
    if (port.isOpen()) {
        (void)port.close();
    }
    if (c_.secondPortChoice.currentIndex() == 0) {
        return;
    }
    const int number = c_.secondPortChoice.currentText().toInt();
    if (!port.setPortNumber(number) || !port.open()) {
        c_.secondPortChoice.setCurrentIndex(0);
        dialogs_.openMessageBox(&window_, texts::kPortNotAvailable, texts::kPortTitle, platform::MessageButtons::Ok,
                                platform::MessageIcon::Critical);
        return;
    }
    second_.display->portOpened();
    dialogs_.openMessageBox(
        &window_, texts::portChosen(QString::number(number)), texts::kPortTitle, platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

void DisplayPanel::chooseSecondFormat() {
    second_.display->setFormat(formatChosenIn(c_.secondFormatChoice));
}

void DisplayPanel::chooseSecondClock() {
    second_.display->setFollowed(display::FollowedClock(c_.secondClockChoice.currentIndex()));
}

}  // namespace veltaro
