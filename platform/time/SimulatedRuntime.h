#pragma once

#include <QDateTime>
#include <functional>
#include <memory>

#include "platform/time/Runtime.h"

namespace platform {

struct SimulatedScheduler;

// Virtual time for tests: nothing happens until the test runs the world forward.
//
// Three clocks move together but can be set apart: elapsed() (virtual ms since
// construction, never jumps), the 32-bit tick counter, and the wall clock (which
// can be set back or forward like a computer's clock).
//
// Scheduling rules, all deterministic:
// - advance(ms) runs the enabled ticker with the earliest due time up to the target,
//   one tick at a time (ties: the ticker created first), and sets now to its due time
//   unless a sleep inside an earlier tick already moved now past it.
// - After a tick the next due time is the previous one plus the interval; a ticker
//   that fell behind (its tick or a nested one slept) is due one interval after now,
//   as Qt does for overdue timers, so it never ticks twice in a row to catch up.
// - A ticker whose tick is running is never started again inside that tick
//   (neither by advance() nor by processPendingEvents()), as Qt never re-enters a timer.
// - processPendingEvents() takes, at entry, the operator input posted so far and the
//   tickers due at that moment, and runs the input in the order posted, then each
//   ticker once in due order; input posted or a ticker that becomes due while the pass
//   runs (because a tick slept) waits for the next pass (a ticker also for advance()).
class SimulatedRuntime : public Runtime {
public:
    explicit SimulatedRuntime(QDateTime wallStart = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)),
                              quint32 tickStart = 0);
    ~SimulatedRuntime() override;

    SimulatedRuntime(const SimulatedRuntime&) = delete;
    SimulatedRuntime& operator=(const SimulatedRuntime&) = delete;

    QDateTime localNow() const override;
    quint32 tickCount() const override;
    // Moves virtual time forward by ms without running anything.
    void sleep(int ms) override;
    Status setLocalTimeOfDay(const QTime& timeOfDay) override;
    std::unique_ptr<Ticker> createTicker() override;
    void processPendingEvents() override;

    // Operator input (a click on a widget, a close request) for the next pass of
    // processPendingEvents(), as the window system hands it to the program: during a
    // round, from inside a tick of the round clock.
    void postInput(std::function<void()> input);

    // Virtual milliseconds since construction.
    qint64 elapsed() const;
    // Runs the tickers that fall due within the next ms milliseconds, then sets now to
    // the target (or leaves it later, when a tick slept past the target).
    void advance(qint64 ms);

    // Sets the wall clock to that instant now (truncated to the whole second); the tick
    // counter and elapsed() do not move.
    void setLocalNow(const QDateTime& wall);
    void setTickCount(quint32 ticks);
    // Whether setLocalTimeOfDay() may change the wall clock; off by default, like a
    // normal user who lacks the right to set the computer's clock.
    void setClockSettingAllowed(bool allowed);

private:
    // Shared with the tickers, which may outlive the runtime.
    std::shared_ptr<SimulatedScheduler> scheduler_;
};

}  // namespace platform
