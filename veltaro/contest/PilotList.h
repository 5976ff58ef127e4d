#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include "veltaro/contest/Contest.h"

namespace veltaro::contest {

// The pilots' list a director keeps in a spreadsheet (README.md, "The draw"), which
// veltaro-draw draws and the console imports: a header row naming the columns (name,
// FAI ID, nation, class, team, frequency, bib, in any order; only the name is needed),
// then a pilot a row. UTF-8 (a leading byte-order mark
// is skipped), comma or semicolon as the header has it, fields in double quotes may
// hold the separator and doubled quotes. Taken whole or refused whole at the line at
// fault.
struct PilotList {
    // As entered: no number yet (the draw gives it), the bib 0 when none is given.
    QList<Pilot> pilots;
    // Otherwise the line that refused it (from 1; 0 for a file that cannot be read).
    int line = 0;
    QString reason;

    bool ok() const { return reason.isEmpty(); }
    // "riga 4: il pettorale \"x\" non è un numero da 1 a 9999", in the language spoken
    QString message() const;
};

inline constexpr qsizetype kMostPilotListBytes = 1024 * 1024;

PilotList parsePilotList(QByteArrayView bytes);
PilotList readPilotList(const QString& path);

}  // namespace veltaro::contest
