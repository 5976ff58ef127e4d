// The platform's sound player on its own: plays one file a number of times, each at half
// past a whole wall-clock second, and prints for each request the wall time just before
// play() and how long play() held the calling thread. The harness hears the onsets on the
// sink's monitor, so the player's request-to-sound delay is measured without the round.
//
// Usage: sound-latency FILE [COUNT]   (default 5); one line per request on stdout:
//        <request time, s since the epoch> <ms inside play()>
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "platform/sound/PulseSoundPlayer.h"

namespace {

double wallSeconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() / 1e6;
}

// Milliseconds until the next half past a whole second that is at least 400 ms away.
int msUntilNextHalfSecond() {
    const double now = wallSeconds();
    double next = static_cast<long long>(now) + 0.5;
    while (next - now < 0.4) {
        next += 1.0;
    }
    return static_cast<int>((next - now) * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE [COUNT]\n", argv[0]);
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[1]);
    const int count = argc > 2 ? std::atoi(argv[2]) : 5;

    platform::PulseSoundPlayer player;
    player.preload({file});
    int played = 0;
    QTimer next;
    next.setSingleShot(true);
    next.setTimerType(Qt::PreciseTimer);
    QObject::connect(&next, &QTimer::timeout, [&] {
        const double requested = wallSeconds();
        player.play(file);
        std::printf("%.6f %.3f\n", requested, (wallSeconds() - requested) * 1000);
        std::fflush(stdout);
        if (++played < count) {
            next.start(msUntilNextHalfSecond());
        } else {
            // Long enough for the last sound to be heard whole.
            QTimer::singleShot(800, &application, &QCoreApplication::quit);
        }
    });
    next.start(msUntilNextHalfSecond());
    return application.exec();
}
