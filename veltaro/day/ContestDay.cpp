#include "veltaro/day/ContestDay.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>

#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/SoundFile.h"
#include "veltaro/callup/CallUp.h"
#include "veltaro/day/CueFitting.h"
#include "veltaro/day/SignalLog.h"
#include "veltaro/display/TimeOfDayClock.h"
#include "veltaro/fai/RoundRunner.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::day {

namespace {

// A resume on the engine reads the store's recent progress from memory, never the file.
static_assert(kResumeProgressRows <= contest::ContestStore::kRecentProgressKept);

// How far the day's clock may be from the wall clock's reading, past the second the reading
// stands for, before the day takes its place again from the wall clock.
constexpr qint64 kMostClockJumpMs = 1000;

// How far a cue of the overlapping preparation may move to clear the sounds of the
// group in the air: a count said more than this off its second would mislead.
constexpr qint64 kCueShiftMs = 400;

qint64 msOf(const QDateTime& moment) {
    return moment.toMSecsSinceEpoch();
}

}  // namespace

// One group's round running on the day's time.
struct Run {
    GroupStart start;
    fai::RoundPlan plan;
    std::unique_ptr<fai::RoundRunner> runner;
    qsizetype recordedPhases = 0;  // the plan's first phases with a progress row
};

struct ContestDay::Impl {
    Impl(platform::Runtime& runtime, platform::SoundPlayer& player, contest::ContestStore& store,
         const callup::NameVoices& names, display::DisplayFeed& feed, fai::VoicePack voices,
         fai::CueProfile profile, DaySettings settings);

    // A moment the day acts at, on its wall clock.
    struct Event {
        qint64 atMs;
        std::function<void()> action;
    };

    platform::Runtime& runtime;
    contest::ContestStore& store;
    // The day's own copy of the store's contest, taken where the day is made and again
    // when the window tells it of a new draw, so that the window may edit the store's
    // while the day runs on another thread.
    contest::Contest contest;
    const callup::NameVoices& names;
    display::DisplayFeed& feed;
    fai::VoicePack voices;
    fai::CueProfile profile;
    DaySettings settings;
    QList<DaySlot> daySlots;
    LoggingSoundPlayer player;
    callup::CallUp callUp;
    std::unique_ptr<platform::Ticker> eventTicker;
    std::unique_ptr<platform::Ticker> flushTicker;
    std::unique_ptr<platform::Ticker> clockWatch;
    display::TimeOfDayClock timeOfDay;  // on the displays between groups and once the day is over
    qint64 baseWallMs;
    quint32 baseTick;
    bool clockSet = false;
    // The wall clock's reading when the day's clock was seen off it, while the watch waits
    // for the reading's next second to take the clock again; and when the watch began.
    std::optional<qint64> jumpSeenAtWallMs;
    quint32 jumpSeenAtTick = 0;
    // Takes the day's place again once its clock has moved by jumpMs to the wall clock's.
    std::function<void(qint64 jumpMs)> onClockTakenAgain;
    QHash<QString, qint64> soundLengths;

    DayStatus status = DayStatus::Ready;
    bool paused = false;
    Listener listener;
    std::function<void(const QString&)> onStoreState;
    QString storeProblem;
    std::function<void(const QString&)> onNotice;

    std::unique_ptr<Run> air;          // the group in the air, or interrupted
    std::unique_ptr<Run> overlapping;  // the next group's preparation beside it
    std::unique_ptr<Run> retired;      // landed; kept until its runner's call returns
    int lastFlown = -1;
    qint64 landedAtMs = 0;  // when the group in the air last landed
    // The group that starts next by itself, whether its moment came while held, and whether
    // the moment of its call-up (planned ahead) did.
    std::optional<GroupStart> following;
    bool followingDue = false;
    bool followingCallHeld = false;
    QList<Event> events;             // in time order
    QList<FixedSound> callUpSounds;  // the call-ups scheduled, so that none overlaps another
    QString lastDisplayText;

    qint64 nowMs() const { return baseWallMs + quint32(runtime.tickCount() - baseTick); }
    // Every display counts the seconds to the next preparation: between groups, and before
    // a day set to start at a time of its own.
    bool countingDown() const {
        return (status == DayStatus::Between || status == DayStatus::Ready) && following && !paused;
    }
    int latestSlot() const;
    const contest::Group& groupOf(int slot) const;
    // The group's call-up: the pilots by name, by number, or the heading alone.
    callup::CallUpGroup callUpGroupOf(int slot,
                                      std::optional<CallUpShortening> shortened = {}) const;
    qint64 lengthOf(const QString& file);
    QList<FixedSound> soundsOf(const Run& run);

    std::unique_ptr<Run> makeRun(const GroupStart& start, qsizetype recordedPhases);
    void fitBeside(Run& run, const Run& inAir);
    void scheduleCallUp(int slot, qint64 wantedMs, qint64 latestMs, bool warning);
    // Tells the operator and the log that the slot's call-up (or warning) of wholeMs sounds
    // shortened to the form, or (none) not at all.
    void noteShortCallUp(int slot, bool warning, qint64 wholeMs,
                         std::optional<CallUpShortening> form);
    void nameParts(const callup::CallUpGroup& group, const QList<callup::CallUp::Part>& parts);
    void scheduleFollowing(const Run& run);
    void scheduleStart(const GroupStart& start);
    void schedule(qint64 atMs, std::function<void()> action);
    void startFollowing(const GroupStart& start, bool calledAhead);
    void startAlone(int slot);
    void startByOperator(contest::OperatorAction action, int slot);
    void recordAction(contest::OperatorAction action, int slot);
    void stopAll();

    void onState(Run& run, const fai::RoundState& state);
    void recordPhases(Run& run);
    void wake();
    void arm();
    void publish();
    display::GroupClock clockOf(int slot, const fai::RoundState& state) const;
    void watchClock();
    void watchStore();
    void checkClock();
    // In the signal log: what the day did instead of what was planned.
    void logNotice(const QString& text);
    void setStatus(DayStatus next);
    void notify();
};

ContestDay::Impl::Impl(platform::Runtime& runtime, platform::SoundPlayer& player,
                       contest::ContestStore& store, const callup::NameVoices& names,
                       display::DisplayFeed& feed, fai::VoicePack voices, fai::CueProfile profile,
                       DaySettings settings)
    : runtime(runtime),
      store(store),
      contest(store.contest()),
      names(names),
      feed(feed),
      voices(std::move(voices)),
      profile(std::move(profile)),
      settings(settings),
      daySlots(slotsOf(contest)),
      player(player, store, runtime, [this] { return nowMs(); }),
      callUp(runtime, this->player, names),
      eventTicker(runtime.createTicker()),
      flushTicker(runtime.createTicker()),
      clockWatch(runtime.createTicker()),
      timeOfDay(runtime, [this] { publish(); }),
      baseWallMs(runtime.localNow().toMSecsSinceEpoch()),
      baseTick(runtime.tickCount()) {
    clockWatch->setOnTick([this] { watchClock(); });
    clockWatch->setInterval(kClockWatchMs);
    clockWatch->setEnabled(true);
    eventTicker->setOnTick([this] { wake(); });
    flushTicker->setOnTick([this] {
        checkClock();
        this->store.flush();
        watchStore();
    });
    flushTicker->setInterval(1000);
}

int ContestDay::Impl::latestSlot() const {
    if (overlapping) {
        return overlapping->start.slot;
    }
    return air ? air->start.slot : lastFlown;
}

const contest::Group& ContestDay::Impl::groupOf(int slot) const {
    const DaySlot& s = daySlots[slot];
    return contest.rounds()[s.round - 1].groups[s.group];
}

callup::CallUpGroup ContestDay::Impl::callUpGroupOf(
    int slot, std::optional<CallUpShortening> shortened) const {
    callup::CallUpGroup group{
        settings.language, daySlots[slot].round,
        contest::groupNumber(groupOf(slot).name, daySlots[slot].group + 1), {}};
    if (shortened == CallUpShortening::Heading) {
        return group;
    }
    for (const int number : groupOf(slot).pilots) {
        const contest::Pilot* pilot = contest.pilot(number);
        group.names.append(shortened                        ? QString::number(number)
                           : pilot->pronunciation.isEmpty() ? pilot->name
                                                            : pilot->pronunciation);
    }
    return group;
}

qint64 ContestDay::Impl::lengthOf(const QString& file) {
    const auto known = soundLengths.constFind(file);
    if (known != soundLengths.cend()) {
        return *known;
    }
    // A file that does not play sounds the alert tone in its place.
    const std::optional<platform::PcmSound> sound = platform::loadSoundFile(file);
    const qint64 length =
        sound ? sound->durationMs() : platform::PulseSoundPlayer::alertTone().durationMs();
    soundLengths.insert(file, length);
    return length;
}

// The run's cues, each sounding until its end or the run's next cue.
QList<FixedSound> ContestDay::Impl::soundsOf(const Run& run) {
    QList<FixedSound> sounds;
    const QList<fai::PlannedCue>& cues = run.plan.cues;
    for (qsizetype i = 0; i < cues.size(); ++i) {
        const qint64 at = msOf(cues[i].playAt);
        qint64 length = lengthOf(voices.fileFor(cues[i].name));
        if (i + 1 < cues.size()) {
            length = std::min(length, msOf(cues[i + 1].playAt) - at);
        }
        sounds.append({at, length});
    }
    return sounds;
}

std::unique_ptr<Run> ContestDay::Impl::makeRun(const GroupStart& start, qsizetype recordedPhases) {
    auto run = std::make_unique<Run>();
    run->start = start;
    run->plan = planOf(contest, daySlots, start, profile, settings);
    run->recordedPhases = recordedPhases;
    run->runner = std::make_unique<fai::RoundRunner>(runtime, player, voices);
    run->runner->setOnCueMissed([this](const fai::RoundRunner::MissedCue& cue) {
        const bool late = cue.lateMs > fai::RoundRunner::kMostLateCueMs;
        logNotice(late ? QStringLiteral("cue not played: %1 (%2 s late)")
                             .arg(cue.name)
                             .arg(double(cue.lateMs) / 1000.0, 0, 'f', 1)
                       : QStringLiteral("cue not played: %1 (due with a newer cue)").arg(cue.name));
    });
    for (const fai::PlannedCue& cue : std::as_const(run->plan.cues)) {
        player.name(voices.fileFor(cue.name), cue.name);
    }
    return run;
}

// Moves or leaves out the run's cues that would sound over those of the group in the air.
void ContestDay::Impl::fitBeside(Run& run, const Run& inAir) {
    const QList<FixedSound> airSounds = soundsOf(inAir);
    const QList<FixedSound> ownSounds = soundsOf(run);
    QList<MovableSound> movable;
    for (const FixedSound& own : ownSounds) {
        movable.append({own.atMs, own.lengthMs, own.atMs - kCueShiftMs, own.atMs + kCueShiftMs});
    }
    const QList<std::optional<qint64>> placed = fitSounds(airSounds + callUpSounds, movable);
    QList<fai::PlannedCue> cues;
    for (qsizetype i = 0; i < run.plan.cues.size(); ++i) {
        if (placed[i]) {
            const qint64 shift = *placed[i] - movable[i].wantedAtMs;
            const fai::PlannedCue& cue = run.plan.cues[i];
            cues.append({cue.name, cue.audibleAt.addMSecs(shift), cue.playAt.addMSecs(shift)});
        }
    }
    std::stable_sort(cues.begin(), cues.end(),
                     [](const auto& a, const auto& b) { return a.playAt < b.playAt; });
    run.plan.cues = cues;
}

// The call-up of the slot's group heard at the first moment from wantedMs on, up to
// latestMs, where it sounds over no cue of a running round and no other call-up; one that
// finds no room whole is shortened (DaySettings::shortening), and left out only when not
// even its heading finds room, the operator and the log told of either. Like the cues it
// is played the audio lead early (one due now, now), with the parts it has now: a name
// rendered later does not make it longer than fitted. While the day is held, a warning is
// not given, nor the call-up of a group that has not started.
void ContestDay::Impl::scheduleCallUp(int slot, qint64 wantedMs, qint64 latestMs, bool warning) {
    QList<FixedSound> busy = callUpSounds;
    for (const Run* run : {air.get(), overlapping.get()}) {
        if (run != nullptr) {
            busy += soundsOf(*run);
        }
    }
    const qint64 now = nowMs();
    const qint64 wanted = std::max(wantedMs - settings.audioLeadMs, now);
    const qint64 latest = std::max(wanted, latestMs - settings.audioLeadMs);
    // Whole, else shortened as the settings say, else to the heading alone.
    QList<std::optional<CallUpShortening>> forms{std::nullopt, settings.shortening};
    if (settings.shortening != CallUpShortening::Heading) {
        forms.append(CallUpShortening::Heading);
    }
    callup::CallUpGroup group;
    QList<callup::CallUp::Part> parts;
    qint64 length = 0;
    std::optional<qint64> at;
    qint64 wholeLength = 0;
    for (const std::optional<CallUpShortening> form : std::as_const(forms)) {
        group = callUpGroupOf(slot, form);
        parts = callUp.partsOf(group);
        length = 0;
        for (const callup::CallUp::Part& part : parts) {
            length += part.durationMs + callup::CallUp::kPauseMs;
        }
        if (!form) {
            wholeLength = length;
        }
        at = fitSounds(busy, {{wanted, length, wanted, latest}}).constFirst();
        if (at) {
            if (form) {
                noteShortCallUp(slot, warning, wholeLength, form);
            }
            break;
        }
    }
    if (!at) {
        noteShortCallUp(slot, warning, wholeLength, std::nullopt);
        return;
    }
    callUpSounds.append({*at, length});
    const auto call = [this, slot, group, parts, warning] {
        if (paused && warning) {
            return;
        }
        if (paused && following && following->slot == slot) {
            followingCallHeld = true;
            return;
        }
        nameParts(group, parts);
        callUp.start(parts);
    };
    if (*at <= now) {
        call();
    } else {
        schedule(*at, call);
    }
}

void ContestDay::Impl::noteShortCallUp(int slot, bool warning, qint64 wholeMs,
                                       std::optional<CallUpShortening> form) {
    const QString group =
        QStringLiteral("R%1 %2").arg(daySlots[slot].round).arg(groupOf(slot).name);
    const QString what = warning ? QStringLiteral("warning call-up") : QStringLiteral("call-up");
    const QString whole = QString::number(double(wholeMs) / 1000.0, 'f', 1);
    if (!form) {
        logNotice(QStringLiteral("%1 left out: %2 (%3 s whole; no room even for its heading)")
                      .arg(what, group, whole));
    } else {
        logNotice(QStringLiteral("%1 shortened to %2: %3 (%4 s whole; no room for it)")
                      .arg(what,
                           *form == CallUpShortening::Numbers
                               ? QStringLiteral("the pilots' numbers")
                               : QStringLiteral("its heading"),
                           group, whole));
    }
    if (onNotice) {
        // Short enough for the status line's second line.
        onNotice(!form ? texts::callUpLeftOut(warning, group)
                       : texts::callUpShortened(warning, group, *form == CallUpShortening::Numbers));
    }
}

// What the log calls the call-up's parts when it starts: a name rendered since the call-up
// was fitted is heard, and logged, as itself.
void ContestDay::Impl::nameParts(const callup::CallUpGroup& group,
                                 const QList<callup::CallUp::Part>& parts) {
    const QStringList texts = callup::CallUp::textsOf(group);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool missing = parts[i].missing && !names.fileFor(group.language, texts[i]);
        player.name(parts[i].file,
                    missing ? QStringLiteral("call-up: %1 (not rendered: alert tone)").arg(texts[i])
                            : QStringLiteral("call-up: %1").arg(texts[i]));
    }
}

// The next group's start by itself after the run, and its warning.
void ContestDay::Impl::scheduleFollowing(const Run& run) {
    const int next = run.start.slot + 1;
    if (next >= daySlots.size()) {
        following.reset();
        return;
    }
    const GroupStart start = followingStart(run.plan, next, settings);
    following = start;
    followingDue = false;
    followingCallHeld = false;
    const qint64 warning = warningAtMs(run.plan);
    if (!settings.overlap && warning >= nowMs()) {
        scheduleCallUp(next, warning, msOf(run.plan.end), true);
    }
    scheduleStart(start);
}

// The group's start by itself at its moment, unless the day is held then; its call-up is
// fitted now, to be heard from that moment (to the start of its working time).
void ContestDay::Impl::scheduleStart(const GroupStart& start) {
    scheduleCallUp(start.slot, start.atMs, start.atMs + start.preparationSeconds * 1000LL, false);
    schedule(start.atMs, [this, start] {
        if (paused) {
            followingDue = true;
            publish();
            return;
        }
        startFollowing(start, !followingCallHeld);
    });
}

void ContestDay::Impl::schedule(qint64 atMs, std::function<void()> action) {
    const auto at = std::upper_bound(events.begin(), events.end(), atMs,
                                     [](qint64 ms, const Event& e) { return ms < e.atMs; });
    events.insert(at, {atMs, std::move(action)});
    arm();
}

// The next group from its preparation: beside the group in the air when that still flies.
// Its call-up now unless it was called ahead of its moment.
void ContestDay::Impl::startFollowing(const GroupStart& start, bool calledAhead) {
    following.reset();
    followingDue = false;
    auto run = makeRun(start, 0);
    const qint64 now = nowMs();
    Run& started = *run;
    const bool beside = air && air->runner->state().status == fai::RoundStatus::Running;
    if (beside) {
        fitBeside(started, *air);
        overlapping = std::move(run);
    } else {
        if (air) {
            lastFlown = air->start.slot;
            retired = std::move(air);
        }
        air = std::move(run);
    }
    started.runner->setListener(
        [this, &started](const fai::RoundState& state) { onState(started, state); });
    if (!calledAhead) {
        scheduleCallUp(start.slot, std::max(now, start.atMs), workingStartMs(started.plan), false);
    }
    status = DayStatus::Flying;
    // Published before the listener hears of it, so that whoever shows the day on hearing
    // shows the group's own first second, never the state the day found in the feed.
    started.runner->startAt(started.plan, now - start.atMs);
    // The next group's start and warning after the first second is out: fitting their
    // call-ups reads the names' sound files.
    scheduleFollowing(started);
    notify();
}

void ContestDay::Impl::stopAll() {
    callUp.stop();
    events.clear();
    callUpSounds.clear();
    following.reset();
    followingDue = false;
    followingCallHeld = false;
    eventTicker->setEnabled(false);
    for (Run* run : {air.get(), overlapping.get()}) {
        if (run != nullptr) {
            run->runner->stop();
        }
    }
}

void ContestDay::Impl::startAlone(int slot) {
    stopAll();
    overlapping.reset();
    if (air) {
        lastFlown = air->start.slot;
        air.reset();
    }
    const qint64 now = nowMs();
    startFollowing({slot, now, alonePreparationSeconds(settings)}, false);
}

void ContestDay::Impl::startByOperator(contest::OperatorAction action, int slot) {
    recordAction(action, slot);
    startAlone(slot);
    if (paused) {
        // Recorded again, so that the hold is among the last rows however many groups the
        // operator flies under it.
        recordAction(contest::OperatorAction::Pause, slot);
    }
}

// A progress row of the operator's action on the slot's group (-1: none yet), at once, so
// that a program started again holds the day as the operator left it.
void ContestDay::Impl::recordAction(contest::OperatorAction action, int slot) {
    contest::Progress row;
    row.startedAtMs = nowMs();
    row.action = action;
    if (slot >= 0) {
        row.round = daySlots[slot].round;
        row.group = groupOf(slot).name;
    }
    store.recordProgress(row);
    watchStore();
}

void ContestDay::Impl::onState(Run& run, const fai::RoundState& state) {
    recordPhases(run);
    if (state.status == fai::RoundStatus::Finished && &run == air.get()) {
        store.backUp();  // the day so far, beside the store, at each group's end
        lastFlown = run.start.slot;
        landedAtMs = nowMs();
        retired = std::move(air);
        if (overlapping) {
            air = std::move(overlapping);
        } else if (following) {
            status = DayStatus::Between;
            arm();  // for the seconds of the count to the next preparation
        } else {
            status = DayStatus::Over;
        }
        // The landing published before the listener hears of it: on the day's end the
        // window takes the displays back, and nothing of the day may come after it.
        publish();
        notify();
        return;
    }
    publish();
}

// A progress row for each phase begun since the last, at its planned moment.
void ContestDay::Impl::recordPhases(Run& run) {
    const qint64 now = nowMs();
    const contest::Group& group = groupOf(run.start.slot);
    while (run.recordedPhases < run.plan.phases.size() &&
           msOf(run.plan.phases[run.recordedPhases].start) <= now) {
        const fai::PlannedPhase& phase = run.plan.phases[run.recordedPhases];
        store.recordProgress(
            {daySlots[run.start.slot].round, group.name, phase.kind, msOf(phase.start)});
        ++run.recordedPhases;
    }
    watchStore();
}

void ContestDay::Impl::wake() {
    const qint64 now = nowMs();
    while (!events.isEmpty() && events.constFirst().atMs <= now) {
        events.takeFirst().action();
    }
    callUpSounds.removeIf([now](const FixedSound& s) { return s.atMs + s.lengthMs < now; });
    publish();
    arm();
}

// For the next event, or the next second of the count to the next preparation.
void ContestDay::Impl::arm() {
    const qint64 now = nowMs();
    std::optional<qint64> next;
    if (!events.isEmpty()) {
        next = events.constFirst().atMs;
    }
    if (countingDown()) {
        const qint64 left = following->atMs - now;
        if (left > 0) {
            const qint64 second = now + (left % 1000 == 0 ? 1000 : left % 1000);
            next = next ? std::min(*next, second) : second;
        }
    }
    eventTicker->setEnabled(false);
    if (next) {
        eventTicker->setInterval(int(std::clamp<qint64>(*next - now, 1, 24 * 3600 * 1000)));
        eventTicker->setEnabled(true);
    }
}

display::GroupClock ContestDay::Impl::clockOf(int slot, const fai::RoundState& state) const {
    const contest::Group& group = groupOf(slot);
    display::GroupClock clock{state,
                              daySlots[slot].round,
                              group.name,
                              contest::groupNumber(group.name, daySlots[slot].group + 1),
                              {}};
    for (const int number : group.pilots) {
        clock.pilots.append(contest.pilot(number)->name);
    }
    return clock;
}

void ContestDay::Impl::publish() {
    display::DisplayState state;
    if (air) {
        state.current = clockOf(air->start.slot, air->runner->stateNow());
    } else if (lastFlown >= 0) {
        fai::RoundState landed;
        landed.status = fai::RoundStatus::Finished;
        landed.taskId = contest.rounds()[daySlots[lastFlown].round - 1].taskId;
        state.current = clockOf(lastFlown, landed);
    } else if (following) {
        // Before the day's set start: its first group, waiting.
        fai::RoundState waiting;
        waiting.taskId = contest.rounds()[daySlots[following->slot].round - 1].taskId;
        state.current = clockOf(following->slot, waiting);
    }
    if (overlapping) {
        state.overlapping = clockOf(overlapping->start.slot, overlapping->runner->stateNow());
    }
    const int next = latestSlot() + 1;
    if (next < daySlots.size()) {
        fai::RoundState waiting;
        waiting.taskId = contest.rounds()[daySlots[next].round - 1].taskId;
        state.next = clockOf(next, waiting);
    }
    // Between groups every display shows the count to the next preparation, on the clock
    // they all follow; the landing's 00:00 is held a second first, so that no board
    // flashes the count as if it were the end of a phase.
    const qint64 now = nowMs();
    if (countingDown() && now - landedAtMs >= 1000) {
        state.current.round.secondsLeft =
            int(std::max<qint64>(0, following->atMs - now + 999) / 1000);
    }
    timeOfDay.stamp(state);
    if (status == DayStatus::Over) {
        timeOfDay.stop();  // the window has the displays back: no more minutes of the day's
    }
    feed.publish(state);
    const QString text = displayText(state, settings.language);
    if (text != lastDisplayText) {
        lastDisplayText = text;
        store.log({nowMs(), contest::SignalKind::DisplayMessage, text});
    }
}

// The wall clock's second has begun when its reading changes: the day's clock is set to it,
// once, and never again once the day runs (that would move its moments). A clock that
// does not change within two seconds is not watched longer.
void ContestDay::Impl::watchClock() {
    const qint64 wallMs = runtime.localNow().toMSecsSinceEpoch();
    if (jumpSeenAtWallMs) {
        // Taken again at the reading's next second, or at the reading itself when it does
        // not change within two seconds.
        const bool jumpChanged = wallMs != *jumpSeenAtWallMs;
        if (jumpChanged || quint32(runtime.tickCount() - jumpSeenAtTick) > 2000) {
            clockWatch->setEnabled(false);
            jumpSeenAtWallMs.reset();
            const qint64 before = nowMs();
            baseWallMs = wallMs;
            baseTick = runtime.tickCount();
            clockSet = jumpChanged;
            onClockTakenAgain(nowMs() - before);
        }
        return;
    }
    const bool changed = wallMs != baseWallMs;
    if (status != DayStatus::Ready || quint32(runtime.tickCount() - baseTick) > 2000 || changed) {
        clockWatch->setEnabled(false);
    }
    if (status == DayStatus::Ready && changed) {
        baseWallMs = wallMs;
        baseTick = runtime.tickCount();
        clockSet = true;
        notify();
    }
}

// The store writes on a thread of its own; what it could not write yet is said as soon as
// the day looks, and again once it has all been written.
void ContestDay::Impl::watchStore() {
    const contest::ContestStore::WriteState state = store.writeState();
    const QString problem = state.waiting > 0 ? state.problem : QString();
    if (problem != storeProblem) {
        storeProblem = problem;
        if (onStoreState) {
            onStoreState(problem);
        }
    }
}

// The day's clock is the tick counter's advance, which stops while the computer sleeps
// (and the wall clock may be set meanwhile): once it is off the wall clock's reading by
// more than kMostClockJumpMs past the second the reading stands for (two seconds behind
// when the clock was never set at a change of second), the watch takes it again.
void ContestDay::Impl::checkClock() {
    if (jumpSeenAtWallMs) {
        return;
    }
    const qint64 wallMs = runtime.localNow().toMSecsSinceEpoch();
    const qint64 now = nowMs();
    const qint64 behind = clockSet ? kMostClockJumpMs : kMostClockJumpMs + 1000;
    if (now >= wallMs - behind && now < wallMs + 1000 + kMostClockJumpMs) {
        return;
    }
    // Until then nothing sounds: the rounds' cues are of the moments the clock left.
    player.setHeld(true);
    jumpSeenAtWallMs = wallMs;
    jumpSeenAtTick = runtime.tickCount();
    clockWatch->setEnabled(true);
}

void ContestDay::Impl::logNotice(const QString& text) {
    store.log({nowMs(), contest::SignalKind::Notice, text});
}

void ContestDay::Impl::setStatus(DayStatus next) {
    if (status != next) {
        status = next;
        notify();
    }
}

void ContestDay::Impl::notify() {
    if (listener) {
        listener();
    }
}

ContestDay::ContestDay(platform::Runtime& runtime, platform::SoundPlayer& player,
                       contest::ContestStore& store, const callup::NameVoices& names,
                       display::DisplayFeed& feed, fai::VoicePack voices, fai::CueProfile profile,
                       DaySettings settings)
    : impl_(std::make_unique<Impl>(runtime, player, store, names, feed, std::move(voices),
                                   std::move(profile), settings)) {
    impl_->onClockTakenAgain = [this](qint64 jumpMs) { takePlaceAgain(jumpMs); };
}

ContestDay::~ContestDay() {
    // Silently: nothing is published to the feed or the listener on the way out.
    impl_->callUp.stop();
    impl_->overlapping.reset();
    impl_->air.reset();
    impl_->store.flush();
}

QStringList ContestDay::callUpTexts(const contest::Contest& contest, fai::Language language) {
    QStringList texts;
    for (qsizetype round = 0; round < contest.rounds().size(); ++round) {
        const QList<contest::Group>& groups = contest.rounds()[round].groups;
        for (qsizetype group = 0; group < groups.size(); ++group) {
            texts.append(callup::CallUp::headingText(
                language, int(round + 1),
                contest::groupNumber(groups[group].name, int(group + 1))));
        }
    }
    for (const contest::Pilot& pilot : contest.pilots()) {
        texts.append(pilot.pronunciation.isEmpty() ? pilot.name : pilot.pronunciation);
    }
    // For a call-up shortened to the numbers: after the names, which come first.
    for (const contest::Pilot& pilot : contest.pilots()) {
        texts.append(QString::number(pilot.number));
    }
    texts.removeDuplicates();
    return texts;
}

void ContestDay::setListener(Listener listener) {
    impl_->listener = std::move(listener);
}

void ContestDay::setOnStoreState(std::function<void(const QString& problem)> onStoreState) {
    impl_->onStoreState = std::move(onStoreState);
}

void ContestDay::setOnNotice(std::function<void(const QString& text)> onNotice) {
    impl_->onNotice = std::move(onNotice);
}

void ContestDay::start(int slot) {
    impl_->flushTicker->setEnabled(true);
    if (impl_->daySlots.isEmpty()) {
        impl_->setStatus(DayStatus::Over);
        return;
    }
    impl_->startAlone(std::clamp<int>(slot, 0, int(impl_->daySlots.size()) - 1));
}

void ContestDay::startAt(qint64 atMs) {
    Impl& d = *impl_;
    if (d.status != DayStatus::Ready || d.daySlots.isEmpty() || atMs <= d.nowMs()) {
        start();
        return;
    }
    d.flushTicker->setEnabled(true);
    d.stopAll();
    const GroupStart first{0, atMs, alonePreparationSeconds(d.settings)};
    d.following = first;
    d.scheduleStart(first);
    d.logNotice(QStringLiteral("the day set to start by itself at %1")
                    .arg(QDateTime::fromMSecsSinceEpoch(atMs).toString(QStringLiteral("HH:mm:ss"))));
    d.publish();
    d.notify();
}

void ContestDay::cancelStart() {
    Impl& d = *impl_;
    const std::optional<qint64> set = setStart();
    if (!set) {
        return;
    }
    d.stopAll();
    d.logNotice(QStringLiteral("the day's start at %1 cancelled")
                    .arg(QDateTime::fromMSecsSinceEpoch(*set).toString(QStringLiteral("HH:mm:ss"))));
    // The window has the displays back, as after the day's end: no more minutes of the day's.
    d.timeOfDay.stop();
    d.notify();
}

std::optional<qint64> ContestDay::setStart() const {
    const Impl& d = *impl_;
    return d.status == DayStatus::Ready && d.following ? std::optional<qint64>(d.following->atMs) : std::nullopt;
}

std::optional<DayPosition> ContestDay::resumable() const {
    const platform::Result<QList<contest::Progress>> rows =
        impl_->store.recentProgress(kResumeProgressRows);
    if (!rows) {
        return std::nullopt;
    }
    return resumePosition(impl_->contest, *rows, impl_->settings, impl_->nowMs());
}

void ContestDay::resume(const DayPosition& position) {
    Impl& d = *impl_;
    d.flushTicker->setEnabled(true);
    d.stopAll();
    d.overlapping.reset();
    d.air.reset();
    d.lastFlown = position.lastFlown;
    d.paused = position.paused;
    const platform::Result<std::optional<contest::Progress>> last = d.store.lastProgress();
    const qint64 recordedUpTo = last && *last ? (*last)->startedAtMs : 0;
    const qint64 now = d.nowMs();
    for (const GroupStart& start : position.running) {
        auto run = d.makeRun(start, 0);
        // The phases the program recorded before it stopped.
        while (run->recordedPhases < run->plan.phases.size() &&
               msOf(run->plan.phases[run->recordedPhases].start) <= recordedUpTo &&
               start.atMs <= recordedUpTo) {
            ++run->recordedPhases;
        }
        Run& resumed = *run;
        if (d.air) {
            d.fitBeside(resumed, *d.air);
            d.overlapping = std::move(run);
        } else {
            d.air = std::move(run);
        }
        resumed.runner->setListener(
            [&d, &resumed](const fai::RoundState& state) { d.onState(resumed, state); });
        if (now < workingStartMs(resumed.plan)) {
            d.scheduleCallUp(start.slot, now, workingStartMs(resumed.plan), false);
        }
    }
    for (const GroupStart& start : position.interrupted) {
        // Where it stood when the operator stopped it, sounding nothing.
        auto run = d.makeRun(start, 0);
        fai::RoundPlan silent = run->plan;
        silent.cues.clear();
        run->runner->startAt(silent, position.interruptedAtMs - start.atMs);
        run->runner->stop();
        (d.air ? d.overlapping : d.air) = std::move(run);
    }
    // The status set without telling the listener, which hears of the day once its first
    // state is published: the resumed state is the first any display shows.
    if (!position.interrupted.isEmpty()) {
        d.status = DayStatus::Interrupted;
    } else if (const Run* latest = d.overlapping ? d.overlapping.get() : d.air.get()) {
        d.scheduleFollowing(*latest);
        d.status = DayStatus::Flying;
        for (Run* run : {d.air.get(), d.overlapping.get()}) {
            if (run != nullptr) {
                run->runner->startAt(run->plan, now - run->start.atMs);
            }
        }
    } else if (position.waiting) {
        d.following = *position.waiting;
        d.status = DayStatus::Between;
        d.scheduleStart(*position.waiting);
    } else {
        d.status = DayStatus::Over;
    }
    d.publish();
    d.notify();
}

void ContestDay::takePlaceAgain(qint64 jumpMs) {
    Impl& d = *impl_;
    d.player.setHeld(false);
    const QString sign = jumpMs > 0 ? QStringLiteral("+") : QString();
    const QString by = QStringLiteral("%1%2 s").arg(sign).arg(double(jumpMs) / 1000.0, 0, 'f', 1);
    // Whole seconds, short enough for the status line's second line.
    const QString byWhole =
        QStringLiteral("%1%2 s").arg(sign).arg(qRound64(double(jumpMs) / 1000.0));
    if (d.status == DayStatus::Ready || d.status == DayStatus::Over) {
        d.logNotice(QStringLiteral("clock taken again from the wall clock: %1").arg(by));
        return;
    }
    const std::optional<DayPosition> position = resumable();
    if (!position) {
        d.logNotice(QStringLiteral("clock taken again from the wall clock: %1; the progress "
                                   "could not be read, the day goes on as it was")
                        .arg(by));
        return;
    }
    d.logNotice(QStringLiteral("clock taken again from the wall clock: %1; the day takes its "
                               "place again")
                    .arg(by));
    if (d.onNotice) {
        d.onNotice(texts::dayRealigned(byWhole));
    }
    // The rounds end silently: the displays go from the old moment to the new.
    for (Run* run : {d.air.get(), d.overlapping.get()}) {
        if (run != nullptr) {
            run->runner->setListener({});
        }
    }
    resume(*position);
}

int ContestDay::firstOpenSlot() const {
    if (impl_->status == DayStatus::Ready && !impl_->following) {
        // Not started here, but a day may have flown on this store before the program
        // stopped: its groups flown or in the air stay as they were.
        const std::optional<DayPosition> left = resumable();
        int latest = left ? left->lastFlown : -1;
        for (const GroupStart& group : left ? left->running + left->interrupted : QList<GroupStart>()) {
            latest = std::max(latest, group.slot);
        }
        return latest + 1;
    }
    int latest = impl_->latestSlot();
    if (impl_->following) {
        latest = std::max(latest, impl_->following->slot);
    }
    // While a group flies, the next one's call-up (or its warning) is fitted already.
    if (impl_->status == DayStatus::Flying) {
        latest = std::max(latest, impl_->latestSlot() + 1);
    }
    return latest + 1;
}

void ContestDay::drawChanged(contest::Contest contest) {
    impl_->contest = std::move(contest);
    impl_->daySlots = slotsOf(impl_->contest);
    impl_->notify();
}

void ContestDay::setGapSeconds(int seconds) {
    impl_->settings.gapSeconds = std::max(seconds, 0);
}

void ContestDay::pause() {
    if (!impl_->paused) {
        impl_->recordAction(contest::OperatorAction::Pause, currentSlot());
    }
    impl_->paused = true;
    impl_->publish();
    impl_->notify();
}

void ContestDay::proceed() {
    Impl& d = *impl_;
    if (d.paused) {
        d.recordAction(contest::OperatorAction::Proceed, currentSlot());
    }
    d.paused = false;
    if (d.followingDue && d.following) {
        const Run* latest = d.overlapping ? d.overlapping.get()
                            : d.air       ? d.air.get()
                                          : d.retired.get();
        const GroupStart start =
            latest ? followingStartAt(latest->plan, d.following->slot, d.nowMs(), d.settings)
                   : *d.following;
        d.startFollowing(start, false);
    }
    d.publish();
    d.arm();
    d.notify();
}

void ContestDay::interrupt() {
    Impl& d = *impl_;
    if (d.status != DayStatus::Flying) {
        return;
    }
    d.recordAction(contest::OperatorAction::Interrupt, currentSlot());
    d.stopAll();
    d.setStatus(DayStatus::Interrupted);
    d.publish();
}

void ContestDay::refly() {
    if (currentSlot() >= 0) {
        impl_->startByOperator(contest::OperatorAction::Refly, currentSlot());
    }
}

void ContestDay::skip() {
    const int next = currentSlot() + 1;
    if (next < impl_->daySlots.size()) {
        impl_->startByOperator(contest::OperatorAction::Skip, next);
    }
}

void ContestDay::back() {
    if (currentSlot() >= 0) {
        impl_->startByOperator(contest::OperatorAction::Back, std::max(currentSlot() - 1, 0));
    }
}

DayStatus ContestDay::status() const {
    return impl_->status;
}

bool ContestDay::paused() const {
    return impl_->paused;
}

int ContestDay::currentSlot() const {
    return impl_->air ? impl_->air->start.slot : impl_->lastFlown;
}

const QList<DaySlot>& ContestDay::daySlots() const {
    return impl_->daySlots;
}

const DaySettings& ContestDay::settings() const {
    return impl_->settings;
}

bool ContestDay::clockSet() const {
    return impl_->clockSet;
}

}  // namespace veltaro::day
