#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "veltaro/day/DaySchedule.h"
#include "veltaro/day/DayCommands.h"

class QWidget;

namespace veltaro {

namespace callup {
class NameVoices;
}
namespace console {
class ConsoleWindow;
}
namespace display {
class DisplayFeed;
class SerialDisplay;
}

class ContestPanel;
class ContestRun;
class FaiPanel;
class FaiRound;
class LivePanel;
class NoticeLine;
class RoundFace;
struct VeltaroServices;

// The contest day as the window runs it: made from the contest panel's settings with the
// F3K panel's preparation and audio lead, run from the panel's buttons or the console,
// shown on the round face (ContestRun), and the day left unfinished offered again after
// the about box. While the day runs START and the contest stay as they are.
class ContestDesk {
public:
    struct Parts {
        const VeltaroServices& services;
        display::DisplayFeed& feed;
        RoundFace& face;
        NoticeLine& notices;
        const FaiPanel& faiPanel;
        ContestPanel& contestPanel;
        FaiRound& faiRound;
        const callup::NameVoices& voices;
        // The page's results follow the contest loaded; its server's health is the
        // console's, with the displays that write the serial ports (port 2's null without it).
        LivePanel& livePanel;
        const display::SerialDisplay& firstDisplay;
        const display::SerialDisplay* secondDisplay;
    };

    // Boxes go over `window`.
    ContestDesk(Parts parts, QWidget& window);
    ~ContestDesk();

    const ContestRun& run() const { return *run_; }
    // Called when a day begins to run and when it ends, after the desk's own changes.
    void setOnActiveChanged(std::function<void(bool active)> onActiveChanged);

    // The next day is made again: a setting of the F3K panel it runs with has changed.
    void prepareDay();
    // After the about box: the contest opened last, when its day was left unfinished.
    void offerResume();
    // The program is ending: the day is silenced for good.
    void end();

private:
    void startDay();
    // The day set to start by itself at atMs, or that cancelled (DayCommands::startAt).
    QString setDayStart(std::optional<qint64> atMs);
    void keepSetStart();
    day::DaySettings chosenSettings() const;
    // The contest console, made at its first opening.
    void openConsole();
    void offerRestore(const QString& path, const QString& reason);

    Parts p_;
    QWidget& window_;
    std::unique_ptr<ContestRun> run_;
    day::DayCommands commands_;  // the panel's buttons' and the console's
    std::unique_ptr<console::ConsoleWindow> console_;
    std::function<void(bool active)> onActiveChanged_;
};

}  // namespace veltaro
