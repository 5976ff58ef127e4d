#include "veltaro/results/ScoredContest.h"

namespace veltaro::results {

scoring::ContestScores scoresOf(const ScoredContest& scored) {
    scoring::ContestScores scores;
    for (const contest::Pilot& pilot : scored.contest.pilots()) {
        scores.pilots.append({pilot.number, pilot.pilotClass, pilot.team});
    }
    for (qsizetype r = 0; r < scored.contest.rounds().size(); ++r) {
        const contest::Round& round = scored.contest.rounds()[r];
        const QHash<int, scoring::PilotEntry> entries = scored.entries.value(r);
        scoring::RoundScores roundScores{round.taskId, false, {}};
        for (const contest::Group& group : round.groups) {
            scoring::GroupScores groupScores;
            groupScores.name = group.name;
            groupScores.pilots = group.pilots;
            for (int pilot : group.pilots) {
                if (const auto entry = entries.constFind(pilot); entry != entries.constEnd()) {
                    groupScores.entries.append(*entry);
                }
            }
            roundScores.groups.append(std::move(groupScores));
        }
        scores.rounds.append(std::move(roundScores));
    }
    return scores;
}

}  // namespace veltaro::results
