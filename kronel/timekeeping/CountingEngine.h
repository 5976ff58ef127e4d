#pragma once

namespace kronel {

class TimekeepingContext;

// The stopwatch and the countdown, on the Crono ticker. The running state is the
// enabled state of Crono; nothing else is kept between ticks.
class CountingEngine {
public:
    explicit CountingEngine(TimekeepingContext& clock);

    void cronoStart();
    void cronoStop();
    void cronoPause();
    // The handler of the Crono ticker.
    void onCronoTick();

private:
    void markCronoStart();
    void countdownTick();
    void stopwatchTick();
    // Crono is off before the host hears of the end, so its handler may start a new count.
    void endCountdown();

    TimekeepingContext& clock_;
};

}  // namespace kronel
