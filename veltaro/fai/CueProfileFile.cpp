#include "veltaro/fai/CueProfileFile.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace veltaro::fai {
namespace {

// A profile file is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMostBytes = 64 * 1024;

bool isCueName(const QString& text) {
    static const QRegularExpression cueName(QStringLiteral("^[a-z0-9_]+$"));
    return cueName.match(text).hasMatch();
}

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
            return platform::Status::failure(
                QStringLiteral("line %1: %2").arg(lineNumber).arg(why));
        };
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const std::optional<PhaseKind> kind = phaseKindNamed(line.mid(1, line.size() - 2).trimmed());
            if (!kind) {
                return refused(QStringLiteral("no kind of phase is called %1").arg(line));
            }
            if (profile.phases.contains(*kind)) {
                return refused(QStringLiteral("%1 is there twice").arg(line));
            }
            group = &profile.phases[*kind];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (group == nullptr || equals < 0) {
            return refused(QStringLiteral("expected [kind] or key = value"));
        }
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("start") || key == QLatin1String("end")) {
            if (!value.isEmpty() && !isCueName(value)) {
                return refused(QStringLiteral("not a cue name: %1").arg(value));
            }
            (key == QLatin1String("start") ? group->atStart : group->atEnd) = value;
        } else if (key == QLatin1String("minutes_left")) {
            if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                return refused(QStringLiteral("minutes_left is yes or no"));
            }
            group->minutesLeft = value == QLatin1String("yes");
        } else if (key == QLatin1String("calls")) {
            const std::optional<QList<TimedCall>> calls = callsFrom(value);
            if (!calls) {
                return refused(
                    QStringLiteral("calls are \"SECONDS_LEFT CUE\", separated by commas"));
            }
            group->calls = *calls;
        } else {
            return refused(QStringLiteral("no key is called %1").arg(key));
        }
    }
    return profile;
}

platform::Result<CueProfile> readCueProfile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return platform::Status::failure(file.errorString());
    }
    if (file.size() > kMostBytes) {
        return platform::Status::failure(QStringLiteral("larger than a cue profile can be"));
    }
    return parseCueProfile(QString::fromUtf8(file.read(kMostBytes)));
}

}  // namespace veltaro::fai
