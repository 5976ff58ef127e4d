#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace veltaro {

// SIGTERM, SIGINT and SIGHUP (a shutdown, Ctrl+C, a closed terminal) end the program
// the way Yes in the close prompt does, so that the serial port is closed and its
// lock released, instead of the process dying on the spot. The signal handler only
// writes the signal to a pipe; the event loop reads it and calls onSignal on the
// user-interface thread. One instance at a time; the old handlers return with it.
class TerminationSignals : public QObject {
public:
    explicit TerminationSignals(std::function<void()> onSignal);
    ~TerminationSignals() override;

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void deliver();

    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace veltaro
