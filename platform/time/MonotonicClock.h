#pragma once

#include <QtGlobal>
#include <chrono>

namespace platform {

// The monotonic clock (CLOCK_MONOTONIC) in microseconds: what the real runtime's tick
// counter reads in whole milliseconds, and what the sound player places its cues by.
inline qint64 monotonicUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The monotonic clock's microsecond of a tick count (its whole millisecond, wrapped at
// 2^32) near the present: the tick counter's wrap-around cancels out in the difference.
inline qint64 monotonicUsOfTick(quint32 tick) {
    const qint64 nowUs = monotonicUs();
    const qint64 nowMs = nowUs / 1000;
    return (nowMs + qint32(tick - quint32(nowMs))) * 1000;
}

}  // namespace platform
