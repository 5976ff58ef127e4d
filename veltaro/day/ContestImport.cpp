/*
 * Previews what importing a file's bytes would do to a contest, changing nothing in the current
 * one. previewImport() picks the form from the first bytes, then hands a parsed contest to
 * wholeContest(), which puts it in place of the current one, or the raw bytes to pilotList(),
 * which adds to a copy. The preview's contest is set only as the last step, so a refusal on the
 * way leaves it empty and ok() false.
 */
#include "veltaro/day/ContestImport.h"

#include <QSet>
#include <algorithm>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/PilotList.h"
#include "veltaro/day/DrawChanges.h"
#include "veltaro/results/VaultCsv.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::day {
namespace {

using contest::Contest;

// Only the first 64 bytes are looked at. What matches no marker, an empty file included, falls to
// PilotList, whose parser then judges it.
ImportForm formOf(QByteArrayView bytes) {
    QByteArray head = bytes.first(std::min<qsizetype>(bytes.size(), 64)).toByteArray();
    // The UTF-8 mark goes before the trim: its bytes are not white space and would keep blanks
    // after it from being trimmed.
    if (head.startsWith("\xEF\xBB\xBF")) {
        head = head.mid(3);
    }
    head = head.trimmed();
    // UTF-16 text is known by its byte order mark alone, as its two-byte letters would match none
    // of the plain markers.
    if (head.startsWith("veltaro-contest") || head.startsWith("\"veltaro-contest") || head.startsWith("sep=") ||
        head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) {
        return ImportForm::ContestCsv;
    }
    if (head.startsWith("Event_") || head.startsWith("\"Event_")) {
        return ImportForm::VaultExport;
    }
    return ImportForm::PilotList;
}

// A whole contest in place of the current one, before the day.
ImportPreview wholeContest(ImportForm form, const Contest& current, const Contest& imported, int firstOpen) {
    ImportPreview preview;
    preview.form = form;
    if (firstOpen > 0) {
        preview.refused = texts::translated(texts::kImportAfterStart);
        return preview;
    }
    // Checked as a change of every group: before the day none has flown.
    const DrawChange checked = checkedChange(current, imported, 0);
    if (!checked.ok()) {
        preview.refused = checked.refused;
        return preview;
    }
    preview.warnings = checked.warnings;
    int groups = 0;
    for (const contest::Round& round : imported.rounds()) {
        groups += static_cast<int>(round.groups.size());
    }
    preview.lines.append(texts::importWholeContest(imported.name(), imported.pilots().size(), imported.rounds().size(),
                                                   groups));
    for (const contest::Pilot& pilot : imported.pilots()) {
        preview.lines.append(texts::importPilotLine(pilot.number, pilot.name, pilot.team, pilot.frequency));
    }
    preview.what = texts::importedContest(imported.name());
    preview.contest = imported;
    return preview;
}

ImportPreview pilotList(const Contest& current, QByteArrayView bytes, int firstOpen, int largestGroup) {
    ImportPreview preview;
    const contest::PilotList list = contest::parsePilotList(bytes);
    if (!list.ok()) {
        preview.refused = list.message();
        return preview;
    }
    // Taken once from the contest as it stands, so the file's pilots all go in the same way, late
    // or not.
    const bool drawn = std::any_of(current.rounds().cbegin(), current.rounds().cend(),
                                   [](const contest::Round& round) { return !round.groups.isEmpty(); });
    Contest next = current;
    QStringList added;
    // Looked up in next, not current, so a pilot listed twice is added once and reported as
    // entered the second time. An empty FAI ID matches nobody, or two pilots without one would
    // count as the same.
    for (const contest::Pilot& entered : list.pilots) {
        const auto same = std::find_if(next.pilots().cbegin(), next.pilots().cend(), [&](const contest::Pilot& p) {
            return (!entered.faiId.isEmpty() && p.faiId == entered.faiId) ||
                   p.name.compare(entered.name, Qt::CaseInsensitive) == 0;
        });
        if (same != next.pilots().cend()) {
            preview.lines.append(texts::importAlreadyEntered(same->number, same->name));
            continue;
        }
        contest::Pilot pilot = entered;
        // A bib of 0 or one already taken gives the lowest free number: with 1, 2 and 4 taken, bib
        // 4 becomes 3.
        pilot.number = entered.bib;
        if (pilot.number == 0 || next.pilot(pilot.number)) {
            for (pilot.number = 1; next.pilot(pilot.number); ++pilot.number) {
            }
        }
        if (drawn) {
            // Each late entry is worked out on the contest the one before it left. One refusal
            // refuses the whole import: the lines gathered so far stay in the preview, but no
            // contest does.
            DrawChange late = addLatePilot(next, pilot, firstOpen, largestGroup);
            if (!late.ok()) {
                preview.refused = texts::importPilotRefused(entered.name, late.refused);
                return preview;
            }
            next = *late.contest;
            preview.lines.append(late.what);
            preview.warnings += late.warnings;
        } else {
            if (platform::Status taken = next.addPilot(pilot); !taken) {
                preview.refused = texts::importPilotRefused(entered.name, taken.reason());
                return preview;
            }
            preview.lines.append(texts::importPilotLine(pilot.number, pilot.name, pilot.team, pilot.frequency));
        }
        added.append(entered.name);
    }
    preview.warnings.removeDuplicates();
    preview.what = texts::importedPilots(added);
    // When every pilot listed was entered already, this is an unchanged copy and the preview is
    // still ok().
    preview.contest = std::move(next);
    return preview;
}

}  // namespace

ImportPreview previewImport(const Contest& current, QByteArrayView bytes, int firstOpen, int largestGroup) {
    switch (formOf(bytes)) {
        case ImportForm::ContestCsv: {
            const contest::CsvImport read = contest::importContestCsv(bytes);
            if (!read.ok()) {
                ImportPreview refused;
                refused.form = ImportForm::ContestCsv;
                refused.refused = read.message();
                return refused;
            }
            return wholeContest(ImportForm::ContestCsv, current, *read.contest, firstOpen);
        }
        case ImportForm::VaultExport: {
            const results::VaultRead read = results::readVaultExport(bytes);
            if (!read.ok()) {
                ImportPreview refused;
                refused.form = ImportForm::VaultExport;
                refused.refused = read.message();
                return refused;
            }
            return wholeContest(ImportForm::VaultExport, current, read.contest->contest, firstOpen);
        }
        case ImportForm::PilotList:
            break;
    }
    return pilotList(current, bytes, firstOpen, largestGroup);
}

}  // namespace veltaro::day
