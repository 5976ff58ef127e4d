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

QJsonObject rowJson(const contest::Contest& contest, const Standing& placed,
                    const Standing& scores) {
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
    return QJsonObject{{QStringLiteral("place"), placeText(placed)},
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

QJsonArray rankingsJson(const contest::Contest& contest, const scoring::Results& ranked) {
    const QJsonArray preliminaryRounds = roundsJson(contest, ranked.preliminary.rounds);
    // The contest's ranking in its final order, each row with its preliminary rounds.
    QJsonArray rows;
    for (const Standing& placed : ranked.final) {
        const auto preliminary =
            std::ranges::find(ranked.preliminary.standings, placed.pilot, &Standing::pilot);
        if (preliminary == ranked.preliminary.standings.end()) {
            continue;
        }
        QJsonObject row = rowJson(contest, placed, *preliminary);
        if (ranked.flyOff && std::ranges::any_of(ranked.flyOff->standings, [&](const Standing& s) {
                return s.pilot == placed.pilot;
            })) {
            row.insert(QStringLiteral("flyOffTotal"), results::formatPoints(placed.total));
        }
        rows.append(row);
    }
    QJsonArray rankings{rankingJson({}, false, preliminaryRounds, rows)};
    if (ranked.flyOff) {
        QJsonArray flyOffRows;
        for (const Standing& standing : ranked.flyOff->standings) {
            flyOffRows.append(rowJson(contest, standing, standing));
        }
        rankings.append(
            rankingJson({}, true, roundsJson(contest, ranked.flyOff->rounds), flyOffRows));
    }
    if (ranked.classes.size() > 1) {
        for (const scoring::ClassRanking& ranking : ranked.classes) {
            QJsonArray classRows;
            for (const Standing& standing : ranking.standings) {
                classRows.append(rowJson(contest, standing, standing));
            }
            rankings.append(rankingJson(ranking.pilotClass, false, preliminaryRounds, classRows));
        }
    }
    return rankings;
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
    };
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), object}})
        .toJson(QJsonDocument::Compact);
}

QByteArray noResultsJson() {
    return QJsonDocument(QJsonObject{{QStringLiteral("results"), QJsonValue::Null}})
        .toJson(QJsonDocument::Compact);
}

}  // namespace veltaro::live
