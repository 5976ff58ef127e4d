/*
 * Turns the entries of a contest into rankings. rankContest first reduces each round to one result
 * per pilot, settling re-flights, then adds the results up into the preliminary ranking and the
 * fly-off, joins these into the final order and derives the class and team rankings. Scores are
 * tenths of a point while penalties are whole points, so penalties are multiplied by ten where
 * they meet a total. Nothing is kept between calls: a ranking is computed anew from the scores
 * given. checkPilotEntry judges a single entry and is not called by the ranking, which takes the
 * entries as they are.
 */
#include "veltaro/scoring/Ranking.h"

#include <QHash>
#include <QSet>
#include <algorithm>

#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::scoring {
namespace {

using platform::Status;

// Counted in preliminary rounds flown; fly-off rounds are ranked without a drop.
constexpr int kRoundsForADrop = 6;
constexpr int kTeamMembersCounted = 3;

// There is no default case, so a compiler can warn when a new kind is left without a name.
QString penaltyName(PenaltyKind kind) {
    switch (kind) {
    case PenaltyKind::OutsideGroupTime:
        return QStringLiteral("flying outside the group's time");
    case PenaltyKind::LateLandingTaskC:
        return QStringLiteral("landing after the last attempt");
    case PenaltyKind::SafetyArea:
        return QStringLiteral("safety area");
    case PenaltyKind::LaunchOutsideField:
        return QStringLiteral("launch outside the field");
    case PenaltyKind::Other:
        return QStringLiteral("penalty");
    }
    return {};
}

Status checkPenalty(const TaskRules& task, const Penalty& penalty) {
    // The kind's number is the index, so kPenaltyKinds must keep the order of PenaltyKind.
    const QString name = texts::translated(texts::kPenaltyKinds[static_cast<int>(penalty.kind)]);
    if (penalty.kind == PenaltyKind::SafetyArea) {
        if (penalty.points != 100 && penalty.points != 300) {
            return Status::failure(texts::safetyPenaltyPoints(name));
        }
        // penaltyPoints compares safety penalties flight by flight, so each has to name its
        // flight, counted from 1.
        if (penalty.attempt < 1) {
            return Status::failure(texts::penaltyNamesItsFlight(name));
        }
        return Status::success();
    }
    if (penalty.kind == PenaltyKind::Other) {
        return penalty.points > 0 ? Status::success()
                                  : Status::failure(texts::translated(texts::kPenaltyAboveZero));
    }
    if (penalty.kind == PenaltyKind::LateLandingTaskC && task.counting != Counting::AllUp) {
        return Status::failure(texts::penaltyForTaskCOnly(name));
    }
    if (penalty.points != 100) {
        return Status::failure(texts::penaltyOfHundred(name));
    }
    return Status::success();
}

// The pointer leads into the group's own list and holds while that list is unchanged. Null means
// that the pilot has no entry yet.
const PilotEntry* entryOf(const GroupScores& group, int pilot) {
    for (const PilotEntry& entry : group.entries) {
        if (entry.pilot == pilot) {
            return &entry;
        }
    }
    return nullptr;
}

// The group's results for its pilots but those left out, when every one of them has
// an entry; otherwise none of them scored yet.
QHash<int, RoundResult> groupResults(const TaskRules* task, const GroupScores& group,
                                     const QSet<int>& leftOut) {
    QList<int> pilots;
    QList<const PilotEntry*> entries;
    bool complete = true;
    for (int pilot : group.pilots) {
        if (leftOut.contains(pilot)) {
            continue;
        }
        pilots.append(pilot);
        // A missing entry is appended as null to keep this list in step with pilots; the loops
        // below use one index for both.
        entries.append(entryOf(group, pilot));
        complete = complete && entries.last() != nullptr;
    }
    QList<Tenths> taskScores;
    if (complete) {
        for (const PilotEntry* entry : entries) {
            taskScores.append(entryTaskScore(task, *entry));
        }
    }
    // For an incomplete group taskScores is empty and so is points; both are read below only when
    // the group is complete.
    const QList<Tenths> points = normalise(taskScores);
    QHash<int, RoundResult> results;
    for (qsizetype i = 0; i < pilots.size(); ++i) {
        RoundResult& result = results[pilots[i]];
        result.group = group.name;
        result.reflown = group.reflight;
        // Penalties are reported even while the group is incomplete, so a pilot's result can carry
        // a penalty before it carries a score.
        if (entries[i] != nullptr) {
            result.penalty = penaltyPoints(entries[i]->penalties, &result.penaltyReasons);
        }
        if (complete) {
            result.scored = true;
            result.taskScore = taskScores[i];
            result.points = points[i];
        }
    }
    return results;
}

// What one round gives each pilot. The round counts as flown when it has a group and no pilot's
// result is left unscored; a single missing entry is enough to keep it from counting towards the
// drop and the contest's validity.
struct RoundOutcome {
    QHash<int, RoundResult> results;
    bool flown = false;
};

// F3K.9.6: a re-flyer's first result is void and the re-flight's counts, even when
// worse; the other pilots of a re-flight group keep the better of their two. Every
// penalty given in the round stays.
RoundOutcome roundOutcome(const RoundScores& round) {
    const TaskRules* task = taskRules(round.taskId);
    // Collected over all groups before any is scored, since the first groups must already leave
    // these pilots out.
    QSet<int> reflyers;
    for (const GroupScores& group : round.groups) {
        if (group.reflight) {
            reflyers.unite(QSet<int>(group.reflyers.begin(), group.reflyers.end()));
        }
    }
    RoundOutcome outcome;
    outcome.flown = !round.groups.isEmpty();
    for (const GroupScores& group : round.groups) {
        if (group.reflight) {
            continue;
        }
        const QHash<int, RoundResult> results = groupResults(task, group, reflyers);
        for (auto it = results.begin(); it != results.end(); ++it) {
            outcome.flown = outcome.flown && it->scored;
            outcome.results.insert(it.key(), *it);
        }
        // Voiding takes away the score but not the penalties. groupResults skipped the re-flyers,
        // so their penalties are fetched here. The result created this way has no group name, and
        // the re-flight below fills it in.
        for (int pilot : group.pilots) {
            if (reflyers.contains(pilot)) {
                if (const PilotEntry* voided = entryOf(group, pilot)) {
                    QStringList reasons;
                    RoundResult& kept = outcome.results[pilot];
                    kept.penalty += penaltyPoints(voided->penalties, &reasons);
                    kept.penaltyReasons += reasons;
                }
            }
        }
    }
    // A second pass, because a re-flight is compared with the first results and these must all be
    // in place whatever the order of the groups.
    for (const GroupScores& group : round.groups) {
        if (!group.reflight) {
            continue;
        }
        const QHash<int, RoundResult> results = groupResults(task, group, {});
        for (auto it = results.begin(); it != results.end(); ++it) {
            outcome.flown = outcome.flown && it->scored;
            RoundResult& kept = outcome.results[it.key()];
            // Both sums are taken before kept is overwritten, as the assignment below would
            // replace the first flight's penalties. With 100 points from each flight, the pilot
            // keeps 200 whichever score counts.
            const int penalty = kept.penalty + it->penalty;
            const QStringList reasons = kept.penaltyReasons + it->penaltyReasons;
            // Until the re-flight is complete the others keep their first score.
            const bool better = it->scored && (!kept.scored || it->points > kept.points);
            // A re-flyer with 900.0 points and then 850.0 gets 850.0, while another pilot of the
            // group with the same two scores keeps 900.0. The empty group name marks a pilot with
            // no result from the first pass, who takes this one even unscored.
            if (reflyers.contains(it.key()) || better || kept.group.isEmpty()) {
                kept = *it;
            }
            kept.penalty = penalty;
            kept.penaltyReasons = reasons;
        }
    }
    return outcome;
}

// Must agree with the order of sortStandings: whatever that tells apart must not share a place
// here.
bool sameStanding(const Standing& a, const Standing& b) {
    return a.total == b.total && a.hasDrop == b.hasDrop && a.dropped == b.dropped;
}

// Places from 1 in the order given; a pilot equal to the one before shares its place,
// and both are left to a fly-off.
void place(QList<Standing>& standings, int first = 1) {
    // Compares neighbours only, so the list has to be sorted already. Totals of 5000, 4800, 4800
    // and 4500 get the places 1, 2, 2 and 4. In a longer tie each pilot copies the place of the
    // one before, which is itself shared. tieForFlyOff is set here but not cleared, so callers
    // that place copied standings clear it first.
    for (qsizetype i = 0; i < standings.size(); ++i) {
        Standing& standing = standings[i];
        standing.place = first + static_cast<int>(i);
        if (i > 0 && sameStanding(standing, standings[i - 1])) {
            standing.place = standings[i - 1].place;
            standing.tieForFlyOff = true;
            standings[i - 1].tieForFlyOff = true;
        }
    }
}

// The sort is stable: pilots equal in both scores stay in the order they came in, and repeated
// rankings of the same data agree.
void sortStandings(QList<Standing>& standings) {
    std::ranges::stable_sort(standings, [](const Standing& a, const Standing& b) {
        if (a.total != b.total) {
            return a.total > b.total;
        }
        // F3K.10.2: the better dropped score first.
        return a.hasDrop && b.hasDrop && a.dropped > b.dropped;
    });
}

// The numbers in rounds are indexes into outcomes, which holds preliminary and fly-off rounds
// together. Every pilot given gets a standing, with or without results.
Ranking rank(const QList<RoundOutcome>& outcomes, const QList<int>& rounds, const QList<int>& pilots,
             bool drop) {
    Ranking ranking;
    ranking.rounds = rounds;
    for (int pilot : pilots) {
        Standing standing;
        standing.pilot = pilot;
        Tenths points = 0;
        qsizetype lowest = -1;
        for (int index : rounds) {
            const RoundOutcome& outcome = outcomes[index];
            RoundResult result = outcome.results.value(pilot);
            // Only flown rounds can be dropped, so a round still being entered does not use up the
            // drop with its missing scores. The strict comparison makes the earliest of equally
            // low rounds the dropped one. The size of the list is the index the result gets when
            // it is appended below.
            if (drop && outcome.flown &&
                (lowest < 0 || result.points < standing.rounds[lowest].points)) {
                lowest = standing.rounds.size();
            }
            points += result.scored ? result.points : 0;
            // Added for the dropped round too: dropping removes a round's points, not its penalty.
            standing.penalties += result.penalty;
            standing.rounds.append(std::move(result));
        }
        if (drop && lowest >= 0) {
            standing.rounds[lowest].dropped = true;
            standing.hasDrop = true;
            standing.dropped = standing.rounds[lowest].points;
            points -= standing.dropped;
        }
        // With 54000 tenths flown, a lowest round of 8000 and 100 penalty points, the total is
        // 54000 - 8000 - 1000 = 45000, or 4500.0 points.
        standing.total = points - standing.penalties * 10;
        ranking.standings.append(std::move(standing));
    }
    sortStandings(ranking.standings);
    place(ranking.standings);
    return ranking;
}

// Splits the final order by class without sorting again; classes appear in the order in which the
// pilots' list first names them. With fewer than two classes the answer is empty, as it would only
// repeat the final ranking.
QList<ClassRanking> classRankings(const ContestScores& contest, const QList<Standing>& final) {
    QHash<int, QString> classes;
    QStringList names;
    for (const Competitor& pilot : contest.pilots) {
        classes.insert(pilot.pilot, classOf(pilot));
        if (!names.contains(classOf(pilot))) {
            names.append(classOf(pilot));
        }
    }
    QList<ClassRanking> rankings;
    if (names.size() < 2) {
        return rankings;
    }
    for (const QString& name : names) {
        ClassRanking ranking{name, {}};
        for (const Standing& standing : final) {
            if (classes.value(standing.pilot) == name) {
                ranking.standings.append(standing);
                // The copied flag may come from a tie with a pilot of another class; place sets it
                // again for ties within this one.
                ranking.standings.last().tieForFlyOff = false;
            }
        }
        place(ranking.standings);
        rankings.append(std::move(ranking));
    }
    return rankings;
}

// A team scores the sum of its best three members' totals, as championships classify
// teams; equal teams are told apart by their best-placed member.
QList<TeamStanding> teamRanking(const ContestScores& contest, const QList<Standing>& preliminary) {
    QHash<QString, TeamStanding> teams;
    QStringList order;
    QHash<int, QString> teamOf;
    for (const Competitor& pilot : contest.pilots) {
        if (!pilot.team.isEmpty()) {
            teamOf.insert(pilot.pilot, pilot.team);
        }
    }
    QHash<QString, int> bestPlace;
    // The standings come in best first. The first member met therefore gives the team its best
    // place, and the first three are the three that count; a team with fewer members is ranked on
    // those it has.
    for (const Standing& standing : preliminary) {
        const QString team = teamOf.value(standing.pilot);
        if (team.isEmpty()) {
            continue;
        }
        TeamStanding& entry = teams[team];
        // An empty name shows that the line above has just created the entry. The separate order
        // list is needed because QHash promises no order of its own.
        if (entry.team.isEmpty()) {
            entry.team = team;
            order.append(team);
            bestPlace.insert(team, standing.place);
        }
        if (entry.members.size() < kTeamMembersCounted) {
            entry.members.append(standing.pilot);
            entry.total += standing.total;
        }
    }
    QList<TeamStanding> ranking;
    for (const QString& team : order) {
        ranking.append(teams.value(team));
    }
    std::ranges::stable_sort(ranking, [&bestPlace](const TeamStanding& a, const TeamStanding& b) {
        if (a.total != b.total) {
            return a.total > b.total;
        }
        return bestPlace.value(a.team) < bestPlace.value(b.team);
    });
    // Places run on without sharing. Of two teams with equal totals, the one whose best pilot is
    // 2nd stands before the one whose best is 3rd.
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        ranking[i].place = static_cast<int>(i) + 1;
    }
    return ranking;
}

}  // namespace

// Of several safety area penalties in one flight only the highest counts; other kinds add up. 100
// and 300 in flight 2 and 100 in flight 3 make 400. The reasons name just the penalties counted,
// and reasons may be null when only the sum is wanted.
int penaltyPoints(const QList<Penalty>& penalties, QStringList* reasons) {
    int sum = 0;
    QHash<int, const Penalty*> safety;
    for (const Penalty& penalty : penalties) {
        if (penalty.kind == PenaltyKind::SafetyArea) {
            // A reference to the map's slot, which starts as null for a flight not met before, so
            // assigning to it updates the map.
            const Penalty*& highest = safety[penalty.attempt];
            if (highest == nullptr || penalty.points > highest->points) {
                highest = &penalty;
            }
            continue;
        }
        sum += penalty.points;
        if (reasons != nullptr) {
            reasons->append(QStringLiteral("%1 %2").arg(penalty.points).arg(penaltyName(penalty.kind)));
        }
    }
    // Sorted because the hash returns its keys in no fixed order, and the reasons should read
    // flight by flight.
    QList<int> attempts = safety.keys();
    std::ranges::sort(attempts);
    for (int attempt : attempts) {
        sum += safety[attempt]->points;
        if (reasons != nullptr) {
            reasons->append(QStringLiteral("%1 %2, flight %3")
                                .arg(safety[attempt]->points)
                                .arg(penaltyName(PenaltyKind::SafetyArea))
                                .arg(attempt));
        }
    }
    return sum;
}

// An entry whose verdict is not Scored is worth 0 but still counts as an entry, so it does not
// hold up its group's results.
Tenths entryTaskScore(const TaskRules* task, const PilotEntry& entry) {
    if (task == nullptr || entry.verdict != Verdict::Scored) {
        return 0;
    }
    return taskScore(*task, entry.entry);
}

// The pointer belongs to the ranking and lasts as long as its standings are unchanged; null when
// the pilot is not ranked.
const Standing* standingOf(const Ranking& ranking, int pilot) {
    const auto found = std::ranges::find(ranking.standings, pilot, &Standing::pilot);
    return found == ranking.standings.end() ? nullptr : &*found;
}

// A pilot without a class and one entered as "Senior" end up in the same class ranking.
QString classOf(const Competitor& pilot) {
    return pilot.pilotClass.isEmpty() ? QStringLiteral("Senior") : pilot.pilotClass;
}

// The group's best gets 1000 points and the others their share. With a best of 3000 a score of
// 2500 gives 50003000 / 6000 = 8333, or 833.3 points. A best of 0 gives everyone 0 and avoids
// dividing by zero. The product is 64-bit because an int would overflow from a score of 107375 on.
QList<Tenths> normalise(const QList<Tenths>& taskScores) {
    const Tenths best = taskScores.isEmpty() ? 0 : *std::ranges::max_element(taskScores);
    QList<Tenths> points;
    for (Tenths score : taskScores) {
        // 1000 points are 10000 tenths; (2 × 10000 × score + best) / (2 × best) rounds half up.
        points.append(best <= 0 ? 0
                                : static_cast<Tenths>((20000LL * score + best) / (2LL * best)));
    }
    return points;
}

// Returns the first failure found, going from the round to the group, the pilot, the task, the
// flights and the penalties. The order matters: each step uses what the one before has
// established, such as a task that is not null. roundIndex counts from 0, the messages from 1.
Status checkPilotEntry(const ContestScores& contest, int roundIndex, const QString& group,
                       const PilotEntry& entry) {
    if (roundIndex < 0 || roundIndex >= contest.rounds.size()) {
        return Status::failure(texts::noRoundToScore(roundIndex + 1));
    }
    const RoundScores& round = contest.rounds[roundIndex];
    const auto found = std::ranges::find(round.groups, group, &GroupScores::name);
    if (found == round.groups.end()) {
        return Status::failure(texts::noGroupInRound(roundIndex + 1, group));
    }
    if (!found->pilots.contains(entry.pilot)) {
        return Status::failure(texts::pilotNotInGroup(entry.pilot, group, roundIndex + 1));
    }
    const TaskRules* task = taskRules(round.taskId);
    if (task == nullptr) {
        return Status::failure(texts::roundTaskUnknown(roundIndex + 1, round.taskId));
    }
    if (Status checked = checkEntry(*task, entry.entry); !checked) {
        return checked;
    }
    for (const Penalty& penalty : entry.penalties) {
        if (Status checked = checkPenalty(*task, penalty); !checked) {
            return checked;
        }
    }
    return Status::success();
}

Results rankContest(const ContestScores& contest) {
    QList<RoundOutcome> outcomes;
    QList<int> preliminaryRounds;
    QList<int> flyOffRounds;
    Results results;
    QSet<QChar> letters;
    for (qsizetype i = 0; i < contest.rounds.size(); ++i) {
        const RoundScores& round = contest.rounds[i];
        // Each round gets an outcome, flown or not, so that its index here is the same as in
        // contest.rounds.
        outcomes.append(roundOutcome(round));
        (round.flyOff ? flyOffRounds : preliminaryRounds).append(static_cast<int>(i));
        if (outcomes.last().flown) {
            if (round.flyOff) {
                ++results.flyOffRoundsFlown;
            } else {
                ++results.roundsFlown;
                // Tasks are told apart by the first letter of their id in upper case, so ids that
                // differ only after it count as one task.
                letters.insert(round.taskId.isEmpty() ? QChar() : round.taskId.front().toUpper());
            }
        }
    }
    QList<int> everyone;
    for (const Competitor& pilot : contest.pilots) {
        everyone.append(pilot.pilot);
    }

    results.preliminary = rank(outcomes, preliminaryRounds, everyone, results.roundsFlown >= kRoundsForADrop);
    results.final = results.preliminary.standings;
    // Both counts must reach the minimum: many rounds of one task do not make a contest valid. The
    // rankings are computed either way, with a note added.
    results.valid = results.roundsFlown >= kLeastRounds && letters.size() >= kLeastRounds;
    if (!results.valid) {
        results.notes.append(QStringLiteral("not a valid contest yet: %1 rounds of %2 different tasks flown, "
                                            "at least %3 rounds of different tasks are needed")
                                 .arg(results.roundsFlown)
                                 .arg(letters.size())
                                 .arg(kLeastRounds));
    }

    if (!flyOffRounds.isEmpty()) {
        // Finalists are read from the groups drawn, not from results, so a pilot is one before any
        // score is entered.
        QList<int> finalists;
        for (int index : flyOffRounds) {
            for (const GroupScores& group : contest.rounds[index].groups) {
                for (int pilot : group.pilots) {
                    if (!finalists.contains(pilot)) {
                        finalists.append(pilot);
                    }
                }
            }
        }
        if (flyOffRounds.size() > kMostFlyOffRounds) {
            results.notes.append(QStringLiteral("%1 fly-off rounds: a fly-off has at most %2")
                                     .arg(flyOffRounds.size())
                                     .arg(kMostFlyOffRounds));
        }
        // Ranked on fly-off rounds alone: preliminary points and penalties are not carried over.
        results.flyOff = rank(outcomes, flyOffRounds, finalists, false);
        results.flyOffDecides = results.flyOffRoundsFlown >= kLeastFlyOffRounds;
        if (results.flyOffDecides) {
            results.final = results.flyOff->standings;
            QList<Standing> rest;
            for (const Standing& standing : results.preliminary.standings) {
                if (!finalists.contains(standing.pilot)) {
                    rest.append(standing);
                    // A preliminary tie with a finalist no longer applies; place marks again those
                    // ties that remain within the rest.
                    rest.last().tieForFlyOff = false;
                }
            }
            // The rest follow on after the finalists: with 10 of these, the best of the others is
            // placed 11th, however high its preliminary total.
            place(rest, static_cast<int>(results.final.size()) + 1);
            results.final += rest;
        } else {
            results.notes.append(QStringLiteral("the fly-off does not decide: %1 of its rounds flown, at least %2 "
                                                "are needed; the preliminary ranking stands")
                                     .arg(results.flyOffRoundsFlown)
                                     .arg(kLeastFlyOffRounds));
        }
    }
    // Classes follow the final order, fly-off included, while teams add up preliminary totals, so
    // a fly-off does not change a team's score.
    results.classes = classRankings(contest, results.final);
    results.teams = teamRanking(contest, results.preliminary.standings);
    return results;
}

}  // namespace veltaro::scoring
