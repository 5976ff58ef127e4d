// Arbitrary texts for the three text properties of the Clock, through its dispatch
// interface, with the host running and designing: each call is accepted or raises
// exactly its own error, and leaves the state the rules give.
//
// Input: one byte of flags (bit 0 UserMode, bit 1 Latin-1 instead of UTF-8, bits 2-3
// which properties), then the text.

#include <cstddef>
#include <cstdint>

#include "FuzzClock.h"

namespace {

using namespace kronel::fuzzing;
namespace member = kronel::member;

const QString kZeroText = QString::fromLatin1(kronel::kZeroClockText);
const QString kUnsetAlarm = QString::fromLatin1(kronel::kUnsetAlarmText);

// The value of a two-character field of decimal digits, or -1.
int twoDigits(const QString& text, qsizetype at) {
    if (at < 0 || at + 2 > text.size()) {
        return -1;
    }
    const QChar tens = text.at(at);
    const QChar units = text.at(at + 1);
    const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    if (!isDigit(tens) || !isDigit(units)) {
        return -1;
    }
    return (tens.unicode() - '0') * 10 + (units.unicode() - '0');
}

bool inRange(int value, int largest) {
    return value >= 0 && value <= largest;
}

bool goodSeparators(const QString& t) {
    return t.size() >= 6 && t.at(2) == QLatin1Char('.') && t.at(5) == QLatin1Char('.');
}

// Hours, minutes and the last two characters name a time of day.
bool timeOfDayDigits(const QString& t) {
    return inRange(twoDigits(t, 0), 23) && inRange(twoDigits(t, 3), 59) &&
           inRange(twoDigits(t, t.size() - 2), 59);
}

bool goodPreset(const QString& t) {
    return t.size() == 8 && inRange(twoDigits(t, 0), 24) && inRange(twoDigits(t, 3), 59) &&
           inRange(twoDigits(t, 6), 59);
}

struct Texts {
    QString clock, alarm, preset;
};

Texts texts(FuzzClock& clock) {
    return {clock.text(member::ClockToString), clock.text(member::ImpostaSveglia),
            clock.text(member::ImpostaCountReverse)};
}

void expectError(FuzzClock& clock, std::optional<int> raised, std::optional<int> wanted,
                 const char* description, const QString& t) {
    if (raised != wanted) {
        fail(raised ? "an unexpected error" : "a missing error", t);
    }
    if (raised && clock.lastError != QString::fromUtf8(description)) {
        fail("the error's description", clock.lastError);
    }
}

void expectTexts(FuzzClock& clock, const Texts& wanted, const char* rule, const QString& t) {
    const Texts now = texts(clock);
    if (now.clock != wanted.clock || now.alarm != wanted.alarm || now.preset != wanted.preset) {
        fail(rule, t + QStringLiteral(" -> ") + now.clock + QLatin1Char(' ') + now.alarm +
                       QLatin1Char(' ') + now.preset);
    }
}

void expectNotified(FuzzClock& clock, const char* property, bool wanted, const QString& t) {
    const QStringList expected =
        wanted ? QStringList{QString::fromLatin1(property)} : QStringList{};
    if (clock.notifications != expected) {
        fail("the property-change notifications",
             t + QStringLiteral(": ") + clock.notifications.join(QLatin1Char(',')));
    }
}

void stringToClock(FuzzClock& clock, const QString& t) {
    Texts wanted = texts(clock);
    const bool accepted = goodSeparators(t) && timeOfDayDigits(t);
    clock.notifications.clear();
    const auto raised = clock.put(member::StringToClock, t);
    expectError(clock, raised, accepted ? std::nullopt : std::optional(10002),
                "Errore proprietà StringToClock :errore nella stringa", t);
    if (accepted) {
        wanted.clock = t;
    }
    expectTexts(clock, wanted, "StringToClock sets the clock text alone", t);
    expectNotified(clock, "StringToClock", false, t);
}

void impostaCountReverse(FuzzClock& clock, const QString& t, bool userMode) {
    Texts wanted = texts(clock);
    const bool accepted = goodPreset(t);
    clock.notifications.clear();
    const auto raised = clock.put(member::ImpostaCountReverse, t);
    expectError(clock, raised, accepted || !userMode ? std::nullopt : std::optional(10001),
                "errore nella proprietà ImpostaCountReverse [La stringa non è stata accettata]", t);
    wanted.preset = accepted ? t : kZeroText;
    expectTexts(clock, wanted, "ImpostaCountReverse keeps a good preset, else the zero text", t);
    expectNotified(clock, "ImpostaCountReverse", accepted || !userMode, t);
}

void impostaSveglia(FuzzClock& clock, const QString& t, bool userMode) {
    Texts wanted = texts(clock);
    const bool separators = goodSeparators(t);
    const bool accepted = separators && timeOfDayDigits(t);
    clock.notifications.clear();
    const auto raised = clock.put(member::ImpostaSveglia, t);
    expectError(clock, raised, accepted || !userMode ? std::nullopt : std::optional(10003),
                "Errore proprietà ImpostaSveglia :errore nella stringa", t);
    if (accepted) {
        wanted.alarm = t;
    } else if (separators && (!userMode || t == kUnsetAlarm)) {
        // Refused while running, the unset text still switches the alarm off.
        wanted.alarm = kUnsetAlarm;
    }
    expectTexts(clock, wanted, "ImpostaSveglia stores a good alarm, else as the table says", t);
    expectNotified(clock, "ImpostaSveglia", accepted || (separators && !userMode), t);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FuzzClock& clock = fuzzClock();
    const uint8_t flags = data[0];
    const bool userMode = (flags & 1) != 0;
    const auto* bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    const QString t =
        (flags & 2) ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);
    clock.proxy->setUserMode(userMode);
    switch ((flags >> 2) & 3) {
        case 0:
            stringToClock(clock, t);
            break;
        case 1:
            impostaCountReverse(clock, t, userMode);
            break;
        case 2:
            impostaSveglia(clock, t, userMode);
            break;
        default:
            stringToClock(clock, t);
            impostaCountReverse(clock, t, userMode);
            impostaSveglia(clock, t, userMode);
            break;
    }
    return 0;
}
