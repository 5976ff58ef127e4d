#pragma once

#include <QElapsedTimer>
#include <QTextStream>
#include <QWidget>
#include <memory>
#include <optional>

#include "ScriptLine.h"
#include "kronel/host/ClockProxy.h"
#include "platform/component/ComponentHost.h"
#include "platform/ui/Dialogs.h"

namespace platform {
class SimulatedRuntime;
}

namespace testcon {

// Message boxes of the control, printed and answered OK at once.
class PrintingDialogs : public platform::Dialogs {
public:
    explicit PrintingDialogs(std::function<void(const QString&)> print)
        : print_(std::move(print)) {}
    void openMessageBox(QWidget* parent, const QString& text, const QString& title,
                        platform::MessageButtons buttons, platform::MessageIcon icon,
                        Answered answered) override;
    // The container opens no files.
    void chooseFile(QWidget*, const platform::FileRequest&, FileChosen chosen) override {
        chosen(std::nullopt);
    }
    void keepOnTop(QWidget*, bool) override {}
    std::optional<QString> readConfigValue(const QString&, const QString&) override {
        return std::nullopt;
    }
    platform::Status startProgram(const QString& path, const QStringList&) override {
        return platform::Status::failure(QStringLiteral("not started: ") + path);
    }

private:
    std::function<void(const QString&)> print_;
};

// Hosts one Clock at a time and runs script lines against it, finding its members by
// the type information the class gives.
class TestContainer {
public:
    // simulated is null when the container runs on real time.
    TestContainer(platform::component::ComponentHost& host, platform::Runtime& runtime,
                  platform::SimulatedRuntime* simulated, QTextStream& out);
    ~TestContainer();

    // Runs one line; false when the line itself could not be run (reported as "fail").
    bool run(const QString& line);

private:
    using Words = QList<ScriptWord>;

    bool createInstance(const Words& words, bool fromSaved);
    bool invokeMember(platform::component::MemberKind kind, const Words& words);
    bool mouse(const QString& command, const Words& words);
    bool wait(const Words& words);
    bool setWall(const Words& words);
    bool printCells();
    bool printSaved();

    const platform::component::MemberInfo* findMember(const QString& word,
                                                      platform::component::MemberKind kind) const;
    QString eventName(int id) const;
    QString formatValue(const QVariant& value, const QString& type) const;
    qint64 nowMs() const;
    void print(const QString& line);
    bool fail(const QString& reason);

    platform::component::ComponentHost& host_;
    platform::Runtime& runtime_;
    platform::SimulatedRuntime* simulated_;
    QTextStream& out_;
    QElapsedTimer realClock_;
    PrintingDialogs dialogs_;
    platform::Result<platform::component::TypeLibrary> typeLibrary_;
    QWidget container_;
    std::unique_ptr<kronel::ClockProxy> clock_;
};

}  // namespace testcon
