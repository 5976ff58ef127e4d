#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

#include "veltaro/contest/Contest.h"

namespace veltaro::contest {

// A contest as one CSV file, the way a contest director exports it from a spreadsheet
// (README.md, "Contests", has the columns):
//
//   veltaro-contest;1
//   contest;Trofeo delle Alpi
//   pilot;1;Nicolò Bianchi
//   pilot;2;Gaël Rossi;Gaèl Rossi
//   round;1;A10
//   group;1;A;1;2
//   round;2;B10;fly-off
//
// UTF-8 (a leading byte-order mark is skipped) or UTF-16 with its byte-order mark, lines
// ending in LF, CR LF or CR; comma, semicolon or tab as separator (the one after
// "veltaro-contest", bare or quoted, on the first row holds for the file; an Excel
// "sep=;" line may come before it); fields in double quotes may hold the separator and
// doubled quotes. Blank rows and empty trailing fields (a spreadsheet pads rows to the
// widest) are passed over. A bad row refuses the whole file.

// A larger file is refused whole. The rows are bounded by the contest's own limits
// (pilots, rounds, groups).
inline constexpr qsizetype kMostCsvBytes = 1024 * 1024;
inline constexpr int kMostCsvFields = 64;
inline constexpr int kMostCsvFieldLength = 200;

// One row's fields, or why the row cannot be split.
struct SplitRow {
    QStringList fields;
    QString problem;
};

// Fields are split at the separator; one that begins with a double quote runs to the
// closing quote, with "" for a quote inside. Unquoted fields lose surrounding spaces,
// empty fields at the end are dropped. A field longer than kMostCsvFieldLength, one with
// a control character or more than mostFields fields are a problem.
SplitRow splitRow(const QString& line, QChar separator, int mostFields = kMostCsvFields);

// A row's bytes (its line ending "\r" dropped) read as UTF-8 and split as splitRow does.
SplitRow readRow(QByteArrayView line, QChar separator, int mostFields = kMostCsvFields);

// The fields as one UTF-8 row with its newline, each quoted where splitRow needs it to
// read it back (a separator, a quote, spaces around it).
QByteArray csvLine(const QStringList& fields, QChar separator);

struct CsvImport {
    // The contest, when the file was taken.
    std::optional<Contest> contest;
    // Otherwise the line that refused it (from 1; 0 for a file that cannot be read) and why.
    int line = 0;
    QString reason;

    bool ok() const { return contest.has_value(); }
    // "line 7: pilot number 3 is given twice"
    QString message() const;
};

CsvImport importContestCsv(QByteArrayView bytes);
// The file at path, as given.
CsvImport readContestCsv(const QString& path);

// The contest in the form importContestCsv reads, with semicolons (what a spreadsheet
// in an Italian locale reads and writes).
QByteArray exportContestCsv(const Contest& contest);

}  // namespace veltaro::contest
