#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "tests/platform/test_sound_files.h"
#include "veltaro/callup/ProcessStarter.h"

namespace callup_testing {

// Records the processes started and finishes them when the test says, as the render
// script would have: writing its output file (the last argument) or not.
class FakeProcessStarter : public veltaro::callup::ProcessStarter {
public:
    struct Started {
        QString program;
        QStringList arguments;
        Finished finished;
        std::shared_ptr<bool> killed = std::make_shared<bool>(false);
        std::shared_ptr<bool> running = std::make_shared<bool>(true);
    };

    std::unique_ptr<veltaro::callup::StartedProcess> start(const QString& program,
                                                           const QStringList& arguments,
                                                           Finished finished) override {
        started.append({program, arguments, std::move(finished)});
        return std::make_unique<Handle>(started.last().running, started.last().killed);
    }

    // Ends the last process started: writes its output file when given, then reports.
    void finishLast(bool succeeded, const QByteArray& output = {}, const QString& errors = {}) {
        Started process = started.last();
        if (!output.isEmpty()) {
            QFile file(process.arguments.last());
            file.open(QIODevice::WriteOnly);
            file.write(output);
        }
        *process.running = false;
        process.finished(succeeded, errors);
    }
    // A render that wrote a sound of that length.
    void renderLast(int ms) { finishLast(true, platform::testwav::toneWav(440, ms)); }

    QList<Started> started;

private:
    class Handle : public veltaro::callup::StartedProcess {
    public:
        Handle(std::shared_ptr<bool> running, std::shared_ptr<bool> killed)
            : running_(std::move(running)), killed_(std::move(killed)) {}
        ~Handle() override { *killed_ = *running_; }

    private:
        std::shared_ptr<bool> running_;
        std::shared_ptr<bool> killed_;
    };
};

}  // namespace callup_testing
