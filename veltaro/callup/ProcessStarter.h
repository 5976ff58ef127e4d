#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace veltaro::callup {

// A program started by a ProcessStarter. Destroying it before it has finished kills it
// (and whatever it started), and its finished callback is then never called.
class StartedProcess {
public:
    virtual ~StartedProcess() = default;
};

// Starts programs without waiting for them, so that the caller's thread never blocks.
class ProcessStarter {
public:
    // Whether it exited with status 0, and what it wrote on its error output.
    using Finished = std::function<void(bool succeeded, const QString& errors)>;

    virtual ~ProcessStarter() = default;
    // Runs program with the arguments as they are, never through a shell. finished is
    // called once, later, on the caller's thread; also when the program cannot start.
    virtual std::unique_ptr<StartedProcess> start(const QString& program,
                                                  const QStringList& arguments,
                                                  Finished finished) = 0;
};

// Real processes, on QProcess and the thread's event loop.
class QtProcessStarter : public ProcessStarter {
public:
    std::unique_ptr<StartedProcess> start(const QString& program, const QStringList& arguments,
                                          Finished finished) override;
};

}  // namespace veltaro::callup
