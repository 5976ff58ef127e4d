/*
 * Runs a contest day for the window: commands go to a DayEngine, mostly as posted messages, and
 * its view, its callbacks and the display feed bring the day's state back. dayChanged() compares
 * active() with wasActive_ and, at a change, takes or gives back the status font, the inhibitor
 * and the displays. startPosted_ bridges the time between posting a start and the engine reporting
 * it. A store must be set before a day can be made, and it cannot be changed while a day is
 * active. show() writes the big display and status line, showButtons() the panel.
 */
#include "veltaro/day/ContestRun.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <tuple>

#include "platform/power/Inhibitor.h"
#include "veltaro/engine/DayEngine.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/widgets/RoundLook.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

using day::DayStatus;

// "R2 B": round 2, group B.
QString groupText(const display::GroupClock& clock) {
    return QStringLiteral("R%1 %2").arg(clock.roundNumber).arg(clock.group);
}

// prepare() keeps the day it has when these are equal, so a setting left out here would not by
// itself make a new day.
bool sameSettings(const day::DaySettings& a, const day::DaySettings& b) {
    return a.gapSeconds == b.gapSeconds && a.overlap == b.overlap &&
           a.preparationSeconds == b.preparationSeconds && a.audioLeadMs == b.audioLeadMs &&
           a.language == b.language && a.shortening == b.shortening;
}

// Stopped counts too, so show() keeps the group's phase and colour then instead of turning to the
// next group.
bool runs(const fai::RoundState& round) {
    return round.status == fai::RoundStatus::Running || round.status == fai::RoundStatus::Stopped;
}

}  // namespace

QFont ContestRun::statusFont() {
    return designFont(14);
}

ContestRun::ContestRun(Controls controls, Services services)
    : c_(controls),
      s_(std::move(services)),
      classicStatusFont_(c_.statusLine.font()),
      endHold_(s_.runtime.createTicker()),
      dayInLanguage_(c_.dayLine, [this] {
          if (active() && day_ && day_->view().status != DayStatus::Ready) {
              show(s_.feed.current());
          }
          showButtons();
      }) {
    endHold_->setInterval(FaiRound::kEndHoldMs);
    // The ticker is used as a single shot: it turns itself off first, so that active() is already
    // false when dayChanged() asks.
    endHold_->setOnTick([this] {
        endHold_->setEnabled(false);
        dayChanged();
    });
    s_.feed.subscribe([this](const display::DisplayState& state) {
        if (active()) {
            show(state);
        }
    });
    showButtons();
}

// Defined here, where DayEngine is complete: the header only declares it, and the unique_ptr needs
// the whole type to delete it.
ContestRun::~ContestRun() = default;

void ContestRun::setOnActiveChanged(ActiveChanged onActiveChanged) {
    onActiveChanged_ = std::move(onActiveChanged);
}

void ContestRun::setOnStoreState(StoreState onStoreState) {
    onStoreState_ = std::move(onStoreState);
}

void ContestRun::setStore(std::shared_ptr<contest::ContestStore> store) {
    // A day runs on the store it started with; the panel keeps the contest meanwhile.
    if (active()) {
        return;
    }
    // The day goes before the store it was made on is let go.
    day_.reset();
    store_ = std::move(store);
    showButtons();
}

// Does nothing without a store, while a day is active, or when a Ready day with the same settings
// stands. A day that is Over is replaced even if the settings are equal.
void ContestRun::prepare(const day::DaySettings& settings) {
    if (!store_ || active() ||
        (day_ && day_->view().status == DayStatus::Ready &&
         sameSettings(day_->view().settings, settings))) {
        return;
    }
    endHeld_ = false;
    day_.reset();  // the day made before goes first: its store and feed are the new one's
    day_ = std::make_unique<engine::DayEngine>(
        s_.runtime, s_.player, *store_, s_.names, s_.feed,
        fai::VoicePack::forLanguage(settings.language, s_.voices.packs, s_.voices.recorded),
        s_.profile, settings);
    day_->setListener([this] {
        // The engine has taken the start once the day has left Ready or waits for a set start.
        // From then on the view alone tells whether the day runs.
        if (day_->view().status != DayStatus::Ready || day_->view().setStart) {
            startPosted_ = false;
        }
        dayChanged();
    });
    day_->setOnNotice([this](const QString& text) {
        notice_ = text;
        noticeAtTick_ = s_.runtime.tickCount();
        if (active()) {
            show(s_.feed.current());
        }
    });
    // The problem is kept even while no day is active, for the next show(); the callback hears of
    // it either way.
    day_->setOnStoreState([this](const QString& problem) {
        storeProblem_ = problem;
        if (active()) {
            show(s_.feed.current());
        }
        if (onStoreState_) {
            onStoreState_(problem);
        }
    });
    showButtons();
}

// Also starts a day at once that was waiting for a set start: prepare() then leaves it alone, and
// it is still Ready. startPosted_ keeps a second press from posting again.
void ContestRun::start(const day::DaySettings& settings) {
    prepare(settings);
    if (day_ && day_->view().status == DayStatus::Ready && !startPosted_) {
        // Started now, the day waits for no set start. A store that cannot forget it loses
        // nothing: a day with progress is never set to start again.
        if (store_->dayStart()) {
            std::ignore = store_->setDayStart(std::nullopt);
        }
        startPosted_ = true;
        day_->post([](day::ContestDay& day) {
            // Asked again on the engine, as a set start may have begun the day before this message
            // came.
            if (day.status() == DayStatus::Ready) {
                day.start();
            }
        });
        // Called without waiting for the engine, so the day is active and the start button off at
        // once.
        dayChanged();
    }
}

QString ContestRun::startAt(const day::DaySettings& settings, qint64 atMs) {
    if (!store_) {
        return texts::translated(texts::kChangeNoContest);
    }
    // Waiting for a set start the day may be set again; begun, it has started.
    if (running() && !setStart()) {
        return texts::translated(texts::kSetStartDayBegun);
    }
    // Kept in the store before the day hears of it, so a refusal leaves the day as it was. When a
    // start is set already, prepare() changes nothing and the new time goes to the same day.
    if (platform::Status kept = store_->setDayStart(atMs); !kept) {
        return kept.reason();
    }
    prepare(settings);
    if (!day_) {
        return texts::translated(texts::kChangeNoContest);
    }
    startPosted_ = true;
    day_->post([atMs](day::ContestDay& day) {
        if (day.status() == DayStatus::Ready) {
            day.startAt(atMs);
        }
    });
    dayChanged();
    return {};
}

QString ContestRun::cancelStart() {
    if (!store_) {
        return texts::translated(texts::kChangeNoContest);
    }
    // The store forgets first: if it cannot, the day is not told and still starts at its time.
    if (platform::Status forgotten = store_->setDayStart(std::nullopt); !forgotten) {
        return forgotten.reason();
    }
    if (day_) {
        day_->post([](day::ContestDay& day) { day.cancelStart(); });
    }
    return {};
}

std::optional<qint64> ContestRun::setStart() const {
    return day_ ? day_->view().setStart : std::nullopt;
}

void ContestRun::resume(const day::DaySettings& settings, const day::DayPosition& position) {
    prepare(settings);
    if (day_ && day_->view().status == DayStatus::Ready && !startPosted_) {
        startPosted_ = true;
        // As in start(), the position is used only if the day is still Ready when the message
        // comes.
        day_->post([position](day::ContestDay& day) {
            if (day.status() == DayStatus::Ready) {
                day.resume(position);
            }
        });
        dayChanged();
    }
}

void ContestRun::pauseOrProceed() {
    // Whether to pause or proceed is decided on the engine from the day's state there, so two
    // quick presses pause and then proceed, even if the window has not heard of the first.
    operate([](day::ContestDay& day) { day.paused() ? day.proceed() : day.pause(); });
}

void ContestRun::operate(void (day::ContestDay::*action)()) {
    operate([action](day::ContestDay& day) { (day.*action)(); });
}

void ContestRun::operate(std::function<void(day::ContestDay&)> action) {
    if (running()) {
        // Where the day is by then, not as the window last heard of it.
        day_->post([action = std::move(action)](day::ContestDay& day) {
            // A day waiting for a set start counts as running() but is still Ready, so an action
            // sent then is dropped here.
            if (day.status() != DayStatus::Ready && day.status() != DayStatus::Over) {
                action(day);
            }
        });
    }
}

int ContestRun::firstOpenSlot() const {
    return day_ ? day_->view().firstOpenSlot : 0;
}

// The contest is read from the store here, so the store must hold the new draw before this is
// called.
void ContestRun::drawChanged() {
    if (day_ && store_) {
        day_->drawChanged(store_->contest());
    }
}

void ContestRun::setGapSeconds(int seconds) {
    if (day_) {
        day_->setGapSeconds(seconds);
    }
}

void ContestRun::end() {
    // The hold goes before the day: with it still on and no day, active() would be true and show()
    // would have no view to read.
    endHold_->setEnabled(false);
    day_.reset();
    startPosted_ = false;
    dayChanged();
}

// True only with a day made, which show() relies on: running() asks for one, and the hold begins
// only when over() does.
bool ContestRun::active() const {
    return running() || endHold_->isEnabled();
}

bool ContestRun::running() const {
    if (!day_) {
        return false;
    }
    const DayStatus status = day_->view().status;
    return startPosted_ || day_->view().setStart || (status != DayStatus::Ready && status != DayStatus::Over);
}

bool ContestRun::over() const {
    return day_ && !startPosted_ && day_->view().status == DayStatus::Over;
}

std::optional<day::DaySettings> ContestRun::settings() const {
    return day_ ? std::optional<day::DaySettings>(day_->view().settings) : std::nullopt;
}

void ContestRun::dayChanged() {
    // Must come before active() is asked, or the window would be back at once. At the last landing
    // the hold starts and active() stays true; a second later the tick calls this again, and
    // endHeld_ keeps the hold from starting anew, so the day ends.
    if (wasActive_ && over() && !endHeld_) {
        endHeld_ = true;
        endHold_->setEnabled(true);  // the last landing's 00:00, shown a second
    }
    const bool nowActive = active();
    // Only a change passes, so inhibit() and release() are called in turn, however often the
    // engine reports.
    if (nowActive != wasActive_) {
        wasActive_ = nowActive;
        if (s_.inhibitor != nullptr) {
            nowActive ? s_.inhibitor->inhibit(QStringLiteral("A contest day is running"))
                      : s_.inhibitor->release();
        }
        c_.statusLine.setFont(nowActive ? statusFont() : classicStatusFont_);
        if (!nowActive) {
            showClassicRound(c_.statusLine, c_.bigDisplay, c_.roundClock,
                             texts::translated(over() ? texts::kContestOver : texts::kReady));
        }
        if (onActiveChanged_) {
            onActiveChanged_(nowActive);
        }
    }
    // Until the day's first state, the feed's is not the day's.
    if (nowActive && day_ && day_->view().status != DayStatus::Ready) {
        show(s_.feed.current());
    }
    showButtons();
}

void ContestRun::show(const display::DisplayState& state) {
    const fai::Language language = day_->view().settings.language;
    // A store that cannot write yet is said on every line the status shows, the reason
    // beside it; the day goes on, and what is kept is written once the store takes it.
    const QString unsaved =
        storeProblem_.isEmpty() ? QString() : texts::translated(texts::kNotSaved);
    c_.statusLine.setToolTip(storeProblem_.isEmpty()
                                 ? QString()
                                 : texts::notSaved(storeProblem_));
    if (runs(state.current.round)) {
        c_.bigDisplay.setText(clockText(state.current.round.secondsLeft));
        c_.statusLine.setText(groupText(state.current) + QStringLiteral("  ") +
                              roundStatusText(state.current.round, language) + unsaved + noticeLine());
        colourStatusLine(c_.statusLine, state.current.round.colour);
        return;
    }
    // Between groups: the time to the next group's preparation.
    uncolourStatusLine(c_.statusLine);
    c_.bigDisplay.setText(clockText(state.current.round.secondsLeft));
    // Round number 0 in next means that no group follows.
    if (state.next.roundNumber == 0) {
        c_.statusLine.setText(texts::translated(texts::kContestOver) + unsaved + noticeLine());
    } else {
        c_.statusLine.setText(
            texts::translated(day_->view().paused ? texts::kDayPaused : texts::kDayNext) +
            groupText(state.next) + unsaved + noticeLine());
    }
}

QString ContestRun::noticeLine() const {
    // The unsigned difference holds when the tick count wraps: a notice at 4294967000 read at 704
    // is 1000 ms old and still shown. No timer takes it away; it goes at the first show() after
    // kNoticeMs.
    if (notice_.isEmpty() || quint32(s_.runtime.tickCount() - noticeAtTick_) >= kNoticeMs) {
        return {};
    }
    return QStringLiteral("\n") + notice_;
}

void ContestRun::showButtons() {
    const bool running = this->running();
    c_.startDayButton.setEnabled(store_ != nullptr && !running);
    for (QPushButton* button :
         {&c_.pauseButton, &c_.interruptButton, &c_.reflyButton, &c_.skipButton, &c_.backButton}) {
        button->setEnabled(running);
    }
    const engine::DayEngine::View* view = day_ ? &day_->view() : nullptr;
    c_.pauseButton.setText(
        texts::translated(running && view->paused ? texts::kDayResume : texts::kDayPause));
    // Past this point there is a day, so view is not null.
    if (!day_ || !running) {
        c_.dayLine.setText(texts::translated(over() ? texts::kDayOver : texts::kDayNotStarted));
        return;
    }
    const int slot = view->currentSlot;
    const QList<day::DaySlot>& daySlots = view->daySlots;
    QString where = view->setStart ? texts::daySetToStart(QDateTime::fromMSecsSinceEpoch(*view->setStart).time())
                                   : texts::translated(texts::kWaitingForFirstGroup);
    // With no slot in range the text chosen above stands. A slot's round counts from 1 and its
    // group from 0: round 2, group 1 reads rounds()[1] and its groups[1].
    if (slot >= 0 && slot < daySlots.size()) {
        const contest::Round& round = store_->contest().rounds()[daySlots[slot].round - 1];
        where = texts::dayWhere(daySlots[slot].round, round.taskId,
                                round.groups[daySlots[slot].group].name, round.groups.size());
    }
    // The status is the index into kDayStatuses, so the texts must keep the order of DayStatus.
    c_.dayLine.setText(where + QStringLiteral(" — ") +
                       texts::translated(texts::kDayStatuses[int(view->status)]) +
                       (view->paused ? texts::translated(texts::kDayPausedSuffix) : QString()));
}

}  // namespace veltaro
