#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <functional>
#include <memory>
#include <poll.h>

#include "platform/power/DBusInhibitor.h"
#include "platform/power/RecordingInhibitor.h"
#include "test_power_services.h"

namespace platform {
namespace {

using testpower::FakeLoginManager;
using testpower::FakeScreenSaver;
using testpower::PrivateBus;

// Lets the event loop deliver the bus's messages until the condition holds; the deadline
// only ends a test whose message never comes.
bool deliveredUntil(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return condition();
}

// Whether every copy of the pipe's write end is closed.
bool writeEndClosed(int readEnd) {
    pollfd entry{readEnd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLHUP);
}

// One private bus serves as both the session and the system bus; the services a test
// registers are the only ones on it.
class DBusInhibitorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
            return;
        }
        bus = new PrivateBus;
    }
    static void TearDownTestSuite() {
        delete bus;
        bus = nullptr;
    }

    void SetUp() override {
        if (!bus) {
            GTEST_SKIP() << "dbus-daemon is missing (scripts/setup-deps.sh installs it)";
        }
        ASSERT_FALSE(bus->address().isEmpty()) << "the private bus did not start";
        const QString name = QString::fromStdString(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        services = std::make_unique<QDBusConnection>(bus->connect("services-" + name));
        program = std::make_unique<QDBusConnection>(bus->connect("program-" + name));
        ASSERT_TRUE(services->isConnected());
        ASSERT_TRUE(program->isConnected());
    }
    void TearDown() override {
        inhibitor.reset();
        if (services) {
            QDBusConnection::disconnectFromBus(services->name());
            QDBusConnection::disconnectFromBus(program->name());
        }
    }

    void offerScreenSaver() {
        ASSERT_TRUE(services->registerObject("/org/freedesktop/ScreenSaver", &screenSaver,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(services->registerService("org.freedesktop.ScreenSaver"));
    }
    void offerLogin() {
        ASSERT_TRUE(services->registerObject("/org/freedesktop/login1", &login,
                                             QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(services->registerService("org.freedesktop.login1"));
    }
    DBusInhibitor& makeInhibitor() {
        inhibitor = std::make_unique<DBusInhibitor>("Veltaro", *program, *program);
        inhibitor->setOnUnavailable([this](const Status& why) { reports.append(why.reason()); });
        return *inhibitor;
    }

    static PrivateBus* bus;
    FakeScreenSaver screenSaver;
    FakeLoginManager login;
    std::unique_ptr<QDBusConnection> services;
    std::unique_ptr<QDBusConnection> program;
    std::unique_ptr<DBusInhibitor> inhibitor;
    QStringList reports;
};

PrivateBus* DBusInhibitorTest::bus = nullptr;

TEST_F(DBusInhibitorTest, TheScreenSaverIsInhibitedWithTheReasonAndReleasedWithItsCookie) {
    offerScreenSaver();
    offerLogin();
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Round 3 running");
    ASSERT_TRUE(deliveredUntil([&] { return !screenSaver.calls.isEmpty(); }));
    EXPECT_EQ(screenSaver.calls, QStringList({"Inhibit Veltaro: Round 3 running -> 41"}));
    EXPECT_TRUE(power.isInhibited());

    ASSERT_TRUE(deliveredUntil([&] { return power.holdsScreenSaver(); }));
    power.release();
    EXPECT_FALSE(power.holdsScreenSaver());
    ASSERT_TRUE(deliveredUntil([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls[1], "UnInhibit 41");
    EXPECT_FALSE(power.isInhibited());
    EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(DBusInhibitorTest, SleepIsBlockedWhileInhibitedAndTheLockClosedAtRelease) {
    offerScreenSaver();
    offerLogin();
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Contest running");
    ASSERT_TRUE(deliveredUntil([&] { return power.holdsSleepLock(); }));
    EXPECT_EQ(login.calls, QStringList({"Inhibit sleep:idle Veltaro: Contest running block"}));
    // Held: the messages that carried it are gone, the inhibitor's copy stays open.
    QCoreApplication::processEvents();
    EXPECT_FALSE(writeEndClosed(login.readEnd));

    power.release();
    EXPECT_FALSE(power.holdsSleepLock());
    EXPECT_TRUE(deliveredUntil([&] { return writeEndClosed(login.readEnd); }));
}

TEST_F(DBusInhibitorTest, AgainAndAgainIsOneInhibitAndOneRelease) {
    offerScreenSaver();
    offerLogin();
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Round 1");
    power.inhibit("Round 1 again");
    ASSERT_TRUE(deliveredUntil([&] { return power.holdsScreenSaver() && power.holdsSleepLock(); }));
    power.release();
    power.release();
    ASSERT_TRUE(deliveredUntil([&] { return screenSaver.calls.size() >= 2; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(screenSaver.calls, QStringList({"Inhibit Veltaro: Round 1 -> 41", "UnInhibit 41"}));
    EXPECT_EQ(login.calls.size(), 1);
}

TEST_F(DBusInhibitorTest, AReleaseBeforeTheAnswerLetsTheCookieGoWhenItComes) {
    offerScreenSaver();
    offerLogin();
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Round 2");
    power.release();  // before any answer can be delivered

    ASSERT_TRUE(deliveredUntil([&] { return screenSaver.calls.size() == 2; }));
    EXPECT_EQ(screenSaver.calls[1], "UnInhibit 41");
    ASSERT_TRUE(deliveredUntil([&] { return login.readEnd >= 0; }));
    EXPECT_TRUE(deliveredUntil([&] { return writeEndClosed(login.readEnd); }));
}

TEST_F(DBusInhibitorTest, WithoutTheServicesItReportsOnceAndGoesOn) {
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Round 1");
    EXPECT_TRUE(power.isInhibited());
    ASSERT_TRUE(deliveredUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(reports[0].contains("screen saver")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains("sleep")) << reports[0].toStdString();

    power.release();
    power.inhibit("Round 2");
    power.release();
    // The second round's failures are known by the time a service registered now answers.
    offerScreenSaver();
    power.inhibit("Round 3");
    ASSERT_TRUE(deliveredUntil([&] { return !screenSaver.calls.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(DBusInhibitorTest, WithoutLogindTheScreenSaverIsStillInhibitedAndSleepReported) {
    offerScreenSaver();
    DBusInhibitor& power = makeInhibitor();

    power.inhibit("Round 4");
    ASSERT_TRUE(deliveredUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(reports[0].contains("system sleep")) << reports[0].toStdString();
    EXPECT_FALSE(reports[0].contains("screen saver")) << reports[0].toStdString();
    EXPECT_EQ(screenSaver.calls, QStringList({"Inhibit Veltaro: Round 4 -> 41"}));
    EXPECT_TRUE(power.holdsScreenSaver());
}

TEST(DBusInhibitorWithoutABusTest, ReportsOnceAndGoesOn) {
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("no-bus"));
    ASSERT_FALSE(none.isConnected());
    QStringList reports;
    {
        DBusInhibitor power("Veltaro", none, none);
        power.setOnUnavailable([&](const Status& why) { reports.append(why.reason()); });

        power.inhibit("Round 1");
        ASSERT_TRUE(deliveredUntil([&] { return !reports.isEmpty(); }));
        EXPECT_TRUE(power.isInhibited());
        power.release();
        EXPECT_FALSE(power.isInhibited());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("no-bus"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("Cannot keep the computer awake: the screen saver"))
        << reports[0].toStdString();
}

TEST(RecordingInhibitorTest, LogsOnlyTheCallsThatChangeSomething) {
    RecordingInhibitor power;
    QStringList reports;
    power.setOnUnavailable([&](const Status& why) { reports.append(why.reason()); });

    power.release();
    power.inhibit("Round 1");
    power.inhibit("Round 1 again");
    power.release();
    power.reportUnavailable("no screen saver");

    EXPECT_EQ(power.calls(), QStringList({"inhibit: Round 1", "release"}));
    EXPECT_EQ(reports, QStringList({"no screen saver"}));
}

}  // namespace
}  // namespace platform
