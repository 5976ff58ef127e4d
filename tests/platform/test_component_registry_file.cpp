// The registry file is shared by every component on the machine: registering one class
// must leave the rest of it exactly as other programs wrote it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>
#include <thread>
#include <vector>

#include "platform/component/ComponentHost.h"
#include "tests/support/TestFiles.h"

namespace platform::component {
namespace {

const ComponentRegistry::Entry kClock{QStringLiteral("Kronel.Clock"), QStringLiteral("{C}"),
                                      QStringLiteral("/opt/k/libkronel.so")};

struct RegistryCase {
    const char* name;
    std::optional<QByteArray> before;  // nothing: there is no file yet
    QByteArray after;
};

void PrintTo(const RegistryCase& c, std::ostream* os) {
    *os << c.name;
}

class RegistryFileTest : public ::testing::TestWithParam<RegistryCase> {
protected:
    QString path() const { return dir_.filePath("component-registry.ini"); }
    QByteArray contents() const {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QByteArray& bytes) const { writeTestFile(path(), bytes); }

    QTemporaryDir dir_;
};

TEST_P(RegistryFileTest, RegisteringWritesOnlyItsOwnGroup) {
    const RegistryCase& c = GetParam();
    if (c.before) {
        write(*c.before);
    }
    ComponentRegistry registry(path());
    ASSERT_TRUE(registry.registerClass(kClock).ok());

    EXPECT_EQ(contents(), c.after);
    const auto entry = registry.find("kronel.clock");
    ASSERT_TRUE(entry.ok());
    EXPECT_EQ(entry->progId, kClock.progId);
    EXPECT_EQ(entry->classId, kClock.classId);
    EXPECT_EQ(entry->libraryPath, kClock.libraryPath);
}

const QByteArray kClockGroup = "[Kronel.Clock]\nClassId={C}\nLibrary=/opt/k/libkronel.so\n";

INSTANTIATE_TEST_SUITE_P(
    Contents, RegistryFileTest,
    ::testing::Values(
        RegistryCase{"missing_file", std::nullopt, kClockGroup},
        RegistryCase{"empty_file", QByteArray(""), kClockGroup},
        RegistryCase{"comments_and_a_latin1_path",
                     "; this machine's components\n# edited by hand\n[Other.Thing]\n"
                     "ClassId={O}\nLibrary=/opt/caf\xe9/libother.so ; Latin-1\n",
                     "; this machine's components\n# edited by hand\n[Other.Thing]\n"
                     "ClassId={O}\nLibrary=/opt/caf\xe9/libother.so ; Latin-1\n\n" +
                         kClockGroup},
        RegistryCase{"list_values", "[Other.List]\nPaths=/a, /b,/c\nQuoted=\"x,y\"\n",
                     "[Other.List]\nPaths=/a, /b,/c\nQuoted=\"x,y\"\n\n" + kClockGroup},
        RegistryCase{"crlf_line_endings", "[Other.Thing]\r\nLibrary=/x.so\r\n",
                     "[Other.Thing]\r\nLibrary=/x.so\r\n\r\n[Kronel.Clock]\r\nClassId={C}\r\n"
                     "Library=/opt/k/libkronel.so\r\n"},
        RegistryCase{"no_trailing_newline", "[Other.Thing]\nLibrary=/x.so",
                     "[Other.Thing]\nLibrary=/x.so\n\n" + kClockGroup},
        RegistryCase{"group_present_in_another_spelling",
                     "[Other.A]\nLibrary=/a.so\n\n[kronel.clock]\nClassId={OLD}\n"
                     "Library=/old/libkronel.so\n\n; the next one\n[Other.B]\nLibrary=/b\xe9.so\n",
                     "[Other.A]\nLibrary=/a.so\n\n" + kClockGroup +
                         "\n; the next one\n[Other.B]\nLibrary=/b\xe9.so\n"},
        RegistryCase{"group_present_last_crlf_without_trailing_newline",
                     "; top\r\n[Kronel.Clock]\r\nLibrary=/old.so",
                     "; top\r\n[Kronel.Clock]\r\nClassId={C}\r\nLibrary=/opt/k/libkronel.so\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryFileTest, UnregisteringRemovesOnlyItsOwnGroup) {
    write(
        "[Other.A]\r\nLibrary=/\xe9.so\r\n\r\n[Kronel.Clock]\r\nClassId={C}\r\n\r\n; B\r\n"
        "[Other.B]\r\nList=1, 2\r\n");
    ASSERT_TRUE(ComponentRegistry(path()).unregisterClass("kronel.CLOCK").ok());
    EXPECT_EQ(contents(),
              "[Other.A]\r\nLibrary=/\xe9.so\r\n\r\n\r\n; B\r\n[Other.B]\r\nList=1, 2\r\n");
}

TEST_F(RegistryFileTest, KeepsTheFileModeAndReadsBackPathsThatNeedQuoting) {
    write("[Other.Thing]\nLibrary=/x.so\n");
    ASSERT_TRUE(
        QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ComponentRegistry registry(path());
    const QString awkward = QString::fromUtf8("/opt/my kronel, è \"x\" \\ ;#=/libkronel.so");
    ASSERT_TRUE(registry.registerClass({kClock.progId, kClock.classId, awkward}).ok());

    EXPECT_EQ(QFile::permissions(path()), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadUser | QFile::WriteUser);
    const auto entry = registry.find(kClock.progId);
    ASSERT_TRUE(entry.ok());
    EXPECT_EQ(entry->libraryPath, awkward);
    EXPECT_TRUE(contents().startsWith("[Other.Thing]\nLibrary=/x.so\n\n[Kronel.Clock]\n"));
}

TEST_F(RegistryFileTest, ARelativeLibraryPathCountsAsNoEntry) {
    write("[Kronel.Clock]\nClassId={C}\nLibrary=libkronel.so\n");
    EXPECT_FALSE(ComponentRegistry(path()).find(kClock.progId).ok());
}

// Hosts register at start-up, so two of them can do it at the same moment: neither may
// lose the other's entry.
TEST_F(RegistryFileTest, RegistrationsAtTheSameMomentAllSurvive) {
    constexpr int kHosts = 8;
    std::vector<std::thread> hosts;
    for (int i = 0; i < kHosts; ++i) {
        hosts.emplace_back([this, i] {
            const QString n = QString::number(i);
            EXPECT_TRUE(
                ComponentRegistry(path())
                    .registerClass({"Host" + n + ".Thing", "{" + n + "}", "/lib" + n + ".so"})
                    .ok());
        });
    }
    for (std::thread& host : hosts) {
        host.join();
    }
    for (int i = 0; i < kHosts; ++i) {
        EXPECT_TRUE(ComponentRegistry(path()).find(QStringLiteral("Host%1.Thing").arg(i)))
            << "lost the entry of host " << i;
    }
}

}  // namespace
}  // namespace platform::component
