#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/component/ClassDiscovery.h"
#include "platform/serial/QueuedSerialPort.h"
#include "platform/time/Runtime.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/window/VeltaroServices.h"
#include "veltaro/day/DaySchedule.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/round/CueSchedule.h"
#include "veltaro/round/RoundSequencer.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace veltaro {

namespace callup {
class NameVoices;
class ProcessStarter;
}  // namespace callup
namespace contest {
class ContestStore;
}  // namespace contest
namespace display {
class DisplayFeed;
class SerialDisplay;
}  // namespace display
namespace engine {
class RoundEngine;
}

class AboutBox;
class CorrectedSpinBox;
class ContestPanel;
class ContestRun;
namespace console {
class ConsoleWindow;
}
class DisplayLink;
class DisplayPanel;
class FaiPanel;
class FaiRound;
class LivePanel;
class NotifyingLabel;
class PanelPlace;
class RoundButtonPlace;
class RoundOptions;
class RoundPublisher;
class SetupPanel;

// What the program's start-up found before the window, for the operator to be told.
struct StartupFindings {
    // Where the Clock controls came from: only from the program's own library when
    // it could not be registered on this machine.
    platform::component::ClassSource clockSource = platform::component::ClassSource::Registry;
    // Why the contest's cue profile was refused (the file and the line at fault), so
    // that the F3K rounds sound the standard profile; empty when it was not.
    QString cueProfileRefused = {};
};

// The operator's main window. Its controls are its settings: every handler reads
// the check boxes, the options and the label texts at the moment it needs them.
// Construction creates the window and its controls in their designed state, each
// named by its object name; load() then runs the window's start-up and shows the
// about box. The round, the display link, the set-up panel and the options are
// run by units that see only the controls they need. The round buttons run the
// classic round, or the F3K round chosen in the F3K panel; the contest panel runs a
// contest day, which the big display and the status line show while it runs.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Raises platform::component::ComError when the Clock controls cannot be created.
    explicit MainWindow(VeltaroServices services);
    ~MainWindow() override;

    // The window's load: opens the display link, sets the clocks, clears the cue
    // flags, selects "TO 10 MINUTI", and leaves the window hidden behind the about box.
    // What went wrong at start-up (port 1, the Clock's registration, the cue profile)
    // goes to the notice line, so the status line reads "READY " as always.
    void load(const StartupFindings& found = {});

    // The about box while it is loaded (from load() until its OK), else null.
    AboutBox* aboutBox() const;

    // What Yes in the close prompt does: closes the serial port, stops the tickers
    // and emits programEnded.
    void endProgram();

    // What is not a widget, and so cannot be found by its object name.
    ClockClient& roundClock() { return *roundClock_; }
    ClockClient& preparationClock() { return *preparationClock_; }
    ClockClient& workingTimeClock() { return *workingTimeClock_; }
    const RoundTickers& roundTickers() const { return roundTickers_; }
    const platform::Ticker& setupAutoCloseTicker() const { return *setupAutoCloseTicker_; }
    const CueFlags& cueFlags() const { return cueFlags_; }
    // What every display shows, published by the round in progress or the contest day.
    display::DisplayFeed& displayFeed() { return displayFeed_; }
    // The contest store open in the contest panel, or null.
    std::shared_ptr<contest::ContestStore> contestStore() const;

signals:
    // The operator confirmed the close prompt: the serial port is closed and the
    // program must end now.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // A line more in the notice line, under those already there.
    void addNotice(const QString& notice);
    void createControls();
    void createSetupPanel();
    void createFaiPanel();
    void createContestPanel();
    void offerRestore(const QString& path, const QString& reason);
    // After the about box: the contest opened last, when its day was left unfinished.
    void offerResume();
    void startDay();
    // The contest panel's settings for the day, with the F3K panel's preparation and lead.
    day::DaySettings chosenDaySettings() const;
    void prepareDay();
    // The contest console, made at its first opening.
    void openConsole();
    void createDisplayPanel();
    void createLivePanel();
    void createTickers();
    void connectHandlers();
    void showAfterAbout();
    void askToEnd();
    void closeSecondPort();
    void showClassicSettings(bool shown);

    VeltaroServices services_;
    // Before the units that publish into it and read from it, so it outlives them.
    display::DisplayFeed displayFeed_;
    // Port 1 as the window opens it and chooses its number; it belongs to the engine.
    platform::QueuedSerialPort firstPortControl_;
    QPixmap background_;
    QPointer<AboutBox> aboutBox_;
    bool ended_ = false;
    bool closePromptOpen_ = false;

    // Outside the set-up panel.
    QLabel* preparationHeading_;
    QLabel* workingTimeHeading_;
    std::unique_ptr<ClockClient> preparationClock_;  // editable
    std::unique_ptr<ClockClient> workingTimeClock_;  // editable
    std::unique_ptr<ClockClient> roundClock_;        // hidden
    NotifyingLabel* bigDisplay_;                     // set it through this type
    QLabel* statusLine_;
    QLabel* noticeLine_;
    QPushButton* startButton_;
    QPushButton* stopButton_;   // in START's place
    QPushButton* resetButton_;  // in START's place
    QPushButton* landingButton_;
    QPushButton* setupButton_;  // SETUP / CLOSE
    QFrame* setupPanelFrame_;
    QPushButton* faiButton_;      // "F3K"
    QFrame* faiPanelFrame_;       // in the set-up panel's place
    QPushButton* contestButton_;  // "GARA"
    QFrame* contestPanelFrame_;   // in the set-up panel's place
    QPushButton* displayButton_;  // "DISPLAY"
    QFrame* displayPanelFrame_;   // in the set-up panel's place

    // Inside the set-up panel.
    QCheckBox* startAnnouncementBox_;  // " PREPARAZIONE"
    QCheckBox* landingCallBox_;        // " ATTERRAGGIO"
    QCheckBox* nineMinutesBox_;
    QCheckBox* eightMinutesBox_;
    QCheckBox* sevenMinutesBox_;
    QCheckBox* sixMinutesBox_;
    QCheckBox* fiveMinutesBox_;
    QCheckBox* fourMinutesBox_;
    QCheckBox* threeMinutesBox_;
    QCheckBox* twoMinutesBox_;
    QCheckBox* oneMinuteBox_;
    QCheckBox* thirtySecondsBox_;
    QCheckBox* italianBox_;  // disabled, read by nothing
    QCheckBox* englishBox_;  // disabled, read by nothing
    QCheckBox* beepBox_;
    QRadioButton* tenMinutesOption_;
    QRadioButton* provaEOption_;
    QRadioButton* freeTimeOption_;  // "TO LIBERO"
    QRadioButton* zokOption_;
    QCheckBox* loopBox_;
    QCheckBox* keepOnTopBox_;  // "TIMER IN PRIMO PIANO"
    QComboBox* portChoice_;    // "COM"

    // Inside the F3K panel.
    QComboBox* taskChoice_;
    QLabel* ruleLine_;
    CorrectedSpinBox* preparationChoice_;
    CorrectedSpinBox* audioLeadChoice_;
    QComboBox* languageChoice_;

    // Inside the contest panel.
    QLabel* contestLine_;
    QPushButton* newContestButton_;
    QPushButton* openContestButton_;
    QPushButton* importCsvButton_;
    QPushButton* exportCsvButton_;
    QPushButton* takeBackDrawButton_;
    QPushButton* contestTableButton_;
    QLabel* voicesLine_;
    QSpinBox* gapChoice_;  // minutes
    QCheckBox* overlapBox_;
    QComboBox* contestLanguageChoice_;
    QComboBox* shorteningChoice_;
    QPushButton* startDayButton_;
    QPushButton* pauseDayButton_;
    QPushButton* interruptDayButton_;
    QPushButton* reflyButton_;
    QPushButton* skipButton_;
    QPushButton* backButton_;
    QLabel* dayLine_;
    QPushButton* consoleButton_;
    // Inside the DISPLAY panel.
    QComboBox* firstFormatChoice_;
    QComboBox* secondPortChoice_;
    QComboBox* secondFormatChoice_;
    QComboBox* secondClockChoice_;
    // Inside the live page's panel.
    QPushButton* liveButton_;  // "WEB"
    QFrame* livePanelFrame_;   // in the set-up panel's place
    QCheckBox* liveOnBox_;
    QSpinBox* livePortChoice_;
    QComboBox* liveAddressChoice_;
    QLabel* liveAddressLine_;
    QLabel* liveQrCode_;

    RoundTickers roundTickers_;
    std::unique_ptr<platform::Ticker> setupAutoCloseTicker_;  // 20 s
    CueFlags cueFlags_;
    CuePlayer cuePlayer_;

    std::unique_ptr<DisplayLink> displayLink_;
    std::unique_ptr<SetupPanel> setupPanel_;
    std::unique_ptr<PanelPlace> panelPlace_;  // the set-up panel's place, shared
    std::unique_ptr<RoundOptions> roundOptions_;
    std::unique_ptr<RoundButtonPlace> roundButtonPlace_;
    std::unique_ptr<RoundSequencer> sequencer_;
    std::unique_ptr<FaiPanel> faiPanel_;
    std::unique_ptr<display::SerialDisplay> firstPortDisplay_;
    std::unique_ptr<platform::QueuedSerialPort> secondPortControl_;  // null without port 2
    std::unique_ptr<display::SerialDisplay> secondPortDisplay_;      // null without port 2
    std::unique_ptr<engine::RoundEngine> roundEngine_;
    std::unique_ptr<FaiRound> faiRound_;
    std::unique_ptr<DisplayPanel> displayPanel_;
    std::unique_ptr<LivePanel> livePanel_;
    std::unique_ptr<callup::ProcessStarter> ownProcesses_;  // when the services give none
    std::unique_ptr<callup::NameVoices> nameVoices_;
    std::unique_ptr<ContestPanel> contestPanel_;
    std::unique_ptr<ContestRun> contestRun_;
    std::unique_ptr<console::ConsoleWindow> console_;
    std::unique_ptr<RoundPublisher> roundPublisher_;
};

}  // namespace veltaro
