/*
 * Turns the text of a cue profile into a CueProfile and gives up on the whole text at the first
 * line it cannot accept. readCueProfile opens the file, checks its size and passes the decoded
 * text to parseCueProfile, which goes line by line and remembers the group that the key lines
 * after a heading belong to. Signal names and the names inside a call list pass the same isCueName
 * check, so the permitted characters are decided in one place.
 */
#include "veltaro/fai/CueProfileFile.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::fai {
namespace {

// A profile file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMostBytes = 64 * 1024;

bool isCueName(const QString& text) {
    static const QRegularExpression cueName(QStringLiteral("^[a-z0-9_]+$"));
    return cueName.match(text).hasMatch();
}

// "30 seconds_30, 10 count_10" gives two calls, in the order written. Empty items between commas
// are skipped, so an empty value gives an empty list, not a refusal; one malformed item discards
// the whole list.
std::optional<QList<TimedCall>> callsFrom(const QString& text) {
    QList<TimedCall> calls;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.simplified().split(u' ');
        bool isNumber = false;
        const int secondsLeft = parts.value(0).toInt(&isNumber);
        if (parts.size() != 2 || !isNumber || secondsLeft < 1 || !isCueName(parts[1])) {
            return std::nullopt;
        }
        calls.append({secondsLeft, parts[1]});
    }
    return calls;
}

}  // namespace

platform::Result<CueProfile> parseCueProfile(const QString& text) {
    CueProfile profile;
    PhaseCues* group = nullptr;
    int lineNumber = 0;
    for (const QString& rawLine : text.split(u'\n')) {
        ++lineNumber;
        const QString line = rawLine.trimmed();
        const auto refused = [lineNumber](const QString& why) {
            return platform::Status::failure(texts::atLine(lineNumber, why));
        };
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const std::optional<PhaseKind> kind = phaseKindNamed(line.mid(1, line.size() - 2).trimmed());
            if (!kind) {
                return refused(texts::profileNoSuchPhaseKind(line));
            }
            // A second heading for the same kind is refused rather than merged with the first or
            // put in its place.
            if (profile.phases.contains(*kind)) {
                return refused(texts::profileTwice(line));
            }
            // Creates the group at once, so a heading with no keys under it stands for a silent
            // kind. The pointer stays valid while later kinds are added, because a std::map does
            // not move its elements.
            group = &profile.phases[*kind];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (group == nullptr || equals < 0) {
            return refused(texts::translated(texts::kProfileExpectedLine));
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("start") || key == QLatin1String("end")) {
            // An empty value is accepted and means no signal at that end of the phase.
            if (!value.isEmpty() && !isCueName(value)) {
                return refused(texts::profileNotACueName(value));
            }
            (key == QLatin1String("start") ? group->atStart : group->atEnd) = value;
        } else if (key == QLatin1String("minutes_left")) {
            if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                return refused(texts::translated(texts::kProfileMinutesLeftYesOrNo));
            }
            group->minutesLeft = value == QLatin1String("yes");
        } else if (key == QLatin1String("calls")) {
            const std::optional<QList<TimedCall>> calls = callsFrom(value);
            if (!calls) {
                return refused(texts::translated(texts::kProfileCallsForm));
            }
            // A key repeated within a group replaces the earlier value; the lists are not joined.
            group->calls = *calls;
        } else {
            return refused(texts::profileNoSuchKey(key));
        }
    }
    return profile;
}

platform::Result<CueProfile> readCueProfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return platform::Status::failure(file.errorString());
    }
    // Checked before reading, so that a file over the limit is refused rather than cut short and
    // parsed in part.
    if (file.size() > kMostBytes) {
        return platform::Status::failure(texts::translated(texts::kProfileTooLarge));
    }
    return parseCueProfile(QString::fromUtf8(file.read(kMostBytes)));
}

}  // namespace veltaro::fai
