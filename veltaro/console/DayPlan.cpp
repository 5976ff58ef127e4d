/*
 * Rebuilds the day's plan in two passes. First the progress rows are replayed into one record per
 * slot, which together with the live clocks decides each row's state. Then a chain of starts is
 * laid from one anchor slot, each group's plan giving the start of the next, and the last one
 * giving the projected end. The current time comes in as an argument and no state is kept here
 * between calls.
 */
#include "veltaro/console/DayPlan.h"

#include <QHash>
#include <algorithm>

namespace veltaro::console {
namespace {

using contest::OperatorAction;
using fai::PhaseKind;

// Progress rows and clocks name a group, while a slot holds its index within the round, so the
// match is by name. The round is compared first, so names are looked up only in the round asked
// for; round numbers count from 1. Returns -1 when nothing matches, which callers must test before
// indexing.
int slotIndexOf(const contest::Contest& contest, const QList<day::DaySlot>& daySlots, int round,
                const QString& group) {
    for (int i = 0; i < daySlots.size(); ++i) {
        const day::DaySlot& slot = daySlots[i];
        if (slot.round == round && contest.rounds()[slot.round - 1].groups[slot.group].name == group) {
            return i;
        }
    }
    return -1;
}

// An empty phase equals none of the three, so it gives false.
bool preparing(const fai::RoundState& round) {
    return round.phase == PhaseKind::Preparation || round.phase == PhaseKind::TestWindow ||
           round.phase == PhaseKind::NoFly;
}

bool running(const fai::RoundState& round) {
    return round.status == fai::RoundStatus::Running && round.phase.has_value();
}

}  // namespace

DayPlan dayPlanOf(const contest::Contest& contest, const QList<contest::Progress>& progress,
                  const display::DisplayState& shown, const day::DaySettings& settings,
                  const fai::CueProfile& profile, qint64 nowMs) {
    const QList<day::DaySlot> daySlots = day::slotsOf(contest);
    DayPlan plan;
    struct Seen {
        int starts = 0;
        qint64 lastStartMs = 0;
        bool landed = false;  // since its last start
        bool interrupted = false;
        bool skipped = false;  // left unfinished when the operator skipped to the next
    };
    // Shares its indexes with daySlots and, further down, with plan.rows.
    QList<Seen> seen(daySlots.size());
    int furthest = -1;
    for (const contest::Progress& row : progress) {
        const int slot = slotIndexOf(contest, daySlots, row.round, row.group);
        if (row.action) {
            if (*row.action == OperatorAction::Pause || *row.action == OperatorAction::Proceed) {
                // Rows come oldest first, so the last Pause or Proceed decides; Interrupt and Skip
                // leave the flag as it was.
                plan.paused = *row.action == OperatorAction::Pause;
            } else if (*row.action == OperatorAction::Interrupt && slot >= 0) {
                seen[slot].interrupted = true;
            } else if (*row.action == OperatorAction::Skip && slot > 0 &&
                       !seen[slot - 1].landed) {
                // The row names the group started: the one before it is passed over.
                seen[slot - 1].skipped = true;
            }
            continue;
        }
        if (slot < 0) {
            continue;
        }
        Seen& at = seen[slot];
        if (row.phase == PhaseKind::LandingWindow) {
            at.landed = true;
        }
        if (row.phase != PhaseKind::Preparation) {
            continue;
        }
        // A new preparation clears landed, interrupted and skipped but carries the count on: a
        // group interrupted and then started again has starts 2 and interrupted false, so it can
        // read as Reflown.
        at = {at.starts + 1, row.startedAtMs};
        furthest = std::max(furthest, slot);
    }

    const auto shownSlot = [&](const display::GroupClock& clock) {
        return clock.roundNumber > 0 ? slotIndexOf(contest, daySlots, clock.roundNumber, clock.group)
                                     : -1;
    };
    const int current = shownSlot(shown.current);
    const int overlapping = shown.overlapping ? shownSlot(*shown.overlapping) : -1;
    const int next = shownSlot(shown.next);

    for (int i = 0; i < daySlots.size(); ++i) {
        const day::DaySlot& slot = daySlots[i];
        PlanRow row;
        row.slot = slot;
        row.taskId = contest.rounds()[slot.round - 1].taskId;
        row.group = contest.rounds()[slot.round - 1].groups[slot.group].name;
        row.started = seen[i].starts > 0;
        if (row.started) {
            row.startMs = seen[i].lastStartMs;
        }
        // The live clocks come before the log: a group in the air for the second time is InAir,
        // not Reflown.
        if (i == overlapping || (i == current && running(shown.current.round) &&
                                 preparing(shown.current.round))) {
            row.state = SlotState::Preparation;
        } else if (i == current && running(shown.current.round)) {
            row.state = SlotState::InAir;
        } else if (i == next) {
            // With starts logged for slots 0 and 2 alone, furthest is 2: slot 1, unless it is
            // next, reads Skipped, while slot 3 is not behind it and can stay Waiting.
            row.state = SlotState::Next;
        } else if (seen[i].skipped || (!row.started && i < furthest)) {
            row.state = SlotState::Skipped;
        } else if (seen[i].interrupted) {
            row.state = SlotState::Interrupted;
        } else if (seen[i].starts > 1) {
            row.state = SlotState::Reflown;
        } else if (row.started) {
            row.state = SlotState::Flown;
        }
        plan.rows.append(row);
    }

    // The chain of the groups still to fly, from the latest one whose start is known.
    int anchor = -1;
    day::GroupStart start;
    const int alone = day::alonePreparationSeconds(settings);
    if (overlapping >= 0 && current >= 0 && seen[current].starts > 0) {
        const fai::RoundPlan air = day::planOf(
            contest, daySlots, {current, seen[current].lastStartMs, alone}, profile, settings);
        start = day::followingStart(air, overlapping, settings);
        // Only the time is replaced by the logged one, once there is a Preparation row; the rest
        // of the start stays as it follows from the group in the air.
        start.atMs = seen[overlapping].starts > 0 ? seen[overlapping].lastStartMs : start.atMs;
        anchor = overlapping;
    } else if (current >= 0 && running(shown.current.round) && seen[current].starts > 0) {
        anchor = current;
        start = {current, seen[current].lastStartMs, alone};
    } else if (next >= 0) {
        // Between groups the current clock counts down to the next preparation (0 while held).
        anchor = next;
        // With 90 seconds left the start is nowMs + 90000; the widening to qint64 comes before the
        // multiplication.
        start = {next, nowMs + qint64(shown.current.round.secondsLeft) * 1000, alone};
    } else if (progress.isEmpty() && !daySlots.isEmpty()) {
        anchor = 0;
        start = {0, nowMs, alone};
    }
    // Without an anchor the rows keep just their logged starts, and projectedEndMs stays empty.
    if (anchor < 0) {
        return plan;
    }
    fai::RoundPlan flying = day::planOf(contest, daySlots, start, profile, settings);
    // A start read from the log is not overwritten by a planned one.
    if (!plan.rows[anchor].started) {
        plan.rows[anchor].startMs = start.atMs;
    }
    for (int i = anchor + 1; i < daySlots.size(); ++i) {
        day::GroupStart following = day::followingStart(flying, i, settings);
        // A day held or late starts the next group no sooner than now.
        following.atMs = std::max(following.atMs, nowMs);
        // A group due at 10:00 when it is already 10:05 moves to 10:05, and the later ones follow
        // from there, since each plan is built on the moved start.
        flying = day::planOf(contest, daySlots, following, profile, settings);
        // A group flown already and after the anchor (the day went back) flies again.
        plan.rows[i].startMs = following.atMs;
    }
    plan.projectedEndMs = std::max(flying.end.toMSecsSinceEpoch(), nowMs);
    return plan;
}

}  // namespace veltaro::console
