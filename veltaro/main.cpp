#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

#include "platform/component/ComError.h"
#include "platform/component/ComponentHost.h"
#include "platform/power/DBusInhibitor.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/sound/PulseSoundPlayer.h"
#include "platform/time/QtRuntime.h"
#include "platform/ui/QtDialogs.h"
#include "veltaro/window/ClockClient.h"
#include "veltaro/window/ContestFiles.h"
#include "veltaro/window/MainWindow.h"
#include "veltaro/window/ProgramInfo.h"
#include "veltaro/window/TerminationSignals.h"
#include "veltaro/callup/NameVoices.h"
#include "veltaro/callup/ProcessStarter.h"
#include "veltaro/fai/CueProfileFile.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace {

using platform::component::ClassSource;
using platform::component::ComponentHost;

// Reaches the Clock control through this machine's registry, else from the library
// that came with the program.
ClassSource findClock(ComponentHost& host, const QString& programDir) {
    return veltaro::ClockClient::findClass(
        host,
        {
            QDir(programDir).filePath("../lib/libkronel.so"),  // the build tree
            // installed: the library folder of the same prefix (lib/<arch> on Debian)
            QDir(programDir).filePath(QStringLiteral("../" VELTARO_INSTALL_LIBDIR "/libkronel.so")),
        });
}

// The folder the environment variable names, else the one generated in the build
// tree beside the program, else the installed one.
QString findSoundFolder(const QString& programDir, const char* variable, const QString& name) {
    const QString chosen = qEnvironmentVariable(variable);
    if (!chosen.isEmpty()) {
        return chosen;
    }
    const QString built = QDir::cleanPath(QDir(programDir).filePath("../" + name));
    if (QFileInfo(built).isDir()) {
        return built;
    }
    return QDir::cleanPath(QDir(programDir).filePath("../share/veltaro/" + name));
}

// The call-ups' render script: beside the program in the build tree, else installed.
QString findRenderScript(const QString& programDir) {
    const QString built =
        QDir::cleanPath(QDir(programDir).filePath("../voice-tools/render-text.sh"));
    if (QFileInfo(built).isFile()) {
        return built;
    }
    return QDir::cleanPath(
        QDir(programDir).filePath("../share/veltaro/voice-tools/render-text.sh"));
}

QStringList soundFilesIn(const QString& folder) {
    QStringList files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({"*.wav"}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)) {
        files.append(dir.filePath(name));
    }
    return files;
}

// A file of the program's own in the user's configuration folder, ~/.config/veltaro.
QString configFile(const QString& name) {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/veltaro/") + name;
}

// A contest's own cue profile for the F3K rounds: $VELTARO_CUE_PROFILE, else
// ~/.config/veltaro/cue-profile.ini when there is one. The standard profile otherwise, and
// when the file is refused: the round must sound, and the operator is told the reason.
veltaro::fai::CueProfile loadCueProfile(QString* refused) {
    QString path = qEnvironmentVariable("VELTARO_CUE_PROFILE");
    if (path.isEmpty()) {
        path = configFile(QStringLiteral("cue-profile.ini"));
        if (!QFileInfo::exists(path)) {
            return veltaro::fai::CueProfile::standard();
        }
    }
    const platform::Result<veltaro::fai::CueProfile> read = veltaro::fai::readCueProfile(path);
    if (!read) {
        *refused = QFileInfo(path).fileName() + QStringLiteral(", ") + read.reason();
        std::fprintf(stderr, "veltaro: cue profile %s refused: %s\n", qPrintable(path),
                     qPrintable(read.reason()));
        return veltaro::fai::CueProfile::standard();
    }
    return *read;
}

// Each phone or television on the live page holds a descriptor, and a field's thousand
// need more than the 1024 a desktop session's soft limit gives: the soft limit is raised
// towards the hard one, the system's own bound, but no further than the page needs, as
// the call-ups' helpers inherit it (some close every descriptor up to it at start).
// The page's server bounds its connections by what it gets.
void allowDescriptorsForThePage() {
    constexpr rlim_t kEnough = 4096;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < kEnough &&
        limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min(limit.rlim_max, kEnough);
        (void)setrlimit(RLIMIT_NOFILE, &limit);
    }
}

}  // namespace

int main(int argc, char** argv) {
    allowDescriptorsForThePage();
    // The round clock reads the local time hundreds of times a second; without TZ the C
    // library checks /etc/localtime for changes on every reading.
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(veltaro::programTitle());
    QApplication::setApplicationVersion(veltaro::programVersion());
    QApplication::setWindowIcon(veltaro::programIcon());
    // Italian unless English was chosen in the console (or the system speaks English):
    // before any window is made. Without Qt's Italian texts (the package is missing) the
    // standard buttons stay in English.
    veltaro::texts::useLanguage(veltaro::texts::chosenLanguage(configFile(QStringLiteral("settings.ini"))));
    // The program ends only through the main window's close prompt.
    QApplication::setQuitOnLastWindowClosed(false);

    const QString programDir = QCoreApplication::applicationDirPath();
    platform::QtRuntime runtime;
    platform::PulseSoundPlayer sound;
    // The serial ports belong to the engine, which writes the displays' messages: made and
    // ended there.
    const auto onEngine = [&runtime](platform::QtSerialPort* port) {
        runtime.engine().call([port] { delete port; });
    };
    using EnginePort = std::unique_ptr<platform::QtSerialPort, decltype(onEngine)>;
    EnginePort serial(nullptr, onEngine);
    EnginePort secondSerial(nullptr, onEngine);  // closed until chosen in the DISPLAY panel
    runtime.engine().call([&] {
        serial.reset(new platform::QtSerialPort);
        secondSerial.reset(new platform::QtSerialPort);
    });
    platform::QtDialogs dialogs;
    ComponentHost host;
    const ClassSource clockSource = findClock(host, programDir);

    const QString soundFolder = findSoundFolder(programDir, "VELTARO_SOUND_DIR", "voicepack");
    const QString faiVoiceFolder =
        findSoundFolder(programDir, "VELTARO_FAI_VOICE_DIR", "fai-voicepacks");
    // Recorded sounds override the F3K packs only when the operator names their folder.
    const QString soundOverrideFolder = qEnvironmentVariable("VELTARO_SOUND_DIR");
    // Decoded up front, so the first time a cue sounds it is not late.
    sound.preload(soundFilesIn(soundFolder) + soundFilesIn(QDir(faiVoiceFolder).filePath("it")) +
                  soundFilesIn(QDir(faiVoiceFolder).filePath("en")));

    QString cueProfileRefused;
    const veltaro::fai::CueProfile cueProfile = loadCueProfile(&cueProfileRefused);
    platform::DBusInhibitor inhibitor(veltaro::programTitle());
    veltaro::callup::QtProcessStarter processes;

    std::unique_ptr<veltaro::MainWindow> mainWindow;
    try {
        mainWindow = std::make_unique<veltaro::MainWindow>(veltaro::VeltaroServices{
            runtime, sound, *serial, dialogs, host, soundFolder, faiVoiceFolder, soundOverrideFolder,
            cueProfile, &inhibitor, secondSerial.get(), configFile(QStringLiteral("settings.ini")), &processes,
            findRenderScript(programDir), veltaro::callup::NameVoices::defaultCacheFolder(),
            veltaro::ContestFiles::defaultFolder()});
    } catch (const platform::component::ComError& error) {
        dialogs.openMessageBox(nullptr, error.description(), veltaro::programTitle(),
                               platform::MessageButtons::Ok, platform::MessageIcon::Critical,
                               [](platform::MessageAnswer) { QCoreApplication::exit(1); });
        return application.exec();
    }
    QObject::connect(mainWindow.get(), &veltaro::MainWindow::programEnded, &application,
                     [] { QCoreApplication::exit(0); });
    const veltaro::TerminationSignals terminationSignals(
        [&mainWindow] { mainWindow->endProgram(); });
    mainWindow->load({clockSource, cueProfileRefused});
    // Asked once now, so that a desktop that cannot keep the computer awake is told in
    // the status line before the first round rather than during it.
    inhibitor.inhibit(QStringLiteral("Veltaro is starting"));
    inhibitor.release();
    return application.exec();
}
