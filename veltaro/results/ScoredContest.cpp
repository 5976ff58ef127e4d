/*
 * Joins a stored contest's draw with its entries into the form the scores are computed from, and
 * fills in pilot details from a registration. scoredOf comes first: it sorts the entries by round,
 * group and pilot, the order scoresOf hands on to the contest's scoring. takePilotDetails can run
 * in between, as it leaves draw and entries alone.
 */
#include "veltaro/results/ScoredContest.h"

#include <algorithm>

#include "veltaro/contest/ContestScores.h"

namespace veltaro::results {

ScoredContest scoredOf(const contest::ContestStore::Snapshot& stored, int* leftOut) {
    ScoredContest scored;
    scored.contest = stored.contest;
    const QList<contest::Round>& rounds = stored.contest.rounds();
    // One slot for each round, even without entries, so round n is always at n - 1.
    scored.entries.resize(rounds.size());
    int left = 0;
    for (const contest::StoredEntry& entry : stored.entries) {
        const contest::Round* round = entry.key.round >= 1 && entry.key.round <= rounds.size()
                                          ? &rounds[entry.key.round - 1]
                                          : nullptr;
        // An entry counts only where its round exists and the named group holds its pilot; one
        // left over from an earlier draw goes to the count instead.
        const bool drawn = round != nullptr && std::ranges::any_of(round->groups, [&](const contest::Group& group) {
                               return group.name == entry.key.group && group.pilots.contains(entry.key.pilot);
                           });
        if (drawn) {
            scored.entries[entry.key.round - 1][entry.key.group].insert(entry.key.pilot, entry.entry);
        } else {
            ++left;
        }
    }
    if (leftOut != nullptr) {
        *leftOut = left;
    }
    return scored;
}

scoring::ContestScores scoresOf(const ScoredContest& scored) {
    return contest::scoresOf(scored.contest, scored.entries);
}

platform::Status takePilotDetails(ScoredContest& scored, const contest::Contest& registration) {
    // Ignores case and surplus spaces: " anna  ROSSI" matches "Anna Rossi".
    const auto key = [](const QString& name) { return name.simplified().toCaseFolded(); };
    QList<contest::Pilot> pilots = scored.contest.pilots();
    for (contest::Pilot& pilot : pilots) {
        const contest::Pilot* found = nullptr;
        for (const contest::Pilot& registered : registration.pilots()) {
            if (key(registered.name) != key(pilot.name)) {
                continue;
            }
            // The search goes on after a match to find a second one, since a name shared by two
            // registered pilots cannot tell whose details to take.
            if (found != nullptr) {
                return platform::Status::failure(
                    QStringLiteral("\"%1\" is registered more than once").arg(pilot.name));
            }
            found = &registered;
        }
        if (found == nullptr) {
            return platform::Status::failure(QStringLiteral("\"%1\" is not registered").arg(pilot.name));
        }
        // These three are overwritten even if already set, the ones below only filled where empty.
        // The pilot's number stays, as the draw refers to it.
        pilot.faiId = found->faiId;
        pilot.nation = found->nation;
        pilot.bib = found->bib;
        for (auto field : {&contest::Pilot::pilotClass, &contest::Pilot::team, &contest::Pilot::frequency}) {
            if ((pilot.*field).isEmpty()) {
                pilot.*field = found->*field;
            }
        }
    }
    // Replaced in a copy, so a refusal halfway leaves `scored` as it was.
    contest::Contest detailed = scored.contest;
    for (qsizetype i = 0; i < pilots.size(); ++i) {
        if (platform::Status replaced = detailed.replacePilot(i, pilots[i]); !replaced) {
            return replaced;
        }
    }
    scored.contest = std::move(detailed);
    return platform::Status::success();
}

}  // namespace veltaro::results
