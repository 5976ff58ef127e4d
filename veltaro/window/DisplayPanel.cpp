/*
 * Offers the operator list boxes for two serial displays and turns each pick into a call on the
 * display or serial port behind it. The constructor lays out the controls, keeps their captions in
 * the program's language and connects each list to its own choose method. Those methods read the
 * list back by index or text, so the order and wording of the items carry meaning. Only port 2 is
 * opened and closed here; for the first display the panel sets just the format.
 */
#include "veltaro/window/DisplayPanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

// An index outside the formats, such as the -1 of a list with nothing selected, gives Classic.
display::SerialFormat formatChosenIn(const QComboBox& choice) {
    return display::serialFormats().value(choice.currentIndex(), display::SerialFormat::Classic);
}

}  // namespace

DisplayPanel::DisplayPanel(QWidget& window, PanelPlace& place, display::SerialDisplay& first,
                           Port second, platform::Dialogs& dialogs)
    : first_(first), second_(second), dialogs_(dialogs), window_(window) {
    QPushButton* button = inLanguage(panelOpener(&window, "displayButton", {}, 6120), tr,
                                     QT_TR_NOOP("DISPLAY"));
    QFrame* panel = panelFrame(&window, "displayPanelFrame");
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    inLanguage(designLabel(panel, "firstPortHeading", {}, twipsRect(240, 120, 4200, 255), heading),
               tr, QT_TR_NOOP("PORTA 1 (COM DEL SETUP)"));
    inLanguage(designLabel(panel, "secondPortHeading", {}, twipsRect(240, 1080, 1695, 255), heading),
               tr, QT_TR_NOOP("PORTA 2"));
    // One row of the panel. `choice` refers to the member pointer itself, so the loop below both
    // creates the list and fills in the member; nothing may use these members before it has run.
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
    const QStringList clocks{QT_TR_NOOP("GRUPPO IN VOLO"), QT_TR_NOOP("PREPARAZIONE SOVRAPPOSTA")};
    for (const Choice& c :
         {Choice{firstFormatChoice_, "firstFormatChoice", QT_TR_NOOP("FORMATO"), 480, formats},
          Choice{secondPortChoice_, "secondPortChoice", QT_TR_NOOP("COM"), 1440, {"-", "1", "2", "3", "4"}},
          Choice{secondFormatChoice_, "secondFormatChoice", QT_TR_NOOP("FORMATO"), 1920, formats},
          Choice{secondClockChoice_, "secondClockChoice", QT_TR_NOOP("OROLOGIO"), 2400, clocks}}) {
        inLanguage(designLabel(panel, (c.name + QByteArray("Label")).constData(), {},
                               twipsRect(240, c.top + 30, 1215, 255), panel->font()),
                   tr, c.caption);
        c.choice = placed(new QComboBox(panel), c.name, twipsRect(1560, c.top, 3000, 315));
        c.choice->addItems(c.items);
    }
    // Rewrites the item texts in place instead of refilling the list, so the current index
    // survives a change of language. The captured clocks stay untranslated because tr() needs the
    // source texts as keys each time.
    followLanguage(*secondClockChoice_, [choice = secondClockChoice_, clocks] {
        for (int i = 0; i < clocks.size(); ++i) {
            choice->setItemText(i, tr(clocks[i].toUtf8().constData()));
        }
    });

    place.add(*button, *panel);
    // A disabled list cannot be activated, and that is what keeps the three methods for port 2
    // from dereferencing its null pointers: they make no test of their own.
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

// Closes an open port before looking at the choice, so "-" simply leaves it closed, and picking
// the number already in use closes and reopens it.
void DisplayPanel::chooseSecondPort() {
    platform::SerialPort& port = *second_.serial;
    if (port.isOpen()) {
        (void)port.close();
    }
    if (secondPortChoice_->currentIndex() == 0) {
        return;
    }
    const int number = secondPortChoice_->currentText().toInt();
    // open() is tried only when the number was accepted. If either fails the list goes back to
    // "-"; setCurrentIndex() does not emit activated, so this method is not entered again.
    if (!port.setPortNumber(number) || !port.open()) {
        secondPortChoice_->setCurrentIndex(0);
        dialogs_.openMessageBox(&window_, texts::translated(texts::kPortNotAvailable), texts::translated(texts::kPortTitle), platform::MessageButtons::Ok,
                                platform::MessageIcon::Critical);
        return;
    }
    second_.display->portOpened();
    dialogs_.openMessageBox(
        &window_, texts::portChosen(QString::number(number)), texts::translated(texts::kPortTitle), platform::MessageButtons::Ok, platform::MessageIcon::Information);
}

void DisplayPanel::chooseSecondFormat() {
    second_.display->setFormat(formatChosenIn(*secondFormatChoice_));
}

// The index becomes the enumerator by a plain cast, without the fallback formatChosenIn() has, so
// an item added to the list needs an enumerator of the same value.
void DisplayPanel::chooseSecondClock() {
    second_.display->setFollowed(display::FollowedClock(secondClockChoice_->currentIndex()));
}

}  // namespace veltaro
