#pragma once

#include "platform/time/Runtime.h"

namespace platform {

// Real time: the computer's clock, a monotonic millisecond counter (the monotonic
// clock's whole milliseconds), and tickers delivered by the thread's event loop: on Qt
// timers, the precise ones on timer file descriptors.
class QtRuntime : public Runtime {
public:
    QDateTime localNow() const override;
    quint32 tickCount() const override;
    void sleep(int ms) override;
    // Needs the right to set the system clock (CAP_SYS_TIME); a normal user gets the
    // system's refusal as the reason.
    Status setLocalTimeOfDay(const QTime& timeOfDay) override;
    std::unique_ptr<Ticker> createTicker() override;
    std::unique_ptr<Ticker> createPreciseTicker() override;
    void processPendingEvents() override;
};

}  // namespace platform
