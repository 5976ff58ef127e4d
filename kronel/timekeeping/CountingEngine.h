#pragma once

namespace kronel {

class TimekeepingContext;

// The stopwatch and the countdown, on the counting ticker. The running state is the
// enabled state of the counting ticker; nothing else is kept between ticks.
class CountingEngine {
public:
    explicit CountingEngine(TimekeepingContext& clock);

    void cronoStart();
    void cronoStop();
    void cronoPause();
    // The handler of the counting ticker.
    void onCountingTick();

private:
    void markCronoStart();
    void countdownTick();
    void stopwatchTick();
    // The counting ticker is off before the host hears of the end, so its handler may start a new
    // count.
    void endCountdown();

    TimekeepingContext& clock_;
};

}  // namespace kronel
