#include "kronel/timekeeping/CountingEngine.h"

#include <QLocale>

#include "kronel/core/ClockText.h"
#include "kronel/core/TimekeepingContext.h"
#include "kronel/timekeeping/TimeDisplay.h"
#include "kronel/timekeeping/TimeOfDay.h"
#include "platform/time/Runtime.h"

namespace kronel {

namespace {

const QString kZeroText = QString::fromLatin1(kZeroClockText);

// One two-character field of the preset. The preset is checked when it is set, but a
// saved property set is read unchecked: a field that is no number counts as 0.
int presetField(const QString& preset, qsizetype position) {
    return preset.mid(position, 2).trimmed().toInt();
}

}  // namespace

CountingEngine::CountingEngine(TimekeepingContext& clock) : clock_(clock) {}

void CountingEngine::cronoStart() {
    const qint32 tipo = clock_.tipo();
    if (tipo == ora || tipo == Ora24) {
        return;
    }
    // A running count is neither restarted nor changed, whatever the preset is now.
    if (clock_.countingTicker().isEnabled()) {
        return;
    }
    markCronoStart();
    clock_.countingTicker().setEnabled(true);
}

void CountingEngine::cronoStop() {
    clock_.countingTicker().setEnabled(false);
    ClockState& state = clock_.state();
    state.m_Paused = false;
    // A held display catches up with the last tick; the copy keeps the text alive
    // while the painter replaces it.
    const QString text = state.m_ClockText;
    clock_.showClockText(text);
}

void CountingEngine::cronoPause() {
    ClockState& state = clock_.state();
    state.m_Paused = !state.m_Paused;
}

void CountingEngine::onCountingTick() {
    switch (clock_.tipo()) {
        case CountDown:
            countdownTick();
            break;
        case Cronometro:
            stopwatchTick();
            break;
        default:
            break;
    }
}

void CountingEngine::markCronoStart() {
    ClockState& state = clock_.state();
    platform::Runtime& runtime = clock_.runtime();
    state.m_StartTicks = static_cast<qint32>(runtime.tickCount());
    const QString& preset = state.m_ImpostaCountReverse;
    const qint64 presetSeconds =
        3600LL * presetField(preset, 0) + 60LL * presetField(preset, 3) + presetField(preset, 6);
    state.m_StartDate = runtime.localNow().addSecs(presetSeconds);
}

void CountingEngine::countdownTick() {
    platform::Runtime& runtime = clock_.runtime();
    runtime.sleep(kTickSleepMs);
    ClockState& state = clock_.state();
    // Recomputed from the end moment every time, so a late tick or a moved wall clock
    // shows the true remainder rather than one second less than the last tick.
    const qint64 remaining = runtime.localNow().secsTo(state.m_StartDate);
    if (remaining < 0) {
        // Past the end already: zeros go on the cells even while the display is held.
        clock_.stringToClock(kZeroText);
        endCountdown();
        return;
    }
    const QString digits = sixDigits(splitSeconds(remaining));
    if (!state.m_Paused) {
        paintDigitCells(clock_, 0, digits);
    }
    state.m_ClockText = digitsToClockText(digits);
    if (remaining == 0) {
        endCountdown();
        return;
    }
    // Last, so whatever runs in the pass sees a finished tick.
    runtime.processPendingEvents();
}

void CountingEngine::endCountdown() {
    clock_.countingTicker().setEnabled(false);
    clock_.raiseEvent(event::EndContDown);
}

void CountingEngine::stopwatchTick() {
    platform::Runtime& runtime = clock_.runtime();
    ClockState& state = clock_.state();
    // Taken modulo 2^32, so a count across the wrap of the tick counter stays right.
    const quint32 sinceStart = runtime.tickCount() - static_cast<quint32>(state.m_StartTicks);
    runtime.sleep(kTickSleepMs);

    // Past 99.59.59 and 999 ms the stopwatch stays at that reading: it keeps running,
    // but three hour digits would not fit the cells or the twelve-character text.
    constexpr qint64 kLargestShownMs = kLargestShownSeconds * 1000 + 999;
    const qint64 elapsedMs = qMin<qint64>(sinceStart, kLargestShownMs);
    const QString digits = sixDigits(splitSeconds(elapsedMs / 1000));
    const QString millis = zeroPadded(static_cast<int>(elapsedMs % 1000), 3);

    if (!state.m_Paused) {
        paintDigitCells(clock_, 9, millis);
        paintDigitCells(clock_, 0, digits);
    }
    state.m_ClockText = digitsToClockText(digits) + QLocale().decimalPoint() + millis;
    runtime.processPendingEvents();
}

}  // namespace kronel
