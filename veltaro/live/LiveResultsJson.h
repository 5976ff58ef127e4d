#pragma once

#include <QByteArray>

#include "veltaro/contest/ContestStore.h"

namespace veltaro::live {

// What the live page's results view is sent of a contest: its ranking by the scoring
// library, from the groups whose every score is in (a group half entered shows nothing
// of itself, its penalties included, as the published results do). One JSON object,
// compact:
//   {"results": {"contest": "…", "valid": false, "roundsFlown": 1, "groupsPublished": 2,
//     "rankings": [{"class": "", "flyOff": false,
//                   "rounds": [{"round": 1, "task": "A10"}, …],
//                   "rows": [{"place": "1", "pilot": "…", "nation": "ITA",
//                             "points": ["1000.0", ""], "penalty": [0, 0], "dropped": -1,
//                             "penalties": 0, "total": "1000.0"}, …]}, …],
//     "flyOff": {"decides": false, "roundsFlown": 2, "least": 3, "finalists": 8},
//     "teams": [{"place": 1, "team": "…", "members": ["…", …], "total": "1900.0"}, …]}}
// Once the contest has fly-off rounds the fly-off's ranking comes first ("flyOff": true)
// and "flyOff" says whether it decides yet; then the preliminary ranking (the contest's
// while it has no fly-off), and each class's when the contest has more than one (in its
// final order, on the preliminary rounds, a finalist's "flyOffTotal" beside). A
// round's points are "" until its group is complete, and "dropped" is the index of the
// round dropped (-1: none). "flyOff" is null without fly-off rounds; "teams" empty
// without teams. No ranking before a group is complete. Every text is the contest's
// own, for the page to show as plain text.
QByteArray liveResultsJson(const contest::ContestStore::Snapshot& stored);

// What tells a page that there are no results now (no contest open).
QByteArray noResultsJson();

}  // namespace veltaro::live
