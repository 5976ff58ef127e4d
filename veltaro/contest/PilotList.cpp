/*
 * Turns the bytes of a pilots' spreadsheet into a list of pilots, or into one refusal with its
 * line and reason. The path form reads a bounded number of bytes and hands them to the byte
 * parser, which checks size and encoding, picks the separator, then walks the rows once. The first
 * row with fields fixes which column holds what, and the later rows are read through that map. The
 * first fault ends the walk and drops the pilots gathered so far.
 */
#include "veltaro/contest/PilotList.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <array>

#include "veltaro/contest/Contest.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

// The order must match kColumnNames, since a name's index there is used as its Column; kColumns,
// kept last, is the count.
enum Column { kName, kFaiId, kNation, kClass, kTeam, kFrequency, kBib, kColumns };
// The header's names, compared without letter case, spaces, '_' or '-'.
constexpr std::array<const char*, kColumns> kColumnNames = {"name", "faiid", "nation", "class",
                                                             "team", "frequency", "bib"};

// "FAI ID", "fai_id" and "Fai-Id" all become "faiid".
QString columnKey(const QString& header) {
    QString key;
    for (QChar c : header) {
        if (!c.isSpace() && c != u'_' && c != u'-') {
            key += c.toLower();
        }
    }
    return key;
}

PilotList refused(int line, QString reason) {
    PilotList list;
    list.line = line;
    list.reason = std::move(reason);
    return list;
}

}  // namespace

QString PilotList::message() const {
    return line > 0 ? texts::atLine(line, reason) : reason;
}

PilotList parsePilotList(QByteArrayView bytes) {
    if (bytes.size() > kMostPilotListBytes) {
        return refused(0, texts::csvTooLarge(kMostPilotListBytes));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    // The conversion to QString is what runs the decoder, so hasError() has an answer only after
    // it.
    const QString text = decode(bytes);
    if (decode.hasError()) {
        return refused(0, texts::translated(texts::kPilotListNotUtf8));
    }
    // Rows are cut before quotes are looked at, so a quoted field cannot run over a line break.
    const QStringList rows = text.split(u'\n');
    const QChar separator = rows.value(0).contains(u';') ? u';' : u',';

    PilotList list;
    // Maps each Column to its place in the row, -1 when the header lacks it: "bib,name" gives kBib
    // 0 and kName 1.
    std::array<int, kColumns> columnAt;
    columnAt.fill(-1);
    bool headerRead = false;
    qsizetype headerColumns = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const int line = static_cast<int>(r + 1);
        QString row = rows[r];
        if (row.endsWith(u'\r')) {
            row.chop(1);
        }
        const SplitRow split = splitRow(row, separator, kColumns);
        if (!split.problem.isEmpty()) {
            return refused(line, split.problem);
        }
        const QStringList& fields = split.fields;
        // A row without fields is passed over, before the header too, but still counts in the line
        // numbers.
        if (fields.isEmpty()) {
            continue;
        }
        if (!headerRead) {
            headerRead = true;
            headerColumns = fields.size();
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const QString key = columnKey(fields[i]);
                const auto known = std::find(kColumnNames.begin(), kColumnNames.end(), key.toStdString());
                if (known == kColumnNames.end()) {
                    return refused(line, texts::pilotListNoSuchColumn(fields[i]));
                }
                int& at = columnAt[static_cast<std::size_t>(known - kColumnNames.begin())];
                if (at >= 0) {
                    return refused(line, texts::pilotListColumnTwice(fields[i]));
                }
                at = static_cast<int>(i);
            }
            if (columnAt[kName] < 0) {
                return refused(line, texts::translated(texts::kPilotListNoNameColumn));
            }
            continue;
        }
        if (fields.size() > headerColumns) {
            return refused(line, texts::translated(texts::kPilotListRowTooLong));
        }
        // Both a column the header lacks and a row that stops short of it give an empty string.
        auto value = [&](Column column) { return columnAt[column] < 0 ? QString() : fields.value(columnAt[column]); };
        Pilot pilot(0, value(kName));
        pilot.faiId = value(kFaiId);
        pilot.nation = value(kNation);
        pilot.pilotClass = value(kClass);
        pilot.team = value(kTeam);
        pilot.frequency = value(kFrequency);
        if (pilot.name.isEmpty()) {
            return refused(line, texts::translated(texts::kPilotListNoName));
        }
        const QString bib = value(kBib);
        if (!bib.isEmpty()) {
            bool number = false;
            pilot.bib = bib.toInt(&number);
            if (!number || pilot.bib < 1 || pilot.bib > Contest::kMostPilotNumber) {
                return refused(line, texts::pilotListBadBib(bib, Contest::kMostPilotNumber));
            }
        }
        // Checked before appending, so exactly kMostPilots are accepted and the line reported is
        // that of the first one too many.
        if (list.pilots.size() >= Contest::kMostPilots) {
            return refused(line, texts::tooManyPilots(Contest::kMostPilots));
        }
        list.pilots.append(pilot);
    }
    // Reached when no row had fields, as in an empty file; a header with no pilots under it is
    // accepted as an empty list.
    if (!headerRead) {
        return refused(0, texts::translated(texts::kPilotListNoHeader));
    }
    return list;
}

PilotList readPilotList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(0, texts::csvCannotRead(path, file.errorString()));
    }
    // One byte past the bound, so that a larger file is refused rather than cut.
    return parsePilotList(file.read(kMostPilotListBytes + 1));
}

}  // namespace veltaro::contest
