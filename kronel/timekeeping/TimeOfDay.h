#pragma once

#include <QString>

namespace kronel {

class TimekeepingContext;

// The time-of-day clock (modes ora and Ora24) with its hour offset and alarm,
// on the time-of-day ticker.
class TimeOfDay {
public:
    explicit TimeOfDay(TimekeepingContext& clock);

    // Synchronises the shown time with the wall clock and the hour offset.
    void loadTimeOfDay();
    // The handler of the time-of-day ticker.
    void onTimeOfDayTick();

private:
    TimekeepingContext& clock_;
};

}  // namespace kronel
