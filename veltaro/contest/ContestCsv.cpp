#include "veltaro/contest/ContestCsv.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <utility>

#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Status;

constexpr char kMagic[] = "veltaro-contest";
constexpr char kVersion[] = "1";
constexpr char kExportSeparator = ';';

// One row's fields, or why the row cannot be split.
struct SplitRow {
    QStringList fields;
    QString problem;
};

// Fields are split at the separator; one that begins with a double quote runs to the
// closing quote, with "" for a quote inside. Unquoted fields lose surrounding spaces.
SplitRow splitRow(const QString& line, QChar separator) {
    SplitRow row;
    qsizetype at = 0;
    while (true) {
        while (at < line.size() && line[at] == u' ') {
            ++at;
        }
        QString field;
        if (at < line.size() && line[at] == u'"') {
            ++at;
            while (true) {
                if (at >= line.size()) {
                    row.problem = texts::kCsvQuoteNotClosed;
                    return row;
                }
                if (line[at] == u'"') {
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
                row.problem = texts::kCsvTextAfterQuote;
                return row;
            }
        } else {
            const qsizetype end = line.indexOf(separator, at);
            field = line.mid(at, end < 0 ? -1 : end - at).trimmed();
            if (field.contains(u'"')) {
                row.problem = texts::kCsvQuoteInside;
                return row;
            }
            at = end < 0 ? line.size() : end;
        }
        if (field.size() > kMostCsvFieldLength) {
            row.problem = texts::csvFieldTooLong(kMostCsvFieldLength);
            return row;
        }
        for (QChar c : field) {
            if (c.category() == QChar::Other_Control) {
                row.problem = texts::kCsvControlCharacter;
                return row;
            }
        }
        row.fields.append(field);
        if (row.fields.size() > kMostCsvFields) {
            row.problem = texts::csvTooManyFields(kMostCsvFields);
            return row;
        }
        if (at >= line.size()) {
            break;
        }
        ++at;  // the separator
    }
    while (!row.fields.isEmpty() && row.fields.last().isEmpty()) {
        row.fields.removeLast();
    }
    return row;
}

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
        if (kind == u"group") {
            return readGroup(fields);
        }
        return Status::failure(texts::csvNoSuchRowKind(kind));
    }

    Contest take() { return std::move(contest_); }

private:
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
            return Status::failure(texts::kCsvNamedTwice);
        }
        if (fields[1].size() > Contest::kMostTextLength) {
            return Status::failure(texts::csvContestNameTooLong(Contest::kMostTextLength));
        }
        if (!contest_.pilots().isEmpty() || !contest_.rounds().isEmpty()) {
            return Status::failure(texts::kCsvNameAfterRows);
        }
        named_ = true;
        contest_ = Contest(fields[1]);
        return Status::success();
    }

    Status readPilot(const QStringList& fields) {
        if (Status count = fieldCount(fields, 3, 4); !count) {
            return count;
        }
        const std::optional<int> number = numberFrom(fields[1]);
        if (!number) {
            return Status::failure(texts::notAPilotNumber(fields[1]));
        }
        return contest_.addPilot(Pilot{*number, fields[2], fields.value(3)});
    }

    Status readRound(const QStringList& fields) {
        if (Status count = fieldCount(fields, 3, 3); !count) {
            return count;
        }
        const std::optional<int> number = numberFrom(fields[1]);
        const int next = static_cast<int>(contest_.rounds().size()) + 1;
        if (number != next) {
            return Status::failure(texts::csvRoundOutOfOrder(fields[1], next));
        }
        return contest_.addRound(fields[2]);
    }

    Status readGroup(const QStringList& fields) {
        if (Status count = fieldCount(fields, 4, kMostCsvFields); !count) {
            return count;
        }
        const std::optional<int> round = numberFrom(fields[1]);
        if (!round) {
            return Status::failure(texts::csvNotARoundNumber(fields[1]));
        }
        Group group{fields[2], {}};
        for (qsizetype i = 3; i < fields.size(); ++i) {
            const std::optional<int> number = numberFrom(fields[i]);
            if (!number) {
                return Status::failure(texts::notAPilotNumber(fields[i]));
            }
            group.pilots.append(*number);
        }
        return contest_.addGroup(*round, std::move(group));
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

QString quoted(const QString& field) {
    const bool plain = !field.contains(QLatin1Char(kExportSeparator)) && !field.contains(u'"') &&
                       !field.contains(u',') && field.trimmed() == field;
    if (plain) {
        return field;
    }
    return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
}

void appendRow(QByteArray& out, const QStringList& fields) {
    QStringList written;
    for (const QString& field : fields) {
        written.append(quoted(field));
    }
    out += written.join(QLatin1Char(kExportSeparator)).toUtf8();
    out += '\n';
}

}  // namespace

QString CsvImport::message() const {
    return line > 0 ? texts::atLine(line, reason) : reason;
}

CsvImport importContestCsv(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes = bytes.sliced(3);
    }
    const QByteArrayView magic(kMagic);
    if (!bytes.startsWith(magic) || bytes.size() == magic.size() ||
        (bytes[magic.size()] != ',' && bytes[magic.size()] != ';')) {
        return refusal(1, texts::csvNotAContestFile(QLatin1String(kMagic) + u';' +
                                               QLatin1String(kVersion)));
    }
    const QChar separator = QLatin1Char(bytes[magic.size()]);

    RowReader reader;
    qsizetype start = 0;
    for (int line = 1; start < bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        if (end > kMostCsvBytes) {
            return refusal(line, texts::csvTooLarge(kMostCsvBytes));
        }
        QByteArrayView raw = bytes.sliced(start, end - start);
        start = end + 1;
        if (raw.endsWith('\r')) {
            raw.chop(1);
        }
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decode(raw);
        if (decode.hasError()) {
            return refusal(line, texts::kCsvNotUtf8);
        }
        const SplitRow row = splitRow(text, separator);
        if (!row.problem.isEmpty()) {
            return refusal(line, row.problem);
        }
        if (row.fields.isEmpty()) {
            continue;
        }
        if (line == 1) {
            if (row.fields != QStringList{QLatin1String(kMagic), QLatin1String(kVersion)}) {
                return refusal(1, texts::csvWrongVersion(QLatin1String(kVersion)));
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
    // One byte past the bound, so that a larger file is refused rather than cut.
    return importContestCsv(file.read(kMostCsvBytes + 1));
}

QByteArray exportContestCsv(const Contest& contest) {
    QByteArray out;
    appendRow(out, {QLatin1String(kMagic), QLatin1String(kVersion)});
    if (!contest.name().isEmpty()) {
        appendRow(out, {QStringLiteral("contest"), contest.name()});
    }
    for (const Pilot& pilot : contest.pilots()) {
        QStringList row{QStringLiteral("pilot"), QString::number(pilot.number), pilot.name};
        if (!pilot.pronunciation.isEmpty()) {
            row.append(pilot.pronunciation);
        }
        appendRow(out, row);
    }
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const Round& round = contest.rounds()[r];
        const QString number = QString::number(r + 1);
        appendRow(out, {QStringLiteral("round"), number, round.taskId});
        for (const Group& group : round.groups) {
            QStringList row{QStringLiteral("group"), number, group.name};
            for (int pilot : group.pilots) {
                row.append(QString::number(pilot));
            }
            appendRow(out, row);
        }
    }
    return out;
}

}  // namespace veltaro::contest
