#pragma once

#include <QDateTime>
#include <QTime>
#include <functional>
#include <memory>

#include "platform/Status.h"

namespace platform {

// A periodic ticker delivered on the user-interface thread.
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
};

}  // namespace platform
