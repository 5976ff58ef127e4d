/*
 * Converts flight times between the text a person types or reads and whole tenths of a second.
 * Parsing tries plain seconds first, then minutes with seconds, and answers with a reason when
 * neither fits.
 */
#include "veltaro/scoring/FlightTime.h"

#include <QRegularExpression>

#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::scoring {

using platform::Result;
using platform::Status;

Result<Tenths> parseFlightTime(QStringView typed) {
    const QString text = typed.trimmed().toString();
    if (text.isEmpty()) {
        return Status::failure(texts::translated(texts::kNoFlightTime));
    }
    // Tested before the patterns, which would refuse the sign too, but with the general message.
    if (text.startsWith(u'-')) {
        return Status::failure(texts::flightTimeNegative(text));
    }
    // Seconds with an optional fraction, or minutes, a separator and seconds below 60
    // with an optional fraction. At most six digits of seconds, so nothing overflows.
    static const QRegularExpression seconds(QStringLiteral("^([0-9]{1,6})(?:[.,]([0-9]*))?$"));
    static const QRegularExpression minutesSeconds(
        QStringLiteral("^([0-9]{1,2})[:.]([0-9]{1,2})(?:[.,]([0-9]*))?$"));
    int minutes = 0;
    int wholeSeconds = 0;
    QString fraction;
    // The order decides what "1.23" means: it fits the seconds pattern and is 1.2 s, while "1:23"
    // and "1.23.4" fall through to minutes.
    if (const QRegularExpressionMatch match = seconds.match(text); match.hasMatch()) {
        wholeSeconds = match.captured(1).toInt();
        fraction = match.captured(2);
    } else if (const QRegularExpressionMatch match = minutesSeconds.match(text); match.hasMatch()) {
        minutes = match.captured(1).toInt();
        wholeSeconds = match.captured(2).toInt();
        fraction = match.captured(3);
        if (wholeSeconds >= 60) {
            return Status::failure(texts::flightSecondsOver59(text));
        }
    } else {
        return Status::failure(texts::notAFlightTime(text));
    }
    const int tenth = fraction.isEmpty() ? 0 : fraction.front().digitValue();
    // "1:23.4" gives (1 * 60 + 23) * 10 + 4 = 834.
    const Tenths time = (minutes * 60 + wholeSeconds) * 10 + tenth;
    if (time > kMostFlightTenths) {
        return Status::failure(texts::flightLongerThanAnyTask(text, QString::number(kMostFlightTenths / 10)));
    }
    return time;
}

// The sign is taken off first because integer division would lose it: -5 / 10 is 0, yet -5 must
// read "-0.5".
QString formatTenths(Tenths tenths) {
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    const int magnitude = tenths < 0 ? -tenths : tenths;
    if (magnitude % 10 == 0) {
        return sign + QString::number(magnitude / 10);
    }
    return sign + QStringLiteral("%1.%2").arg(magnitude / 10).arg(magnitude % 10);
}

}  // namespace veltaro::scoring
