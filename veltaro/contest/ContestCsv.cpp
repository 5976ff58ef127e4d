/*
 * Turns the bytes of a contest file into a Contest and a Contest back into bytes. On import the
 * bytes are bounded and decoded to lines, the header row fixes the separator, and the rows after
 * it go through splitRow and then RowReader, which hands them to the Contest's own checked
 * additions. The first row that fails ends the import with its line number, and the contest built
 * so far is dropped. Export writes the rows in the order those additions need: pilots ahead of the
 * groups that name them, a round ahead of its groups.
 */
#include "veltaro/contest/ContestCsv.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <utility>
#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Status;

// Export writes this word first and separatorOf looks for it, so changing it makes files already
// exported unreadable.
constexpr char kMagic[] = "veltaro-contest";
// Compared as text with the header's second field: "1" is taken, "01" is refused.
constexpr char kVersion[] = "1";
// After a round's task: the round is one of the fly-off's.
constexpr char kFlyOffMark[] = "fly-off";
// For export only; an import takes its separator from the header row.
constexpr char kExportSeparator = ';';
// pilot; number; name; then, each optional: pronunciation, FAI ID, nation, class, team,
// frequency, bib.
constexpr qsizetype kMostPilotFields = 10;

}  // namespace

// `at` is the cursor: each turn of the loop reads one field and leaves it on the separator behind
// that field or at the line's end. A problem returns at once with the fields read so far still in
// the row, so callers look at problem first. With semicolons, `1; "a;b" ;;` gives four fields, of
// which the two empty last ones are dropped: 1 and a;b.
SplitRow splitRow(const QString& line, QChar separator, int mostFields) {
    SplitRow row;
    qsizetype at = 0;
    while (true) {
        // Spaces only, not tabs, because a tab may be the separator.
        while (at < line.size() && line[at] == u' ') {
            ++at;
        }
        QString field;
        if (at < line.size() && line[at] == u'"') {
            ++at;
            while (true) {
                // A quoted field cannot run on into the next line: importContestCsv has already
                // split the file at its line ends.
                if (at >= line.size()) {
                    row.problem = texts::translated(texts::kCsvQuoteNotClosed);
                    return row;
                }
                if (line[at] == u'"') {
                    // Two quotes in a row stand for one, so "a""b" reads as a"b; a single one
                    // closes the field.
                    if (at + 1 < line.size() && line[at + 1] == u'"') {
                        field += u'"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                field += line[at++];
            }
            while (at < line.size() && line[at] == u' ') {
                ++at;
            }
            if (at < line.size() && line[at] != separator) {
                row.problem = texts::translated(texts::kCsvTextAfterQuote);
                return row;
            }
        } else {
            // Without a further separator the field runs to the line's end, which is what mid does
            // with a length of -1.
            const qsizetype end = line.indexOf(separator, at);
            field = line.mid(at, end < 0 ? -1 : end - at).trimmed();
            // A quote in a bare field is refused rather than guessed at: a"b has to be written
            // "a""b".
            if (field.contains(u'"')) {
                row.problem = texts::translated(texts::kCsvQuoteInside);
                return row;
            }
            at = end < 0 ? line.size() : end;
        }
        // Measured after unquoting and in UTF-16 units, so doubled quotes count once.
        if (field.size() > kMostCsvFieldLength) {
            row.problem = texts::csvFieldTooLong(kMostCsvFieldLength);
            return row;
        }
        // A tab inside quotes counts as a control character too, even in a file separated by tabs.
        for (QChar c : field) {
            if (c.category() == QChar::Other_Control) {
                row.problem = texts::translated(texts::kCsvControlCharacter);
                return row;
            }
        }
        row.fields.append(field);
        // Checked while fields are added, so a long run of separators stops at field mostFields +
        // 1 instead of growing the list. Empty fields count here, as those at the end are dropped
        // only after the loop.
        if (row.fields.size() > mostFields) {
            row.problem = texts::csvTooManyFields(mostFields);
            return row;
        }
        // A line that ends in a separator takes one more turn, which adds the empty field behind
        // it.
        if (at >= line.size()) {
            break;
        }
        ++at;  // the separator
    }
    // A blank line, or one of separators alone, ends up with no fields at all, which the importer
    // passes over.
    while (!row.fields.isEmpty() && row.fields.last().isEmpty()) {
        row.fields.removeLast();
    }
    return row;
}

namespace {

// One to four ASCII digits with no sign, so the result lies between 0 and 9999 and toInt cannot
// overflow: "007" gives 7, "12345" and "-1" give none. Whether 0 is allowed is left to the
// contest's own checks.
std::optional<int> numberFrom(const QString& field) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (!digits.match(field).hasMatch()) {
        return std::nullopt;
    }
    return field.toInt();
}

// Reads the rows after the first into the contest.
class RowReader {
public:
    // Needs at least one field, which the importer ensures by skipping blank rows. Kinds are
    // matched with their letter case, and an unknown one refuses the file.
    Status read(const QStringList& fields) {
        const QString& kind = fields[0];
        if (kind == u"contest") {
            return readName(fields);
        }
        if (kind == u"pilot") {
            return readPilot(fields);
        }
        if (kind == u"round") {
            return readRound(fields);
        }
        if (kind == u"group" || kind == u"reflight") {
            return readGroup(fields);
        }
        if (kind == u"draw") {
            return readDrawRecord(fields);
        }
        return Status::failure(texts::csvNoSuchRowKind(kind));
    }

    // Moves the contest out, so the reader is finished with after this call.
    Contest take() { return std::move(contest_); }

private:
    // The counts include the row's kind. Empty fields at the end are gone by now, so a required
    // last field left blank shows up as a row too short: "pilot;3;" has two fields where three are
    // needed.
    static Status fieldCount(const QStringList& fields, qsizetype least, qsizetype most) {
        if (fields.size() < least || fields.size() > most) {
            return Status::failure(least == most ? texts::csvFieldCount(fields[0], least)
                                                 : texts::csvFieldCountRange(fields[0], least, most));
        }
        return Status::success();
    }

    Status readName(const QStringList& fields) {
        if (Status count = fieldCount(fields, 2, 2); !count) {
            return count;
        }
        if (named_) {
            return Status::failure(texts::translated(texts::kCsvNamedTwice));
        }
        // The Contest constructor would cut a longer name; refusing it here keeps the text from
        // being shortened unnoticed.
        if (fields[1].size() > Contest::kMostTextLength) {
            return Status::failure(texts::csvContestNameTooLong(Contest::kMostTextLength));
        }
        // The name can only be given to a new Contest, which takes the place of the one being
        // filled, so pilots or rounds read earlier would be lost.
        if (!contest_.pilots().isEmpty() || !contest_.rounds().isEmpty()) {
            return Status::failure(texts::translated(texts::kCsvNameAfterRows));
        }
        named_ = true;
        // A draw row may stand before the name row; its record is carried over into the new
        // contest.
        const DrawRecord record = contest_.drawRecord();
        contest_ = Contest(fields[1]);
        return contest_.setDrawRecord(record);
    }

    Status readPilot(const QStringList& fields) {
        if (Status count = fieldCount(fields, 3, kMostPilotFields); !count) {
            return count;
        }
        const std::optional<int> number = numberFrom(fields[1]);
        if (!number) {
            return Status::failure(texts::notAPilotNumber(fields[1]));
        }
        // value() gives an empty string past the row's end, so a short row leaves the optional
        // fields empty.
        Pilot pilot{*number, fields[2], fields.value(3)};
        pilot.faiId = fields.value(4);
        pilot.nation = fields.value(5);
        pilot.pilotClass = fields.value(6);
        pilot.team = fields.value(7);
        pilot.frequency = fields.value(8);
        // An empty bib field keeps the 0 that means none; text that is no number refuses the row.
        if (const QString bib = fields.value(9); !bib.isEmpty()) {
            const std::optional<int> read = numberFrom(bib);
            if (!read) {
                return Status::failure(texts::notABibNumber(bib));
            }
            pilot.bib = *read;
        }
        return contest_.addPilot(std::move(pilot));
    }

    Status readRound(const QStringList& fields) {
        if (Status count = fieldCount(fields, 3, 4); !count) {
            return count;
        }
        const std::optional<int> number = numberFrom(fields[1]);
        const int next = static_cast<int>(contest_.rounds().size()) + 1;
        // The number is a check on the order of the rows and is not stored: after two rounds only
        // 3 is taken. An unreadable number is an empty optional, unequal to any int, and so is
        // refused here as well.
        if (number != next) {
            return Status::failure(texts::csvRoundOutOfOrder(fields[1], next));
        }
        // A fourth field is never empty, as empty ones at the end were dropped, so its presence
        // alone means a mark was written.
        const bool flyOff = fields.size() == 4;
        if (flyOff && fields[3].compare(QLatin1String(kFlyOffMark), Qt::CaseInsensitive) != 0) {
            return Status::failure(texts::csvNotAFlyOffMark(fields[3]));
        }
        return contest_.addRound(fields[2], flyOff);
    }

    // Four fields at least, so a group row names one pilot or more; their order in the row is the
    // order of the draw.
    Status readGroup(const QStringList& fields) {
        if (Status count = fieldCount(fields, 4, kMostCsvFields); !count) {
            return count;
        }
        const std::optional<int> round = numberFrom(fields[1]);
        if (!round) {
            return Status::failure(texts::csvNotARoundNumber(fields[1]));
        }
        Group group{fields[2], {}};
        // In a re-flight's row a re-flyer's number ends in an asterisk.
        const bool reflight = fields[0] == u"reflight";
        // "reflight;1;R;3*;5" gives pilots 3 and 5 with 3 as re-flyer. In a plain group row the
        // asterisk is not taken off, so "3*" fails as a number.
        for (qsizetype i = 3; i < fields.size(); ++i) {
            const bool reflyer = reflight && fields[i].endsWith(u'*');
            const std::optional<int> number = numberFrom(reflyer ? fields[i].chopped(1) : fields[i]);
            if (!number) {
                return Status::failure(texts::notAPilotNumber(fields[i]));
            }
            group.pilots.append(*number);
            if (reflyer) {
                group.reflyers.append(*number);
            }
        }
        return contest_.addGroup(*round, std::move(group));
    }

    Status readDrawRecord(const QStringList& fields) {
        if (Status count = fieldCount(fields, 2, 4); !count) {
            return count;
        }
        return contest_.setDrawRecord({fields[1], fields.value(2), fields.value(3)});
    }

    Contest contest_;
    bool named_ = false;
};

CsvImport refusal(int line, QString reason) {
    CsvImport refused;
    refused.line = line;
    refused.reason = std::move(reason);
    return refused;
}

// Surrounding spaces need quotes because splitRow trims bare fields. A quote inside is doubled: 5"
// wing becomes "5"" wing".
QString quoted(const QString& field) {
    const bool plain = !field.contains(QLatin1Char(kExportSeparator)) && !field.contains(u'"') &&
                       !field.contains(u',') && field.trimmed() == field;
    if (plain) {
        return field;
    }
    return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void appendRow(QByteArray& out, const QStringList& fields) {
    out += csvLine(fields, QLatin1Char(kExportSeparator));
}

}  // namespace

SplitRow readRow(QByteArrayView line, QChar separator, int mostFields) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The bytes are converted when the result becomes a QString, so hasError means something only
    // after this line; holding the result as auto would put the decoding off.
    const QString text = decode(line);
    if (decode.hasError()) {
        SplitRow refused;
        refused.problem = texts::translated(texts::kCsvNotUtf8);
        return refused;
    }
    return splitRow(text, separator, mostFields);
}

QByteArray csvLine(const QStringList& fields, QChar separator) {
    QStringList written;
    for (const QString& field : fields) {
        written.append(quoted(field));
    }
    return (written.join(separator) + u'\n').toUtf8();
}

QString CsvImport::message() const {
    return line > 0 ? texts::atLine(line, reason) : reason;
}

namespace {

// The file's lines as text, split at LF, CR LF or a lone CR (an old spreadsheet's line
// end): UTF-8, or UTF-16 of either order after its byte-order mark (Excel's "Unicode
// text"). A line that does not decode is refused with its number.
struct DecodedLines {
    QStringList lines;
    int badLine = 0;
    QString problem;
};

// Decodes the whole text before splitting it, since in UTF-16 a line end is two bytes wide and
// cannot be found byte by byte. The bytes are searched line by line only once decoding has failed,
// to name the line.
DecodedLines decodeLines(QByteArrayView bytes) {
    DecodedLines decoded;
    QStringDecoder::Encoding encoding = QStringDecoder::Utf8;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    } else if (bytes.startsWith("\xFF\xFE")) {
        encoding = QStringDecoder::Utf16LE;
        bytes = bytes.sliced(2);
    } else if (bytes.startsWith("\xFE\xFF")) {
        encoding = QStringDecoder::Utf16BE;
        bytes = bytes.sliced(2);
    }
    QStringDecoder decode(encoding, QStringDecoder::Flag::Stateless);
    const QString text = decode(bytes);
    if (!decode.hasError()) {
        // CR LF stands first in the pattern so that it counts as one line end; otherwise each such
        // line would be followed by a blank one and the line numbers would run ahead. A newline at
        // the file's end gives an empty last line, skipped as blank.
        decoded.lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        return decoded;
    }
    // The line at fault: the first whose bytes do not decode alone (UTF-8 only; a UTF-16
    // file that does not decode is cut or not UTF-16 at all).
    decoded.problem = texts::translated(encoding == QStringDecoder::Utf8 ? texts::kCsvNotUtf8 : texts::kCsvNotUtf16);
    // Stays 1 for UTF-16, where no single line is looked for.
    decoded.badLine = 1;
    if (encoding == QStringDecoder::Utf8) {
        qsizetype start = 0;
        // CR and LF bytes never occur inside a longer UTF-8 sequence, so splitting the raw bytes
        // finds the same lines as the decoded text would have.
        for (int line = 1; start <= bytes.size(); ++line) {
            qsizetype end = start;
            while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
                ++end;
            }
            QStringDecoder one(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString lineText = one(bytes.sliced(start, end - start));
            if (one.hasError()) {
                decoded.badLine = line;
                break;
            }
            // Two bytes on for CR LF, otherwise one: in "a\r\nb" the second line starts at 3, and
            // the next start, 5, lies past the size of 4 and ends the loop.
            start = end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        }
    }
    return decoded;
}

// The separator the first row names: the character after veltaro-contest, bare or in
// quotes (a spreadsheet that quotes every text cell).
std::optional<QChar> separatorOf(const QString& header) {
    const QString bare = QLatin1String(kMagic);
    for (const QString& magic : {bare, u'"' + bare + u'"'}) {
        // The header has to be longer than the word so that the index below exists: 15 for the
        // bare word, 17 with its quotes.
        if (header.startsWith(magic) && header.size() > magic.size()) {
            const QChar after = header[magic.size()];
            if (after == u',' || after == u';' || after == u'\t') {
                return after;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

CsvImport importContestCsv(QByteArrayView bytes) {
    if (bytes.size() > kMostCsvBytes) {
        return refusal(0, texts::csvTooLarge(kMostCsvBytes));
    }
    const DecodedLines decoded = decodeLines(bytes);
    if (!decoded.problem.isEmpty()) {
        return refusal(decoded.badLine, decoded.problem);
    }
    const QStringList& lines = decoded.lines;
    // Excel's "sep=;" ahead of the rows names the separator for a spreadsheet to read.
    int headerLine = 1;
    std::optional<QChar> separator;
    // Five characters at least, so that the separator at index 4 is there.
    if (!lines.isEmpty() && lines[0].startsWith(u"sep=") && lines[0].size() >= 5) {
        separator = lines[0][4];
        headerLine = 2;
    }
    // value() gives an empty header for a file that ends after its "sep=" line, which separatorOf
    // then refuses.
    const QString header = lines.value(headerLine - 1);
    const std::optional<QChar> named = separatorOf(header);
    if (!named || (separator && *separator != *named)) {
        return refusal(headerLine, texts::csvNotAContestFile(QLatin1String(kMagic) + u';' + QLatin1String(kVersion)));
    }

    RowReader reader;
    // Counts lines of the file, a "sep=" line included, so that a refusal names the line an editor
    // shows.
    for (int line = headerLine; line <= lines.size(); ++line) {
        const SplitRow row = splitRow(lines[line - 1], *named);
        if (!row.problem.isEmpty()) {
            return refusal(line, row.problem);
        }
        if (row.fields.isEmpty()) {
            continue;
        }
        if (line == headerLine) {
            if (row.fields != QStringList{QLatin1String(kMagic), QLatin1String(kVersion)}) {
                return refusal(line, texts::csvWrongVersion(QLatin1String(kVersion)));
            }
            continue;
        }
        if (Status taken = reader.read(row.fields); !taken) {
            return refusal(line, taken.reason());
        }
    }
    CsvImport imported;
    imported.contest = reader.take();
    return imported;
}

CsvImport readContestCsv(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refusal(0, texts::csvCannotRead(path, file.errorString()));
    }
    // One byte past the bound, so that a larger file is refused whole rather than cut.
    return importContestCsv(file.read(kMostCsvBytes + 1));
}

QByteArray exportContestCsv(const Contest& contest) {
    QByteArray out;
    appendRow(out, {QLatin1String(kMagic), QLatin1String(kVersion)});
    if (!contest.name().isEmpty()) {
        appendRow(out, {QStringLiteral("contest"), contest.name()});
    }
    // Written when any of its three texts is filled; a draw without a record gets no row.
    if (const DrawRecord& record = contest.drawRecord(); record != DrawRecord{}) {
        appendRow(out, {QStringLiteral("draw"), record.seed, record.method, record.quality});
    }
    for (const Pilot& pilot : contest.pilots()) {
        QStringList row{QStringLiteral("pilot"),
                        QString::number(pilot.number),
                        pilot.name,
                        pilot.pronunciation,
                        pilot.faiId,
                        pilot.nation,
                        pilot.pilotClass,
                        pilot.team,
                        pilot.frequency,
                        pilot.bib > 0 ? QString::number(pilot.bib) : QString()};
        // Ends at the latest at the row's kind, which is never empty. Gaps in the middle stay, to
        // hold the positions: a pilot with only a team becomes "pilot;3;Anna;;;;;Blue".
        while (row.last().isEmpty()) {
            row.removeLast();
        }
        appendRow(out, row);
    }
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const Round& round = contest.rounds()[r];
        const QString number = QString::number(r + 1);
        QStringList roundRow{QStringLiteral("round"), number, round.taskId};
        // A task flown only in a fly-off says so itself.
        if (const fai::Task* task = fai::TaskCatalogue::find(round.taskId); round.flyOff && !(task && task->flyOff)) {
            roundRow.append(QLatin1String(kFlyOffMark));
        }
        appendRow(out, roundRow);
        for (const Group& group : round.groups) {
            // The kind follows from the re-flyers alone, and readGroup turns the asterisks back
            // into them.
            QStringList row{group.reflyers.isEmpty() ? QStringLiteral("group") : QStringLiteral("reflight"), number,
                            group.name};
            for (int pilot : group.pilots) {
                row.append(QString::number(pilot) + (group.reflyers.contains(pilot) ? QStringLiteral("*") : QString()));
            }
            appendRow(out, row);
        }
    }
    return out;
}

}  // namespace veltaro::contest
