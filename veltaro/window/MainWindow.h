#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/component/ClassDiscovery.h"
#include "platform/serial/QueuedSerialPort.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/round/CueSchedule.h"
#include "veltaro/round/RoundSequencer.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/window/VeltaroServices.h"

namespace veltaro {

namespace callup {
class NameVoices;
class ProcessStarter;
}  // namespace callup
namespace contest {
class ContestStore;
}
namespace display {
class SerialDisplay;
}
namespace engine {
class RoundEngine;
}

class AboutBox;
class ContestDesk;
class ContestPanel;
class DisplayLink;
class DisplayPanel;
class FaiPanel;
class FaiRound;
class LivePanel;
class NoticeLine;
class PanelPlace;
class RoundButtonPlace;
class RoundFace;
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

// The operator's main window, composed of its parts: the round face (RoundFace), the
// panels in the set-up panel's place (set-up, F3K, contest, display, live page), each
// owning its controls, and the units behind them: the classic round (RoundSequencer), the
// F3K round (FaiRound on the RoundEngine), the contest day (ContestDesk), the display
// ports and the feed every output reads. The window routes the round buttons and owns
// the program's start and end. Construction creates it in its designed state, each
// control named by its object name; load() then runs the window's start-up and shows
// the about box.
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
    ClockClient& roundClock();
    ClockClient& preparationClock();
    ClockClient& workingTimeClock();
    const RoundTickers& roundTickers() const { return roundTickers_; }
    const platform::Ticker& setupAutoCloseTicker() const;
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
    void createRoundTickers();
    void createDisplayPorts();
    void createContestParts();
    void connectRoundButtons();
    void showAfterAbout();
    void askToEnd();
    void closePorts();

    VeltaroServices services_;
    // Before the units that publish into it and read from it, so it outlives them.
    display::DisplayFeed displayFeed_;
    // Port 1 as the window opens it and chooses its number; it belongs to the engine.
    platform::QueuedSerialPort firstPortControl_;
    QPixmap background_;
    QPointer<AboutBox> aboutBox_;
    bool ended_ = false;
    bool closePromptOpen_ = false;

    std::unique_ptr<RoundFace> face_;
    std::unique_ptr<NoticeLine> notices_;
    RoundTickers roundTickers_;
    CueFlags cueFlags_;
    CuePlayer cuePlayer_;

    std::unique_ptr<SetupPanel> setupPanel_;
    std::unique_ptr<DisplayLink> displayLink_;
    std::unique_ptr<PanelPlace> panelPlace_;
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
    std::unique_ptr<ContestDesk> contestDesk_;
    std::unique_ptr<RoundPublisher> roundPublisher_;
};

}  // namespace veltaro
