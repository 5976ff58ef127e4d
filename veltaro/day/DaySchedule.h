#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <QDateTime>

#include "platform/Status.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/fai/CueProfile.h"
#include "veltaro/fai/LocalText.h"
#include "veltaro/fai/RoundPlan.h"

namespace veltaro::day {

// How a call-up that finds no room whole is shortened: to the group's heading and its
// pilots' numbers, or to the heading alone (which is also the last resort of the first).
enum class CallUpShortening { Numbers, Heading };

// How the day runs on by itself from one group to the next.
struct DaySettings {
    // From one group's landing window's end to the next group's preparation (or, with
    // overlapping preparation, to the next group's working time): two minutes by default,
    // for the landed pilots to leave the field and hand in their times before the next
    // group is called.
    int gapSeconds = 120;
    // The next group's preparation starts while the current group flies: three minutes
    // before its working time ends, or at the start of task C's last attempt.
    bool overlap = false;
    // A group's preparation when no other group is in the air; raised to the shortest
    // (fai::rules) when shorter. An overlapping preparation is never shorter either.
    int preparationSeconds = fai::rules::kDefaultPreparationSeconds;
    // As fai::PlanOptions::audioLeadMs.
    int audioLeadMs = 0;
    // What the call-ups and the voice pack speak.
    fai::Language language = fai::Language::Italian;
    CallUpShortening shortening = CallUpShortening::Numbers;
};

// One group's turn in the day: round `round` (from 1), group `group` of that round (its
// index in the round, from 0; the call-up says it from 1).
struct DaySlot {
    int round = 1;
    int group = 0;
    bool operator==(const DaySlot&) const = default;
};

// Every group of every round, round by round, each round's groups in the order of the draw.
QList<DaySlot> slotsOf(const contest::Contest& contest);

// One group's round placed on the wall clock: where its plan starts, and its preparation.
struct GroupStart {
    int slot = 0;     // an index into slotsOf()
    qint64 atMs = 0;  // wall clock, ms since the epoch: the start of its preparation
    int preparationSeconds = fai::rules::kDefaultPreparationSeconds;
    bool operator==(const GroupStart&) const = default;
};

// The preparation of a group that starts with no other in the air: the set one, raised to
// the shortest.
int alonePreparationSeconds(const DaySettings& settings);

// Where the round's working time (task C: its first launch signal) begins, in ms since the
// epoch.
qint64 workingStartMs(const fai::RoundPlan& plan);

// The round the group of the slot flies from that start.
fai::RoundPlan planOf(const contest::Contest& contest, const QList<DaySlot>& daySlots,
                      const GroupStart& start, const fai::CueProfile& profile,
                      const DaySettings& settings);

// When the group after the one flying `air` starts its preparation by itself, and how long
// that preparation is. Without overlap: the gap after air's end, the set preparation. With
// overlap: three minutes before air's working time ends (task C: the start of its last
// attempt's launch signal), the preparation reaching to the gap after air's end and never
// shorter than the set one.
GroupStart followingStart(const fai::RoundPlan& air, int followingSlot,
                          const DaySettings& settings);

// The same, for a preparation that starts at `atMs` because the operator let the day go on
// late: overlapping when air still runs then (and overlap is on), else alone.
GroupStart followingStartAt(const fai::RoundPlan& air, int followingSlot, qint64 atMs,
                            const DaySettings& settings);

// The moment the next group is warned, before the working time of `air` ends, when no
// overlapping preparation does it: two and a half minutes before the end of the (last)
// working time, between the minute calls, or the working time's start when it is shorter.
qint64 warningAtMs(const fai::RoundPlan& air);

// The moment of today a director types for the day's set start ("09:00", "9:00",
// "09:00:30"), on the wall clock `now` reads (ms since the epoch); refused, with the
// reason, when it is not a time of day or it has passed: a start is set for today only, so
// that a slip of the keyboard never sets one for tomorrow unseen.
platform::Result<qint64> setStartOf(const QString& typed, const QDateTime& now);

}  // namespace veltaro::day
