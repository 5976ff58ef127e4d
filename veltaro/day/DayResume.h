#pragma once

#include <QList>
#include <optional>

#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/DaySchedule.h"

namespace veltaro::day {

// Where the day is at one moment.
struct DayPosition {
    // The groups whose rounds run: the group in the air first, then the one whose
    // overlapping preparation runs. Empty between groups and when the day is over.
    QList<GroupStart> running;
    // When nothing runs: the group that starts next and when (a moment passed means at
    // once); none when the day is over.
    std::optional<GroupStart> waiting;
    // When nothing runs: the slot that flew last, or -1.
    int lastFlown = -1;

    bool operator==(const DayPosition&) const = default;
};

// How many of the last progress rows resumePosition() needs: the phases of two groups'
// rounds of the longest task.
inline constexpr int kResumeProgressRows = 64;

// Where the day would be at nowMs had the program not stopped, from the progress rows
// recorded last (oldest first, as ContestStore::recentProgress gives them), so that a
// restarted program resumes the right group in the right phase on the wall clock:
// - a group whose round still runs resumes where it is, its cues on their seconds;
// - the day runs on by itself meanwhile (the gap, the next preparation, an overlapping
//   one), but a group that was never called (its preparation would have begun after the
//   last row) and whose working time would have begun already starts its preparation
//   now instead: pilots never miss a round they were not called to;
// - a group started again by the operator (refly, skip, back) takes the place of the one
//   it cut off (with overlap, one started next in the last three minutes of the working
//   time of the group before it, before that group's next phase, reads as its overlapping
//   preparation). An interruption itself leaves no row: a day interrupted when the program
//   stopped resumes as if it had run on.
// None when there is nothing to resume (no rows, or rows of another contest).
std::optional<DayPosition> resumePosition(const contest::Contest& contest,
                                          const QList<contest::Progress>& recent,
                                          const DaySettings& settings, qint64 nowMs);

}  // namespace veltaro::day
