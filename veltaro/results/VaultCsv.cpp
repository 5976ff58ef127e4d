/*
 * Turns a scored contest into the vault's import form and reads that form and the vault's export
 * back. The writer checks the days and task codes first, then builds one wide row a pilot. Both
 * readers cut the bytes into numbered rows, collect the pilots and their groups, and only then add
 * rounds and groups to the contest. The import reader goes over the pilot rows a second time for
 * the flights, since an entry is checked against the finished draw. Writer and import reader share
 * one column layout, so a change to a round's block has to be made in both.
 */
#include "veltaro/results/VaultCsv.h"

#include <QSet>
#include <QStringList>
#include <algorithm>
#include <array>
#include <utility>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/scoring/FlightTime.h"

namespace veltaro::results {
namespace {

using platform::Result;
using platform::Status;
using scoring::PilotEntry;
using scoring::TaskRules;
using scoring::Tenths;

// vaultTaskCode and taskOfVaultCode scan the same table from opposite sides. A task id and a code
// may each stand in it once only, or a written round would read back as another task.
struct TaskCode {
    const char* taskId;
    const char* code;
};

// The vault's flight types: its documentation names f3k_a to f3k_j and the task C
// variants; K, L and M are the codes of its flight-type list. Task D and E's codes of
// the rules before 2020 (f3k_d, a ladder; f3k_e, poker of five targets) are not these
// tasks and are not read.
constexpr std::array<TaskCode, 18> kTaskCodes{{
    {"A7", "f3k_a"},   {"A10", "f3k_a2"}, {"B10", "f3k_b"},  {"B7", "f3k_b2"}, {"C3", "f3k_c"},
    {"C4", "f3k_c2"},  {"C5", "f3k_c3"},  {"D10", "f3k_d2"}, {"E10", "f3k_e2"}, {"E15", "f3k_e3"},
    {"F10", "f3k_f"},  {"G10", "f3k_g"},  {"H10", "f3k_h"},  {"I10", "f3k_i"}, {"J10", "f3k_j"},
    {"K10", "f3k_k"},  {"L10", "f3k_l"},  {"M15", "f3k_m"},
}};

// Rows of a vault file are wider than a contest file's: a pilot row holds every round.
constexpr int kMostVaultFields = 5 + contest::Contest::kMostRounds * 7;
// Used to write the event's days, and the first form tried when reading them.
constexpr char kDateForm[] = "MM/dd/yyyy";

// The contest member stays empty, which is what makes ok() false for the caller.
VaultRead refusal(int line, QString reason) {
    VaultRead refused;
    refused.line = line;
    refused.reason = std::move(reason);
    return refused;
}

// The file's rows, split at the separator, with their line numbers; or the refusal.
struct Rows {
    // Each row goes with its line number in the file, because skipped blank lines make the index
    // in this list differ from it.
    QList<std::pair<int, QStringList>> rows;
    // When this is set, the rows read up to then are not to be used; both readers return it as
    // their own answer.
    std::optional<VaultRead> refused;
};

// Lines are cut at the newline before readRow looks at a row, so a field cannot hold a line break,
// quoted or not. A last line without a newline is read too, and a newline at the very end adds no
// row.
Rows splitRows(QByteArrayView bytes, QChar separator) {
    Rows rows;
    // Tested before any splitting, so an oversized file costs no more than this comparison. A file
    // of just the limit passes.
    if (bytes.size() > contest::kMostCsvBytes) {
        rows.refused = refusal(0, QStringLiteral("the file is larger than %1 bytes").arg(contest::kMostCsvBytes));
        return rows;
    }
    qsizetype start = 0;
    for (int line = 1; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        contest::SplitRow row = contest::readRow(bytes.sliced(start, end - start), separator, kMostVaultFields);
        start = end + 1;
        if (!row.problem.isEmpty()) {
            rows.refused = refusal(line, row.problem);
            return rows;
        }
        // A row with no fields is dropped though its line is still counted. The readers can
        // therefore take fields[0] of a kept row, and a refusal names the line an editor shows.
        if (!row.fields.isEmpty()) {
            rows.rows.append({line, std::move(row.fields)});
        }
    }
    return rows;
}

// The mark has to go before the first field is looked at: it would spoil both the event id of the
// import form and the comparison with "Event_ID".
QByteArrayView withoutByteOrderMark(QByteArrayView bytes) {
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

// An empty field, text, a negative number and one too large for int give no value. Callers choose
// what that means: the import reader refuses the line, the export reader mostly falls back on 0.
std::optional<int> wholeNumber(const QString& field) {
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

// "05/02/2026" or the export's "05/02/26".
QDate dateFrom(const QString& text) {
    QDate date = QDate::fromString(text, QLatin1String(kDateForm));
    if (!date.isValid()) {
        // Qt reads a two-digit year as one of the 1900s, so "05/02/26" comes out as 1926 and the
        // hundred years added below make it 2026.
        date = QDate::fromString(text, QStringLiteral("M/d/yy"));
        if (date.isValid() && date.year() < 2000) {
            date = date.addYears(100);
        }
    }
    return date;
}

QString formatCounted(Tenths tenths) { return scoring::formatTenths(tenths); }

// The pilot's row of the import form.
QStringList importRow(const ScoredContest& scored, const contest::Pilot& pilot) {
    // A pilot the vault does not know is written with id 0, the default of value(), which the
    // import reader takes as no id.
    QStringList row{QString::number(scored.vaultPilotIds.value(pilot.number)), pilot.name,
                    pilot.pilotClass, pilot.frequency, pilot.team};
    // Each round adds a block of task->counted + 2 fields: the group, the counted flights, the
    // penalty. The blocks carry no names, so one field too many or too few would shift the rounds
    // after it.
    for (qsizetype r = 0; r < scored.contest.rounds().size(); ++r) {
        const contest::Round& round = scored.contest.rounds()[r];
        const TaskRules* task = scoring::taskRules(round.taskId);
        QString group;
        for (const contest::Group& drawn : round.groups) {
            if (drawn.pilots.contains(pilot.number)) {
                group = drawn.name;
            }
        }
        row.append(group);
        // The form has one group a pilot a round: a re-flight's pilot is written with the
        // last group drawn, the re-flight.
        const QHash<int, PilotEntry> entries = scored.entries.value(r).value(group);
        // The lookups above fall back on an empty hash, so a round or group without entries ends
        // here as a missing entry does.
        const auto entry = entries.constFind(pilot.number);
        if (group.isEmpty() || entry == entries.constEnd()) {
            // One blank more than the counted flights: the last is the penalty's. For a task
            // counting one flight that is two blanks after the group, three fields in all. The
            // group is kept, so the draw survives without scores.
            for (int i = 0; i <= task->counted; ++i) {
                row.append(QString());
            }
            continue;
        }
        // An entry with another verdict than Scored is written as zeros, not blanks, so that it
        // reads back as an entry and not as a score still to come. The verdict itself is not
        // carried by the form.
        const QList<Tenths> counted = entry->verdict == scoring::Verdict::Scored
                                          ? scoring::countedFlights(*task, entry->entry)
                                          : QList<Tenths>(task->counted, 0);
        for (Tenths value : counted) {
            row.append(formatCounted(value));
        }
        const int penalty = scoring::penaltyPoints(entry->penalties);
        // No penalty is left blank; the reader treats a blank and a 0 alike.
        row.append(penalty > 0 ? QString::number(penalty) : QString());
    }
    return row;
}

// A counted flight of the import form as an entry's flight: for task E a target reached.
std::optional<scoring::Flight> flightFrom(const TaskRules& task, const QString& field, QString& problem) {
    const Result<Tenths> time = scoring::parseFlightTime(field);
    if (!time) {
        // Two cases return no flight, and the caller tells them apart by problem: filled for a
        // time that cannot be read, untouched for a poker target not reached.
        problem = time.reason();
        return std::nullopt;
    }
    // The form gives just the time counted, so for a target reached it goes in twice, as the time
    // and as the target. A zero means no target and adds no flight.
    if (task.counting == scoring::Counting::Poker) {
        if (*time == 0) {
            return std::nullopt;
        }
        return scoring::Flight{*time, *time, false};
    }
    return scoring::Flight{*time, 0, false};
}

}  // namespace

QString VaultRead::message() const {
    return line > 0 ? QStringLiteral("line %1: %2").arg(line).arg(reason) : reason;
}

// Letter case is ignored, so "a10" finds "f3k_a2" as well.
QString vaultTaskCode(QStringView taskId) {
    for (const TaskCode& code : kTaskCodes) {
        if (taskId.compare(QLatin1String(code.taskId), Qt::CaseInsensitive) == 0) {
            return QLatin1String(code.code);
        }
    }
    return {};
}

// Gives the id as the table spells it, whatever the case of the code. An empty code matches
// nothing and gives an empty id.
QString taskOfVaultCode(QStringView code) {
    for (const TaskCode& known : kTaskCodes) {
        if (code.compare(QLatin1String(known.code), Qt::CaseInsensitive) == 0) {
            return QLatin1String(known.taskId);
        }
    }
    return {};
}

// The refusals come before the first byte is written, so the result is a whole form or a reason.
Result<QByteArray> writeVaultImport(const ScoredContest& scored) {
    if (!scored.firstDay.isValid() || !scored.lastDay.isValid()) {
        return Status::failure(QStringLiteral("the event's first and last days are not given"));
    }
    // Codes are looked up for the whole contest first, so importRow never meets a round whose task
    // is missing from the table.
    QStringList codes;
    for (qsizetype r = 0; r < scored.contest.rounds().size(); ++r) {
        const QString& taskId = scored.contest.rounds()[r].taskId;
        const QString code = vaultTaskCode(taskId);
        if (code.isEmpty()) {
            return Status::failure(
                QStringLiteral("round %1: the vault has no code for task %2").arg(r + 1).arg(taskId));
        }
        codes.append(code);
    }
    const QChar comma(u',');
    QByteArray out = contest::csvLine({QString::number(scored.vaultEventId), scored.contest.name(),
                                       scored.firstDay.toString(QLatin1String(kDateForm)),
                                       scored.lastDay.toString(QLatin1String(kDateForm)), QStringLiteral("f3k")},
                                      comma);
    out += contest::csvLine(codes, comma);
    for (const contest::Pilot& pilot : scored.contest.pilots()) {
        out += contest::csvLine(importRow(scored, pilot), comma);
    }
    return out;
}

// Works in two passes over the pilot rows: the first builds pilots and groups, the second reads
// flights and penalties. The first row refused ends the reading, and nothing read until then is
// handed out.
VaultRead readVaultImport(QByteArrayView bytes) {
    bytes = withoutByteOrderMark(bytes);
    // Only the first line decides the separator. In a semicolon file a comma inside the event's
    // name splits that line into two fields, still fewer than five.
    const qsizetype firstLineEnd = bytes.indexOf('\n');
    const QByteArrayView firstLine = bytes.first(firstLineEnd < 0 ? bytes.size() : firstLineEnd);
    // The separator of the event line: the one that splits it into its five fields.
    const QChar separator = contest::splitRow(QString::fromUtf8(firstLine), u',').fields.size() >= 5 ? u',' : u';';
    Rows rows = splitRows(bytes, separator);
    if (rows.refused) {
        return *rows.refused;
    }
    // Two rows are enough: a form without pilot rows gives a contest with rounds and no pilots.
    if (rows.rows.size() < 2) {
        return refusal(0, QStringLiteral("not the vault's import form: no event line and round list"));
    }
    const auto& [eventLine, event] = rows.rows[0];
    if (event.size() != 5 || event[4].compare(u"f3k", Qt::CaseInsensitive) != 0) {
        return refusal(eventLine, QStringLiteral("not an F3K event line (event id, name, first day, last day, f3k)"));
    }
    ScoredContest scored;
    // 0 is accepted here, as the id of an event the vault does not have yet; an empty field is
    // refused.
    const std::optional<int> eventId = wholeNumber(event[0]);
    if (!eventId) {
        return refusal(eventLine, QStringLiteral("\"%1\" is not an event id").arg(event[0]));
    }
    scored.vaultEventId = *eventId;
    scored.firstDay = dateFrom(event[2]);
    scored.lastDay = dateFrom(event[3]);
    if (!scored.firstDay.isValid() || !scored.lastDay.isValid()) {
        return refusal(eventLine, QStringLiteral("the event's days are not dates (mm/dd/yyyy)"));
    }
    contest::Contest contest(event[1]);

    const auto& [roundsLine, codes] = rows.rows[1];
    QList<const TaskRules*> tasks;
    for (const QString& code : codes) {
        const QString taskId = taskOfVaultCode(code);
        if (taskId.isEmpty()) {
            return refusal(roundsLine, QStringLiteral("\"%1\" is not a task code of the rules flown now").arg(code));
        }
        // The rules are kept, not just the id, because counted sets how wide the round's block is
        // in each pilot row.
        tasks.append(scoring::taskRules(taskId));
    }

    // The pilots first, then the rounds and their groups in the order the pilots give them.
    QList<QList<contest::Group>> groups(tasks.size());
    // Pilots are numbered in file order from 1: the row at index 2 is pilot 1. The second pass
    // must use the same sum, or flights would go to the wrong pilot.
    for (qsizetype p = 2; p < rows.rows.size(); ++p) {
        const auto& [line, fields] = rows.rows[p];
        const int number = static_cast<int>(p) - 1;
        // value() gives an empty string past the end of a row, so a short row reads as blank
        // fields and the pilot is undrawn in the rounds it lacks.
        contest::Pilot pilot{number, fields.value(1)};
        pilot.pilotClass = fields.value(2);
        pilot.frequency = fields.value(3);
        pilot.team = fields.value(4);
        const std::optional<int> vaultId = wholeNumber(fields.value(0));
        if (!vaultId) {
            return refusal(line, QStringLiteral("\"%1\" is not a pilot id").arg(fields.value(0)));
        }
        if (Status added = contest.addPilot(pilot); !added) {
            return refusal(line, added.reason());
        }
        if (*vaultId > 0) {
            scored.vaultPilotIds.insert(number, *vaultId);
        }
        // Column of the round's group, after the pilot's five fields. It moves on by counted + 2 a
        // round: with one counted flight in round 1, round 2 starts at column 8.
        qsizetype at = 5;
        for (qsizetype r = 0; r < tasks.size(); ++r) {
            const QString group = fields.value(at);
            if (!group.isEmpty()) {
                // The first pilot naming a group creates it, which fixes the order of the groups.
                // Names are compared exactly, letter case included.
                const auto found = std::ranges::find(groups[r], group, &contest::Group::name);
                if (found == groups[r].end()) {
                    groups[r].append({group, {number}});
                } else {
                    found->pilots.append(number);
                }
            }
            at += tasks[r]->counted + 2;
        }
    }
    for (qsizetype r = 0; r < tasks.size(); ++r) {
        if (Status added = contest.addRound(tasks[r]->id); !added) {
            return refusal(roundsLine, added.reason());
        }
        for (const contest::Group& group : groups[r]) {
            // addGroup counts rounds from 1, whereas r and the entries list count from 0.
            if (Status added = contest.addGroup(static_cast<int>(r) + 1, group); !added) {
                return refusal(roundsLine, added.reason());
            }
        }
    }
    scored.contest = std::move(contest);
    // One empty hash a round, so the pass below can index entries by round.
    scored.entries.resize(tasks.size());

    // The flights, each entry checked against the draw and the task as it is read.
    const scoring::ContestScores draw = scoresOf(scored);
    // draw was taken before any entry was stored, so an entry is checked against the draw and not
    // against entries read earlier.
    for (qsizetype p = 2; p < rows.rows.size(); ++p) {
        const auto& [line, fields] = rows.rows[p];
        const int number = static_cast<int>(p) - 1;
        qsizetype at = 5;
        for (qsizetype r = 0; r < tasks.size(); ++r) {
            const TaskRules& task = *tasks[r];
            const QString group = fields.value(at);
            const QStringList counted = fields.mid(at + 1, task.counted);
            const QString penalty = fields.value(at + 1 + task.counted);
            // Moved on before the continue below; otherwise a round left blank would make the next
            // one read the wrong columns.
            at += task.counted + 2;
            // A block with neither flight nor penalty means no entry yet. A written 0 counts as
            // something and makes an entry.
            const bool anything = !penalty.isEmpty() || std::ranges::any_of(counted, [](const QString& f) {
                                      return !f.isEmpty();
                                  });
            if (!anything) {
                continue;
            }
            PilotEntry entry;
            entry.pilot = number;
            // Once there is an entry, a blank flight reads as 0. Fields of 100, blank and 90 give
            // flights of 100, 0 and 90, but for a poker task just 100 and 90.
            for (const QString& field : counted) {
                QString problem;
                const std::optional<scoring::Flight> flight =
                    flightFrom(task, field.isEmpty() ? QStringLiteral("0") : field, problem);
                if (!problem.isEmpty()) {
                    return refusal(line, QStringLiteral("round %1: %2").arg(r + 1).arg(problem));
                }
                if (flight) {
                    entry.entry.flights.append(*flight);
                }
            }
            if (!penalty.isEmpty()) {
                const std::optional<int> points = wholeNumber(penalty);
                if (!points) {
                    return refusal(line, QStringLiteral("round %1: \"%2\" is not a penalty").arg(r + 1).arg(penalty));
                }
                if (*points > 0) {
                    // The form holds the sum of the points and not what they were for, so they
                    // come back as one penalty of kind Other.
                    entry.penalties.append({scoring::PenaltyKind::Other, *points, 0, {}});
                }
            }
            // Entries are stored by group, so flights without one have no place to go.
            if (group.isEmpty()) {
                return refusal(line, QStringLiteral("round %1: flights of pilot %2, who flies in no group of it")
                                         .arg(r + 1)
                                         .arg(number));
            }
            // Unlike addGroup, this takes the round counted from 0.
            if (Status checked = scoring::checkPilotEntry(draw, static_cast<int>(r), group, entry);
                !checked) {
                return refusal(line, QStringLiteral("round %1: %2").arg(r + 1).arg(checked.reason()));
            }
            scored.entries[r][group].insert(number, std::move(entry));
        }
    }
    VaultRead read;
    read.contest = std::move(scored);
    return read;
}

// Gives pilots and draw with empty entries, as the export carries groups but no flights.
VaultRead readVaultExport(QByteArrayView bytes) {
    bytes = withoutByteOrderMark(bytes);
    static const QByteArrayView kFirstKey("\"Event_ID\"");
    // The byte right after the first key is the separator, so none has to be guessed. The size is
    // tested first because a file ending at the key has no such byte.
    if (!bytes.startsWith(kFirstKey) || bytes.size() == kFirstKey.size() ||
        (bytes[kFirstKey.size()] != ',' && bytes[kFirstKey.size()] != ';')) {
        return refusal(1, QStringLiteral("not the vault's F3K export: the first line is not \"Event_ID\""));
    }
    const QChar separator = QLatin1Char(bytes[kFirstKey.size()]);
    Rows rows = splitRows(bytes, separator);
    if (rows.refused) {
        return *rows.refused;
    }
    ScoredContest scored;
    QString name;
    QStringList codes;
    qsizetype header = -1;
    // Key lines may come in any order before the pilots' header, and unknown keys are passed over.
    // The loop stops at the header, so pilot rows are never taken for keys.
    for (qsizetype i = 0; i < rows.rows.size() && header < 0; ++i) {
        const auto& [line, fields] = rows.rows[i];
        const QString& key = fields[0];
        if (key == u"Pilot_id") {
            header = i;
        } else if (key == u"Event_ID") {
            scored.vaultEventId = wholeNumber(fields.value(1)).value_or(0);
        } else if (key == u"Event_Name") {
            name = fields.value(1);
        } else if (key == u"Start_Date") {
            // A day that cannot be read stays invalid and does not refuse the file;
            // writeVaultImport would refuse such a contest.
            scored.firstDay = dateFrom(fields.value(1));
        } else if (key == u"End_Date") {
            scored.lastDay = dateFrom(fields.value(1));
        } else if (key == u"Event_Tasks") {
            codes = fields.mid(1);
        }
    }
    if (header < 0) {
        return refusal(0, QStringLiteral("the export has no pilots' header (\"Pilot_id\", ...)"));
    }
    const int headerLine = rows.rows[header].first;
    if (codes.isEmpty()) {
        return refusal(headerLine, QStringLiteral("the export names no tasks (\"Event_Tasks\")"));
    }
    if (name.size() > contest::Contest::kMostTextLength) {
        return refusal(0, QStringLiteral("the event's name is longer than %1 characters")
                              .arg(contest::Contest::kMostTextLength));
    }
    contest::Contest contest(name);

    // Numbered by bib when every pilot has a different one.
    const QList<std::pair<int, QStringList>> pilots = rows.rows.mid(header + 1);
    // Bibs that are missing, zero or too large stay out of the set, and duplicates fall together.
    // Bibs 12, 7 and 12 leave two in the set for three pilots, so these are numbered 1, 2 and 3.
    QSet<int> bibs;
    for (const auto& [line, fields] : pilots) {
        const int bib = wholeNumber(fields.value(1)).value_or(0);
        if (bib > 0 && bib <= contest::Contest::kMostPilotNumber) {
            bibs.insert(bib);
        }
    }
    const bool byBib = bibs.size() == pilots.size();
    QList<QList<contest::Group>> groups(codes.size());
    for (qsizetype p = 0; p < pilots.size(); ++p) {
        const auto& [line, fields] = pilots[p];
        const int bib = wholeNumber(fields.value(1)).value_or(0);
        const int number = byBib ? bib : static_cast<int>(p) + 1;
        // Columns are taken by position, not by the header's names. Trimming removes the space
        // join() leaves when the first or last name is empty.
        contest::Pilot pilot{number, QStringList{fields.value(2), fields.value(3)}.join(u' ').trimmed()};
        pilot.pilotClass = fields.value(4);
        pilot.faiId = fields.value(6);
        pilot.team = fields.value(7);
        pilot.bib = bib <= contest::Contest::kMostPilotNumber ? bib : 0;
        if (Status added = contest.addPilot(pilot); !added) {
            return refusal(line, added.reason());
        }
        if (const int id = wholeNumber(fields.value(0)).value_or(0); id > 0) {
            scored.vaultPilotIds.insert(number, id);
        }
        for (qsizetype r = 0; r < codes.size(); ++r) {
            // Here a round is a single column, the group, starting after the eight pilot columns;
            // round 1 is column 8.
            const QString group = fields.value(8 + r);
            if (group.isEmpty()) {
                continue;
            }
            const auto found = std::ranges::find(groups[r], group, &contest::Group::name);
            if (found == groups[r].end()) {
                groups[r].append({group, {number}});
            } else {
                found->pilots.append(number);
            }
        }
    }
    for (qsizetype r = 0; r < codes.size(); ++r) {
        const QString taskId = taskOfVaultCode(codes[r]);
        if (taskId.isEmpty()) {
            return refusal(0, QStringLiteral("round %1: \"%2\" is not a task code of the rules flown now")
                                  .arg(r + 1)
                                  .arg(codes[r]));
        }
        if (Status added = contest.addRound(taskId); !added) {
            return refusal(0, added.reason());
        }
        for (const contest::Group& group : groups[r]) {
            if (Status added = contest.addGroup(static_cast<int>(r) + 1, group); !added) {
                return refusal(0, added.reason());
            }
        }
    }
    scored.contest = std::move(contest);
    // Left empty but sized to the rounds, as in the import reader, so code indexing by round finds
    // a place for each.
    scored.entries.resize(codes.size());
    VaultRead read;
    read.contest = std::move(scored);
    return read;
}

}  // namespace veltaro::results
