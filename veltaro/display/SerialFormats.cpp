#include "veltaro/display/SerialFormats.h"

#include <algorithm>
#include <array>

#include "veltaro/fai/TaskCatalogue.h"

namespace veltaro::display {

namespace {

constexpr char kCarriageReturn = '\r';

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

// What task C's attempt is flown for at most: its window less the 3 s launch signal.
constexpr int kAttemptFlightSeconds = 180;

// Printable ASCII but the field separator, at most `most` characters, so that no field
// separator or line end can reach the line.
QByteArray fieldText(const QString& text, qsizetype most) {
    QByteArray field;
    for (const QChar c : text) {
        if (field.size() < most && c.unicode() >= 0x20 && c.unicode() < 0x7f && c != '|') {
            field.append(char(c.unicode()));
        }
    }
    return field;
}

// The task as its code, the letter and in brackets its variant (the working minutes, for
// task C the attempts), and its description, the name and the working time ("3:00*3":
// each of task C's attempts); a task outside the catalogue by its id's letters and digits.
QByteArray taskField(const QString& taskId) {
    const fai::Task* task = fai::TaskCatalogue::find(taskId);
    if (task == nullptr) {
        QString id;
        for (const QChar c : taskId.left(8)) {
            if (c.isLetterOrNumber()) {
                id.append(c);
            }
        }
        return fieldText(id, 8);
    }
    const QString variant = task->id.mid(1);
    const int seconds = task->attempts > 0 ? kAttemptFlightSeconds : task->workingSeconds;
    QString time = QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QChar('0'));
    if (task->attempts > 0) {
        time += QStringLiteral("*%1").arg(task->attempts);
    }
    return fieldText(QStringLiteral("%1(%2) - %3 %4")
                         .arg(task->letter, variant, task->name.english, time),
                     64);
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
            return extendedLine(clock, timeOfDay, false);
    }
    return {};
}

QByteArray classicMessage(const std::function<QString()>& readClockText) {
    // The digit at a 1-based position of the text: minutes at 4 and 5, seconds at 7 and 8.
    const auto digitAt = [](const QString& clockText, int position) {
        if (position > clockText.size()) {
            return 0;
        }
        const int value = clockText.at(position - 1).digitValue();
        return value >= 0 && value <= 9 ? value : 0;
    };
    std::array<int, 9> digits{};
    for (int position : {8, 7, 5, 4}) {
        digits[position] = digitAt(readClockText(), position);
    }
    QByteArray message(1, 'A');
    for (int position : {4, 5, 7, 8}) {
        message.append(char('0' + digits[position]));
    }
    return message + kCarriageReturn;
}

QByteArray pandoraLine(const GroupClock& clock) {
    return "P|" + twoDigits(clock.roundNumber) + '|' + twoDigits(clock.groupNumber) + '|' +
           QByteArray::number(clock.round.attempt) + '|' + taskField(clock.round.taskId) +
           kCarriageReturn;
}

const GroupClock& followedClock(const DisplayState& state, FollowedClock followed) {
    if (followed == FollowedClock::Overlapping && state.overlapping) {
        return *state.overlapping;
    }
    return state.current;
}

}  // namespace veltaro::display
