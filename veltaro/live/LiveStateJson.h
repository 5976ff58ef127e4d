#pragma once

#include <QByteArray>

#include "veltaro/display/DisplayState.h"

namespace veltaro::live {

// What the live page is sent of the display state: one JSON object, compact, with the
// current group's clock, the overlapping one (null when none) and the next group.
// A clock reads
//   {"round": 2, "group": "B", "pilots": ["…"], "task": "A10", "status": "running",
//    "phase": "working_time", "phaseName": {"it": "TEMPO DI LAVORO", "en": "…"},
//    "colour": "green", "secondsLeft": 421, "timeLeft": "07:01", "attempt": 0, "attempts": 0}
// with "phase" and "phaseName" null when no phase runs.
QByteArray liveStateJson(const display::DisplayState& state);

}  // namespace veltaro::live
