// Arbitrary mouse notifications on an editable Clock: whatever the cells report, the
// clock text stays a valid time "hh.mm.ss" or, after a refused step from a text that
// named no time, its six digits joined by ":".
//
// Input: three bytes for the starting time (hours, minutes, seconds, each taken modulo
// its range), one for the mode, then three bytes per notification: kind, cell, button.

#include <cstddef>
#include <cstdint>

#include "FuzzClock.h"

namespace {

using namespace kronel::fuzzing;
namespace member = kronel::member;

constexpr int kNotificationKinds = 5;  // click, double click, down, move, up
constexpr int kModes = 4;

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Eight characters: three pairs of digits joined by one separator.
bool pairsJoinedBy(const QString& text, QChar separator) {
    if (text.size() != 8 || text.at(2) != separator || text.at(5) != separator) {
        return false;
    }
    for (qsizetype i : {0, 1, 3, 4, 6, 7}) {
        if (!isDigit(text.at(i))) {
            return false;
        }
    }
    return true;
}

bool namesTimeOfDay(const QString& text) {
    const auto pair = [&text](qsizetype at) { return text.mid(at, 2).toInt(); };
    return pair(0) <= 23 && pair(3) <= 59 && pair(6) <= 59;
}

bool validOrRefused(const QString& text) {
    return (pairsJoinedBy(text, QLatin1Char('.')) && namesTimeOfDay(text)) ||
           (pairsJoinedBy(text, QLatin1Char(':')) && !namesTimeOfDay(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    FuzzClock& clock = fuzzClock();
    clock.proxy->setUserMode(true);
    // A change of mode lays the face out afresh; only a change is worth its time.
    const int mode = 1 + data[3] % kModes;
    if (clock.get(member::Tipo).toInt() != mode) {
        clock.put(member::Tipo, mode);
    }
    if (!clock.get(member::EnableEdit).toBool()) {
        clock.put(member::EnableEdit, true);
    }
    const QString start = QStringLiteral("%1.%2.%3")
                              .arg(data[0] % 24, 2, 10, QLatin1Char('0'))
                              .arg(data[1] % 60, 2, 10, QLatin1Char('0'))
                              .arg(data[2] % 60, 2, 10, QLatin1Char('0'));
    if (clock.put(member::StringToClock, start)) {
        fail("a valid time is accepted", start);
    }
    for (size_t at = 4; at + 3 <= size; at += 3) {
        const int kind = data[at] % kNotificationKinds;
        // Cells beyond the twelve of the face and any button state reach the handler too.
        const int cell = static_cast<int8_t>(data[at + 1]);
        const int button = data[at + 2];
        clock.proxy->notifyCell(cell, static_cast<kronel::CellNotificationKind>(kind), button);
        const QString text = clock.text(member::ClockToString);
        if (!validOrRefused(text)) {
            fail("an edit leaves a valid time or the refused form",
                 start + QStringLiteral(" -> ") + text);
        }
    }
    return 0;
}
