#include "veltaro/results/ResultsReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/report/ReportPage.h"
#include "veltaro/scoring/FlightTime.h"

namespace veltaro::results {
namespace {

using platform::Status;
using scoring::RoundResult;
using scoring::Standing;

using report::Table;

const contest::Pilot& pilotOf(const Report& report, int number) {
    static const contest::Pilot none;
    const contest::Pilot* pilot = report.scored.contest.pilot(number);
    return pilot != nullptr ? *pilot : none;
}

QString roundHeading(const Report& report, int index) {
    return QStringLiteral("R%1 %2").arg(index + 1).arg(report.scored.contest.rounds()[index].taskId);
}

QString placeText(const Standing& standing) {
    return standing.tieForFlyOff ? QStringLiteral("%1=").arg(standing.place) : QString::number(standing.place);
}

QString roundCell(const RoundResult& result) {
    if (!result.scored) {
        return QStringLiteral("-");
    }
    const QString points = formatPoints(result.points);
    return result.dropped ? QStringLiteral("(%1)").arg(points) : points;
}

QString penaltyCell(int points) { return points > 0 ? QString::number(points) : QString(); }

// The pilot's exchange fields: FAI ID, name, nation, class, team, bib.
QStringList pilotFields(const contest::Pilot& pilot) {
    return {pilot.faiId, pilot.name, pilot.nation, pilot.pilotClass, pilot.team,
            pilot.bib > 0 ? QString::number(pilot.bib) : QString()};
}

const QStringList kPilotHeaders{QStringLiteral("FAI ID"), QStringLiteral("Name"), QStringLiteral("Nation"),
                                QStringLiteral("Class"),  QStringLiteral("Team"), QStringLiteral("Bib")};

Table standingsTable(const Report& report, const QString& title, const scoring::Ranking& ranking) {
    Table table{title, QStringList{QStringLiteral("Place")} + kPilotHeaders, {}};
    for (int index : ranking.rounds) {
        table.headers.append(roundHeading(report, index));
    }
    table.headers += {QStringLiteral("Penalties"), QStringLiteral("Total")};
    for (const Standing& standing : ranking.standings) {
        QStringList row = QStringList{placeText(standing)} + pilotFields(pilotOf(report, standing.pilot));
        for (const RoundResult& result : standing.rounds) {
            row.append(roundCell(result));
        }
        row += {penaltyCell(standing.penalties), formatPoints(standing.total)};
        table.rows.append(row);
    }
    return table;
}

// The ranking to the last place, as results are exchanged: the fly-off's finalists first
// once it decides, with their fly-off totals.
Table finalTable(const Report& report) {
    const scoring::Results& results = report.results;
    Table table = standingsTable(report, QStringLiteral("Ranking"), results.preliminary);
    if (!results.flyOffDecides) {
        return table;
    }
    table.headers.insert(1, QStringLiteral("Fly-off"));
    QList<QStringList> rows;
    for (const Standing& standing : results.final) {
        const Standing* preliminary = scoring::standingOf(results.preliminary, standing.pilot);
        QStringList row = table.rows[preliminary - results.preliminary.standings.data()];
        row[0] = placeText(standing);
        row.insert(1, flyOffTotal(results, standing.pilot));
        rows.append(row);
    }
    table.rows = rows;
    return table;
}

// The ranking as it is read: the fly-off apart and first once the contest has fly-off
// rounds, saying whether it decides, then the preliminary ranking, saying whether it stands.
QList<Table> rankingTables(const Report& report) {
    const scoring::Results& results = report.results;
    if (!results.flyOff) {
        return {standingsTable(report, QStringLiteral("Ranking"), results.preliminary)};
    }
    const QString flyOff =
        results.flyOffDecides
            ? QStringLiteral("Fly-off: %1 rounds complete; it decides places 1 to %2")
                  .arg(results.flyOffRoundsFlown)
                  .arg(results.flyOff->standings.size())
            : QStringLiteral("Fly-off: %1 of its rounds complete, at least %2 are needed; it does not decide yet")
                  .arg(results.flyOffRoundsFlown)
                  .arg(scoring::kLeastFlyOffRounds);
    const QString preliminary =
        results.flyOffDecides
            ? QStringLiteral("Preliminary ranking: the places after the finalists in its order")
            : QStringLiteral("Preliminary ranking: it stands as the contest's ranking");
    return {standingsTable(report, flyOff, *results.flyOff),
            standingsTable(report, preliminary, results.preliminary)};
}

// The pilots drawn in the report's round, in the order of their ranking, with their result.
QList<std::pair<int, RoundResult>> roundResults(const Report& report) {
    const int index = report.round - 1;
    const bool flyOff = report.results.flyOff && report.results.flyOff->rounds.contains(index);
    const scoring::Ranking& ranking = flyOff ? *report.results.flyOff : report.results.preliminary;
    const qsizetype column = ranking.rounds.indexOf(index);
    QList<std::pair<int, RoundResult>> drawn;
    for (const Standing& standing : ranking.standings) {
        RoundResult result = standing.rounds.value(column);
        if (!result.group.isEmpty()) {
            drawn.append({standing.pilot, std::move(result)});
        }
    }
    return drawn;
}

// A group of the report's round, as it is published: once every score of it is in,
// its pilots by their points in the group; until then how many scores are in.
struct GroupResults {
    QString name;
    QList<std::pair<int, RoundResult>> pilots;
    bool complete = false;
    qsizetype scoresIn = 0;
    qsizetype drawn = 0;
};

QList<GroupResults> groupsOfRound(const Report& report) {
    const int index = report.round - 1;
    const QList<std::pair<int, RoundResult>> drawn = roundResults(report);
    const contest::RoundEntries entries = report.scored.entries.value(index);
    QList<GroupResults> groups;
    for (const contest::Group& group : report.scored.contest.rounds()[index].groups) {
        GroupResults published{group.name, {}, true, 0, group.pilots.size()};
        for (const auto& [pilot, result] : drawn) {
            if (result.group == group.name) {
                published.pilots.append({pilot, result});
                published.complete = published.complete && result.scored;
            }
        }
        published.complete = published.complete && !published.pilots.isEmpty();
        for (int pilot : group.pilots) {
            published.scoresIn += entries.value(group.name).contains(pilot) ? 1 : 0;
        }
        // F3K.9.1 normalises within the group: its best first.
        std::ranges::stable_sort(published.pilots, [](const auto& a, const auto& b) {
            return a.second.points > b.second.points;
        });
        if (!published.complete) {
            published.pilots.clear();
        }
        groups.append(std::move(published));
    }
    return groups;
}

QStringList roundNotes(const Report& report) {
    QStringList notes;
    if (report.round == 0) {
        return notes;
    }
    for (const GroupResults& group : groupsOfRound(report)) {
        if (!group.complete) {
            notes.append(QStringLiteral("group %1: %2 of %3 scores in; published once all are in")
                             .arg(group.name, QString::number(group.scoresIn), QString::number(group.drawn)));
        }
    }
    return notes;
}

const QStringList kRoundHeaders = QStringList{QStringLiteral("Group")} + kPilotHeaders +
                                 QStringList{QStringLiteral("Task score"), QStringLiteral("Points"),
                                             QStringLiteral("Penalty"), QStringLiteral("Reasons")};

// A table a group published.
QList<Table> roundTables(const Report& report) {
    const QString task = report.scored.contest.rounds()[report.round - 1].taskId;
    QList<Table> tables;
    for (const GroupResults& group : groupsOfRound(report)) {
        if (!group.complete) {
            continue;
        }
        Table table{QStringLiteral("Round %1, task %2, group %3").arg(QString::number(report.round), task, group.name),
                    kRoundHeaders,
                    {}};
        for (const auto& [pilot, result] : group.pilots) {
            QStringList row = QStringList{result.group} + pilotFields(pilotOf(report, pilot));
            row += {scoring::formatTenths(result.taskScore), formatPoints(result.points), penaltyCell(result.penalty),
                    result.penaltyReasons.join(QStringLiteral("; "))};
            table.rows.append(row);
        }
        tables.append(table);
    }
    return tables;
}

// The contest's notes, and for a round the groups not published yet.
QStringList notesOf(const Report& report) { return report.results.notes + roundNotes(report); }

QList<Table> tablesOf(const Report& report) {
    if (report.round > 0) {
        return roundTables(report);
    }
    QList<Table> tables = rankingTables(report);
    // A class in its final order, each pilot's preliminary total, and a finalist's
    // fly-off total beside it once the fly-off decides.
    const scoring::Results& results = report.results;
    for (const scoring::ClassRanking& ranking : results.classes) {
        Table table{QStringLiteral("Class %1").arg(ranking.pilotClass),
                    {QStringLiteral("Place"), QStringLiteral("Name"), QStringLiteral("Nation"), QStringLiteral("Total")},
                    {}};
        if (results.flyOffDecides) {
            table.headers.insert(3, QStringLiteral("Fly-off"));
        }
        for (const Standing& standing : ranking.standings) {
            const contest::Pilot& pilot = pilotOf(report, standing.pilot);
            QStringList row{placeText(standing), pilot.name, pilot.nation,
                            formatPoints(scoring::standingOf(results.preliminary, standing.pilot)->total)};
            if (results.flyOffDecides) {
                row.insert(3, flyOffTotal(results, standing.pilot));
            }
            table.rows.append(row);
        }
        tables.append(table);
    }
    if (!report.results.teams.isEmpty()) {
        Table table{QStringLiteral("Teams"),
                    {QStringLiteral("Place"), QStringLiteral("Team"), QStringLiteral("Members"), QStringLiteral("Total")},
                    {}};
        for (const scoring::TeamStanding& team : report.results.teams) {
            QStringList members;
            for (int member : team.members) {
                members.append(pilotOf(report, member).name);
            }
            table.rows.append({QString::number(team.place), team.team, members.join(QStringLiteral(", ")),
                               formatPoints(team.total)});
        }
        tables.append(table);
    }
    return tables;
}

QJsonObject roundJson(const RoundResult& result) {
    QJsonObject object{{QStringLiteral("scored"), result.scored},
                       {QStringLiteral("group"), result.group},
                       {QStringLiteral("penalty"), result.penalty},
                       {QStringLiteral("dropped"), result.dropped},
                       {QStringLiteral("reflown"), result.reflown}};
    if (result.scored) {
        object.insert(QStringLiteral("taskScore"), result.taskScore / 10.0);
        object.insert(QStringLiteral("points"), result.points / 10.0);
    }
    if (!result.penaltyReasons.isEmpty()) {
        object.insert(QStringLiteral("penaltyReasons"), QJsonArray::fromStringList(result.penaltyReasons));
    }
    return object;
}

QJsonArray standingsJson(const Report& report, const QList<Standing>& standings) {
    QJsonArray array;
    for (const Standing& standing : standings) {
        const contest::Pilot& pilot = pilotOf(report, standing.pilot);
        QJsonArray rounds;
        for (const RoundResult& result : standing.rounds) {
            rounds.append(roundJson(result));
        }
        array.append(QJsonObject{{QStringLiteral("place"), standing.place},
                                 {QStringLiteral("tieForFlyOff"), standing.tieForFlyOff},
                                 {QStringLiteral("pilot"), standing.pilot},
                                 {QStringLiteral("name"), pilot.name},
                                 {QStringLiteral("faiId"), pilot.faiId},
                                 {QStringLiteral("nation"), pilot.nation},
                                 {QStringLiteral("class"), pilot.pilotClass},
                                 {QStringLiteral("team"), pilot.team},
                                 {QStringLiteral("bib"), pilot.bib},
                                 {QStringLiteral("penalties"), standing.penalties},
                                 {QStringLiteral("total"), standing.total / 10.0},
                                 {QStringLiteral("rounds"), rounds}});
    }
    return array;
}

QJsonArray roundsJson(const Report& report, const QList<int>& indices) {
    QJsonArray rounds;
    for (int index : indices) {
        rounds.append(QJsonObject{{QStringLiteral("round"), index + 1},
                                  {QStringLiteral("task"), report.scored.contest.rounds()[index].taskId}});
    }
    return rounds;
}

}  // namespace

bool anyGroupPublished(const Report& report) {
    return std::ranges::any_of(groupsOfRound(report), &GroupResults::complete);
}

QString formatPoints(scoring::Tenths tenths) {
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const int magnitude = std::abs(tenths);
    return sign + QStringLiteral("%1.%2").arg(magnitude / 10).arg(magnitude % 10);
}

QString flyOffTotal(const scoring::Results& results, int pilot) {
    const Standing* flyOff = results.flyOffDecides ? scoring::standingOf(*results.flyOff, pilot) : nullptr;
    return flyOff != nullptr ? formatPoints(flyOff->total) : QString();
}

QByteArray reportCsv(const Report& report) {
    // A round's groups under one header: the group is a column of their rows.
    const QList<Table> tables = report.round > 0 ? tablesOf(report) : QList<Table>{finalTable(report)};
    QByteArray out = contest::csvLine(report.round > 0 ? kRoundHeaders : tables.front().headers, u',');
    for (const Table& table : tables) {
        for (const QStringList& row : table.rows) {
            out += contest::csvLine(row, u',');
        }
    }
    return out;
}

QString reportHtml(const Report& report) {
    const QString title = report.scored.contest.name().isEmpty() ? QStringLiteral("Results")
                                                                 : report.scored.contest.name();
    return report::htmlPage(title, {}, notesOf(report), tablesOf(report));
}

QByteArray reportJson(const Report& report) {
    const scoring::Results& results = report.results;
    QJsonObject object{{QStringLiteral("contest"), report.scored.contest.name()},
                       {QStringLiteral("valid"), results.valid},
                       {QStringLiteral("roundsFlown"), results.roundsFlown},
                       {QStringLiteral("notes"), QJsonArray::fromStringList(notesOf(report))}};
    if (report.round > 0) {
        QJsonArray rows;
        QJsonArray groups;
        for (const GroupResults& group : groupsOfRound(report)) {
            for (const auto& [pilot, result] : group.pilots) {
                QJsonObject entry = roundJson(result);
                entry.insert(QStringLiteral("pilot"), pilot);
                entry.insert(QStringLiteral("name"), pilotOf(report, pilot).name);
                rows.append(entry);
            }
            groups.append(QJsonObject{{QStringLiteral("group"), group.name},
                                      {QStringLiteral("published"), group.complete},
                                      {QStringLiteral("scoresIn"), group.scoresIn},
                                      {QStringLiteral("pilots"), group.drawn}});
        }
        object.insert(QStringLiteral("round"), report.round);
        object.insert(QStringLiteral("task"), report.scored.contest.rounds()[report.round - 1].taskId);
        object.insert(QStringLiteral("groups"), groups);
        // The published groups' pilots, group by group, by their points in the group.
        object.insert(QStringLiteral("results"), rows);
    } else {
        object.insert(QStringLiteral("rounds"), roundsJson(report, results.preliminary.rounds));
        object.insert(QStringLiteral("ranking"), standingsJson(report, results.final));
        object.insert(QStringLiteral("preliminary"), standingsJson(report, results.preliminary.standings));
        if (results.flyOff) {
            object.insert(QStringLiteral("flyOffDecides"), results.flyOffDecides);
            object.insert(QStringLiteral("flyOffRounds"), roundsJson(report, results.flyOff->rounds));
            object.insert(QStringLiteral("flyOff"), standingsJson(report, results.flyOff->standings));
        }
        QJsonArray classes;
        for (const scoring::ClassRanking& ranking : results.classes) {
            classes.append(QJsonObject{{QStringLiteral("class"), ranking.pilotClass},
                                       {QStringLiteral("ranking"), standingsJson(report, ranking.standings)}});
        }
        object.insert(QStringLiteral("classes"), classes);
        QJsonArray teams;
        for (const scoring::TeamStanding& team : results.teams) {
            QJsonArray members;
            for (int member : team.members) {
                members.append(member);
            }
            teams.append(QJsonObject{{QStringLiteral("place"), team.place},
                                     {QStringLiteral("team"), team.team},
                                     {QStringLiteral("members"), members},
                                     {QStringLiteral("total"), team.total / 10.0}});
        }
        object.insert(QStringLiteral("teams"), teams);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

QString reportText(const Report& report) {
    QString text;
    for (const QString& note : notesOf(report)) {
        text += QStringLiteral("note: %1\n").arg(note);
    }
    for (const Table& table : tablesOf(report)) {
        QList<qsizetype> widths;
        for (const QString& header : table.headers) {
            widths.append(header.size());
        }
        for (const QStringList& row : table.rows) {
            for (qsizetype i = 0; i < row.size() && i < widths.size(); ++i) {
                widths[i] = std::max(widths[i], row[i].size());
            }
        }
        const auto line = [&widths](const QStringList& cells) {
            QStringList padded;
            for (qsizetype i = 0; i < cells.size(); ++i) {
                padded.append(cells[i].leftJustified(widths.value(i)));
            }
            return padded.join(QStringLiteral("  ")).trimmed() + u'\n';
        };
        text += u'\n' + table.title + u'\n' + line(table.headers);
        for (const QStringList& row : table.rows) {
            text += line(row);
        }
    }
    return text;
}

}  // namespace veltaro::results
