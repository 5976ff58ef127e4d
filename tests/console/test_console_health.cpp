// The outputs' health as the console shows it, from what each part exposes.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "platform/power/RecordingInhibitor.h"
#include "platform/serial/RecordingSerialPort.h"
#include "tests/console/HealthDoubles.h"
#include "veltaro/console/OutputHealth.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/display/SerialDisplay.h"

namespace {

using veltaro::console::HealthSources;
using veltaro::console::OutputHealth;
using Level = OutputHealth::Level;
using console_testing::ScheduledRuntime;
using console_testing::ServerSoundPlayer;

class OutputHealthTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        veltaro::contest::Contest contest("Health");
        ASSERT_TRUE(contest.addPilot({1, "Uno"}));
        auto created = veltaro::contest::ContestStore::create(dir.filePath("day.veltaro"), contest);
        ASSERT_TRUE(created) << created.reason().toStdString();
        store = *created;
        ASSERT_TRUE(port.open());
    }

    // The entry of that name.
    OutputHealth entry(const QString& name, std::optional<qint64> freeBytes = std::nullopt) {
        const HealthSources sources{&port, nullptr, nullptr, &keepAwake, &display, nullptr,
                                    &sound, &runtime, {}};
        for (const OutputHealth& health : veltaro::console::healthOf(sources, store, freeBytes)) {
            if (health.name == name) {
                return health;
            }
        }
        return {};
    }
    // A new second of the round for the display to write.
    void nextSecond() {
        state.current.round.secondsLeft -= 1;
        feed.publish(state);
    }

    QTemporaryDir dir;
    ScheduledRuntime runtime;
    veltaro::display::DisplayFeed feed{runtime};
    platform::RecordingSerialPort port{[this] { return qint64(runtime.tickCount()); }};
    veltaro::display::SerialDisplay display{port, feed, runtime};
    platform::RecordingInhibitor keepAwake;
    ServerSoundPlayer sound;
    std::shared_ptr<veltaro::contest::ContestStore> store;
    veltaro::display::DisplayState state;
};

// A line that stops taking the messages (the board's end stopped reading) shows its port
// stuck while it stays open, and open again at the first message it takes.
TEST_F(OutputHealthTest, APortWhoseLineRefusesTheMessagesIsStuck) {
    state.current.round.status = veltaro::fai::RoundStatus::Running;
    state.current.round.secondsLeft = 600;
    nextSecond();
    EXPECT_EQ(entry("PORTA 1").word, "APERTA");
    port.holdLine(true);
    nextSecond();
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(entry("PORTA 1").word, "BLOCCATA");
    EXPECT_EQ(entry("PORTA 1").level, Level::Fault);
    port.holdLine(false);
    nextSecond();
    EXPECT_EQ(entry("PORTA 1").word, "APERTA");
    port.unplug();
    nextSecond();
    EXPECT_EQ(entry("PORTA 1").word, "CHIUSA");
}

// The sound server, the engine's priority and the disk under the store, each as a word
// on its level; the parts that cannot tell show nothing, or say so.
TEST_F(OutputHealthTest, TheSoundServerTheEnginesPriorityAndTheDisk) {
    struct Case {
        std::optional<bool> reachable;
        std::optional<bool> realtime;
        std::optional<qint64> freeBytes;
        QString soundWord;
        Level sound;
        QString priorityWord;  // empty: not shown
        Level priority;
        Level disk;  // the disk's entry, when freeBytes is known
    };
    const qint64 mb = 1 << 20;
    const QList<Case> cases{
        {std::nullopt, std::nullopt, std::nullopt, "NON PROVATO", Level::Warning, {}, Level::Ok, Level::Ok},
        {true, true, 40LL << 30, "PRONTO", Level::Ok, "ALTA", Level::Ok, Level::Ok},
        {false, false, veltaro::console::kLowDiskBytes - mb, "ASSENTE", Level::Fault, "NORMALE", Level::Warning,
         Level::Warning},
        {true, true, veltaro::console::kFullDiskBytes - mb, "PRONTO", Level::Ok, "ALTA", Level::Ok, Level::Fault},
    };
    for (const Case& c : cases) {
        sound.reachable = c.reachable;
        runtime.realtime = c.realtime;
        const std::string what = c.soundWord.toStdString() + "/" + c.priorityWord.toStdString();
        EXPECT_EQ(entry("AUDIO").word, c.soundWord) << what;
        EXPECT_EQ(entry("AUDIO").level, c.sound) << what;
        EXPECT_EQ(entry("PRIORITÀ").word, c.priorityWord) << what;
        if (!c.priorityWord.isEmpty()) {
            EXPECT_EQ(entry("PRIORITÀ").level, c.priority) << what;
            EXPECT_EQ(entry("PRIORITÀ").detail, runtime.scheduling()) << what;
        }
        const OutputHealth disk = entry("DISCO", c.freeBytes);
        EXPECT_EQ(disk.name.isEmpty(), !c.freeBytes) << what;
        if (c.freeBytes) {
            EXPECT_EQ(disk.level, c.disk) << what;
            EXPECT_TRUE(disk.detail.contains(dir.path())) << disk.detail.toStdString();
        }
    }
}

// Read from the file system by default: the test's folder has room.
TEST_F(OutputHealthTest, TheDisksFreeSpaceIsReadBesideTheStore) {
    const std::optional<qint64> free = veltaro::console::freeBytesFor({}, store->path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    HealthSources told;
    told.freeBytes = [](const QString&) { return std::optional<qint64>(123); };
    EXPECT_EQ(veltaro::console::freeBytesFor(told, store->path()), 123);
}

}  // namespace
