#pragma once

#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace veltaro::testing {

// Lets the real event loop run (sockets on a loopback port) until `done`. Each pass
// waits for the next event; the wake-up timer only bounds how long a test that fails
// takes to say so.
inline bool runEventsUntil(const std::function<bool()>& done) {
    QTimer wakeUp;
    wakeUp.start(20);
    QEventLoop loop;
    for (int pass = 0; pass < 500 && !done(); ++pass) {
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    }
    return done();
}

}  // namespace veltaro::testing
