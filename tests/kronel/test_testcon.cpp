// The test container end to end: a script in, the printed lines out.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "QtPrinting.h"

#ifdef KRONEL_TESTCON_PATH

namespace {

QStringList runScript(const QString& script, const QStringList& arguments = {},
                      int* exitCode = nullptr) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // From a fresh build: no registry given, the container registers its own library.
    environment.remove(QStringLiteral("COMPONENT_REGISTRY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KRONEL_TESTCON_PATH), arguments);
    EXPECT_TRUE(process.waitForStarted());
    process.write(script.toUtf8());
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(60000));
    if (exitCode != nullptr) {
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

TEST(TestContainer, RunsACountdownAndAnEditFromAScript) {
    const QStringList lines = runScript(
        "# a three-second countdown, then an edit\n"
        "wall 2026-06-01T10:00:00\n"
        "load tipo=4 ImpostaCountReverse=\"00.00.03\" EnableEdit=-1\n"
        "get Tipo\n"
        "get 0x68030001   # EnableClock\n"
        "call CronoStart\n"
        "wait 1500\n"
        "get ClockToString\n"
        "wait 2000\n"
        "up 5 1 0 30 45\n"
        "get ClockToString\n"
        "put StringToClock \"24.00.00\"\n"
        "cells\n"
        "save\n");
    const QStringList expected = {
        "t=0 notify EnableClock",
        "t=0 Tipo = 4",
        "t=0 EnableClock = 0",
        "t=1500 ClockToString = \"00.00.02\"",
        "t=3000 event EndContDown",
        "t=3500 event MouseUp 1 0 30 45",
        "t=3500 ClockToString = \"00.00.01\"",
        "t=3500 error 10002 Errore proprietà StringToClock :errore nella stringa",
        "t=3500 cells 1 1 1 1 1 2 13 13 0 1 1 1",
        "t=3500 size 1680 315",
        "t=3500 BorderColor=255",
        "t=3500 ImpostaSveglia=\"hh.mm.ss\"",
        "t=3500 Tipo=4",
        "t=3500 ImpostaCountReverse=\"00.00.03\"",
        "t=3500 EnableEdit=-1",
        "t=3500 EnableClock=0",
        "t=3500 FusoOrario=0",
    };
    EXPECT_EQ(lines, expected);
}

TEST(TestContainer, ADesignedInstanceAndLinesItCannotRun) {
    const QStringList lines = runScript(
        "get Tipo\n"
        "new design\n"
        "put ImpostaSveglia \"07.30.60\"\n"
        "get ImpostaSveglia\n"
        "put ImpostaCountReverse \"25.00.00\"\n"
        "click 3\n"
        "dblclick 3\n"
        "get NoSuchMember\n"
        "call SetLocalTime \"nonsense\"\n");
    const QStringList expected = {
        "t=0 fail no instance for: get",
        "t=0 notify ImpostaSveglia",
        "t=0 ImpostaSveglia = \"hh.mm.ss\"",
        "t=0 notify ImpostaCountReverse",
        "t=0 event Click",
        "t=0 event DblClick",
        "t=0 fail no such member: NoSuchMember",
        "t=0 message \"Clock\" \"Errore Errata Ora\"",
    };
    EXPECT_EQ(lines, expected);
}

struct WaitCase {
    const char* name;
    QStringList arguments;
    QString script;
    QStringList expected;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class TestContainerWait : public ::testing::TestWithParam<WaitCase> {};

// Every case ends in a failed line, so the container exits with status 1.
TEST_P(TestContainerWait, TakesWhatATimerTakesAndRefusesTheRest) {
    const WaitCase& c = GetParam();
    int exitCode = 0;
    EXPECT_EQ(runScript(c.script, c.arguments, &exitCode), c.expected);
    EXPECT_EQ(exitCode, 1);
}

const QString kWaitUsage = QStringLiteral("t=0 fail usage: wait MS (0 to 2147483647)");

INSTANTIATE_TEST_SUITE_P(
    Arguments, TestContainerWait,
    ::testing::Values(
        WaitCase{"longest_virtual",
                 {},
                 "wait 2147483647\nwait 2147483647\nget Tipo\n",
                 {"t=4294967294 fail no instance for: get"}},
        WaitCase{"past_a_timer_real", {"--real"}, "wait 2147483648\n", {kWaitUsage}},
        WaitCase{"wraps_to_100_ms_real", {"--real"}, "wait 4294967396\n", {kWaitUsage}},
        WaitCase{"past_a_timer_virtual", {}, "wait 2147483648\n", {kWaitUsage}},
        WaitCase{"overflows_virtual_time", {}, "wait 9223372036854775807\n", {kWaitUsage}},
        WaitCase{"negative", {}, "wait -1\n", {kWaitUsage}},
        WaitCase{"signed", {}, "wait +5\n", {kWaitUsage}},
        WaitCase{"not_a_number",
                 {},
                 "wait 1e3\nwait 0x10\nwait \"5\"\nwait\nwait 5 6\n",
                 {kWaitUsage, kWaitUsage, kWaitUsage, kWaitUsage, kWaitUsage}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#endif
