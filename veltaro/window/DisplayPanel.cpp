#include "veltaro/window/DisplayPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QPushButton>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

display::SerialFormat formatChosenIn(const QComboBox& choice) {
    return display::serialFormats().value(choice.currentIndex(), display::SerialFormat::Classic);
}

}  // namespace

DisplayPanel::DisplayPanel(QWidget& window, PanelPlace& place, display::SerialDisplay& first,
                           Port second, platform::Dialogs& dialogs)
    : first_(first), second_(second), dialogs_(dialogs), window_(window) {
    QPushButton* button = panelOpener(&window, "displayButton", "DISPLAY", 6120);
    QFrame* panel = panelFrame(&window, "displayPanelFrame");
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    designLabel(panel, "firstPortHeading", "PORTA 1 (COM DEL SETUP)",
                twipsRect(240, 120, 4200, 255), heading);
    designLabel(panel, "secondPortHeading", "PORTA 2", twipsRect(240, 1080, 1695, 255), heading);
    struct Choice {
        QComboBox*& choice;
        const char* name;
        const char* caption;
        int top;
        QStringList items;
    };
    QStringList formats;
    for (display::SerialFormat format : display::serialFormats()) {
        formats << display::serialFormatName(format);
    }
    // In the order of display::FollowedClock.
    const QStringList clocks{"GRUPPO IN VOLO", "PREPARAZIONE SOVRAPPOSTA"};
    for (const Choice& c :
         {Choice{firstFormatChoice_, "firstFormatChoice", "FORMATO", 480, formats},
          Choice{secondPortChoice_, "secondPortChoice", "COM", 1440, {"-", "1", "2", "3", "4"}},
          Choice{secondFormatChoice_, "secondFormatChoice", "FORMATO", 1920, formats},
          Choice{secondClockChoice_, "secondClockChoice", "OROLOGIO", 2400, clocks}}) {
        designLabel(panel, (c.name + QByteArray("Label")).constData(), c.caption,
                    twipsRect(240, c.top + 30, 1215, 255), panel->font());
        c.choice = placed(new QComboBox(panel), c.name, twipsRect(1560, c.top, 3000, 315));
        c.choice->addItems(c.items);
    }

    place.add(*button, *panel);
    for (QComboBox* choice : {secondPortChoice_, secondFormatChoice_, secondClockChoice_}) {
        choice->setEnabled(second_.serial != nullptr);
    }
    // Only the operator's choices act: the program's own settings of a list do not.
    QObject::connect(firstFormatChoice_, &QComboBox::activated, panel,
                     [this] { chooseFirstFormat(); });
    QObject::connect(secondPortChoice_, &QComboBox::activated, panel,
                     [this] { chooseSecondPort(); });
    QObject::connect(secondFormatChoice_, &QComboBox::activated, panel,
                     [this] { chooseSecondFormat(); });
    QObject::connect(secondClockChoice_, &QComboBox::activated, panel,
                     [this] { chooseSecondClock(); });
}

void DisplayPanel::chooseFirstFormat() {
    first_.setFormat(formatChosenIn(*firstFormatChoice_));
}

void DisplayPanel::chooseSecondPort() {
    platform::SerialPort& port = *second_.serial;
    if (port.isOpen()) {
        (void)port.close();
    }
    if (secondPortChoice_->currentIndex() == 0) {
        return;
    }
    const int number = secondPortChoice_->currentText().toInt();
    if (!port.setPortNumber(number) || !port.open()) {
        secondPortChoice_->setCurrentIndex(0);
        dialogs_.openMessageBox(&window_, texts::kPortNotAvailable, texts::kPortTitle, platform::MessageButtons::Ok,
                                platform::MessageIcon::Critical);
        return;
    }
    second_.display->portOpened();
    dialogs_.openMessageBox(
        &window_, texts::portChosen(QString::number(number)), texts::kPortTitle, platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

void DisplayPanel::chooseSecondFormat() {
    second_.display->setFormat(formatChosenIn(*secondFormatChoice_));
}

void DisplayPanel::chooseSecondClock() {
    second_.display->setFollowed(display::FollowedClock(secondClockChoice_->currentIndex()));
}

}  // namespace veltaro
