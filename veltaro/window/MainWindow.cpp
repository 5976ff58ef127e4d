/*
 * Builds the main window from its parts, joins them by callbacks and signals, and runs the
 * program's start and end. The constructor makes and wires the parts; load() then sets the
 * starting values and keeps the window hidden until the about box's OK leads to showAfterAbout().
 * Button clicks and clock ticks go to the classic round or the F3K round, and the round publisher
 * then publishes the result for the displays. closeEvent(), endProgram() and the destructor share
 * the ended_ flag: it lets the window close and keeps the ports from being closed a second time.
 */
#include "veltaro/window/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScreen>

#include "platform/power/Inhibitor.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/callup/NameVoices.h"
#include "veltaro/callup/ProcessStarter.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/engine/RoundEngine.h"
#include "veltaro/round/RoundButtonPlace.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/window/AboutBox.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/window/ContestDesk.h"
#include "veltaro/window/ContestPanel.h"
#include "veltaro/window/DisplayLink.h"
#include "veltaro/window/DisplayPanel.h"
#include "veltaro/window/FaiPanel.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/window/LivePanel.h"
#include "veltaro/window/NoticeLine.h"
#include "veltaro/window/ProgramInfo.h"
#include "veltaro/window/RoundFace.h"
#include "veltaro/window/RoundOptions.h"
#include "veltaro/window/RoundPublisher.h"
#include "veltaro/window/SetupPanel.h"

namespace veltaro {

namespace {

// In twips, 1/1440 inch each: at 96 dpi, with 15 twips to the pixel, this is 730 by 551 pixels.
const QSize kClientSize = twipsSize(10950, 8265);
// The hexadecimal value in the note has its bytes in blue, green, red order, so C0, C0, 00 is
// written here as red 00, green C0, blue C0.
const QColor kBackColor(0x00, 0xC0, 0xC0);  // &H00C0C000: blue-green

// The picture behind the main window's controls: a light ellipse on grey.
QPixmap backgroundPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margins are 4% of the width on the left and right and 6% of the height at the top and
    // bottom: 0.04 + 0.92 + 0.04 = 1. At 730 pixels wide the grey border is about 29 pixels on
    // each side.
    const QRectF ellipse(size.width() * 0.04, size.height() * 0.06, size.width() * 0.92,
                         size.height() * 0.88);
    // The gradient is a circle whose radius is half the ellipse's width, so the darker end colour
    // is reached only at the left and right tips. The top and bottom edges, being nearer the
    // centre, stay lighter.
    QRadialGradient light(ellipse.center(), ellipse.width() / 2);
    light.setColorAt(0.0, QColor(0xFA, 0xFA, 0xF5));
    light.setColorAt(1.0, QColor(0xC8, 0xD2, 0xD2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(ellipse);
    return picture;
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    // move() places the frame's corner, title bar included, so the frame is what must be centred
    // and not the client area. Both callers show the window first, because the frame's margins are
    // not known before that.
    QRect frame = window.frameGeometry();
    // The available geometry leaves out the taskbar, so the window is centred in the space that is
    // really free.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

// The parts are made in the order their tickers and their listeners must run in: the
// round face first (the panels cover its status line), the serial displays before the
// round engine (its round is gone before them), the ports before the live page (a
// second's message goes to the boards before the page).
MainWindow::MainWindow(VeltaroServices services)
    : services_(services),
      displayFeed_(services.runtime),
      firstPortControl_(services.serial, services.runtime.engine()),
      cuePlayer_(services.sound, services.soundFolder) {
    setObjectName("mainWindow");
    // With CustomizeWindowHint Qt adds no title bar hints of its own, so just the ones listed here
    // apply: title, system menu and close button, with no minimise or maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The background picture below is painted once for this size and never scaled, so the size has
    // to stay fixed.
    setFixedSize(kClientSize);
    setWindowTitle(programTitle());
    setWindowIcon(programIcon());
    setFont(designFont(kDefaultPoints));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColor);
    setPalette(palette);
    background_ = backgroundPicture(kClientSize);

    face_ = std::make_unique<RoundFace>(*this, services_);
    notices_ = std::make_unique<NoticeLine>(face_->noticeLine());
    createRoundTickers();
    setupPanel_ = std::make_unique<SetupPanel>(*this, services_.runtime);
    const SetupPanel::Settings& setup = setupPanel_->settings();
    displayLink_ =
        std::make_unique<DisplayLink>(firstPortControl_, services_.dialogs, *this, setup.portChoice);
    // The two callbacks work in opposite directions: the panel place can close the set-up panel,
    // and opening the set-up panel closes the panels of the panel place. This keeps them from
    // covering each other in the place they share.
    panelPlace_ = std::make_unique<PanelPlace>([this] { setupPanel_->close(); });
    setupPanel_->setOnOpened([this] { panelPlace_->closeAll(); });
    roundOptions_ = std::make_unique<RoundOptions>(
        RoundOptions::Controls{setup.provaEOption, setup.tenMinutesOption, setup.freeTimeOption,
                               setup.zokOption, face_->workingTimeClock(), face_->statusLine(),
                               *setup.cueSwitches.threeMinutes, setup.keepOnTopBox},
        services_.dialogs, *this);
    RoundFace& face = *face_;
    roundButtonPlace_ = std::make_unique<RoundButtonPlace>(
        std::vector<QPushButton*>{&face.startButton(), &face.stopButton(), &face.resetButton()},
        services_.runtime);
    // The sequencer drives the face's controls through references, so face_, setupPanel_,
    // roundOptions_ and roundButtonPlace_ must exist by now, and createRoundTickers() must have
    // filled roundTickers_.
    sequencer_ = std::make_unique<RoundSequencer>(
        RoundControls{face.roundClock(), face.preparationClock(), face.workingTimeClock(),
                      face.bigDisplay(), face.statusLine(), face.startButton(), face.stopButton(),
                      face.resetButton(), face.landingButton(), setup.startAnnouncementBox,
                      setup.loopBox, setup.zokOption},
        roundTickers_, CueChecks{face.roundClock(), setup.cueSwitches, cueFlags_, cuePlayer_},
        *roundOptions_, *roundButtonPlace_, services_.dialogs, *this);
    faiPanel_ = std::make_unique<FaiPanel>(*this, *panelPlace_, services_.settingsFile);
    createDisplayPorts();
    roundEngine_ =
        std::make_unique<engine::RoundEngine>(services_.runtime, services_.sound, displayFeed_);
    faiRound_ = std::make_unique<FaiRound>(
        FaiRound::Controls{face.bigDisplay(), face.statusLine(), face.startButton(),
                           face.stopButton(), face.resetButton(), face.roundClock()},
        *roundButtonPlace_, services_.runtime, *roundEngine_,
        FaiVoiceFolders{services_.faiVoiceFolder, services_.soundOverrideFolder},
        services_.cueProfile, services_.inhibitor);
    if (services_.inhibitor != nullptr) {
        // In the notice line: a box would stand in front of STOP, and the status line is
        // the round's.
        services_.inhibitor->setOnUnavailable([this](const platform::Status& status) {
            notices_->add(texts::translated(texts::kCannotKeepAwake), status.reason());
        });
    }
    // Relies on createDisplayPorts() having run: the first display is dereferenced, while the two
    // pointers for port 2 are both null when there is no such port.
    displayPanel_ = std::make_unique<DisplayPanel>(
        *this, *panelPlace_, *firstPortDisplay_,
        DisplayPanel::Port{secondPortControl_.get(), secondPortDisplay_.get()},
        services_.dialogs);
    livePanel_ = std::make_unique<LivePanel>(*this, *panelPlace_, displayFeed_, services_.runtime,
                                             services_.settingsFile);
    // Comes after the F3K round, the live page and the displays, which the contest desk receives,
    // and before the publisher, which needs the desk's run.
    createContestParts();
    roundPublisher_ = std::make_unique<RoundPublisher>(
        RoundPublisher::Sources{*faiRound_, contestDesk_->run(), roundTickers_, face.resetButton(),
                                face.bigDisplay(), face.roundClock()},
        services_.runtime, displayFeed_);
    // These callbacks use roundPublisher_, so they are set only once it exists. When the F3K round
    // holds the window, the classic clocks and their headings are hidden; when it lets go, they
    // come back.
    faiRound_->setOnShown([this] {
        roundPublisher_->publish();
        face_->showClassicSettings(!faiRound_->holdsWindow());
    });
    contestDesk_->setOnActiveChanged(
        [this](bool active) { roundPublisher_->setDayRunning(active); });
    // Must stay last: the handlers keep references to the sequencer and the publisher, which have
    // to be in place already.
    connectRoundButtons();
}

// After endProgram() the ports are already closed. Otherwise they are closed here, in the body,
// while the display link and the port controls still exist; the members are destroyed only
// afterwards.
MainWindow::~MainWindow() {
    // Unloading without the close prompt still releases the port.
    if (!ended_) {
        closePorts();
    }
}

void MainWindow::createRoundTickers() {
    // Gives a ticker its interval in milliseconds and leaves it switched off, so nothing ticks
    // until a round enables it.
    const auto ticker = [this](int intervalMs) {
        std::unique_ptr<platform::Ticker> created = services_.runtime.createTicker();
        created->setInterval(intervalMs);
        created->setEnabled(false);
        return created;
    };
    roundTickers_.landing = ticker(10);
    roundTickers_.preparation = ticker(10);
    roundTickers_.workingTime = ticker(10);
    roundTickers_.minuteBeep = ticker(10);
    roundTickers_.cueFlagReset = ticker(1);
    roundTickers_.zokPreparation = ticker(10);
}

// Each port has one writer, its serial display, fed from the display feed; port 1 also
// shows the classic round's big display.
void MainWindow::createDisplayPorts() {
    firstPortDisplay_ = std::make_unique<display::SerialDisplay>(services_.serial, displayFeed_,
                                                                services_.runtime);
    firstPortDisplay_->setMirrorsBigDisplay(true);
    // The control and the display of port 2 are made together, so they are either both set or both
    // null, and testing one is enough.
    if (services_.secondSerial != nullptr) {
        secondPortControl_ = std::make_unique<platform::QueuedSerialPort>(
            *services_.secondSerial, services_.runtime.engine());
        secondPortDisplay_ = std::make_unique<display::SerialDisplay>(
            *services_.secondSerial, displayFeed_, services_.runtime);
    }
}

void MainWindow::createContestParts() {
    // The services may bring their own process starter. If not, the window makes one and keeps it
    // in ownProcesses_, declared before nameVoices_ and therefore destroyed after it, since the
    // name voices are handed a reference to it.
    callup::ProcessStarter* processes = services_.processes;
    if (processes == nullptr) {
        ownProcesses_ = std::make_unique<callup::QtProcessStarter>();
        processes = ownProcesses_.get();
    }
    callup::NameVoices::Settings voiceSettings;
    // An empty folder is not passed on, so the default of the voice settings stays in force.
    if (!services_.voiceCacheFolder.isEmpty()) {
        voiceSettings.cacheFolder = services_.voiceCacheFolder;
    }
    voiceSettings.renderScript = services_.renderScript;
    nameVoices_ =
        std::make_unique<callup::NameVoices>(services_.runtime, *processes, voiceSettings);
    contestPanel_ = std::make_unique<ContestPanel>(*this, *panelPlace_, services_.dialogs,
                                                   *nameVoices_,
                                                   ContestFiles(services_.contestFolder),
                                                   services_.runtime);
    contestDesk_ = std::make_unique<ContestDesk>(
        ContestDesk::Parts{services_, displayFeed_, *face_, *notices_, *faiPanel_,
                           *contestPanel_, *faiRound_, *nameVoices_, *livePanel_,
                           *firstPortDisplay_, secondPortDisplay_.get()},
        *this);
    // Set only after the desk has been made, because the callback dereferences contestDesk_
    // whenever the plan changes.
    faiPanel_->setOnPlanChanged([this] { contestDesk_->prepareDay(); });
}

void MainWindow::connectRoundButtons() {
    RoundFace& face = *face_;
    RoundSequencer& round = *sequencer_;
    RoundPublisher& publisher = *roundPublisher_;
    // The task chosen at START picks the round; STOP and RESET act on the round shown.
    // Each handler that can change the round publishes it once done.
    connect(&face.startButton(), &QPushButton::clicked, this, [this, &round, &publisher] {
        // settle() comes before the choice of task, so it precedes a classic start as well as an
        // F3K one. A null task means that the classic round is chosen.
        faiRound_->settle();
        if (const fai::Task* task = faiPanel_->chosenTask()) {
            faiRound_->start(*task, faiPanel_->planOptions(), faiPanel_->language());
        } else {
            round.onStartClicked();
        }
        publisher.publish();
    });
    connect(&face.stopButton(), &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->active() ? faiRound_->stop() : round.onStopClicked();
        publisher.publish();
    });
    connect(&face.resetButton(), &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->active() ? faiRound_->reset() : round.onResetClicked();
        publisher.publish();
    });
    connect(&face.landingButton(), &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->settle();
        round.onLandingClicked();
        publisher.publish();
    });
    face.preparationClock().setOnClick([&round] { round.onPreparationClockClicked(); });
    face.workingTimeClock().setOnClick([&round] { round.onWorkingTimeClockClicked(); });
    RoundTickers& tickers = roundTickers_;
    // Pairs each ticker with the sequencer method for its phase, so that all four publish after
    // their tick in the same way. The capture phase = phase makes a copy of the structured
    // binding, which C++17 does not let a lambda capture by its name alone.
    for (const auto& [ticker, phase] :
         {std::pair{tickers.landing.get(), &RoundSequencer::onLandingTick},
          std::pair{tickers.preparation.get(), &RoundSequencer::onPreparationTick},
          std::pair{tickers.workingTime.get(), &RoundSequencer::onWorkingTimeTick},
          std::pair{tickers.zokPreparation.get(), &RoundSequencer::onZokPreparationTick}}) {
        ticker->setOnTick([&round, &publisher, phase = phase] {
            (round.*phase)();
            publisher.publish();
        });
    }
    // These two stay out of the table above because their ticks are not followed by a publish.
    tickers.minuteBeep->setOnTick([&round] { round.onMinuteBeepTick(); });
    tickers.cueFlagReset->setOnTick([&round] { round.onCueFlagResetTick(); });

    // Connected at the end of construction, so the text the label was created with is not
    // reported; the first text reported is the one load() sets.
    connect(&face.bigDisplay(), &NotifyingLabel::textChanged, this,
            [this] { roundPublisher_->bigDisplayChanged(); });
    const SetupPanel::Settings& setup = setupPanel_->settings();
    // activated comes only from a choice the operator makes, not from an index set by the program.
    // The link changes the port first, and the serial display is told afterwards.
    connect(&setup.portChoice, &QComboBox::activated, this, [this] {
        displayLink_->choosePort();
        firstPortDisplay_->portOpened();
    });
    // clicked is not emitted by setChecked(), so an option checked by the program does not come
    // back through this handler.
    for (QRadioButton* option :
         {&setup.provaEOption, &setup.tenMinutesOption, &setup.freeTimeOption, &setup.zokOption}) {
        connect(option, &QRadioButton::clicked, this,
                [this, option] { roundOptions_->onOptionClicked(*option); });
    }
    connect(&setup.keepOnTopBox, &QCheckBox::clicked, this,
            [this] { roundOptions_->onKeepOnTopClicked(); });
}

ClockClient& MainWindow::roundClock() {
    return face_->roundClock();
}

ClockClient& MainWindow::preparationClock() {
    return face_->preparationClock();
}

ClockClient& MainWindow::workingTimeClock() {
    return face_->workingTimeClock();
}

const platform::Ticker& MainWindow::setupAutoCloseTicker() const {
    return setupPanel_->autoCloseTicker();
}

std::shared_ptr<contest::ContestStore> MainWindow::contestStore() const {
    return contestPanel_->store();
}

void MainWindow::load(const StartupFindings& found) {
    // The port is opened before any text is set, so that the first display message finds it open.
    // A failure is kept until the notices are added further down.
    const bool displayConnected = displayLink_->openAtStartup();
    ClockClient& preparation = face_->preparationClock();
    preparation.stringToClock("00.00.30");
    face_->workingTimeClock().stringToClock("00.10.00");
    // Sends the first display message, built from the round clock, which still
    // shows the zeros of a new clock at this point.
    face_->bigDisplay().setText(preparation.clockToString());
    // Set only after the big display. Both then show 00.00.30, although the first message was
    // built with the zeros.
    face_->roundClock().stringToClock(preparation.clockToString());
    face_->statusLine().setText(texts::translated(texts::kReady));
    cueFlags_.clear();
    setupPanel_->load();
    // Follows the set-up panel's load, so this choice of option has the last word.
    roundOptions_->select(setupPanel_->settings().tenMinutesOption);
    livePanel_->load();
    // Each finding adds its own notice, so between none and three of them can stand in the line
    // after start-up.
    if (!displayConnected) {
        notices_->add(texts::translated(texts::kStartupPortMissing));
    }
    if (found.clockSource == platform::component::ClassSource::UnregisteredOnly) {
        notices_->add(texts::translated(texts::kClockNotRegistered));
    }
    if (!found.cueProfileRefused.isEmpty()) {
        notices_->add(texts::cueProfileRefused(found.cueProfileRefused));
    }
    face_->stopButton().hide();
    face_->resetButton().hide();
    roundPublisher_->publish();

    hide();
    // The window is the box's parent and deletes it at the latest with itself. aboutBox_ is a
    // QPointer, which turns null by itself when the box is deleted.
    aboutBox_ = new AboutBox(services_.dialogs, this, services_.runtime.scheduling());
    connect(aboutBox_, &AboutBox::okPressed, this, [this] { showAfterAbout(); });
    aboutBox_->show();
    centreOnScreen(*aboutBox_);
}

AboutBox* MainWindow::aboutBox() const {
    return aboutBox_.data();
}

// The window is shown and centred first, so it is already on the screen when the desk offers to
// resume.
void MainWindow::showAfterAbout() {
    show();
    centreOnScreen(*this);
    contestDesk_->offerResume();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close request that comes while the prompt is open is refused without opening a second
    // prompt.
    if (!ended_ && !closePromptOpen_) {
        askToEnd();
    }
    // Yes closes the window again once the program has ended, or has already ended it
    // when answered at once.
    event->setAccepted(ended_);
}

// While the prompt is open a running round goes on; No leaves it as if nothing happened.
void MainWindow::askToEnd() {
    // Set before the box is opened, because the answer may arrive before openMessageBox() returns.
    // Either answer clears it again, so after No the next close request asks anew.
    closePromptOpen_ = true;
    services_.dialogs.openMessageBox(this, texts::translated(texts::kClosePrompt), texts::translated(texts::kClosePromptTitle),
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None,
                                     [this](platform::MessageAnswer answer) {
                                         closePromptOpen_ = false;
                                         if (answer == platform::MessageAnswer::Yes) {
                                             // Has to run before close(), since closeEvent()
                                             // accepts only once ended_ is true.
                                             endProgram();
                                             close();
                                         }
                                     });
}

void MainWindow::endProgram() {
    closePorts();
    ended_ = true;
    faiRound_->end();
    contestDesk_->end();
    // Nothing of the window may run once the operator has said Yes.
    const RoundTickers& round = roundTickers_;
    for (platform::Ticker* ticker :
         {round.landing.get(), round.preparation.get(), round.workingTime.get(),
          round.minuteBeep.get(), round.cueFlagReset.get(), round.zokPreparation.get()}) {
        ticker->setEnabled(false);
    }
    setupPanel_->stopAutoClose();
    roundPublisher_->end();
    // Emitted last, so that listeners find the ports closed and the tickers stopped.
    emit programEnded();
}

void MainWindow::closePorts() {
    displayLink_->close();
    // Port 2 may be missing or never opened. The result of closing it is dropped, because both
    // callers are ending the window anyway.
    if (secondPortControl_ && secondPortControl_->isOpen()) {
        (void)secondPortControl_->close();
    }
}

void MainWindow::paintEvent(QPaintEvent*) {
    // The picture has the window's fixed size, so drawing it once from the corner covers the whole
    // background colour.
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace veltaro
