#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <string>

namespace testing_support {

// A voice pack written by one of the generator scripts into a folder of its own, for a
// suite to read: made once in SetUpTestSuite, reported in SetUp.
class GeneratedVoicePack {
public:
    // Runs `bash script <folder>`; without espeak-ng or sox there is nothing to run.
    explicit GeneratedVoicePack(const QString& script) : script_(script) {
        for (const char* tool : {"espeak-ng", "sox"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                missingTool_ = tool;
                return;
            }
        }
        generated_ = run();
    }

    // Why the suite cannot run here, when a tool is missing.
    const std::optional<std::string>& missingTool() const { return missingTool_; }
    bool generated() const { return generated_; }
    const std::string& output() const { return output_; }
    QString path(const QString& name = {}) const {
        return name.isEmpty() ? dir_.path() : dir_.filePath(name);
    }

    // The generator again over the same folder.
    bool run() {
        QProcess script;
        script.start("bash", {script_, dir_.path()});
        const bool ran = script.waitForFinished(120000) &&
                         script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        output_ = script.readAllStandardError().toStdString();
        return ran;
    }

private:
    QString script_;
    QTemporaryDir dir_;
    std::optional<std::string> missingTool_;
    bool generated_ = false;
    std::string output_;
};

}  // namespace testing_support
