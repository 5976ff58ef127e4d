// The round's tick pattern on its own, without the program: what the design costs before
// any of the program's work. The round clock's ticker asks for 1 ms, sleeps 5 ms, reads
// the wall clock and lets pending events run once; during the working time two tickers
// of 10 ms run beside it (the phase ticker, which copies each new second, and the
// minute-beep ticker). Prints the CPU used as a percentage of one core, the ticks a
// second, and how late after each whole second the phase ticker first sees it.
//
// Usage: tick-floor [SECONDS]   (default 20)
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/time/QtRuntime.h"

namespace {

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Milliseconds past the last whole wall-clock second: the bench measures against the
// wall clock the countdown follows.
double msPastSecond() {
    using namespace std::chrono;
    const auto now = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    return (now.count() % 1000000) / 1000.0;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::max(1.0, std::ceil(p / 100 * values.size())));
    return values[rank - 1];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    platform::QtRuntime runtime;
    const QDateTime end = runtime.localNow().addSecs(seconds + 1);
    qint64 remaining = seconds + 1;
    qint64 shown = remaining;
    long countingTicks = 0;
    std::vector<double> lagsMs;

    auto countingTicker = runtime.createTicker();
    countingTicker->setInterval(1);
    countingTicker->setOnTick([&] {
        ++countingTicks;
        runtime.sleep(5);
        remaining = runtime.localNow().secsTo(end);
        if (remaining <= 0) {
            QCoreApplication::quit();
            return;
        }
        runtime.processPendingEvents();
    });
    auto phase = runtime.createTicker();
    phase->setInterval(10);
    phase->setOnTick([&] {
        if (remaining != shown) {
            shown = remaining;
            lagsMs.push_back(msPastSecond());
        }
    });
    auto minuteBeeps = runtime.createTicker();
    minuteBeeps->setInterval(10);
    minuteBeeps->setOnTick([] {});

    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    countingTicker->setEnabled(true);
    phase->setEnabled(true);
    minuteBeeps->setEnabled(true);
    application.exec();
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();

    // The first change comes at a second boundary only if the count started right after
    // one; it is dropped.
    if (!lagsMs.empty()) {
        lagsMs.erase(lagsMs.begin());
    }
    std::printf("cpu %% of one core     %.1f\n", 100 * (cpuSeconds() - cpuBefore) / wall);
    std::printf("round clock ticks/s   %.0f\n", countingTicks / wall);
    std::printf("second seen after ms  p50 %.1f  p99 %.1f  max %.1f  (%zu seconds)\n",
                percentile(lagsMs, 50), percentile(lagsMs, 99), percentile(lagsMs, 100),
                lagsMs.size());
    return 0;
}
