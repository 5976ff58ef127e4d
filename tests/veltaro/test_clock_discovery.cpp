// The program's start-up reaches its clocks from the library beside it whatever state
// this machine's component registry is in, and says so when it could not register it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "platform/component/ClassDiscovery.h"
#include "platform/serial/RecordingSerialPort.h"
#include "platform/sound/RecordingSoundPlayer.h"
#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/veltaro/VeltaroFixture.h"
#include "veltaro/window/MainWindow.h"

namespace veltaro::testing {
namespace {

using platform::component::ClassSource;

// Compared for equality with the notice line, so it must match the window's wording letter for
// letter.
const QString kNotRegistered = QStringLiteral("Registrazione del controllo non riuscita");

void writeFile(const QString& path, const QByteArray& bytes) {
    // The file is closed, and its bytes written out, when this object goes out of scope, so the
    // content is on the disk once the helper returns.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The class name and id stay the same in each entry; only the library it leads to differs between
// cases.
QByteArray clockEntry(const QString& library) {
    return "[Kronel.Clock]\nClassId={8C4B2E61-3F0A-4D7B-9E15-6A2C1D0F4B37}\nLibrary=" +
           library.toUtf8() + "\n";
}

// The world a case prepares in dir; it returns the registry file to use.
struct DiscoveryCase {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Called in the test body, not when the cases are listed, because the temporary folder belongs
    // to the running test.
    std::function<QString(const QDir& dir)> prepare;
    ClassSource expected;
    bool needsPermissions = false;  // a read-only file or folder does not stop root
};

// GoogleTest finds this overload by its parameter type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const DiscoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class ClockDiscoveryTest : public ::testing::TestWithParam<DiscoveryCase> {
protected:
    void TearDown() override {
        // The current folder is shared by the whole process, and one case moves it into the
        // temporary folder that is about to be deleted.
        QDir::setCurrent(startFolder_);
        // Writable again, so that the temporary folder can go.
        for (const QString& name : dir_.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            // The execute right matters for the folder "ro": without it, it could not be entered
            // to be emptied.
            QFile::setPermissions(dir_.filePath(name),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    QTemporaryDir temporary_;
    // Built from temporary_, so it must stay declared after it.
    QDir dir_{temporary_.path()};
    // Read when the fixture is constructed, before a case can change the current folder.
    QString startFolder_ = QDir::currentPath();
};

TEST_P(ClockDiscoveryTest, StartsWithItsClocksAndReportsAFailedRegistration) {
    const DiscoveryCase& c = GetParam();
    if (c.needsPermissions && geteuid() == 0) {
        GTEST_SKIP() << "root writes read-only files";
    }
    // prepare() runs here, as an argument, so the files and the variable are in place before the
    // host is made.
    const ScopedEnvironment registry("COMPONENT_REGISTRY", c.prepare(dir_));
    platform::component::ComponentHost host;
    const ClassSource source =
        ClockClient::findClass(host, {QStringLiteral(KRONEL_LIBRARY_PATH)});
    EXPECT_EQ(source, c.expected);

    // As main() starts the program: the window is told what start-up found.
    platform::SimulatedRuntime runtime;
    // The recorders take their time from the runtime by reference, so it is declared before them
    // and outlives them. The window comes last and is destroyed first.
    platform::RecordingSoundPlayer sound([&runtime] { return runtime.elapsed(); });
    platform::RecordingSerialPort serial([&runtime] { return runtime.elapsed(); });
    platform::ScriptedDialogs dialogs(&runtime);
    std::unique_ptr<MainWindow> mainWindow;
    ASSERT_NO_THROW(mainWindow = std::make_unique<MainWindow>(
                        VeltaroServices{runtime, sound, serial, dialogs, host, "/voicepack"}));
    mainWindow->load({source});
    // Asked in each case, including those that could not register: the clock must answer whatever
    // the source was.
    EXPECT_EQ(mainWindow->workingTimeClock().clockToString(), "00.10.00");
    // Compares two truth values, so it checks both directions: the notice appears when
    // registration failed and is absent when it did not.
    EXPECT_EQ(findControl<QLabel>(mainWindow.get(), "noticeLine")->text() == kNotRegistered,
              c.expected == ClassSource::UnregisteredOnly);
    EXPECT_EQ(findControl<QLabel>(mainWindow.get(), "statusLine")->text(), "READY ");
}

INSTANTIATE_TEST_SUITE_P(
    Registries, ClockDiscoveryTest,
    ::testing::Values(
        DiscoveryCase{"registered_already",
                      [](const QDir& dir) {
                          writeFile(dir.filePath("r.ini"), clockEntry(KRONEL_LIBRARY_PATH));
                          return dir.filePath("r.ini");
                      },
                      ClassSource::Registry},
        DiscoveryCase{"entry_names_an_empty_file",
                      [](const QDir& dir) {
                          // The file exists but is no loadable library, so finding the entry and
                          // its file is not enough: the class must be registered anew.
                          writeFile(dir.filePath("libkronel.so"), "");
                          writeFile(dir.filePath("r.ini"),
                                    clockEntry(dir.filePath("libkronel.so")));
                          return dir.filePath("r.ini");
                      },
                      ClassSource::RegisteredNow},
        DiscoveryCase{"entry_names_another_library",
                      [](const QDir& dir) {
                          // The address of a Qt function leads to the library that holds it: a
                          // real one, but without the clock.
                          writeFile(dir.filePath("r.ini"),
                                    clockEntry(platform::component::libraryPathOf(
                                        reinterpret_cast<const void*>(&qVersion))));
                          return dir.filePath("r.ini");
                      },
                      ClassSource::RegisteredNow},
        DiscoveryCase{"entry_relative_to_the_start_folder",
                      [](const QDir& dir) {
                          writeFile(dir.filePath("libkronel.so"), "");
                          writeFile(dir.filePath("r.ini"), clockEntry("libkronel.so"));
                          // The relative entry now resolves to the empty file just written, not to
                          // a library in the folder the test started in.
                          QDir::setCurrent(dir.path());
                          return dir.filePath("r.ini");
                      },
                      ClassSource::RegisteredNow},
        DiscoveryCase{"folder_cannot_be_made",
                      [](const QDir& dir) {
                          // A plain file stands where the registry's folder would have to be, so
                          // the folder cannot be made, not even by root; the case therefore needs
                          // no permission flag.
                          writeFile(dir.filePath("file"), "");
                          return dir.filePath("file/r.ini");
                      },
                      ClassSource::UnregisteredOnly},
        DiscoveryCase{"file_system_takes_no_files",
                      [](const QDir&) { return QStringLiteral("/proc/component-registry.ini"); },
                      ClassSource::UnregisteredOnly},
        DiscoveryCase{"read_only_folder",
                      [](const QDir& dir) {
                          dir.mkdir("ro");
                          // Read and execute without write: the folder can be entered, but no
                          // registry file can be created in it.
                          QFile::setPermissions(dir.filePath("ro"),
                                                QFile::ReadOwner | QFile::ExeOwner);
                          return dir.filePath("ro/r.ini");
                      },
                      ClassSource::UnregisteredOnly, true},
        DiscoveryCase{"read_only_file_naming_an_empty_file",
                      [](const QDir& dir) {
                          writeFile(dir.filePath("empty.so"), "");
                          writeFile(dir.filePath("r.ini"), clockEntry(dir.filePath("empty.so")));
                          // Made read-only only after its entry is written. The entry leads to an
                          // empty file and cannot be corrected, so the clocks have to come from
                          // the library without registration.
                          QFile::setPermissions(dir.filePath("r.ini"), QFile::ReadOwner);
                          return dir.filePath("r.ini");
                      },
                      ClassSource::UnregisteredOnly, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltaro::testing
