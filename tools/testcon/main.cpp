// kronel-testcon: a test container for the Kronel Clock control.
//
//   kronel-testcon [--real] [--allow-set-time] [SCRIPT]
//
// Reads one command a line from SCRIPT or standard input and prints what the control
// does, each line stamped with the milliseconds since start (virtual time unless
// --real). The commands are listed in the README.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>
#include <memory>

#include "TestContainer.h"
#include "kronel/host/ClockProxy.h"
#include "platform/time/QtRuntime.h"
#include "platform/time/SimulatedRuntime.h"

namespace {

// The real platform, except that the computer's clock is only set when asked for on
// the command line: a script should not move the clock of the machine it runs on.
class RealRuntime : public platform::Runtime {
public:
    explicit RealRuntime(bool allowSetTime) : allowSetTime_(allowSetTime) {}
    QDateTime localNow() const override { return real_.localNow(); }
    quint32 tickCount() const override { return real_.tickCount(); }
    void sleep(int ms) override { real_.sleep(ms); }
    platform::Status setLocalTimeOfDay(const QTime& timeOfDay) override {
        if (!allowSetTime_) {
            return platform::Status::failure(
                QStringLiteral("setting the clock needs --allow-set-time"));
        }
        return real_.setLocalTimeOfDay(timeOfDay);
    }
    std::unique_ptr<platform::Ticker> createTicker() override { return real_.createTicker(); }
    void processPendingEvents() override { real_.processPendingEvents(); }

private:
    platform::QtRuntime real_;
    bool allowSetTime_;
};

// The library of this build: beside the program, or in the lib folder next to its own;
// installed, in the library folder of the same prefix (lib/<arch> on Debian).
QStringList librariesBesideProgram() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    return {programDir.filePath(QStringLiteral("../lib/libkronel.so")),
            programDir.filePath(QStringLiteral("../" KRONEL_INSTALL_LIBDIR "/libkronel.so")),
            programDir.filePath(QStringLiteral("lib/libkronel.so")),
            programDir.filePath(QStringLiteral("libkronel.so"))};
}

void usage() {
    std::fputs("usage: kronel-testcon [--real] [--allow-set-time] [SCRIPT]\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a display the control lives on Qt's offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);

    bool real = false;
    bool allowSetTime = false;
    QString scriptPath;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--real")) {
            real = true;
        } else if (argument == QLatin1String("--allow-set-time")) {
            allowSetTime = true;
        } else if (argument.startsWith(QLatin1String("-")) && argument != QLatin1String("-")) {
            usage();
            return 2;
        } else if (scriptPath.isEmpty()) {
            scriptPath = argument;
        } else {
            usage();
            return 2;
        }
    }

    QFile script;
    const bool opened =
        scriptPath.isEmpty() || scriptPath == QLatin1String("-")
            ? script.open(stdin, QIODevice::ReadOnly | QIODevice::Text)
            : (script.setFileName(scriptPath), script.open(QIODevice::ReadOnly | QIODevice::Text));
    if (!opened) {
        std::fprintf(stderr, "kronel-testcon: cannot read %s\n", qPrintable(scriptPath));
        return 2;
    }

    // Without COMPONENT_REGISTRY this build's library goes into a private registry of
    // this run, never into the user's.
    QTemporaryDir privateRegistry;
    if (qEnvironmentVariableIsEmpty("COMPONENT_REGISTRY")) {
        qputenv("COMPONENT_REGISTRY",
                privateRegistry.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
    }
    platform::component::ComponentHost host;
    switch (kronel::ClockProxy::findClass(host, librariesBesideProgram())) {
        case platform::component::ClassSource::Registry:
        case platform::component::ClassSource::RegisteredNow:
            break;
        case platform::component::ClassSource::UnregisteredOnly:
            std::fputs(
                "kronel-testcon: the registry cannot take libkronel.so; using it "
                "unregistered\n",
                stderr);
            break;
        case platform::component::ClassSource::Missing:
            std::fprintf(stderr,
                         "kronel-testcon: %s is not registered and libkronel.so is not "
                         "beside this program\n",
                         kronel::kClockProgId);
            return 2;
    }

    std::unique_ptr<platform::Runtime> runtime;
    platform::SimulatedRuntime* simulated = nullptr;
    if (real) {
        runtime = std::make_unique<RealRuntime>(allowSetTime);
    } else {
        auto virtualTime = std::make_unique<platform::SimulatedRuntime>();
        simulated = virtualTime.get();
        runtime = std::move(virtualTime);
    }

    QTextStream out(stdout);
    bool allRan = true;
    {
        testcon::TestContainer container(host, *runtime, simulated, out);
        QTextStream in(&script);
        while (!in.atEnd()) {
            allRan = container.run(in.readLine()) && allRan;
        }
    }
    return allRan ? 0 : 1;
}
