#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "veltaro/contest/Contest.h"

namespace veltaro::day {

// The forms of the pilot lists directors have.
enum class ImportForm {
    ContestCsv,   // the contest CSV: pilots, rounds and the draw
    VaultExport,  // the results vault's F3K export: pilots and the draw
    PilotList,    // a plain pilots' list with its header row (what veltaro-draw reads)
};

// What an import would do, shown before it is done.
struct ImportPreview {
    ImportForm form = ImportForm::PilotList;
    // The contest the store would hold after it.
    std::optional<contest::Contest> contest;
    // Otherwise why not.
    QString refused;
    // What will be imported, a line each.
    QStringList lines;
    // The rules its draw bends, each naming the rule.
    QStringList warnings;
    // In words, for the audit trail.
    QString what;
    bool ok() const { return contest.has_value(); }
};

// The file's bytes in the form its first line shows ("veltaro-contest" or Excel's
// "sep=": a contest CSV; the vault's "Event_..." lines: its export; else a pilots' list).
// A contest or the vault's export takes the place of the contest and its draw, only
// while no group of the day has flown or been called (firstOpen 0), its draw checked by
// the rules as a change is (a hard one broken refuses it; one clubs bend is a warning).
// A pilots' list adds the pilots not entered yet (the same FAI ID, or the same name
// written in any letter case, is the same pilot; a bib that is free is the number, else
// the lowest number free), each as a late entry into the groups still to fly when the
// contest has a draw.
ImportPreview previewImport(const contest::Contest& current, QByteArrayView bytes, int firstOpen, int largestGroup);

}  // namespace veltaro::day
