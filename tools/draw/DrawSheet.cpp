/*
 * Turns a finished draw and the contest built from it into one set of tables, then writes that set
 * as CSV or as a page to print. drawSheet() does the gathering; the two writers only lay out what
 * it returns, so both show the same figures. Pilots are handled by their index throughout: the
 * pilot list, the contest's pilots and the indices in the draw must be in the same order. Who met
 * whom is kept apart from the other tables because the CSV writes it whole while the page cuts it
 * into blocks.
 */
#include "DrawSheet.h"

#include <algorithm>
#include <numeric>

#include "DrawnContest.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/draw/DrawQuality.h"

namespace veltaro::drawtool {
namespace {

// Columns of who met whom on one block of a printed page (A4 landscape, 9 pt).
constexpr qsizetype kPrintedMeetingColumns = 25;

// The index counts from zero and the heading from one: index 0 with task "A" gives "R1 A".
QString roundHeading(const contest::Round& round, qsizetype index) {
    return QStringLiteral("R%1 %2").arg(index + 1).arg(round.taskId);
}

// Builds a histogram: row m tells how many pairs met m times, beside how many would in an even
// spread. `meetings` is a flat square matrix with the count of pilots a and b at a * pilots + b.
report::Table meetingCounts(const draw::DrawQuality& q, const std::vector<int>& meetings, int pilots) {
    report::Table table{QStringLiteral("Pair meetings against the bound"),
                        {QStringLiteral("Meetings"), QStringLiteral("Pairs"), QStringLiteral("Pairs, spread evenly")},
                        {}};
    // One slot for each count from 0 up to the larger of the draw's maximum and the bound's
    // ceiling, so that both columns find their row.
    std::vector<std::int64_t> pairs(static_cast<std::size_t>(std::max(q.mostMeetings, q.bound.ceiling) + 1), 0);
    for (int a = 0; a < pilots; ++a) {
        // Starting at a + 1 takes each pair once and skips the diagonal.
        for (int b = a + 1; b < pilots; ++b) {
            ++pairs[static_cast<std::size_t>(meetings[static_cast<std::size_t>(a * pilots + b)])];
        }
    }
    // The even spread: every pair at the floor, those the meetings leave over at the ceiling.
    const std::int64_t atCeiling = q.bound.meetings - q.bound.pairs * q.bound.floor;
    // With 10 pairs, 23 meetings and a floor of 2, atCeiling is 23 - 20 = 3: three pairs in row 3,
    // seven in row 2, none elsewhere.
    for (std::size_t m = 0; m < pairs.size(); ++m) {
        std::int64_t even = 0;
        // When the meetings divide evenly, floor and ceiling are equal; this branch is then
        // skipped and the floor's row below takes all pairs.
        if (static_cast<int>(m) == q.bound.ceiling && q.bound.ceiling != q.bound.floor) {
            even = atCeiling;
        } else if (static_cast<int>(m) == q.bound.floor) {
            even = q.bound.pairs - (q.bound.ceiling != q.bound.floor ? atCeiling : 0);
        }
        table.rows.append({QString::number(m), QString::number(pairs[m]), QString::number(even)});
    }
    return table;
}

// The leading newline makes the empty row that separates a table from what precedes it.
QByteArray sheetTableCsv(const report::Table& table) {
    return "\n" + contest::csvLine({table.title}, u',') + report::tableCsv(table);
}

}  // namespace

// `contest` must come from the same pilots and draw: its rounds and groups are matched with the
// draw's by position, without a check.
DrawSheet drawSheet(const QList<contest::Pilot>& pilots, const contest::Contest& contest,
                    const draw::DrawRequest& request, const draw::Draw& draw) {
    DrawSheet sheet;
    sheet.title = contest.name().isEmpty() ? QStringLiteral("The draw") : QStringLiteral("The draw: ") + contest.name();
    const int count = static_cast<int>(pilots.size());
    sheet.facts = drawFacts(request, draw);
    for (const std::string& warning : draw.warnings) {
        sheet.warnings.append(QString::fromStdString(warning));
    }

    const QStringList pilotHeaders{QStringLiteral("Number"), QStringLiteral("Name"), QStringLiteral("Team"),
                                   QStringLiteral("Frequency")};
    // The number comes from the contest, not from the list, because a pilot listed without one is
    // given it when the contest is built.
    auto pilotCells = [&](int index) {
        const contest::Pilot& pilot = pilots[index];
        return QStringList{QString::number(contest.pilots()[index].number), pilot.name, pilot.team, pilot.frequency};
    };
    const QList<contest::Round>& rounds = contest.rounds();
    // Each pilot's group name, by round and pilot.
    QList<QStringList> groupOf(rounds.size(), QStringList(count));
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        report::Table table{QStringLiteral("Round %1, task %2").arg(r + 1).arg(rounds[r].taskId),
                            QStringList{QStringLiteral("Group")} + pilotHeaders,
                            {}};
        const draw::DrawRound& round = draw.rounds[static_cast<std::size_t>(r)];
        for (std::size_t g = 0; g < round.size(); ++g) {
            const QString& name = rounds[r].groups[static_cast<qsizetype>(g)].name;
            for (int pilot : round[g]) {
                table.rows.append(QStringList{name} + pilotCells(pilot));
                groupOf[r][pilot] = name;
            }
        }
        sheet.tables.append(table);
    }

    report::Table own{QStringLiteral("Each pilot's groups"), pilotHeaders, {}};
    for (qsizetype r = 0; r < rounds.size(); ++r) {
        own.headers.append(roundHeading(rounds[r], r));
    }
    QList<int> byName(count);
    std::iota(byName.begin(), byName.end(), 0);
    // Sorts indices rather than pilots, as the other tables and groupOf still need the list's
    // order. Being stable, it keeps pilots of equal name in that order.
    std::ranges::stable_sort(byName, [&](int a, int b) {
        return pilots[a].name.compare(pilots[b].name, Qt::CaseInsensitive) < 0;
    });
    for (int pilot : byName) {
        QStringList row = pilotCells(pilot);
        // One cell a round, in the order in which the round headings were appended above.
        for (const QStringList& round : groupOf) {
            row.append(round[pilot]);
        }
        own.rows.append(row);
    }
    sheet.tables.append(own);

    const draw::DrawQuality quality = draw::drawQuality(request, draw);
    // The same matrix feeds the histogram and the full table, so the two agree.
    const std::vector<int> met = draw::pairMeetings(count, draw.rounds);
    sheet.tables.append(meetingCounts(quality, met, count));

    sheet.meetings = {QStringLiteral("Who met whom"), {QStringLiteral("Number"), QStringLiteral("Name")}, {}};
    for (int b = 0; b < count; ++b) {
        sheet.meetings.headers.append(QString::number(contest.pilots()[b].number));
    }
    for (int a = 0; a < count; ++a) {
        QStringList row{QString::number(contest.pilots()[a].number), pilots[a].name};
        for (int b = 0; b < count; ++b) {
            row.append(a == b ? QStringLiteral("-") : QString::number(met[static_cast<std::size_t>(a * count + b)]));
        }
        sheet.meetings.rows.append(row);
    }
    return sheet;
}

QByteArray drawSheetCsv(const DrawSheet& sheet) {
    QByteArray out = contest::csvLine({QStringLiteral("Draw"), sheet.title}, u',');
    for (const auto& [key, value] : sheet.facts) {
        out += contest::csvLine({key, value}, u',');
    }
    for (const QString& warning : sheet.warnings) {
        out += contest::csvLine({QStringLiteral("Warning"), warning}, u',');
    }
    for (const report::Table& table : sheet.tables) {
        out += sheetTableCsv(table);
    }
    return out + sheetTableCsv(sheet.meetings);
}

QString drawSheetHtml(const DrawSheet& sheet) {
    QStringList lines;
    for (const auto& [key, value] : sheet.facts) {
        lines.append(key + QStringLiteral(": ") + value);
    }
    QStringList notes;
    for (const QString& warning : sheet.warnings) {
        notes.append(QStringLiteral("Warning: ") + warning);
    }
    // A copy to which the blocks are added; the sheet itself stays as it was.
    QList<report::Table> tables = sheet.tables;
    // The pilots' number and name, then a block of columns.
    const qsizetype pilots = sheet.meetings.rows.size();
    // For 60 pilots `first` runs through 0, 25 and 50 with widths 25, 25 and 10. Without pilots no
    // block is added.
    for (qsizetype first = 0; first < pilots; first += kPrintedMeetingColumns) {
        const qsizetype width = std::min(kPrintedMeetingColumns, pilots - first);
        // The offset of 2 steps over the number and name, which each block repeats. Headers and
        // rows must be cut with the same offset and width to stay aligned.
        report::Table block{sheet.meetings.title, sheet.meetings.headers.mid(0, 2) +
                                                      sheet.meetings.headers.mid(2 + first, width),
                            {}};
        // The part count is rounded up: 60 pilots give (60 + 24) / 25 = 3 parts. Up to 25 pilots
        // fit one block, and its title stays plain.
        if (pilots > kPrintedMeetingColumns) {
            block.title += QStringLiteral(" (part %1 of %2)")
                               .arg(first / kPrintedMeetingColumns + 1)
                               .arg((pilots + kPrintedMeetingColumns - 1) / kPrintedMeetingColumns);
        }
        for (const QStringList& row : sheet.meetings.rows) {
            block.rows.append(row.mid(0, 2) + row.mid(2 + first, width));
        }
        tables.append(block);
    }
    return report::htmlPage(sheet.title, lines, notes, tables);
}

}  // namespace veltaro::drawtool
