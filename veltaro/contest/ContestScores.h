#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include "veltaro/contest/Contest.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::contest {

// A round's entries by group name, then by pilot number: a re-flight's pilots have one in
// each group they fly in.
using RoundEntries = QHash<QString, QHash<int, scoring::PilotEntry>>;

// The entries laid on the contest's draw, for the scoring library's checks and ranking:
// one RoundEntries a round, in the contest's order (missing or fewer for none), each
// entry taken into its group when the pilot is drawn in it; the fly-off's rounds ranked
// apart.
scoring::ContestScores scoresOf(const Contest& contest, const QList<RoundEntries>& entries = {});

}  // namespace veltaro::contest
