#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/DaySchedule.h"
#include "veltaro/display/DisplayState.h"
#include "veltaro/fai/CueProfile.h"

namespace veltaro::console {

// Where one group of the day stands.
enum class SlotState {
    Waiting,      // later in the day
    Next,         // flies after the group in the air
    Preparation,  // its preparation runs (alone or overlapping)
    InAir,        // its round flies
    Flown,
    Reflown,      // flown more than once
    Interrupted,  // stopped by the operator and not flown again
    Skipped,      // passed over: a later group started before it ever did
};

struct PlanRow {
    day::DaySlot slot;
    QString taskId;
    QString group;
    SlotState state = SlotState::Waiting;
    // The start of its (last) preparation: actual once started, else as planned now; none
    // when no plan reaches it (skipped, the day over).
    std::optional<qint64> startMs;
    bool started = false;
};

// The day's plan as a director reads it: every round and group with its state and start,
// and the projected end of the day.
struct DayPlan {
    QList<PlanRow> rows;
    std::optional<qint64> projectedEndMs;
    bool paused = false;  // the last operator's action held the day
};

// The plan from the store's progress rows (oldest first), what the feed shows now, and the
// settings the day runs with. Groups still to fly follow the one in the air (or the next,
// between groups) as the day would run them, from now when it is held or late.
DayPlan dayPlanOf(const contest::Contest& contest, const QList<contest::Progress>& progress,
                  const display::DisplayState& shown, const day::DaySettings& settings,
                  const fai::CueProfile& profile, qint64 nowMs);

}  // namespace veltaro::console
