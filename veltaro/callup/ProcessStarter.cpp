#include "ProcessStarter.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

namespace veltaro::callup {
namespace {

// The QProcess is deleted later, since its owner may let go of it from inside its
// finished signal.
class QtStartedProcess : public StartedProcess {
public:
    QtStartedProcess(const QString& program, const QStringList& arguments,
                     ProcessStarter::Finished finished)
        : process_(new QProcess) {
        // A group of its own, so that a kill reaches the tools a script started too.
        process_->setChildProcessModifier([] { ::setpgid(0, 0); });
        QProcess* process = process_;
        QObject::connect(process, &QProcess::finished,
                         [process, finished](int exitCode, QProcess::ExitStatus status) {
                             finished(status == QProcess::NormalExit && exitCode == 0,
                                      QString::fromLocal8Bit(process->readAllStandardError()));
                         });
        QObject::connect(process, &QProcess::errorOccurred,
                         [process, finished](QProcess::ProcessError error) {
                             if (error == QProcess::FailedToStart) {
                                 finished(false, process->errorString());
                             }
                         });
        process->start(program, arguments);
    }

    ~QtStartedProcess() override {
        QObject::disconnect(process_, nullptr, nullptr, nullptr);
        if (process_->state() != QProcess::NotRunning) {
            if (const qint64 pid = process_->processId(); pid > 0) {
                ::kill(-pid_t(pid), SIGKILL);
            }
            process_->kill();
            process_->waitForFinished(1000);  // a killed process ends at once: reaps it
        }
        process_->deleteLater();
    }

private:
    QProcess* process_;
};

}  // namespace

std::unique_ptr<StartedProcess> QtProcessStarter::start(const QString& program,
                                                        const QStringList& arguments,
                                                        Finished finished) {
    return std::make_unique<QtStartedProcess>(program, arguments, std::move(finished));
}

}  // namespace veltaro::callup
