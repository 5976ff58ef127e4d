#pragma once

#include <QDateTime>
#include <QTime>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Status.h"

namespace platform {

// A periodic ticker, delivered on the thread that created it.
// Enabling a ticker that is already enabled keeps its phase (it is not restarted).
// An interval of 0 never ticks. Changing the interval of an enabled ticker restarts it.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void setInterval(int ms) = 0;
    virtual int interval() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void setOnTick(std::function<void()> onTick) = 0;
};

// Where a part of the program runs. post() hands it work to run there in the order
// posted; call() runs work there and returns once it is done. Work for the queue's own
// thread, and every work in a runtime without threads, runs at once.
class WorkQueue {
public:
    virtual ~WorkQueue() = default;
    virtual void post(std::function<void()> work) = 0;
    virtual void call(const std::function<void()>& work) = 0;
};

// Runs every work at once, in the caller's thread.
class ImmediateQueue : public WorkQueue {
public:
    void post(std::function<void()> work) override { work(); }
    void call(const std::function<void()>& work) override { work(); }
};

// Where time enters the system: the wall clock, the millisecond tick counter,
// a blocking sleep, tickers and one pass of pending-event processing.
class Runtime {
public:
    virtual ~Runtime() = default;

    // The present local date and time, to the whole second.
    virtual QDateTime localNow() const = 0;
    // Milliseconds since an arbitrary origin; wraps at 2^32.
    virtual quint32 tickCount() const = 0;
    // Blocks the calling thread; nothing else runs meanwhile.
    virtual void sleep(int ms) = 0;
    // Sets the computer's time of day (the date is kept). Fails without the right to do so.
    virtual Status setLocalTimeOfDay(const QTime& timeOfDay) = 0;

    virtual std::unique_ptr<Ticker> createTicker() = 0;
    // A ticker whose ticks fall on the tick counter's very milliseconds: due the interval
    // after the tick count read when it is enabled or last due, where a common ticker may
    // come a millisecond or two later. For a time line that must keep its moments to the
    // millisecond (a cue on its second). A runtime without finer timers gives its common
    // ticker.
    virtual std::unique_ptr<Ticker> createPreciseTicker() { return createTicker(); }
    // Lets the pending events run once: due tickers (never one whose tick is
    // running), input, painting.
    virtual void processPendingEvents() = 0;

    // The engine: where the time-critical work runs (the rounds' runners, the serial
    // displays, the cue requests), nothing of which waits for the window, the disk or the
    // network. The window: the user-interface thread. A runtime with threads gives the
    // engine a thread of its own at real-time priority where it can; one without (the
    // simulated runtime) runs both in the caller's thread, so tests stay in virtual time
    // on one code path. Tickers belong to the thread that creates them.
    virtual WorkQueue& engine() { return immediate_; }
    virtual WorkQueue& window() { return immediate_; }
    // The network's servers (the live page): a thread of its own apart from both, so
    // that a thousand clients never reach the engine and a busy window delays no page.
    // Without threads, the caller's thread as the others.
    virtual WorkQueue& network() { return immediate_; }
    // What scheduling the engine's and the window's threads obtained, in one line for the
    // operator; empty without threads of its own.
    virtual QString scheduling() const { return {}; }
    // Whether the engine's thread runs at real-time priority; unknown without a thread of
    // its own, or before it has started.
    virtual std::optional<bool> engineRealtime() const { return std::nullopt; }

private:
    ImmediateQueue immediate_;
};

}  // namespace platform
