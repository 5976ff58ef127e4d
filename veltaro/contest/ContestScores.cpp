/*
 * Copies the contest's pilots, rounds and groups in their own order and looks up each drawn
 * pilot's entry by round index, group name and pilot number. The draw leads: an entry for a group
 * or pilot it does not have is left out without an error.
 */
#include "veltaro/contest/ContestScores.h"

namespace veltaro::contest {

scoring::ContestScores scoresOf(const Contest& contest, const QList<RoundEntries>& entries) {
    scoring::ContestScores scores;
    for (const Pilot& pilot : contest.pilots()) {
        scores.pilots.append({pilot.number, pilot.pilotClass, pilot.team});
    }
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const Round& round = contest.rounds()[r];
        // Past the end of the list this is an empty hash, so a short list means rounds without
        // entries.
        const RoundEntries roundEntries = entries.value(r);
        scoring::RoundScores roundScores{round.taskId, round.flyOff, {}};
        for (const Group& group : round.groups) {
            scoring::GroupScores groupScores;
            groupScores.name = group.name;
            groupScores.pilots = group.pilots;
            groupScores.reflight = !group.reflyers.isEmpty();
            groupScores.reflyers = group.reflyers;
            const QHash<int, scoring::PilotEntry> groupEntries = roundEntries.value(group.name);
            for (int pilot : group.pilots) {
                if (const auto entry = groupEntries.constFind(pilot); entry != groupEntries.constEnd()) {
                    groupScores.entries.append(*entry);
                }
            }
            roundScores.groups.append(std::move(groupScores));
        }
        scores.rounds.append(std::move(roundScores));
    }
    return scores;
}

}  // namespace veltaro::contest
