#include "kronel/timekeeping/TimeOfDay.h"

#include <QDateTime>

#include "kronel/core/ClockMembers.h"
#include "kronel/core/ClockText.h"
#include "kronel/core/TimekeepingContext.h"
#include "kronel/timekeeping/TimeDisplay.h"
#include "platform/time/Runtime.h"

namespace kronel {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr int kIndicatorCell = 8;

qint64 withinDay(qint64 seconds) {
    const qint64 rest = seconds % kSecondsPerDay;
    return rest < 0 ? rest + kSecondsPerDay : rest;
}

// The hours a FusoOrario value moves the local time by.
qint64 offsetHours(qint32 fusoOrario) {
    // 13 to 23 are the offsets named OraAdd - 1 to OraAdd - 11: 12 + k is k hours
    // behind. 0 to 12 are that many hours ahead, and so is any value outside 0 to 23
    // (a saved property set is read unchecked).
    if (fusoOrario >= fusoBehind(1) && fusoOrario <= fusoBehind(kFusoMostHoursBehind)) {
        return fusoBehind(0) - fusoOrario;
    }
    return fusoOrario;
}

// The seconds the wall clock's reading moved by from one moment to the other: the
// time that passed, plus the change of the zone's offset (a daylight-saving change).
qint64 wallClockSecondsBetween(const QDateTime& from, const QDateTime& to) {
    return from.secsTo(to) + to.offsetFromUtc() - from.offsetFromUtc();
}

}  // namespace

TimeOfDay::TimeOfDay(TimekeepingContext& clock) : clock_(clock) {}

void TimeOfDay::loadTimeOfDay() {
    ClockState& state = clock_.state();
    const QDateTime now = clock_.runtime().localNow();
    state.m_SyncDate = now;
    // Counted on the time of day alone, so the date and daylight-saving changes of
    // the date arithmetic play no part in the offset.
    const qint64 localSeconds = now.time().msecsSinceStartOfDay() / 1000;
    const qint64 offsetSeconds = offsetHours(state.m_FusoOrario) % 24 * 3600;
    state.m_SecondsOfDay = static_cast<qint32>(withinDay(localSeconds + offsetSeconds));
}

void TimeOfDay::onTimeOfDayTick() {
    platform::Runtime& runtime = clock_.runtime();
    runtime.sleep(kTickSleepMs);
    ClockState& state = clock_.state();

    // The shown time advances by what the wall clock moved, whichever way it moved,
    // and stays within the day even when the wall clock jumps across midnight.
    const QDateTime now = runtime.localNow();
    const qint64 secondsOfDay =
        withinDay(state.m_SecondsOfDay + wallClockSecondsBetween(state.m_SyncDate, now));
    state.m_SyncDate = now;
    state.m_SecondsOfDay = static_cast<qint32>(secondsOfDay);

    ShownTime shown = splitSeconds(secondsOfDay);
    if (clock_.tipo() == Ora24) {
        // The afternoon starts at noon. The hours keep the form hosts and alarms compare
        // against: 00 and 12 stay as they are, 13 to 23 become 01 to 11.
        clock_.paintCell(kIndicatorCell, shown.hours >= 12 ? kPmGlyph : kAmGlyph);
        if (shown.hours > 12) {
            shown.hours -= 12;
        }
    }
    const QString digits = sixDigits(shown);
    paintDigitCells(clock_, 0, digits);

    const QString textBeforePass = state.m_ClockText;
    runtime.processPendingEvents();
    // A text the pass wrote (StringToClock, Azzera) gives way to this tick's, and the
    // alarm is tested, as on every tick; the next tick repaints the cells. Only a pass
    // that also stopped the clock keeps its text: after a change of Tipo the face shows
    // zeros in the new mode, and storing the time of day (or raising Sveglia) there
    // would leave a text that no later tick brings back in step with the cells.
    if (!clock_.timeOfDayTicker().isEnabled() && state.m_ClockText != textBeforePass) {
        return;
    }
    state.m_ClockText = digitsToClockText(digits);
    if (state.m_ClockText == state.m_ImpostaSveglia) {
        clock_.raiseEvent(event::Sveglia);
    }
}

}  // namespace kronel
