#include "veltaro/live/LiveResultsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/ScoredContest.h"

namespace veltaro::live {

namespace {

using scoring::Standing;

// The entries of the groups whose every score is in; the others' are left out whole.
int keepCompleteGroups(results::ScoredContest& scored) {
    int complete = 0;
    const QList<contest::Round>& rounds = scored.contest.rounds();
    for (qsizetype r = 0; r < rounds.size() && r < scored.entries.size(); ++r) {
        contest::RoundEntries& entries = scored.entries[r];
        for (const contest::Group& group : rounds[r].groups) {
            const QHash<int, scoring::PilotEntry> ofGroup = entries.value(group.name);
            const bool whole = !group.pilots.isEmpty() &&
                               std::ranges::all_of(group.pilots, [&](int pilot) {
                                   return ofGroup.contains(pilot);
                               });
            if (whole) {
                ++complete;
                continue;
            }
            entries.remove(group.name);
        }
    }
    return complete;
}

QString placeText(const Standing& standing) {
    return standing.tieForFlyOff ? QStringLiteral("%1=").arg(standing.place)
                                 : QString::number(standing.place);
}

QJsonObject rowJson(const contest::Contest& contest, const Standing& scores) {
    const contest::Pilot* pilot = contest.pilot(scores.pilot);
    QJsonArray points;
    QJsonArray penalty;
    int dropped = -1;
    for (qsizetype i = 0; i < scores.rounds.size(); ++i) {
        const scoring::RoundResult& round = scores.rounds[i];
        points.append(round.scored ? results::formatPoints(round.points) : QString());
        penalty.append(round.penalty);
        if (round.dropped) {
            dropped = int(i);
        }
    }
    return QJsonObject{{QStringLiteral("place"), placeText(scores)},
                       {QStringLiteral("pilot"), pilot ? pilot->name : QString()},
                       {QStringLiteral("nation"), pilot ? pilot->nation : QString()},
                       {QStringLiteral("points"), points},
                       {QStringLiteral("penalty"), penalty},
                       {QStringLiteral("dropped"), dropped},
                       {QStringLiteral("penalties"), scores.penalties},
                       {QStringLiteral("total"), results::formatPoints(scores.total)}};
}

QJsonArray roundsJson(const contest::Contest& contest, const QList<int>& indices) {
    QJsonArray rounds;
    for (int index : indices) {
        rounds.append(QJsonObject{{QStringLiteral("round"), index + 1},
                                  {QStringLiteral("task"), contest.rounds().value(index).taskId}});
    }
    return rounds;
}

QJsonObject rankingJson(const QString& pilotClass, bool flyOff, QJsonArray rounds,
                        QJsonArray rows) {
    return QJsonObject{{QStringLiteral("class"), pilotClass},
                       {QStringLiteral("flyOff"), flyOff},
                       {QStringLiteral("rounds"), std::move(rounds)},
                       {QStringLiteral("rows"), std::move(rows)}};
}

// F3K.10.3: once the contest has fly-off rounds, the fly-off's ranking first, then the
// preliminary one (which stands until the fly-off decides); then each class's.
QJsonArray rankingsJson(const contest::Contest& contest, const scoring::Results& ranked) {
    const QJsonArray preliminaryRounds = roundsJson(contest, ranked.preliminary.rounds);
    const auto rowsOf = [&contest](const QList<Standing>& standings) {
        QJsonArray rows;
        for (const Standing& standing : standings) {
            rows.append(rowJson(contest, standing));
        }
        return rows;
    };
    QJsonArray rankings;
    if (ranked.flyOff) {
        rankings.append(rankingJson({}, true, roundsJson(contest, ranked.flyOff->rounds),
                                    rowsOf(ranked.flyOff->standings)));
    }
    rankings.append(rankingJson({}, false, preliminaryRounds, rowsOf(ranked.preliminary.standings)));
    // A class in its final order, each row with its pilot's preliminary rounds, and a
    // finalist's fly-off total once the fly-off decides.
    if (ranked.classes.size() > 1) {
        for (const scoring::ClassRanking& ranking : ranked.classes) {
            QJsonArray rows;
            for (const Standing& placed : ranking.standings) {
                QJsonObject row = rowJson(contest, *scoring::standingOf(ranked.preliminary, placed.pilot));
                row.insert(QStringLiteral("place"), placeText(placed));
                if (const QString flyOff = results::flyOffTotal(ranked, placed.pilot); !flyOff.isEmpty()) {
                    row.insert(QStringLiteral("flyOffTotal"), flyOff);
                }
                rows.append(row);
            }
            rankings.append(rankingJson(ranking.pilotClass, false, preliminaryRounds, rows));
        }
    }
    return rankings;
}

// Whether the fly-off decides yet, for the headings; null without fly-off rounds.
QJsonValue flyOffJson(const scoring::Results& ranked) {
    if (!ranked.flyOff) {
        return QJsonValue::Null;
    }
    return QJsonObject{{QStringLiteral("decides"), ranked.flyOffDecides},
                       {QStringLiteral("roundsFlown"), ranked.flyOffRoundsFlown},
                       {QStringLiteral("least"), scoring::kLeastFlyOffRounds},
                       {QStringLiteral("finalists"), int(ranked.flyOff->standings.size())}};
}

// The teams' ranking as the scoring library makes it, each team's counted members by name.
QJsonArray teamsJson(const contest::Contest& contest, const scoring::Results& ranked) {
    QJsonArray teams;
    for (const scoring::TeamStanding& team : ranked.teams) {
        QJsonArray members;
        for (int member : team.members) {
            const contest::Pilot* pilot = contest.pilot(member);
            members.append(pilot ? pilot->name : QString());
        }
        teams.append(QJsonObject{{QStringLiteral("place"), team.place},
                                 {QStringLiteral("team"), team.team},
                                 {QStringLiteral("members"), members},
                                 {QStringLiteral("total"), results::formatPoints(team.total)}});
    }
    return teams;
}

}  // namespace

QByteArray liveResultsJson(const contest::ContestStore::Snapshot& stored) {
    results::ScoredContest scored = results::scoredOf(stored);
    const int published = keepCompleteGroups(scored);
    const scoring::Results ranked = scoring::rankContest(results::scoresOf(scored));
    const QJsonObject object{
        {QStringLiteral("contest"), scored.contest.name()},
        {QStringLiteral("valid"), ranked.valid},
        {QStringLiteral("roundsFlown"), ranked.roundsFlown},
        {QStringLiteral("groupsPublished"), published},
        {QStringLiteral("rankings"),
         published > 0 ? rankingsJson(scored.contest, ranked) : QJsonArray()},
        {QStringLiteral("flyOff"), published > 0 ? flyOffJson(ranked) : QJsonValue::Null},
        {QStringLiteral("teams"), published > 0 ? teamsJson(scored.contest, ranked) : QJsonArray()},
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), object}})
        .toJson(QJsonDocument::Compact);
}

QByteArray noResultsJson() {
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonValue::Null}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace veltaro::live
