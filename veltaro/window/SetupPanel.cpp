/*
 * Builds the set-up panel with its button and opens and closes it. The constructor creates the
 * controls and gathers references to them in one Settings object, through which the rest of the
 * program reads them live. Button presses and the auto-close ticker both change the frame and the
 * button's caption together, and load puts the switches in their starting state.
 */
#include "veltaro/window/SetupPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/time/Runtime.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"

namespace veltaro {

namespace {

// The button's text is also the state that onSetupClicked tests, so whatever shows or hides the
// frame must set the matching caption as well.
constexpr auto kClosedCaption = "SETUP";
constexpr auto kOpenCaption = "CLOSE";
constexpr int kAutoCloseMs = 20000;

QComboBox* portChoice(QWidget* panel) {
    auto* choice = placed(new QComboBox(panel), "portChoice", twipsRect(6240, 360, 615, 315));
    choice->setEditable(true);
    choice->addItems({"1", "2", "3", "4"});
    choice->setCurrentIndex(0);
    // Only a choice from the list selects a port: typing in the field, Enter or leaving
    // the field must not, so the field's own links to the list are cut.
    choice->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes typed text from its list by default, which could pick an
    // entry.
    choice->setCompleter(nullptr);
    // Must come after setEditable(true), which creates the line edit; before that lineEdit() is
    // null. The null signal and slot match every connection from the field to the combo box.
    QObject::disconnect(choice->lineEdit(), nullptr, choice, nullptr);
    return choice;
}

}  // namespace

SetupPanel::SetupPanel(QWidget& window, platform::Runtime& runtime)
    : button_(panelOpener(&window, "setupButton", kClosedCaption, 7320)),
      frame_(panelFrame(&window, "setupPanelFrame")),
      autoClose_(runtime.createTicker()) {
    autoClose_->setInterval(kAutoCloseMs);
    // The ticker waits for the first press of SETUP.
    autoClose_->setEnabled(false);
    autoClose_->setOnTick([this] { onAutoCloseTick(); });

    QFrame* panel = frame_;
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    inLanguage(designLabel(panel, "voiceHeading", {}, twipsRect(240, 120, 855, 255), heading), tr,
               QT_TR_NOOP("VOCE"));
    // The caption reaches tr as a variable, which the translation tools cannot extract, so each
    // caller marks its literal with QT_TR_NOOP.
    const auto box = [panel](const char* name, const char* caption, int left, int top,
                             int width, bool checked) {
        return inLanguage(designCheckBox(panel, name, {}, left, top, width, checked), tr, caption);
    };
    QCheckBox* startAnnouncement =
        box("startAnnouncementBox", QT_TR_NOOP(" PREPARAZIONE"), 240, 480, 1695, false);
    // The beep's switch is made after the language boxes, as designed.
    CueSwitches switches{
        box("landingCallBox", QT_TR_NOOP(" ATTERRAGGIO"), 240, 840, 1575, true),
        box("nineMinutesBox", QT_TR_NOOP("TO 9 MINUTI"), 240, 1200, 1335, true),
        box("eightMinutesBox", QT_TR_NOOP("TO 8 MINUTI"), 240, 1560, 1335, true),
        box("sevenMinutesBox", QT_TR_NOOP("TO 7 MINUTI"), 240, 1920, 1335, true),
        box("sixMinutesBox", QT_TR_NOOP("TO 6 MINUTI"), 240, 2280, 1335, true),
        box("fiveMinutesBox", QT_TR_NOOP("TO 5 MINUTI"), 240, 2640, 1335, true),
        box("fourMinutesBox", QT_TR_NOOP("TO 4 MINUTI"), 2040, 480, 1335, true),
        box("threeMinutesBox", QT_TR_NOOP("TO 3 MINUTI"), 2040, 840, 1335, true),
        box("twoMinutesBox", QT_TR_NOOP("TO 2 MINUTI"), 2040, 1200, 1335, true),
        box("oneMinuteBox", QT_TR_NOOP("TO 1 MINUTO"), 2040, 1560, 1455, true),
        box("thirtySecondsBox", QT_TR_NOOP("TO 30 SECONDI"), 2040, 1920, 1575, true),
        nullptr};
    italianBox_ = box("italianBox", QT_TR_NOOP("ITALIANO"), 2040, 2280, 1335, true);
    // The operator cannot change this box, but setChecked in load still works on it.
    italianBox_->setEnabled(false);
    englishBox_ = box("englishBox", QT_TR_NOOP("INGLESE"), 2040, 2640, 1335, true);
    englishBox_->setEnabled(false);
    // Fills the null pointer left in the last place above. This has to happen before Settings is
    // built, because Settings holds its own copy of the switches.
    switches.beep = box("beepBox", QT_TR_NOOP("BEEP"), 2040, 3000, 975, true);
    separatorLine(panel, "voiceTaskSeparator", 3720, 120, 3720, 3240);

    inLanguage(designLabel(panel, "taskHeading", {}, twipsRect(4200, 120, 735, 255), heading), tr,
               QT_TR_NOOP("TASK"));
    const auto option = [panel](const char* name, const char* caption, int top, int width) {
        return inLanguage(optionButton(panel, name, {}, 3840, top, width), tr, caption);
    };
    QRadioButton* tenMinutes = option("tenMinutesOption", QT_TR_NOOP("TO 10 MINUTI"), 600, 1455);
    tenMinutes->setChecked(true);
    QRadioButton* provaE = option("provaEOption", QT_TR_NOOP("PROVA E"), 960, 1335);
    QRadioButton* freeTime = option("freeTimeOption", QT_TR_NOOP("TO LIBERO"), 1320, 1215);
    QRadioButton* zok = option("zokOption", QT_TR_NOOP("ZOK"), 1680, 855);
    separatorLine(panel, "taskLoopSeparator", 3720, 2400, 6120, 2400);
    QCheckBox* loop = box("loopBox", QT_TR_NOOP("Loop"), 3840, 2520, 855, false);
    QCheckBox* keepOnTop =
        box("keepOnTopBox", QT_TR_NOOP("TIMER IN PRIMO PIANO"), 3840, 2880, 2175, false);
    separatorLine(panel, "taskPortSeparator", 6120, 120, 6120, 3360);

    designLabel(panel, "portHeading", "COM", twipsRect(6240, 120, 495, 255), heading);
    // Settings has reference members, which must be bound when it is created, so it is made only
    // after the controls exist. The port choice is created within this call. Settings owns none of
    // the controls.
    settings_ = std::make_unique<Settings>(Settings{*startAnnouncement, *loop, switches,
                                                    *tenMinutes, *provaE, *freeTime, *zok,
                                                    *keepOnTop, *portChoice(panel)});

    QObject::connect(button_, &QPushButton::clicked, frame_, [this] { onSetupClicked(); });
}

// Defined here because the header only forward-declares the ticker, and unique_ptr needs the
// complete type to delete it.
SetupPanel::~SetupPanel() = default;

// Leaves the task options, the loop box and the port as they stand.
void SetupPanel::load() {
    const Settings& s = *settings_;
    const CueSwitches& cues = s.cueSwitches;
    cues.nineMinutes->setChecked(true);
    s.startAnnouncementBox.setChecked(false);
    for (QCheckBox* box : {cues.eightMinutes, cues.landingCall, cues.sevenMinutes,
                           cues.sixMinutes, cues.fiveMinutes, cues.fourMinutes, cues.threeMinutes,
                           cues.twoMinutes, cues.oneMinute, italianBox_, englishBox_,
                           cues.thirtySeconds}) {
        box->setChecked(true);
    }
    s.keepOnTopBox.setChecked(false);
    cues.beep->setChecked(true);
}

void SetupPanel::setOnOpened(std::function<void()> onOpened) {
    onOpened_ = std::move(onOpened);
}

void SetupPanel::onSetupClicked() {
    // Done on closing presses too. With presses at 0 s (open), 5 s (close) and 15 s (open), the
    // tick at 20 s closes the panel 5 s after it was last opened.
    autoClose_->setEnabled(true);
    if (button_->text() == kClosedCaption) {
        frame_->show();
        // Above the panels' buttons, which the panels' place overlaps by a pixel.
        frame_->raise();
        button_->setText(kOpenCaption);
        // Called after the frame is shown and the caption changed, so isOpen() is already true
        // inside the callback. The test is needed because calling an empty std::function throws.
        if (onOpened_) {
            onOpened_();
        }
    } else {
        button_->setText(kClosedCaption);
        frame_->hide();
    }
}

void SetupPanel::onAutoCloseTick() {
    close();
    // Makes the repeating ticker fire once per start; the next press of SETUP then begins a full
    // 20 s.
    autoClose_->setEnabled(false);
}

// Has no further effect on a panel that is already closed, so a tick after the operator has closed
// it does no harm.
void SetupPanel::close() {
    button_->setText(kClosedCaption);
    frame_->hide();
}

// Stops just the ticker; an open panel stays open.
void SetupPanel::stopAutoClose() {
    autoClose_->setEnabled(false);
}

bool SetupPanel::isOpen() const {
    // Unlike isVisible(), this does not depend on the main window being shown: an opened panel
    // counts as open even while its window is hidden.
    return !frame_->isHidden();
}

}  // namespace veltaro
