#include "platform/component/IniGroup.h"

#include <algorithm>
#include <optional>

#include "platform/component/QuotedText.h"

namespace platform::component {

namespace {

struct Line {
    QByteArray bytes;  // with its line ending
    QByteArray text;   // without it, trimmed
};

QList<Line> linesOf(const QByteArray& ini) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < ini.size()) {
        const qsizetype newline = ini.indexOf('\n', start);
        const qsizetype end = newline < 0 ? ini.size() : newline + 1;
        const QByteArray bytes = ini.mid(start, end - start);
        QByteArray text = bytes.trimmed();
        if (start == 0 && text.startsWith("\xEF\xBB\xBF")) {  // a UTF-8 byte order mark
            text = text.mid(3).trimmed();
        }
        lines.append({bytes, text});
        start = end;
    }
    return lines;
}

// The name of the group a line opens, or nothing when it opens none.
std::optional<QString> groupOpenedBy(const Line& line) {
    if (!line.text.startsWith('[')) {
        return std::nullopt;
    }
    const qsizetype close = line.text.indexOf(']');
    if (close < 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(line.text.mid(1, close - 1));
}

bool isBlankOrComment(const Line& line) {
    return line.text.isEmpty() || line.text.startsWith(';') || line.text.startsWith('#');
}

// The ending of the file's first line, or "\n" for a file of one line or none.
QByteArray lineEndingOf(const QByteArray& ini) {
    const qsizetype newline = ini.indexOf('\n');
    return newline > 0 && ini.at(newline - 1) == '\r' ? QByteArray("\r\n") : QByteArray("\n");
}

bool isPlainPathCharacter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           QStringLiteral("/._-+{}~").contains(c);
}

QByteArray iniValue(const QString& value) {
    const bool plain = std::all_of(value.begin(), value.end(), isPlainPathCharacter);
    return (plain ? value : quotedText(value)).toUtf8();
}

// The file with every group of that name left out; inserted (when not null) where the
// first of them stood, or appended when there is none.
QByteArray replacingGroup(const QByteArray& ini, const QString& group, const QByteArray* inserted) {
    const QList<Line> lines = linesOf(ini);
    QByteArray out;
    bool insertedYet = false;
    for (qsizetype i = 0; i < lines.size();) {
        const std::optional<QString> opened = groupOpenedBy(lines.at(i));
        if (!opened || opened->compare(group, Qt::CaseInsensitive) != 0) {
            out += lines.at(i++).bytes;
            continue;
        }
        qsizetype end = i + 1;
        while (end < lines.size() && !groupOpenedBy(lines.at(end))) {
            ++end;
        }
        qsizetype keptFrom = end;
        while (keptFrom > i + 1 && isBlankOrComment(lines.at(keptFrom - 1))) {
            --keptFrom;
        }
        if (inserted != nullptr && !insertedYet) {
            out += *inserted;
            insertedYet = true;
        }
        for (i = keptFrom; i < end; ++i) {
            out += lines.at(i).bytes;
        }
    }
    if (inserted != nullptr && !insertedYet) {
        const QByteArray eol = lineEndingOf(ini);
        if (!out.isEmpty() && !out.endsWith('\n')) {
            out += eol;
        }
        if (!lines.isEmpty() && !lines.last().text.isEmpty()) {
            out += eol;  // a blank line between groups, as QSettings writes them
        }
        out += *inserted;
    }
    return out;
}

}  // namespace

QByteArray withIniGroup(const QByteArray& ini, const QString& group, const IniKeys& keys) {
    const QByteArray eol = lineEndingOf(ini);
    QByteArray lines = '[' + group.toUtf8() + ']' + eol;
    for (const auto& [key, value] : keys) {
        lines += key.toUtf8() + '=' + iniValue(value) + eol;
    }
    return replacingGroup(ini, group, &lines);
}

QByteArray withoutIniGroup(const QByteArray& ini, const QString& group) {
    return replacingGroup(ini, group, nullptr);
}

}  // namespace platform::component
