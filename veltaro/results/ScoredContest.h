#pragma once

#include <QDate>
#include <QHash>
#include <QList>

#include "veltaro/contest/Contest.h"
#include "veltaro/contest/ContestScores.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::results {

// A contest with its scores, as the exchange forms carry it: the pilots and the draw,
// each round's entries by group and pilot, and what the online results vault knows the
// event and its pilots by.
struct ScoredContest {
    contest::Contest contest;
    QDate firstDay;
    QDate lastDay;
    // The vault's event id; 0 for an event the vault does not have yet.
    int vaultEventId = 0;
    // The vault's id of a pilot, by pilot number; 0 or missing for one it does not know.
    QHash<int, int> vaultPilotIds;
    // One a round, in the contest's order: the entries by group, then by pilot number.
    QList<contest::RoundEntries> entries;
};

// A contest store's contest and entries. An entry kept for a group its pilot is no
// longer drawn in (the draw replaced since) is left out and counted in leftOut.
ScoredContest scoredOf(const contest::ContestStore::Snapshot& stored, int* leftOut = nullptr);

// The scores laid on the draw, for the ranking.
scoring::ContestScores scoresOf(const ScoredContest& scored);

// Each pilot's FAI ID, nation and bib (and class, team and frequency where the scores
// give none) from the registration's pilot of the same name (letter case and spaces
// aside). Refused, changing nothing, when a pilot has no one or more than one there.
platform::Status takePilotDetails(ScoredContest& scored, const contest::Contest& registration);

}  // namespace veltaro::results
