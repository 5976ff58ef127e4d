#pragma once

#include <QString>
#include <memory>
#include <mutex>

#include "platform/time/Runtime.h"

class QObject;
class QThread;

namespace platform {

// Real time: the computer's clock, a monotonic millisecond counter (the monotonic
// clock's whole milliseconds), and tickers delivered by the thread's event loop: on Qt
// timers, the precise ones on timer file descriptors.
//
// The engine is a thread of its own with its own event loop, started at the first use of
// either queue (by the window's thread, once the application exists) at
// real-time priority where it can get it (ThreadScheduling.h); the window is the
// application's thread, which asks a raised priority then for the classic round, whose
// timing runs on it. What both obtained is written once on standard error. The network
// is a thread of its own too, started at its first use, at the priority of the thread
// that starts it (the window's, raised or not): never real-time, since what it serves
// comes from outside.
class QtRuntime : public Runtime {
public:
    QtRuntime();
    // Ends the engine's thread; what runs on it must have been destroyed before.
    ~QtRuntime() override;

    QDateTime localNow() const override;
    quint32 tickCount() const override;
    void sleep(int ms) override;
    // Needs the right to set the system clock (CAP_SYS_TIME); a normal user gets the
    // system's refusal as the reason.
    Status setLocalTimeOfDay(const QTime& timeOfDay) override;
    std::unique_ptr<Ticker> createTicker() override;
    std::unique_ptr<Ticker> createPreciseTicker() override;
    void processPendingEvents() override;
    WorkQueue& engine() override;
    WorkQueue& window() override;
    WorkQueue& network() override;
    QString scheduling() const override;
    std::optional<bool> engineRealtime() const override;

    // The engine's priority under SCHED_FIFO or rtkit.
    static constexpr int kEnginePriority = 20;
    // The window thread's nice level asked for.
    static constexpr int kWindowNiceLevel = -10;

private:
    class ThreadQueue;
    void startEngine();

    std::once_flag engineStarted_;
    std::unique_ptr<QThread> engineThread_;
    std::unique_ptr<ThreadQueue> engineQueue_;
    std::unique_ptr<ThreadQueue> windowQueue_;
    std::once_flag networkStarted_;
    std::unique_ptr<QThread> networkThread_;
    std::unique_ptr<ThreadQueue> networkQueue_;
    QString scheduling_;
    std::optional<bool> engineRealtime_;  // set once the engine has started
};

}  // namespace platform
