#include "veltaro/display/SerialFormats.h"

#include <algorithm>

namespace veltaro::display {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';

// Two digits, the number held to 0..99 as the fields are two digits wide.
QByteArray twoDigits(int number) {
    return QByteArray::number(std::clamp(number, 0, 99)).rightJustified(2, '0');
}

// The minutes and seconds of the time left; hours are dropped as the big display's
// minutes and seconds are all a board shows.
QByteArray minutesSeconds(int seconds) {
    const int shown = std::max(seconds, 0) % 3600;
    return twoDigits(shown / 60) + twoDigits(shown % 60);
}

// The extended protocol's two-letter state of the clock.
QByteArray extendedState(const fai::RoundState& round, bool testAndNoFly) {
    if (round.status != fai::RoundStatus::Running || !round.phase) {
        return "ST";
    }
    switch (*round.phase) {
        case fai::PhaseKind::TestWindow:
            return testAndNoFly ? "TT" : "PT";
        case fai::PhaseKind::NoFly:
            return testAndNoFly ? "NF" : "PT";
        case fai::PhaseKind::Preparation:
        case fai::PhaseKind::AttemptPreparation:
            return "PT";
        case fai::PhaseKind::WorkingTime:
        case fai::PhaseKind::Launch:
        case fai::PhaseKind::AttemptWindow:
            return "WT";
        case fai::PhaseKind::LandingWindow:
            return "LT";
    }
    return "ST";
}

// Between the clock's rounds (none yet, or the last one over) the time of day, when there
// is one; a stopped round keeps its time, as the field waits for it to go on.
bool showsTimeOfDay(const GroupClock& clock, QTime timeOfDay) {
    const fai::RoundStatus status = clock.round.status;
    return timeOfDay.isValid() &&
           (status == fai::RoundStatus::Idle || status == fai::RoundStatus::Finished);
}

QByteArray extendedLine(const GroupClock& clock, QTime timeOfDay, bool testAndNoFly) {
    const QByteArray timeAndState =
        showsTimeOfDay(clock, timeOfDay)
            ? twoDigits(timeOfDay.hour()) + twoDigits(timeOfDay.minute()) + "DT"
            : minutesSeconds(clock.round.secondsLeft) + extendedState(clock.round, testAndNoFly);
    return 'R' + twoDigits(clock.roundNumber) + 'G' + twoDigits(clock.groupNumber) + 'T' +
           timeAndState + kCarriageReturn;
}

// The task id, only as the catalogue spells ids (letters and digits), so that no field
// separator or line end can reach the line.
QByteArray taskField(const QString& taskId) {
    QByteArray field;
    for (const QChar c : taskId.left(8)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x80) {
            field.append(char(c.unicode()));
        }
    }
    return field;
}

}  // namespace

QList<SerialFormat> serialFormats() {
    return {SerialFormat::Classic, SerialFormat::MinutesSeconds, SerialFormat::Extended,
            SerialFormat::ExtendedTestNoFly, SerialFormat::Pandora};
}

QString serialFormatName(SerialFormat format) {
    switch (format) {
        case SerialFormat::Classic:
            return QStringLiteral("CLASSICO (Ammss)");
        case SerialFormat::MinutesSeconds:
            return QStringLiteral("mmss");
        case SerialFormat::Extended:
            return QStringLiteral("ESTESO");
        case SerialFormat::ExtendedTestNoFly:
            return QStringLiteral("ESTESO NF/TT");
        case SerialFormat::Pandora:
            return QStringLiteral("PANDORA");
    }
    return {};
}

QString lineSettings(SerialFormat format) {
    return format == SerialFormat::Pandora ? QStringLiteral("19200,n,8,1")
                                           : QStringLiteral("9600,n,8,1");
}

QByteArray message(SerialFormat format, const GroupClock& clock, QTime timeOfDay) {
    switch (format) {
        case SerialFormat::Classic:
            return 'A' + minutesSeconds(clock.round.secondsLeft) + kCarriageReturn;
        case SerialFormat::MinutesSeconds:
            return minutesSeconds(clock.round.secondsLeft) + kCarriageReturn;
        case SerialFormat::Extended:
            return extendedLine(clock, timeOfDay, false);
        case SerialFormat::ExtendedTestNoFly:
            return extendedLine(clock, timeOfDay, true);
        case SerialFormat::Pandora:
            return "P|" + twoDigits(clock.roundNumber) + '|' + twoDigits(clock.groupNumber) + '|' +
                   QByteArray::number(clock.round.attempt) + '|' + taskField(clock.round.taskId) +
                   kCarriageReturn + kLineFeed + extendedLine(clock, timeOfDay, false);
    }
    return {};
}

const GroupClock& followedClock(const DisplayState& state, FollowedClock followed) {
    if (followed == FollowedClock::Overlapping && state.overlapping) {
        return *state.overlapping;
    }
    return state.current;
}

}  // namespace veltaro::display
