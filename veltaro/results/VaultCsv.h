#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

#include "platform/Status.h"
#include "veltaro/results/ScoredContest.h"

namespace veltaro::results {

// The exchange with the online results vault directors upload to (F3XVault), in the
// two CSV forms its documentation gives:
//
// The import form, which the vault reads (and which another scorer's results come in):
//   0,Trofeo delle Dolomiti,05/02/2026,05/03/2026,f3k          event id, name, dates, type
//   f3k_a2,f3k_c,f3k_h                                         a task code a round
//   0,Nicolò Bianchi,Senior,2.4GHz,Italia,A,298.4,,B,180,...   pilot id, name, class,
//       frequency, team, then a round at a time: group, each counted flight, penalty
//
// The F3K export, which the vault writes: key/value lines ("Event_Name","..."), the
// round's tasks ("Event_Tasks","f3k_a",...), then a header row and a row a pilot:
//   "Pilot_id","Pilot_Bib","First_Name","Last_Name","Pilot_Class","AMA","FAI","Team_Name","Round_1",...
// with the pilot's group in each round: the pilots and the draw.

// The vault's code of a task of the catalogue ("A10" is "f3k_a2"), or empty where the
// vault has none (L7, N10).
QString vaultTaskCode(QStringView taskId);
// The catalogue's id of a vault task code, or empty for a code that is not a task of
// the rules flown now.
QString taskOfVaultCode(QStringView code);

struct VaultRead {
    std::optional<ScoredContest> contest;
    // Otherwise the line that refused the file (from 1; 0 for the file as a whole) and why.
    int line = 0;
    QString reason;

    bool ok() const { return contest.has_value(); }
    QString message() const;
};

// The import form of the contest and its scores, with commas: each counted flight of
// an entry in seconds to the tenth ("298.4"), empty where a pilot has no entry yet, the
// round's penalty points. Refused, with the reason, for a task the vault has no code
// for or an event without its dates.
platform::Result<QByteArray> writeVaultImport(const ScoredContest& scored);

// The import form (comma or semicolon), flights and penalties included: every entry is
// checked as one typed is, and a file with one the rules refuse is refused at its line.
VaultRead readVaultImport(QByteArrayView bytes);

// The vault's F3K export (comma or semicolon): the pilots (numbered by their bibs when
// every pilot has a different one, else in the file's order) and each round's groups.
VaultRead readVaultExport(QByteArrayView bytes);

}  // namespace veltaro::results
