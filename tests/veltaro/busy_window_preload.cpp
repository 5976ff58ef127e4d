// Loaded into the real program with LD_PRELOAD by test_engine_thread_e2e.sh only, so the
// program itself has no switch a user could trip:
// SIGUSR2 holds the user-interface thread busy for 2 s, as a long paint, an export or a
// large table would, and writes when that began and ended: lines "busy|free <seconds>"
// go to $VELTARO_TEST_LOG, on CLOCK_REALTIME, the serial recorder's clock.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace {

constexpr double kBusySeconds = 2.0;
int wakePipe[2] = {-1, -1};
std::mutex logMutex;

double now() {
    timespec at{};
    clock_gettime(CLOCK_REALTIME, &at);
    return double(at.tv_sec) + double(at.tv_nsec) / 1e9;
}

void logLine(const char* what, double at) {
    const char* path = std::getenv("VELTARO_TEST_LOG");
    if (path == nullptr) {
        return;
    }
    const std::lock_guard lock(logMutex);
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s %.6f\n", what, at);
        std::fclose(log);
    }
}

// In the signal handler: only the wake-up of the user-interface thread.
void onSignal(int) {
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = write(wakePipe[1], &wake, 1);
}

// On the user-interface thread, from its own event loop: busy, not asleep.
void holdBusy() {
    char wake = 0;
    while (read(wakePipe[0], &wake, 1) > 0) {
    }
    const double began = now();
    while (now() - began < kBusySeconds) {
    }
    logLine("busy", began);
    logLine("free", now());
}

void install() {
    if (pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] { holdBusy(); });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR2, &action, nullptr);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
