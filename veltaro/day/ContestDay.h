#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "platform/sound/SoundPlayer.h"
#include "platform/time/Runtime.h"
#include "veltaro/callup/NameVoices.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/DayResume.h"
#include "veltaro/day/DaySchedule.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/fai/CueProfile.h"
#include "veltaro/fai/VoicePack.h"

namespace veltaro::day {

enum class DayStatus {
    Ready,        // not started
    Flying,       // a group's round runs (and maybe an overlapping preparation)
    Between,      // between two groups: the gap, or held by pause()
    Interrupted,  // the operator stopped the group's round: refly(), skip() or back() go on
    Over,         // the last group has landed
};

// The contest day run by itself: group after group of the contest's rounds, each
// group's round planned on the wall clock and run on the platform's time, its call-up
// ("Round 2, gruppo 3" and the pilots' names) at the start of its preparation.
//
// - Between groups: the gap of the settings after a landing window, then the next
//   preparation. Without overlap the next group is called once more as a warning during
//   the working time of the group in the air (DaySchedule's warningAtMs), fitted between
//   its calls; with overlap the next preparation's own call-up is the warning.
// - Overlapping preparation: the next group's round runs beside the one in the air. The
//   group in the air keeps every cue as planned; the other's cues and call-up are moved
//   a little or left out (fitSounds) so that no two sounds overlap.
// - Call-ups are played the settings' audio lead early, as the cues are; the next group's
//   is fitted when its start is scheduled, and sounds with the parts it was fitted with.
//   One with no room whole before the working time is shortened as DaySettings::shortening
//   says (to the heading when the numbers find no room either), and left out only when
//   not even its heading does; the operator (setOnNotice) and the log are told.
// - The store gets a progress row at each phase start (its planned moment), one at each
//   operator's action (at once, so that a restart holds the day as it was left), and a
//   signal for every sound played and every display state published (the display text,
//   each second while a round runs), and a notice for each cue not played (RoundRunner's
//   kMostLateCueMs); the signals are flushed each second.
// - The display feed gets the current group (the group in the air, or the one that flew
//   last between groups), the overlapping one, and the next (its round idle). Between
//   groups the current group's finished round counts the seconds to the next preparation
//   (0 when held, and for the first second after the landing, which holds its 00:00), so
//   that every display shows the count from the one clock it follows; while no round runs,
//   the time of day (TimeOfDayClock), each new minute. The day publishes from its start
//   (or resume) to its end, and always before its listener hears of a change; once over,
//   nothing more, not even a new minute: the window has the displays back.
// - Operator actions: pause() holds the day (the round running goes on to its end; no
//   group starts by itself until proceed()); interrupt() stops the round in the air (and
//   an overlapping one) where it stands; refly() flies the current group again, skip() the
//   one after it and back() the one before it, each from its preparation at once and
//   alone, whatever runs. Pause stays as set through them.
//
// The day's clock is the wall clock read once plus the tick counter's advance, so its
// seconds never jump. The wall clock reads whole seconds only: until the day starts (or
// resumes), its reading is taken again at the first change of second it sees, within
// kClockWatchMs, so that the day's moments (and the log's) are the wall clock's to that
// much rather than up to a second behind. Made a second or more before the operator
// starts or resumes, the day is on time to the watch's interval.
//
// The tick counter stops while the computer sleeps (a lid closed) and the wall clock may
// be set while the day runs: checked each second, a day's clock more than a second off
// the wall clock's reading is taken again from it (at its next second, as above) and the
// day takes its place again from its progress rows as a resume does, and says so.
class ContestDay {
public:
    // How often the wall clock is read until its second changes.
    static constexpr int kClockWatchMs = 10;

    // Called whenever status(), paused(), currentSlot(), clockSet() or setStart() change.
    using Listener = std::function<void()>;

    // The store's contest as it is now is the day's (drawChanged gives it a new one). The voice pack sounds the rounds' cues, in the
    // settings' language (VoicePack::forLanguage); its files' lengths are read once each,
    // to fit the sounds. names gives the call-ups' voices.
    ContestDay(platform::Runtime& runtime, platform::SoundPlayer& player,
               contest::ContestStore& store, const callup::NameVoices& names,
               display::DisplayFeed& feed, fai::VoicePack voices, fai::CueProfile profile,
               DaySettings settings);
    ~ContestDay();

    ContestDay(const ContestDay&) = delete;
    ContestDay& operator=(const ContestDay&) = delete;

    // Every text the day's call-ups speak, for NameVoices::renderAll when the contest is
    // loaded: each group's heading and each pilot's name (or pronunciation), then each
    // pilot's number, which a shortened call-up says.
    static QStringList callUpTexts(const contest::Contest& contest, fai::Language language);

    void setListener(Listener listener);
    // Called with the reason when the store cannot write the day yet (it keeps every row and
    // tries again, the round never waits for it), and with an empty text once it has written
    // them all.
    void setOnStoreState(std::function<void(const QString& problem)> onStoreState);
    // Called with a short text for the operator when the day does otherwise than planned:
    // its clock taken again, a call-up shortened. The signal log has each as a notice.
    void setOnNotice(std::function<void(const QString& text)> onNotice);

    // Starts the group of the slot (the first by default) with its preparation now; a
    // contest without groups is over at once.
    void start(int slot = 0);
    // The day starts by itself at atMs (wall clock, ms since the epoch: 09:00), its first
    // group's preparation then, and every display counts down to it meanwhile; at once
    // when that moment has passed. start() still starts it now; startAt() again moves it.
    void startAt(qint64 atMs);
    // The set start not yet come, cancelled: the day is ready as it was made, and the
    // displays are the window's again.
    void cancelStart();
    // The moment the day waits for, set by startAt(); none once it has started or when
    // it was not set.
    std::optional<qint64> setStart() const;
    // Where the day stands now by the store's progress, had the program run on: what a
    // restarted program offers to resume (resumePosition on the store's recent rows). None
    // when the store holds no progress or cannot be read.
    std::optional<DayPosition> resumable() const;
    // Takes the day up where `position` (from resumable() or resumePosition) says: each running
    // group's round started at its planned moment, so its cues fall on their wall-clock seconds; a
    // group whose working time has not begun is called again. Interrupted, the rounds stand
    // stopped where they were, silent; paused, the day is held.
    void resume(const DayPosition& position);

    // The first group a change of the draw may touch (an index into daySlots()): those
    // before it have flown, are in the air or in their preparation, or are called with
    // their moment set; before the day starts, as the store's progress left it.
    int firstOpenSlot() const;
    // The store's contest was changed from firstOpenSlot() on (a late entry, a
    // withdrawal, a re-flight, rounds drawn again): the groups to come are taken from
    // contest, the store's as it is now.
    void drawChanged(contest::Contest contest);

    // The gap for the groups to come; what is scheduled already keeps its moment.
    void setGapSeconds(int seconds);

    // No group starts by itself (and no warning sounds) until proceed(), which starts at
    // once a group whose moment came meanwhile.
    void pause();
    void proceed();
    // While a round flies: stops it (and an overlapping one) where it stands.
    void interrupt();
    // The current group again, the one after it (none after the last: nothing happens),
    // the one before it (the first again at the first): from its preparation, now.
    void refly();
    void skip();
    void back();

    DayStatus status() const;
    bool paused() const;
    // The group in the air, the one interrupted, or the one that flew last; -1 before start.
    int currentSlot() const;
    const QList<DaySlot>& daySlots() const;
    const DaySettings& settings() const;
    // Whether the day's clock has been set at a change of the wall clock's second.
    bool clockSet() const;

private:
    // Where the day is by the wall clock after its own clock moved by jumpMs to it.
    void takePlaceAgain(qint64 jumpMs);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace veltaro::day
