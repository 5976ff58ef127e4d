/*
 * Turns what is typed for a score into flights, penalties and a verdict, and writes them back in
 * the same short form. A flight box goes in through parseFlightBox and out through flightBoxText,
 * the card's marks through parseCardMarks and cardMarksText, so a change to one direction needs
 * the same change in the other. Text that cannot be read comes back as a failure with its reason,
 * never as a partly filled value.
 */
#include "veltaro/console/ScoreTyping.h"

#include <QRegularExpression>

#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::console {

using platform::Result;
using platform::Status;
using scoring::Flight;
using scoring::Penalty;
using scoring::PenaltyKind;
using scoring::Verdict;

namespace {

constexpr QChar kLateMark = u'*';
constexpr QChar kTargetMark = u'/';

struct MarkLetter {
    const char* letters;
    PenaltyKind kind;
};
// Read both ways: parseCardMarks finds the kind by its letter, lettersOf the letter by its kind.
// The pattern in parseCardMarks takes exactly one capital letter, so a longer entry here would
// never be matched.
constexpr MarkLetter kPenaltyLetters[] = {{"G", PenaltyKind::OutsideGroupTime},
                                          {"A", PenaltyKind::LateLandingTaskC},
                                          {"S", PenaltyKind::SafetyArea},
                                          {"C", PenaltyKind::LaunchOutsideField},
                                          {"P", PenaltyKind::Other}};
constexpr char kNotSigned[] = "NF";
constexpr char kDisqualified[] = "SQ";
constexpr int kStandardPoints = 100;

QString lettersOf(PenaltyKind kind) {
    for (const MarkLetter& mark : kPenaltyLetters) {
        if (mark.kind == kind) {
            return QString::fromLatin1(mark.letters);
        }
    }
    return {};
}

}  // namespace

// The box is taken apart from the outside in. For "60/61.4*" under Poker counting the target gets
// "60", the star sets launchedLate and "61.4" is left as the time. Under other countings a slash
// has no meaning and stays in the text handed to parseFlightTime.
Result<Flight> parseFlightBox(const scoring::TaskRules& task, QStringView typed) {
    QStringView text = typed.trimmed();
    Flight flight;
    if (task.counting == scoring::Counting::Poker) {
        const qsizetype slash = text.indexOf(kTargetMark);
        if (slash < 0) {
            return Status::failure(texts::translated(texts::kPokerBoxForm));
        }
        const Result<scoring::Tenths> target = scoring::parseFlightTime(text.first(slash));
        if (!target) {
            return Status::failure(target.reason());
        }
        flight.target = *target;
        text = text.sliced(slash + 1).trimmed();
    }
    // One star is taken off and no more: a second one would stay in the text for parseFlightTime
    // to judge.
    if (text.endsWith(kLateMark)) {
        flight.launchedLate = true;
        text.chop(1);
    }
    const Result<scoring::Tenths> time = scoring::parseFlightTime(text);
    if (!time) {
        return Status::failure(time.reason());
    }
    flight.time = *time;
    return flight;
}

QString flightBoxText(const scoring::TaskRules& task, const Flight& flight) {
    QString text = scoring::formatTenths(flight.time);
    if (flight.launchedLate) {
        text += kLateMark;
    }
    // The target goes in front last, so that the star stays at the end, where parseFlightBox looks
    // for it.
    if (task.counting == scoring::Counting::Poker) {
        text = scoring::formatTenths(flight.target) + kTargetMark + text;
    }
    return text;
}

Result<CardMarks> parseCardMarks(QStringView typed) {
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    static const QRegularExpression penalty(
        QStringLiteral("^([0-9]{1,4})?([A-Z])([0-9]{1,2})?$"));
    CardMarks marks;
    // Upper-casing first makes "s2" the same as "S2". An empty field gives no words, so the marks
    // keep their defaults: no penalties and Verdict::Scored.
    for (const QString& word : typed.toString().toUpper().split(separators, Qt::SkipEmptyParts)) {
        // The verdicts are compared before the pattern, which would refuse two letters. Where both
        // are typed, the later one stands.
        if (word == QLatin1String(kNotSigned) || word == QLatin1String(kDisqualified)) {
            marks.verdict = word == QLatin1String(kNotSigned) ? Verdict::NotSigned : Verdict::Disqualified;
            continue;
        }
        const QRegularExpressionMatch match = penalty.match(word);
        const MarkLetter* letter = nullptr;
        for (const MarkLetter& mark : kPenaltyLetters) {
            if (match.hasMatch() && match.captured(2) == QLatin1String(mark.letters)) {
                letter = &mark;
            }
        }
        // Only a safety penalty names its flight; a penalty by its points gives them.
        if (letter == nullptr || (letter->kind != PenaltyKind::SafetyArea && match.hasCaptured(3)) ||
            (letter->kind == PenaltyKind::Other && !match.hasCaptured(1))) {
            return Status::failure(texts::notACardMark(word));
        }
        // "300S2" gives 300 points and attempt 2, a bare "A" the standard 100 points and attempt
        // 0. The pattern allows four digits at most, so toInt cannot overflow.
        marks.penalties.append({letter->kind,
                                match.hasCaptured(1) ? match.captured(1).toInt() : kStandardPoints,
                                match.hasCaptured(3) ? match.captured(3).toInt() : 0,
                                {}});
    }
    return marks;
}

QString cardMarksText(const CardMarks& marks) {
    QStringList words;
    for (const Penalty& penalty : marks.penalties) {
        // The points are left out only where parseCardMarks would put the same 100 back. Kind
        // Other keeps them even at 100, written "100P", because a bare "P" is refused there.
        const bool standard = penalty.points == kStandardPoints && penalty.kind != PenaltyKind::Other;
        words.append((standard ? QString() : QString::number(penalty.points)) + lettersOf(penalty.kind) +
                     (penalty.kind == PenaltyKind::SafetyArea ? QString::number(penalty.attempt) : QString()));
    }
    if (marks.verdict != Verdict::Scored) {
        words.append(QString::fromLatin1(marks.verdict == Verdict::NotSigned ? kNotSigned : kDisqualified));
    }
    return words.join(u' ');
}

QString cardMarksWords(const CardMarks& marks) {
    QStringList words;
    for (const Penalty& penalty : marks.penalties) {
        words.append(texts::penaltyWords(penalty.points, static_cast<int>(penalty.kind),
                                         penalty.kind == PenaltyKind::SafetyArea ? penalty.attempt : 0));
    }
    if (marks.verdict != Verdict::Scored) {
        words.append(texts::translated(marks.verdict == Verdict::NotSigned ? texts::kCardNotSigned
                                                                            : texts::kRoundDisqualified));
    }
    return words.join(QStringLiteral("; "));
}

QString entryFieldsText(const scoring::TaskRules* task, const scoring::PilotEntry& entry) {
    QStringList boxes;
    for (const Flight& flight : entry.entry.flights) {
        // Without a task the counting is unknown, so the box is the bare time, with neither target
        // nor star.
        boxes.append(task ? flightBoxText(*task, flight) : scoring::formatTenths(flight.time));
    }
    const QString marks = cardMarksText({entry.penalties, entry.verdict});
    return marks.isEmpty() ? boxes.join(u' ') : boxes.join(u' ') + QStringLiteral(" | ") + marks;
}

}  // namespace veltaro::console
