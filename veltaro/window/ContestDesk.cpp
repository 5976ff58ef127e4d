#include "veltaro/window/ContestDesk.h"

#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include "platform/ui/Dialogs.h"
#include "veltaro/console/ConsoleWindow.h"
#include "veltaro/console/DrawChangePanel.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/ContestDay.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/day/DayResume.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/window/ContestPanel.h"
#include "veltaro/window/FaiPanel.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/window/LivePanel.h"
#include "veltaro/window/NoticeLine.h"
#include "veltaro/window/RoundFace.h"
#include "veltaro/window/VeltaroServices.h"

namespace veltaro {

ContestDesk::ContestDesk(Parts parts, QWidget& window) : p_(parts), window_(window) {
    const VeltaroServices& services = p_.services;
    RoundFace& face = p_.face;
    const ContestPanel::DayControls& controls = p_.contestPanel.dayControls();
    run_ = std::make_unique<ContestRun>(
        ContestRun::Controls{face.bigDisplay(), face.statusLine(), controls.dayLine,
                             controls.startButton, controls.pauseButton,
                             controls.interruptButton, controls.reflyButton, controls.skipButton,
                             controls.backButton, face.roundClock()},
        ContestRun::Services{
            services.runtime, services.sound, p_.voices, p_.feed,
            FaiVoiceFolders{services.faiVoiceFolder, services.soundOverrideFolder},
            services.cueProfile, services.inhibitor});

    ContestRun& run = *run_;
    const auto operate = [&run](void (day::ContestDay::*action)()) {
        return [&run, action] { run.operate(action); };
    };
    commands_ = {[this] { startDay(); },           [&run] { run.pauseOrProceed(); },
                 operate(&day::ContestDay::interrupt), operate(&day::ContestDay::refly),
                 operate(&day::ContestDay::skip),      operate(&day::ContestDay::back),
                 [this](std::optional<qint64> atMs) { return setDayStart(atMs); }};
    p_.contestPanel.setDayCommands(commands_, [this] { openConsole(); });
    p_.contestPanel.setOnLoaded([this] {
        run_->setStore(p_.contestPanel.store());
        p_.livePanel.showResultsOf(p_.contestPanel.store());
        prepareDay();
        keepSetStart();
        openConsole();
    });
    // The next day is made as its settings are chosen, so that its clock is set by the
    // time it starts.
    p_.contestPanel.setOnDaySettingsChanged([this] { prepareDay(); });
    p_.contestPanel.setOnGapChanged([this](int gapSeconds) {
        run_->setGapSeconds(gapSeconds);
        // A resume finds its place by the gap the day runs with now.
        if (const std::optional<day::DaySettings> settings = run_->settings()) {
            p_.contestPanel.files().rememberDaySettings(*settings);
        }
    });
    // The status line says it at once (ContestRun); the reason goes to the log as well.
    run.setOnStoreState([](const QString& problem) {
        if (!problem.isEmpty()) {
            logDetails(texts::notSaved(problem));
        }
    });
    run.setOnActiveChanged([this](bool active) {
        p_.face.startButton().setEnabled(!active);
        p_.contestPanel.lockContest(active);
        if (onActiveChanged_) {
            onActiveChanged_(active);
        }
        p_.face.showClassicSettings(!active);
    });
}

ContestDesk::~ContestDesk() = default;

void ContestDesk::setOnActiveChanged(std::function<void(bool active)> onActiveChanged) {
    onActiveChanged_ = std::move(onActiveChanged);
}

void ContestDesk::startDay() {
    // STOP or RESET in START's place: a round runs, or stands stopped.
    if (p_.face.startButton().isHidden()) {
        p_.services.dialogs.openMessageBox(&window_, texts::translated(texts::kRoundRunning), texts::translated(texts::kContestTitle),
                                           platform::MessageButtons::Ok,
                                           platform::MessageIcon::Exclamation);
        return;
    }
    p_.faiRound.settle();
    const day::DaySettings settings = chosenSettings();
    p_.contestPanel.files().rememberDaySettings(settings);
    run_->start(settings);
}

QString ContestDesk::setDayStart(std::optional<qint64> atMs) {
    if (!atMs) {
        return run_->cancelStart();
    }
    // The console asks nothing in a box: a classic round on the window is said in words.
    if (p_.face.startButton().isHidden()) {
        return texts::translated(texts::kRoundRunning);
    }
    p_.faiRound.settle();
    const day::DaySettings settings = chosenSettings();
    p_.contestPanel.files().rememberDaySettings(settings);
    return run_->startAt(settings, *atMs);
}

// A contest opened whose store keeps a set start still to come, its day not begun: the day
// waits for it again, every display counting down.
void ContestDesk::keepSetStart() {
    const std::shared_ptr<contest::ContestStore>& store = p_.contestPanel.store();
    const std::optional<qint64> atMs = store ? store->dayStart() : std::nullopt;
    if (!atMs || *atMs <= p_.services.runtime.localNow().toMSecsSinceEpoch()) {
        return;
    }
    const auto last = store->lastProgress();
    if (last && !*last) {
        setDayStart(atMs);
    }
}

day::DaySettings ContestDesk::chosenSettings() const {
    const fai::PlanOptions options = p_.faiPanel.planOptions();
    return p_.contestPanel.daySettings(options.preparationSeconds, options.audioLeadMs);
}

void ContestDesk::prepareDay() {
    run_->prepare(chosenSettings());
}

void ContestDesk::end() {
    run_->end();
}

void ContestDesk::openConsole() {
    if (!console_) {
        const VeltaroServices& services = p_.services;
        ContestRun& run = *run_;
        console_ = std::make_unique<console::ConsoleWindow>(
            commands_,
            console::ConsoleWindow::Sources{
                p_.feed, services.runtime, [this] { return p_.contestPanel.store(); },
                [this, &run] { return run.settings().value_or(chosenSettings()); },
                services.cueProfile,
                {&services.serial, services.secondSerial, &p_.livePanel.server(), services.inhibitor,
                 &p_.firstDisplay, p_.secondDisplay, &services.sound, &services.runtime, {}},
                services.settingsFile});
        // SORTEGGIO: the draw changed while the day runs, in a panel over the console.
        console_->setChangeDraw([this, &run, &services, panel = QPointer<console::DrawChangePanel>()]() mutable {
            if (!panel) {
                panel = new console::DrawChangePanel(
                    {[this] { return p_.contestPanel.store(); }, [&run] { return run.firstOpenSlot(); },
                     [this, &run] {
                         run.drawChanged();
                         p_.contestPanel.drawChanged();
                     },
                     [&services] { return services.runtime.localNow().toMSecsSinceEpoch(); }},
                    console_.get());
            }
            panel->show();
            panel->raise();
        });
    }
    console_->open();
}

// A store that does not open says so in a few words in the notice line (the reason whole
// in its tooltip and a box), the status line left to the round; one with a backup beside
// it is offered that backup, the damaged file kept aside.
void ContestDesk::offerRestore(const QString& path, const QString& reason) {
    platform::Dialogs& dialogs = p_.services.dialogs;
    const bool heldElsewhere = reason.contains(texts::translated(texts::kStoreHeldElsewhere));
    const QString fileName = QFileInfo(path).fileName();
    p_.notices.add(texts::contestNotOpenedShort(heldElsewhere, fileName),
                   fileName + QStringLiteral(": ") + reason);
    const QStringList backups = contest::ContestStore::backupsOf(path);
    if (backups.isEmpty() || !QFileInfo(path).isFile() || heldElsewhere) {
        dialogs.openMessageBox(&window_, texts::contestNotOpened(reason), texts::translated(texts::kContestTitle),
                               platform::MessageButtons::Ok, platform::MessageIcon::Exclamation);
        return;
    }
    const QString backup = backups.constFirst();
    dialogs.openMessageBox(
        &window_,
        texts::offerBackup(reason,
                           QFileInfo(backup).lastModified().toString(QStringLiteral("HH:mm:ss"))),
        texts::translated(texts::kContestTitle), platform::MessageButtons::YesNo, platform::MessageIcon::Question,
        [this, path, backup](platform::MessageAnswer answer) {
            if (answer != platform::MessageAnswer::Yes) {
                return;
            }
            if (platform::Status restored = contest::ContestStore::restoreBackup(path, backup);
                !restored) {
                p_.notices.explain(restored.reason());
                return;
            }
            p_.notices.clear();
            offerResume();
        });
}

void ContestDesk::offerResume() {
    ContestPanel& panel = p_.contestPanel;
    const QString last = panel.files().lastOpened();
    if (last.isEmpty()) {
        return;
    }
    if (platform::Status loaded = panel.load(last); !loaded) {
        offerRestore(last, loaded.reason());
        return;
    }
    const day::DaySettings settings = panel.files().lastDaySettings();
    platform::Runtime& runtime = p_.services.runtime;
    // Where the day is by the wall clock, asked again when the operator answers.
    const auto position = [&panel, &runtime, settings]() -> std::optional<day::DayPosition> {
        const std::shared_ptr<contest::ContestStore>& store = panel.store();
        if (!store) {
            return std::nullopt;
        }
        const auto recent = store->recentProgress(day::kResumeProgressRows);
        if (!recent) {
            return std::nullopt;
        }
        std::optional<day::DayPosition> at = day::resumePosition(
            store->contest(), *recent, settings, runtime.localNow().toMSecsSinceEpoch());
        if (at && at->running.isEmpty() && !at->waiting) {
            return std::nullopt;  // the day is over
        }
        return at;
    };
    if (!position()) {
        return;
    }
    panel.showDaySettings(settings);
    // Made while the box is open, so that its clock is set by the time of the answer.
    run_->prepare(settings);
    p_.services.dialogs.openMessageBox(
        &window_, texts::resumePrompt(panel.store()->contest().name()), texts::translated(texts::kContestTitle),
        platform::MessageButtons::YesNo, platform::MessageIcon::Question,
        [this, settings, position](platform::MessageAnswer answer) {
            if (answer != platform::MessageAnswer::Yes) {
                return;
            }
            if (const std::optional<day::DayPosition> at = position()) {
                run_->resume(settings, *at);
            }
        });
}

}  // namespace veltaro
