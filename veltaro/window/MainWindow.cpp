#include "veltaro/window/MainWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include "platform/power/Inhibitor.h"
#include "platform/serial/SerialPort.h"
#include "platform/ui/Dialogs.h"
#include "veltaro/window/AboutBox.h"
#include "veltaro/window/ContestPanel.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/widgets/CorrectedSpinBox.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/window/DisplayLink.h"
#include "veltaro/window/DisplayPanel.h"
#include "veltaro/window/FaiPanel.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/window/LivePanel.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/window/ProgramInfo.h"
#include "veltaro/window/RoundOptions.h"
#include "veltaro/window/RoundPublisher.h"
#include "veltaro/window/SetupPanel.h"
#include "veltaro/callup/NameVoices.h"
#include "veltaro/callup/ProcessStarter.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/console/ConsoleWindow.h"
#include "veltaro/day/DayResume.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/engine/RoundEngine.h"
#include "veltaro/round/RoundButtonPlace.h"
#include "veltaro/round/RoundSequencer.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

const QSize kClientSize = twipsSize(10950, 8265);
const QColor kBackColor(0x00, 0xC0, 0xC0);  // &H00C0C000: blue-green
const QColor kPanelColor(0xE0, 0xE0, 0xE0);
const QColor kLineColor(0x40, 0x40, 0x40);
constexpr double kDefaultPoints = 8;
constexpr double kPanelPoints = 7.5;

// The picture behind the main window's controls: a light ellipse on grey.
QPixmap backgroundPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ellipse(size.width() * 0.04, size.height() * 0.06, size.width() * 0.92,
                         size.height() * 0.88);
    QRadialGradient light(ellipse.center(), ellipse.width() / 2);
    light.setColorAt(0.0, QColor(0xFA, 0xFA, 0xF5));
    light.setColorAt(1.0, QColor(0xC8, 0xD2, 0xD2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(ellipse);
    return picture;
}

// The saved property set of a clock, stored as text with the window.
platform::component::PropertyBag savedClockProperties(const QString& clockName) {
    QFile file(QStringLiteral(":/veltaro/%1.properties").arg(clockName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return platform::component::PropertyBag::fromText(QString::fromUtf8(file.readAll()));
}

template <typename Control>
Control* placed(Control* control, const char* name, QRect geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              const QFont& font) {
    auto* control = placed(new QLabel(text, parent), name, geometry);
    control->setFont(font);
    // What a label shows may come from a contest (its name, a group's, a pilot's): shown
    // as written, never read as markup.
    control->setTextFormat(Qt::PlainText);
    return control;
}

QPushButton* colouredButton(QWidget* parent, const char* name, const QString& text, QRect geometry,
                            const QColor& colour, const QFont& font) {
    auto* button = placed(new QPushButton(text, parent), name, geometry);
    button->setFont(font);
    // Disabled, the colour washed out towards grey and the caption greyed, flat: a button
    // that cannot be pressed must not look as if it could.
    const QColor washed = QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation() / 4,
                                          std::min(255, colour.value() / 2 + 110));
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black;"
                                         " border: 2px outset %1; }"
                                         "QPushButton:pressed { border-style: inset; }"
                                         "QPushButton:focus { border-color: %2; }"
                                         "QPushButton:disabled { background-color: %3;"
                                         " color: #6e6e6e; border: 1px solid #9a9a9a; }")
                              .arg(colour.name(), colour.darker(160).name(), washed.name()));
    return button;
}

// Check boxes and option buttons of the set-up panel are one standard row high.
constexpr int kRowHeightTwips = 255;

QCheckBox* checkBox(QWidget* panel, const char* name, const QString& caption, int left, int top,
                    int width, bool checked) {
    auto* box =
        placed(new QCheckBox(caption, panel), name, twipsRect(left, top, width, kRowHeightTwips));
    box->setChecked(checked);
    return box;
}

QRadioButton* optionButton(QWidget* panel, const char* name, const QString& caption, int left,
                           int top, int width) {
    return placed(new QRadioButton(caption, panel), name,
                  twipsRect(left, top, width, kRowHeightTwips));
}

// A straight line between two points, one pixel wide.
QFrame* line(QWidget* panel, const char* name, int x1, int y1, int x2, int y2) {
    const QRect ends = twipsRect(x1, y1, x2 - x1, y2 - y1);
    auto* control = placed(
        new QFrame(panel), name,
        QRect(ends.left(), ends.top(), std::max(ends.width(), 1), std::max(ends.height(), 1)));
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, kLineColor);
    control->setPalette(palette);
    return control;
}

// A panel in the place of the set-up panel, hidden until its button opens it. Created
// after the status line so that, when shown, it covers it.
QFrame* panelFrame(QWidget* window, const char* name) {
    auto* panel = placed(new QFrame(window), name, twipsRect(1800, 3720, 7335, 3375));
    panel->setFrameShape(QFrame::Box);
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, kPanelColor);
    panel->setPalette(palette);
    // A little smaller than the window's own font, so the longest captions fit
    // the designed widths.
    panel->setFont(designFont(kPanelPoints));
    panel->hide();
    return panel;
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

MainWindow::MainWindow(VeltaroServices services)
    : services_(services),
      displayFeed_(services.runtime),
      firstPortControl_(services.serial, services.runtime.engine()),
      cuePlayer_(services.sound, services.soundFolder) {
    setObjectName("mainWindow");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientSize);
    setWindowTitle(programTitle());
    setWindowIcon(programIcon());
    setFont(designFont(kDefaultPoints));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColor);
    setPalette(palette);
    background_ = backgroundPicture(kClientSize);

    createControls();
    createSetupPanel();
    createFaiPanel();
    createContestPanel();
    createDisplayPanel();
    createLivePanel();
    createTickers();

    displayLink_ =
        std::make_unique<DisplayLink>(firstPortControl_, services_.dialogs, *this, *portChoice_);
    setupPanel_ =
        std::make_unique<SetupPanel>(*setupButton_, *setupPanelFrame_, *setupAutoCloseTicker_);
    panelPlace_ = std::make_unique<PanelPlace>(*setupPanel_);
    roundOptions_ = std::make_unique<RoundOptions>(
        RoundOptions::Controls{*provaEOption_, *tenMinutesOption_, *freeTimeOption_, *zokOption_,
                               *workingTimeClock_, *statusLine_, *threeMinutesBox_, *keepOnTopBox_},
        services_.dialogs, *this);
    const CueSwitches cueSwitches{landingCallBox_,  nineMinutesBox_,   eightMinutesBox_,
                                  sevenMinutesBox_, sixMinutesBox_,    fiveMinutesBox_,
                                  fourMinutesBox_,  threeMinutesBox_,  twoMinutesBox_,
                                  oneMinuteBox_,    thirtySecondsBox_, beepBox_};
    roundButtonPlace_ = std::make_unique<RoundButtonPlace>(
        std::vector<QPushButton*>{startButton_, stopButton_, resetButton_}, services_.runtime);
    sequencer_ = std::make_unique<RoundSequencer>(
        RoundControls{*roundClock_, *preparationClock_, *workingTimeClock_, *bigDisplay_,
                      *statusLine_, *startButton_, *stopButton_, *resetButton_, *landingButton_,
                      *startAnnouncementBox_, *loopBox_, *zokOption_},
        roundTickers_, CueChecks{*roundClock_, cueSwitches, cueFlags_, cuePlayer_}, *roundOptions_,
        *roundButtonPlace_, services_.dialogs, *this);
    faiPanel_ = std::make_unique<FaiPanel>(
        FaiPanel::Controls{*faiButton_, *faiPanelFrame_, *taskChoice_, *ruleLine_,
                           *preparationChoice_, *audioLeadChoice_, *languageChoice_},
        *panelPlace_, services_.settingsFile);
    // The serial displays before the round engine: the engine's round is gone before them.
    firstPortDisplay_ = std::make_unique<display::SerialDisplay>(services_.serial, displayFeed_,
                                                                services_.runtime);
    firstPortDisplay_->setMirrorsBigDisplay(true);
    if (services_.secondSerial != nullptr) {
        secondPortControl_ = std::make_unique<platform::QueuedSerialPort>(
            *services_.secondSerial, services_.runtime.engine());
        secondPortDisplay_ = std::make_unique<display::SerialDisplay>(
            *services_.secondSerial, displayFeed_, services_.runtime);
    }
    roundEngine_ =
        std::make_unique<engine::RoundEngine>(services_.runtime, services_.sound, displayFeed_);
    faiRound_ = std::make_unique<FaiRound>(
        FaiRound::Controls{*bigDisplay_, *statusLine_, *startButton_, *stopButton_, *resetButton_,
                           *roundClock_},
        *roundButtonPlace_, services_.runtime, *roundEngine_,
        FaiVoiceFolders{services_.faiVoiceFolder, services_.soundOverrideFolder},
        services_.cueProfile, services_.inhibitor);
    if (services_.inhibitor != nullptr) {
        // In the notice line: a box would stand in front of STOP, and the status line is
        // the round's.
        services_.inhibitor->setOnUnavailable(
            [this](const platform::Status&) { addNotice(texts::kCannotKeepAwake); });
    }
    displayPanel_ = std::make_unique<DisplayPanel>(
        DisplayPanel::Controls{*displayButton_, *displayPanelFrame_, *firstFormatChoice_,
                               *secondPortChoice_, *secondFormatChoice_, *secondClockChoice_},
        *panelPlace_, *firstPortDisplay_,
        DisplayPanel::Port{secondPortControl_.get(), secondPortDisplay_.get()}, services_.dialogs,
        *this);
    // After the serial ports: a second's message goes to the boards before the page.
    livePanel_ = std::make_unique<LivePanel>(
        LivePanel::Controls{*liveButton_, *livePanelFrame_, *liveOnBox_, *livePortChoice_,
                            *liveAddressChoice_, *liveAddressLine_, *liveQrCode_},
        *panelPlace_, displayFeed_, services_.runtime, services_.settingsFile);

    callup::ProcessStarter* processes = services_.processes;
    if (processes == nullptr) {
        ownProcesses_ = std::make_unique<callup::QtProcessStarter>();
        processes = ownProcesses_.get();
    }
    callup::NameVoices::Settings voiceSettings;
    if (!services_.voiceCacheFolder.isEmpty()) {
        voiceSettings.cacheFolder = services_.voiceCacheFolder;
    }
    voiceSettings.renderScript = services_.renderScript;
    nameVoices_ =
        std::make_unique<callup::NameVoices>(services_.runtime, *processes, voiceSettings);
    contestPanel_ = std::make_unique<ContestPanel>(
        ContestPanel::Controls{*contestButton_, *contestPanelFrame_, *contestLine_,
                               *newContestButton_, *openContestButton_, *importCsvButton_,
                               *exportCsvButton_, *contestTableButton_, *takeBackDrawButton_,
                               *voicesLine_, *gapChoice_, *overlapBox_, *contestLanguageChoice_, *shorteningChoice_},
        *panelPlace_, services_.dialogs, *this, *nameVoices_,
        ContestFiles(services_.contestFolder), services_.runtime);
    contestRun_ = std::make_unique<ContestRun>(
        ContestRun::Controls{*bigDisplay_, *statusLine_, *dayLine_, *startDayButton_,
                             *pauseDayButton_, *interruptDayButton_, *reflyButton_, *skipButton_,
                             *backButton_, *roundClock_},
        ContestRun::Services{
            services_.runtime, services_.sound, *nameVoices_, displayFeed_,
            FaiVoiceFolders{services_.faiVoiceFolder, services_.soundOverrideFolder},
            services_.cueProfile, services_.inhibitor});
    roundPublisher_ = std::make_unique<RoundPublisher>(
        RoundPublisher::Sources{*faiRound_, *contestRun_, roundTickers_, *resetButton_,
                                *bigDisplay_, *roundClock_},
        services_.runtime, displayFeed_);
    faiRound_->setOnShown([this] {
        roundPublisher_->publish();
        showClassicSettings(!faiRound_->holdsWindow());
    });
    connectHandlers();
}

MainWindow::~MainWindow() {
    // Unloading without the close prompt still releases the port.
    if (!ended_) {
        displayLink_->close();
        closeSecondPort();
    }
}

void MainWindow::createControls() {
    preparationHeading_ = label(this, "preparationHeading", "PREPARAZIONE",
                                twipsRect(2520, 1080, 1695, 255), designFont(10));
    workingTimeHeading_ = label(this, "workingTimeHeading", "TEMPO OPERATIVO",
                                twipsRect(6720, 1080, 1935, 255), designFont(10));

    struct ClockPlace {
        std::unique_ptr<ClockClient>& clock;
        const char* name;
        const char* savedAs;  // the saved property set
        int left;
        int top;
    };
    for (const ClockPlace& place :
         {ClockPlace{preparationClock_, "preparationClock", "Clock2", 2400, 1440},
          ClockPlace{workingTimeClock_, "workingTimeClock", "Clock3", 6840, 1440},
          ClockPlace{roundClock_, "roundClock", "Clock1", 4440, 240}}) {
        const platform::component::PropertyBag saved = savedClockProperties(place.savedAs);
        place.clock = std::make_unique<ClockClient>(services_.componentHost, services_.runtime,
                                                    services_.dialogs, this, saved);
        QWidget* widget = place.clock->widget();
        widget->setObjectName(place.name);
        widget->move(twipsToPixels(place.left), twipsToPixels(place.top));
        // The host keeps the size it saved with the window.
        widget->resize(himetricToPixels(saved.read("_ExtentX", 2963).toInt()),
                       himetricToPixels(saved.read("_ExtentY", 556).toInt()));
    }
    roundClock_->widget()->hide();

    bigDisplay_ = placed(new NotifyingLabel("00.00.00", this), "bigDisplay",
                         twipsRect(2040, 2280, 6855, 1455));
    bigDisplay_->setFont(designFont(72, /*bold=*/false, /*italic=*/true));
    bigDisplay_->setAlignment(Qt::AlignCenter);
    statusLine_ = label(this, "statusLine", texts::kReadyAfterOption, twipsRect(2040, 3720, 6615, 615),
                        designFont(22));
    statusLine_->setAlignment(Qt::AlignCenter);
    // Notices that must be read whole and must not take the round's status from the
    // status line: one a line, each wrapped when it needs it, room for four lines.
    noticeLine_ = label(this, "noticeLine", QString(), twipsRect(2040, 4335, 6615, 1080),
                        designFont(10, /*bold=*/true));
    noticeLine_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    noticeLine_->setWordWrap(true);
    noticeLine_->setTextFormat(Qt::PlainText);

    const QFont roundButtonFont = designFont(24, /*bold=*/true);
    const QRect roundButtonPlace = twipsRect(3960, 7320, 2895, 615);
    startButton_ = colouredButton(this, "startButton", "START", roundButtonPlace, QColor(0, 192, 0),
                                  roundButtonFont);
    stopButton_ = colouredButton(this, "stopButton", "STOP", roundButtonPlace, QColor(255, 0, 0),
                                 roundButtonFont);
    stopButton_->hide();
    resetButton_ = colouredButton(this, "resetButton", "RESET", roundButtonPlace,
                                  QColor(255, 255, 0), roundButtonFont);
    resetButton_->hide();
    landingButton_ =
        colouredButton(this, "landingButton", "ATTERRAGGIO", twipsRect(9240, 7320, 1455, 495),
                       QColor(255, 255, 0), designFont(kDefaultPoints, /*bold=*/true));
    landingButton_->hide();
    setupButton_ = colouredButton(this, "setupButton", "SETUP", twipsRect(120, 7320, 1695, 495),
                                  QColor(192, 192, 192), designFont(18));
    faiButton_ = colouredButton(this, "faiButton", "F3K", twipsRect(120, 6720, 1695, 495),
                                QColor(192, 192, 192), designFont(18));
    // 6120 and 5520 are kept for the buttons of the displays' panels.
    contestButton_ = colouredButton(this, "contestButton", "GARA", twipsRect(120, 4920, 1695, 495),
                                    QColor(192, 192, 192), designFont(18));
    displayButton_ =
        colouredButton(this, "displayButton", "DISPLAY", twipsRect(120, 6120, 1695, 495),
                       QColor(192, 192, 192), designFont(18));
    liveButton_ = colouredButton(this, "liveButton", "WEB", twipsRect(120, 5520, 1695, 495),
                                 QColor(192, 192, 192), designFont(18));
}

void MainWindow::createSetupPanel() {
    setupPanelFrame_ = panelFrame(this, "setupPanelFrame");
    QFrame* panel = setupPanelFrame_;

    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    label(panel, "voiceHeading", "VOCE", twipsRect(240, 120, 855, 255), heading);
    startAnnouncementBox_ =
        checkBox(panel, "startAnnouncementBox", " PREPARAZIONE", 240, 480, 1695, false);
    landingCallBox_ = checkBox(panel, "landingCallBox", " ATTERRAGGIO", 240, 840, 1575, true);
    nineMinutesBox_ = checkBox(panel, "nineMinutesBox", "TO 9 MINUTI", 240, 1200, 1335, true);
    eightMinutesBox_ = checkBox(panel, "eightMinutesBox", "TO 8 MINUTI", 240, 1560, 1335, true);
    sevenMinutesBox_ = checkBox(panel, "sevenMinutesBox", "TO 7 MINUTI", 240, 1920, 1335, true);
    sixMinutesBox_ = checkBox(panel, "sixMinutesBox", "TO 6 MINUTI", 240, 2280, 1335, true);
    fiveMinutesBox_ = checkBox(panel, "fiveMinutesBox", "TO 5 MINUTI", 240, 2640, 1335, true);
    fourMinutesBox_ = checkBox(panel, "fourMinutesBox", "TO 4 MINUTI", 2040, 480, 1335, true);
    threeMinutesBox_ = checkBox(panel, "threeMinutesBox", "TO 3 MINUTI", 2040, 840, 1335, true);
    twoMinutesBox_ = checkBox(panel, "twoMinutesBox", "TO 2 MINUTI", 2040, 1200, 1335, true);
    oneMinuteBox_ = checkBox(panel, "oneMinuteBox", "TO 1 MINUTO", 2040, 1560, 1455, true);
    thirtySecondsBox_ =
        checkBox(panel, "thirtySecondsBox", "TO 30 SECONDI", 2040, 1920, 1575, true);
    italianBox_ = checkBox(panel, "italianBox", "ITALIANO", 2040, 2280, 1335, true);
    italianBox_->setEnabled(false);
    englishBox_ = checkBox(panel, "englishBox", "INGLESE", 2040, 2640, 1335, true);
    englishBox_->setEnabled(false);
    beepBox_ = checkBox(panel, "beepBox", "BEEP", 2040, 3000, 975, true);
    line(panel, "voiceTaskSeparator", 3720, 120, 3720, 3240);

    label(panel, "taskHeading", "TASK", twipsRect(4200, 120, 735, 255), heading);
    tenMinutesOption_ = optionButton(panel, "tenMinutesOption", "TO 10 MINUTI", 3840, 600, 1455);
    tenMinutesOption_->setChecked(true);
    provaEOption_ = optionButton(panel, "provaEOption", "PROVA E", 3840, 960, 1335);
    freeTimeOption_ = optionButton(panel, "freeTimeOption", "TO LIBERO", 3840, 1320, 1215);
    zokOption_ = optionButton(panel, "zokOption", "ZOK", 3840, 1680, 855);
    line(panel, "taskLoopSeparator", 3720, 2400, 6120, 2400);
    loopBox_ = checkBox(panel, "loopBox", "Loop", 3840, 2520, 855, false);
    keepOnTopBox_ =
        checkBox(panel, "keepOnTopBox", "TIMER IN PRIMO PIANO", 3840, 2880, 2175, false);
    line(panel, "taskPortSeparator", 6120, 120, 6120, 3360);

    label(panel, "portHeading", "COM", twipsRect(6240, 120, 495, 255), heading);
    portChoice_ = placed(new QComboBox(panel), "portChoice", twipsRect(6240, 360, 615, 315));
    portChoice_->setEditable(true);
    portChoice_->addItems({"1", "2", "3", "4"});
    portChoice_->setCurrentIndex(0);
    // Only a choice from the list selects a port: typing in the field, Enter or
    // leaving the field must not, so the field's own links to the list are cut.
    portChoice_->setInsertPolicy(QComboBox::NoInsert);
    portChoice_->setCompleter(nullptr);
    disconnect(portChoice_->lineEdit(), nullptr, portChoice_, nullptr);
}

void MainWindow::createFaiPanel() {
    faiPanelFrame_ = panelFrame(this, "faiPanelFrame");
    QFrame* panel = faiPanelFrame_;
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    label(panel, "faiHeading", "TASK F3K", twipsRect(240, 120, 1695, 255), heading);

    taskChoice_ = placed(new QComboBox(panel), "taskChoice", twipsRect(240, 480, 4200, 315));
    taskChoice_->addItem("CLASSICO");
    for (const fai::Task& task : fai::TaskCatalogue::tasks()) {
        taskChoice_->addItem(task.id + ' ' + task.name.italian + (task.flyOff ? texts::kFlyOffMark : ""),
                             task.id);
    }
    ruleLine_ = label(panel, "ruleLine", {}, twipsRect(240, 900, 6855, 255), panel->font());

    struct Setting {
        const char* labelName;
        const char* caption;
        int top;
    };
    for (const Setting& setting : {Setting{"preparationLabel", "PREPARAZIONE (min)", 1440},
                                   Setting{"audioLeadLabel", "ANTICIPO AUDIO (ms)", 1920},
                                   Setting{"languageLabel", "LINGUA", 2400}}) {
        label(panel, setting.labelName, setting.caption,
              twipsRect(240, setting.top + 30, 2400, 255), panel->font());
    }
    preparationChoice_ =
        placed(new CorrectedSpinBox(panel), "preparationChoice", twipsRect(2760, 1440, 960, 315));
    preparationChoice_->setRange(fai::rules::kShortestPreparationSeconds / 60,
                                 fai::rules::kLongestPreparationSeconds / 60);
    preparationChoice_->setValue(fai::rules::kDefaultPreparationSeconds / 60);
    audioLeadChoice_ =
        placed(new CorrectedSpinBox(panel), "audioLeadChoice", twipsRect(2760, 1920, 960, 315));
    audioLeadChoice_->setRange(0, 500);
    audioLeadChoice_->setSingleStep(10);
    languageChoice_ =
        placed(new QComboBox(panel), "languageChoice", twipsRect(2760, 2400, 1455, 315));
    // In the order of fai::Language.
    languageChoice_->addItems({"Italiano", "English"});
}

void MainWindow::createDisplayPanel() {
    displayPanelFrame_ = panelFrame(this, "displayPanelFrame");
    QFrame* panel = displayPanelFrame_;
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    label(panel, "firstPortHeading", "PORTA 1 (COM DEL SETUP)", twipsRect(240, 120, 4200, 255),
          heading);
    label(panel, "secondPortHeading", "PORTA 2", twipsRect(240, 1080, 1695, 255), heading);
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
        label(panel, (c.name + QByteArray("Label")).constData(), c.caption,
              twipsRect(240, c.top + 30, 1215, 255), panel->font());
        c.choice = placed(new QComboBox(panel), c.name, twipsRect(1560, c.top, 3000, 315));
        c.choice->addItems(c.items);
    }
}

void MainWindow::createLivePanel() {
    livePanelFrame_ = panelFrame(this, "livePanelFrame");
    QFrame* panel = livePanelFrame_;
    label(panel, "liveHeading", "PAGINA LIVE", twipsRect(240, 120, 2400, 255),
          designFont(kDefaultPoints, /*bold=*/true));
    liveOnBox_ = checkBox(panel, "liveOnBox", "ATTIVA", 240, 480, 1695, false);
    label(panel, "livePortLabel", "PORTA", twipsRect(240, 990, 1095, 255), panel->font());
    livePortChoice_ =
        placed(new QSpinBox(panel), "livePortChoice", twipsRect(1440, 960, 1200, 315));
    livePortChoice_->setRange(1024, 65535);
    livePortChoice_->setValue(LivePanel::kDefaultPort);
    label(panel, "liveAddressLabel", "INDIRIZZO", twipsRect(240, 1410, 1095, 255), panel->font());
    liveAddressChoice_ =
        placed(new QComboBox(panel), "liveAddressChoice", twipsRect(1440, 1380, 3240, 315));
    liveAddressLine_ = label(panel, "liveAddressLine", {}, twipsRect(240, 1860, 4440, 765),
                             designFont(kDefaultPoints, /*bold=*/true));
    liveAddressLine_->setWordWrap(true);
    liveAddressLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    liveQrCode_ = label(panel, "liveQrCode", {}, twipsRect(4800, 180, 2400, 3000), panel->font());
    liveQrCode_->setAlignment(Qt::AlignCenter);
}

void MainWindow::createContestPanel() {
    contestPanelFrame_ = panelFrame(this, "contestPanelFrame");
    QFrame* panel = contestPanelFrame_;
    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    label(panel, "contestHeading", "GARA", twipsRect(240, 120, 855, 255), heading);
    contestLine_ = label(panel, "contestLine", {}, twipsRect(1140, 120, 5955, 255), panel->font());

    const auto panelButton = [panel](const char* name, const char* caption, int left, int top,
                                     int width) {
        return placed(new QPushButton(caption, panel), name, twipsRect(left, top, width, 375));
    };
    newContestButton_ = panelButton("newContestButton", "NUOVA", 240, 480, 1335);
    openContestButton_ = panelButton("openContestButton", "APRI", 1620, 480, 1335);
    importCsvButton_ = panelButton("importCsvButton", "IMPORTA CSV", 3000, 480, 1335);
    exportCsvButton_ = panelButton("exportCsvButton", "ESPORTA CSV", 4380, 480, 1335);
    contestTableButton_ = panelButton("contestTableButton", "TABELLA", 5760, 480, 1335);
    voicesLine_ = label(panel, "voicesLine", {}, twipsRect(240, 960, 5310, 255), panel->font());
    takeBackDrawButton_ = panelButton("takeBackDrawButton", "SORTEGGIO PREC.", 5595, 900, 1500);

    label(panel, "gapLabel", "PAUSA TRA GRUPPI (min)", twipsRect(240, 1410, 2040, 255),
          panel->font());
    gapChoice_ = placed(new QSpinBox(panel), "gapChoice", twipsRect(2280, 1380, 720, 315));
    gapChoice_->setRange(0, 60);
    gapChoice_->setValue(day::DaySettings{}.gapSeconds / 60);
    overlapBox_ = checkBox(panel, "overlapBox", "SOVRAPPOSTA", 3240, 1410, 2400, false);
    contestLanguageChoice_ =
        placed(new QComboBox(panel), "contestLanguageChoice", twipsRect(5760, 1380, 1335, 315));
    // In the order of fai::Language.
    contestLanguageChoice_->addItems({"Italiano", "English"});

    constexpr int kDayTop = 1860;
    constexpr int kDayWidth = 1095;
    constexpr int kDayStep = 1140;
    startDayButton_ = panelButton("startDayButton", "INIZIA", 240, kDayTop, kDayWidth);
    pauseDayButton_ = panelButton("pauseDayButton", "PAUSA", 240 + kDayStep, kDayTop, kDayWidth);
    interruptDayButton_ =
        panelButton("interruptDayButton", "FERMA", 240 + 2 * kDayStep, kDayTop, kDayWidth);
    reflyButton_ = panelButton("reflyButton", "RIPETI", 240 + 3 * kDayStep, kDayTop, kDayWidth);
    skipButton_ = panelButton("skipButton", "SALTA", 240 + 4 * kDayStep, kDayTop, kDayWidth);
    backButton_ = panelButton("backButton", "INDIETRO", 240 + 5 * kDayStep, kDayTop, kDayWidth);
    dayLine_ = label(panel, "dayLine", {}, twipsRect(240, 2400, 6855, 255), panel->font());
    // How a call-up with no room whole before the working time is shortened.
    label(panel, "shorteningLabel", "CHIAMATA LUNGA", twipsRect(240, 2790, 2040, 255),
          panel->font());
    shorteningChoice_ =
        placed(new QComboBox(panel), "shorteningChoice", twipsRect(2280, 2760, 2400, 315));
    // In the order of day::CallUpShortening.
    shorteningChoice_->addItems({"Solo numeri", "Solo intestazione"});
    consoleButton_ = panelButton("consoleButton", "CONSOLE", 5760, 2760, 1335);
}

void MainWindow::createTickers() {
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
    setupAutoCloseTicker_ = ticker(20000);
}

void MainWindow::connectHandlers() {
    RoundSequencer& round = *sequencer_;
    RoundPublisher& publisher = *roundPublisher_;
    // The task chosen at START picks the round; STOP and RESET act on the round shown.
    // Each handler that can change the round publishes it once done.
    connect(startButton_, &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->settle();
        if (const fai::Task* task = faiPanel_->chosenTask()) {
            faiRound_->start(*task, faiPanel_->planOptions(), faiPanel_->language());
        } else {
            round.onStartClicked();
        }
        publisher.publish();
    });
    connect(stopButton_, &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->active() ? faiRound_->stop() : round.onStopClicked();
        publisher.publish();
    });
    connect(resetButton_, &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->active() ? faiRound_->reset() : round.onResetClicked();
        publisher.publish();
    });
    connect(landingButton_, &QPushButton::clicked, this, [this, &round, &publisher] {
        faiRound_->settle();
        round.onLandingClicked();
        publisher.publish();
    });
    preparationClock_->setOnClick([&round] { round.onPreparationClockClicked(); });
    workingTimeClock_->setOnClick([&round] { round.onWorkingTimeClockClicked(); });
    RoundTickers& tickers = roundTickers_;
    tickers.landing->setOnTick([&round, &publisher] {
        round.onLandingTick();
        publisher.publish();
    });
    tickers.preparation->setOnTick([&round, &publisher] {
        round.onPreparationTick();
        publisher.publish();
    });
    tickers.workingTime->setOnTick([&round, &publisher] {
        round.onWorkingTimeTick();
        publisher.publish();
    });
    tickers.minuteBeep->setOnTick([&round] { round.onMinuteBeepTick(); });
    tickers.cueFlagReset->setOnTick([&round] { round.onCueFlagResetTick(); });
    tickers.zokPreparation->setOnTick([&round, &publisher] {
        round.onZokPreparationTick();
        publisher.publish();
    });

    connect(bigDisplay_, &NotifyingLabel::textChanged, this,
            [this] { roundPublisher_->bigDisplayChanged(); });
    connect(portChoice_, &QComboBox::activated, this, [this] {
        displayLink_->choosePort();
        firstPortDisplay_->portOpened();
    });
    connect(setupButton_, &QPushButton::clicked, this, [this] {
        setupPanel_->onSetupClicked();
        if (setupPanel_->isOpen()) {
            panelPlace_->setupPanelOpened();
        }
    });
    for (QComboBox* choice : {taskChoice_, languageChoice_}) {
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { faiPanel_->showRule(); });
    }
    setupAutoCloseTicker_->setOnTick([this] { setupPanel_->onAutoCloseTick(); });
    connect(liveOnBox_, &QCheckBox::clicked, this, [this] { livePanel_->onChanged(); });
    connect(livePortChoice_, &QSpinBox::valueChanged, this, [this] { livePanel_->onChanged(); });
    connect(liveAddressChoice_, &QComboBox::activated, this,
            [this] { livePanel_->onAddressChosen(); });

    for (QRadioButton* option : {provaEOption_, tenMinutesOption_, freeTimeOption_, zokOption_}) {
        connect(option, &QRadioButton::clicked, this,
                [this, option] { roundOptions_->onOptionClicked(*option); });
    }
    connect(keepOnTopBox_, &QCheckBox::clicked, this,
            [this] { roundOptions_->onKeepOnTopClicked(); });

    ContestPanel& panel = *contestPanel_;
    connect(newContestButton_, &QPushButton::clicked, this, [&panel] { panel.newContest(); });
    connect(openContestButton_, &QPushButton::clicked, this, [&panel] { panel.openContest(); });
    connect(importCsvButton_, &QPushButton::clicked, this, [&panel] { panel.importCsv(); });
    connect(exportCsvButton_, &QPushButton::clicked, this, [&panel] { panel.exportCsv(); });
    connect(contestTableButton_, &QPushButton::clicked, this, [&panel] { panel.showTable(); });
    connect(takeBackDrawButton_, &QPushButton::clicked, this, [&panel] { panel.takeBackDraw(); });
    panel.setOnLoaded([this] {
        contestRun_->setStore(contestPanel_->store());
        livePanel_->showResultsOf(contestPanel_->store());
        prepareDay();
        openConsole();
    });
    connect(consoleButton_, &QPushButton::clicked, this, [this] { openConsole(); });
    // The next day is made as its settings are chosen, so that its clock is set by the
    // time it starts.
    for (QSpinBox* choice : {preparationChoice_, audioLeadChoice_}) {
        connect(choice, &QSpinBox::valueChanged, this, [this] { prepareDay(); });
    }
    connect(overlapBox_, &QCheckBox::toggled, this, [this] { prepareDay(); });
    for (QComboBox* choice : {contestLanguageChoice_, shorteningChoice_}) {
        connect(choice, &QComboBox::currentIndexChanged, this, [this] { prepareDay(); });
    }
    ContestRun& run = *contestRun_;
    connect(startDayButton_, &QPushButton::clicked, this, [this] { startDay(); });
    connect(pauseDayButton_, &QPushButton::clicked, this, [&run] { run.pauseOrProceed(); });
    for (const auto& [button, action] :
         {std::pair{interruptDayButton_, &day::ContestDay::interrupt},
          std::pair{reflyButton_, &day::ContestDay::refly},
          std::pair{skipButton_, &day::ContestDay::skip},
          std::pair{backButton_, &day::ContestDay::back}}) {
        connect(button, &QPushButton::clicked, this,
                [&run, action = action] { run.operate(action); });
    }
    connect(gapChoice_, &QSpinBox::valueChanged, this, [this](int minutes) {
        contestRun_->setGapSeconds(minutes * 60);
        // A resume finds its place by the gap the day runs with now.
        if (const std::optional<day::DaySettings> settings = contestRun_->settings()) {
            contestPanel_->files().rememberDaySettings(*settings);
        }
    });
    // The status line says it at once (ContestRun); the reason goes to the log as well.
    run.setOnStoreState([](const QString& problem) {
        if (!problem.isEmpty()) {
            qWarning("%s", qUtf8Printable(texts::notSaved(problem)));
        }
    });
    // While the day runs the round buttons and the contest stay as they are.
    run.setOnActiveChanged([this](bool active) {
        startButton_->setEnabled(!active);
        contestPanel_->lockContest(active);
        roundPublisher_->setDayRunning(active);
        showClassicSettings(!active);
    });
}

// The small clocks hold the classic round's preparation and working time, which an F3K
// round or a contest day does not run by: hidden, with their headings, while one does.
void MainWindow::showClassicSettings(bool shown) {
    for (QWidget* part :
         {preparationClock_->widget(), workingTimeClock_->widget(),
          static_cast<QWidget*>(preparationHeading_), static_cast<QWidget*>(workingTimeHeading_)}) {
        part->setVisible(shown);
    }
}

void MainWindow::startDay() {
    // STOP or RESET in START's place: a round runs, or stands stopped.
    if (startButton_->isHidden()) {
        services_.dialogs.openMessageBox(this, texts::kRoundRunning, texts::kContestTitle,
                                         platform::MessageButtons::Ok,
                                         platform::MessageIcon::Exclamation);
        return;
    }
    faiRound_->settle();
    const day::DaySettings settings = chosenDaySettings();
    contestPanel_->files().rememberDaySettings(settings);
    contestRun_->start(settings);
}

day::DaySettings MainWindow::chosenDaySettings() const {
    const fai::PlanOptions options = faiPanel_->planOptions();
    return contestPanel_->daySettings(options.preparationSeconds, options.audioLeadMs);
}

void MainWindow::prepareDay() {
    contestRun_->prepare(chosenDaySettings());
}

void MainWindow::openConsole() {
    if (!console_) {
        ContestRun& run = *contestRun_;
        const auto operate = [&run](void (day::ContestDay::*action)()) {
            return [&run, action] { run.operate(action); };
        };
        console_ = std::make_unique<console::ConsoleWindow>(
            console::ConsoleWindow::Commands{
                [this] { startDay(); }, [&run] { run.pauseOrProceed(); },
                operate(&day::ContestDay::interrupt), operate(&day::ContestDay::refly),
                operate(&day::ContestDay::skip), operate(&day::ContestDay::back)},
            console::ConsoleWindow::Sources{
                displayFeed_, services_.runtime, [this] { return contestPanel_->store(); },
                [this, &run] { return run.settings().value_or(chosenDaySettings()); },
                services_.cueProfile,
                {&services_.serial, services_.secondSerial, &livePanel_->server(),
                 services_.inhibitor},
                services_.settingsFile});
    }
    console_->open();
}

// A store that does not open says so in a few words in the notice line (the reason whole
// in its tooltip and a box), the status line left to the round; one with a backup beside
// it is offered that backup, the damaged file kept aside.
void MainWindow::offerRestore(const QString& path, const QString& reason) {
    const bool heldElsewhere = reason.contains(QString::fromUtf8(texts::kStoreHeldElsewhere));
    addNotice(texts::contestNotOpenedShort(heldElsewhere, QFileInfo(path).fileName()));
    noticeLine_->setToolTip(QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
    const QStringList backups = contest::ContestStore::backupsOf(path);
    if (backups.isEmpty() || !QFileInfo(path).isFile() || heldElsewhere) {
        services_.dialogs.openMessageBox(this, texts::contestNotOpened(reason), texts::kContestTitle,
                                         platform::MessageButtons::Ok,
                                         platform::MessageIcon::Exclamation);
        return;
    }
    const QString backup = backups.constFirst();
    services_.dialogs.openMessageBox(
        this, texts::offerBackup(reason, QFileInfo(backup).lastModified().toString(QStringLiteral("HH:mm:ss"))),
        texts::kContestTitle, platform::MessageButtons::YesNo, platform::MessageIcon::Question,
        [this, path, backup](platform::MessageAnswer answer) {
            if (answer != platform::MessageAnswer::Yes) {
                return;
            }
            if (platform::Status restored = contest::ContestStore::restoreBackup(path, backup);
                !restored) {
                noticeLine_->setToolTip(restored.reason());
                return;
            }
            noticeLine_->clear();
            noticeLine_->setToolTip({});
            offerResume();
        });
}

std::shared_ptr<contest::ContestStore> MainWindow::contestStore() const {
    return contestPanel_->store();
}

void MainWindow::offerResume() {
    const QString last = contestPanel_->files().lastOpened();
    if (last.isEmpty()) {
        return;
    }
    if (platform::Status loaded = contestPanel_->load(last); !loaded) {
        offerRestore(last, loaded.reason());
        return;
    }
    const day::DaySettings settings = contestPanel_->files().lastDaySettings();
    // Where the day is by the wall clock, asked again when the operator answers.
    const auto position = [this, settings]() -> std::optional<day::DayPosition> {
        const std::shared_ptr<contest::ContestStore>& store = contestPanel_->store();
        if (!store) {
            return std::nullopt;
        }
        const auto recent = store->recentProgress(day::kResumeProgressRows);
        if (!recent) {
            return std::nullopt;
        }
        std::optional<day::DayPosition> at = day::resumePosition(
            store->contest(), *recent, settings, services_.runtime.localNow().toMSecsSinceEpoch());
        if (at && at->running.isEmpty() && !at->waiting) {
            return std::nullopt;  // the day is over
        }
        return at;
    };
    if (!position()) {
        return;
    }
    contestPanel_->showDaySettings(settings);
    // Made while the box is open, so that its clock is set by the time of the answer.
    contestRun_->prepare(settings);
    services_.dialogs.openMessageBox(
        this, texts::resumePrompt(contestPanel_->store()->contest().name()), texts::kContestTitle,
        platform::MessageButtons::YesNo, platform::MessageIcon::Question,
        [this, settings, position](platform::MessageAnswer answer) {
            if (answer != platform::MessageAnswer::Yes) {
                return;
            }
            if (const std::optional<day::DayPosition> at = position()) {
                contestRun_->resume(settings, *at);
            }
        });
}

void MainWindow::load(const StartupFindings& found) {
    const bool displayConnected = displayLink_->openAtStartup();
    preparationClock_->stringToClock("00.00.30");
    workingTimeClock_->stringToClock("00.10.00");
    // Sends the first display message, built from the round clock, which still
    // shows the zeros of a new clock at this point.
    bigDisplay_->setText(preparationClock_->clockToString());
    roundClock_->stringToClock(preparationClock_->clockToString());
    statusLine_->setText(texts::kReady);
    cueFlags_.clear();

    nineMinutesBox_->setChecked(true);
    startAnnouncementBox_->setChecked(false);
    for (QCheckBox* box : {eightMinutesBox_, landingCallBox_, sevenMinutesBox_, sixMinutesBox_,
                           fiveMinutesBox_, fourMinutesBox_, threeMinutesBox_, twoMinutesBox_,
                           oneMinuteBox_, italianBox_, englishBox_, thirtySecondsBox_}) {
        box->setChecked(true);
    }
    keepOnTopBox_->setChecked(false);
    beepBox_->setChecked(true);

    roundOptions_->select(*tenMinutesOption_);
    livePanel_->load();
    if (!displayConnected) {
        addNotice(texts::kStartupPortMissing);
    }
    if (found.clockSource == platform::component::ClassSource::UnregisteredOnly) {
        addNotice(texts::kClockNotRegistered);
    }
    if (!found.cueProfileRefused.isEmpty()) {
        addNotice(texts::cueProfileRefused(found.cueProfileRefused));
    }
    stopButton_->hide();
    resetButton_->hide();
    roundPublisher_->publish();

    hide();
    aboutBox_ = new AboutBox(services_.dialogs, this, services_.runtime.scheduling());
    connect(aboutBox_, &AboutBox::okPressed, this, [this] { showAfterAbout(); });
    aboutBox_->show();
    centreOnScreen(*aboutBox_);
}

void MainWindow::addNotice(const QString& notice) {
    const QString shown = noticeLine_->text();
    noticeLine_->setText(shown.isEmpty() ? notice : shown + u'\n' + notice);
}

AboutBox* MainWindow::aboutBox() const {
    return aboutBox_.data();
}

void MainWindow::showAfterAbout() {
    show();
    centreOnScreen(*this);
    offerResume();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (!ended_ && !closePromptOpen_) {
        askToEnd();
    }
    // Yes closes the window again once the program has ended, or has already ended it
    // when answered at once.
    event->setAccepted(ended_);
}

// While the prompt is open a running round goes on; No leaves it as if nothing happened.
void MainWindow::askToEnd() {
    closePromptOpen_ = true;
    services_.dialogs.openMessageBox(this, texts::kClosePrompt, texts::kClosePromptTitle,
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None,
                                     [this](platform::MessageAnswer answer) {
                                         closePromptOpen_ = false;
                                         if (answer == platform::MessageAnswer::Yes) {
                                             endProgram();
                                             close();
                                         }
                                     });
}

void MainWindow::endProgram() {
    displayLink_->close();
    closeSecondPort();
    ended_ = true;
    faiRound_->end();
    contestRun_->end();
    // Nothing of the window may run once the operator has said Yes.
    const RoundTickers& round = roundTickers_;
    for (platform::Ticker* ticker :
         {round.landing.get(), round.preparation.get(), round.workingTime.get(),
          round.minuteBeep.get(), round.cueFlagReset.get(), round.zokPreparation.get(),
          setupAutoCloseTicker_.get()}) {
        ticker->setEnabled(false);
    }
    roundPublisher_->end();
    emit programEnded();
}

void MainWindow::closeSecondPort() {
    if (secondPortControl_ && secondPortControl_->isOpen()) {
        (void)secondPortControl_->close();
    }
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace veltaro
