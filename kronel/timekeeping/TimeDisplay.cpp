#include "kronel/timekeeping/TimeDisplay.h"

#include "kronel/core/ClockMembers.h"
#include "kronel/core/TimekeepingContext.h"

namespace kronel {

ShownTime splitSeconds(qint64 seconds) {
    const qint64 shown = qMin(seconds, kLargestShownSeconds);
    return ShownTime{static_cast<int>(shown / 3600), static_cast<int>(shown % 3600 / 60),
                     static_cast<int>(shown % 60)};
}

QString zeroPadded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QString sixDigits(const ShownTime& time) {
    return zeroPadded(time.hours, 2) + zeroPadded(time.minutes, 2) + zeroPadded(time.seconds, 2);
}

void paintDigitCells(TimekeepingContext& clock, int first, const QString& digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        clock.paintCell(first + static_cast<int>(i), glyphForDigit(digits.at(i).digitValue()));
    }
}

}  // namespace kronel
