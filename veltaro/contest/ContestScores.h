#pragma once

#include <QHash>
#include <QList>

#include "veltaro/contest/Contest.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::contest {

// The entries laid on the contest's draw, for the scoring library's checks and ranking:
// each round's entries by pilot number (one a round, in the contest's order; missing or
// fewer for none), each taken into the group the pilot is drawn in. A round of the task
// flown only in a fly-off (task M) is a fly-off round.
scoring::ContestScores scoresOf(const Contest& contest,
                                const QList<QHash<int, scoring::PilotEntry>>& entries = {});

}  // namespace veltaro::contest
