// A serial port showing the display feed: one write per change of what it shows (the time
// of day's minute between rounds), on the clock it follows, and nothing while it is closed
// or off.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/serial/RecordingSerialPort.h"
#include "platform/time/SimulatedRuntime.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/display/SerialDisplay.h"

namespace veltaro::display {
namespace {

GroupClock running(fai::PhaseKind phase, int secondsLeft, int roundNumber = 0,
                   const char* group = "") {
    GroupClock c;
    c.round.status = fai::RoundStatus::Running;
    c.round.phase = phase;
    c.round.secondsLeft = secondsLeft;
    c.roundNumber = roundNumber;
    c.group = group;
    c.groupNumber = veltaro::contest::groupNumber(group, 0);
    return c;
}

// A state with that clock in the air and nothing else.
DisplayState inTheAir(const GroupClock& clock) {
    DisplayState state;
    state.current = clock;
    return state;
}

class SerialDisplayTest : public ::testing::Test {
protected:
    SerialDisplayTest() : port([this] { return qint64(runtime.tickCount()); }) { (void)port.open(); }

    QList<QByteArray> written() const {
        QList<QByteArray> bytes;
        for (const auto& write : port.writes()) {
            bytes.append(write.bytes);
        }
        return bytes;
    }

    platform::SimulatedRuntime runtime;
    platform::RecordingSerialPort port;
    DisplayFeed feed;
};

TEST_F(SerialDisplayTest, WritesEachChangeOfItsMessageOnce) {
    SerialDisplay display(port, feed, runtime);
    display.setFormat(SerialFormat::Extended);
    port.clear();
    feed.publish(inTheAir(running(fai::PhaseKind::Preparation, 45)));
    // The next group's pilots change nothing this board shows.
    DisplayState named = inTheAir(running(fai::PhaseKind::Preparation, 45));
    named.next.pilots = QStringList{"Rossi"};
    feed.publish(named);
    feed.publish(inTheAir(running(fai::PhaseKind::TestWindow, 45)));  // PT on this board as well
    feed.publish(inTheAir(running(fai::PhaseKind::TestWindow, 44)));
    EXPECT_EQ(written(), (QList<QByteArray>{"R00G00T0045PT\r", "R00G00T0044PT\r"}));
}

TEST_F(SerialDisplayTest, FollowsTheOverlappingPreparationWhileThereIsOne) {
    SerialDisplay display(port, feed, runtime);
    display.setFormat(SerialFormat::Extended);
    display.setFollowed(FollowedClock::Overlapping);
    port.clear();
    DisplayState state = inTheAir(running(fai::PhaseKind::WorkingTime, 100, 2, "A"));
    feed.publish(state);
    state.current.round.secondsLeft = 99;
    state.overlapping = running(fai::PhaseKind::Preparation, 300, 2, "B");
    feed.publish(state);
    state.current.round.secondsLeft = 98;  // the group in the air: not this board's
    feed.publish(state);
    state.overlapping->round.secondsLeft = 299;
    feed.publish(state);
    EXPECT_EQ(written(),
              (QList<QByteArray>{"R02G01T0140WT\r", "R02G02T0500PT\r", "R02G02T0459PT\r"}));
}

// Between rounds a new minute is a new message on a board that shows the time of day,
// and none on one that shows the ready time.
TEST_F(SerialDisplayTest, WritesEachNewMinuteBetweenRoundsWhereTheFormatShowsIt) {
    platform::RecordingSerialPort classicPort([] { return qint64(0); });
    (void)classicPort.open();
    SerialDisplay extended(port, feed, runtime);
    extended.setFormat(SerialFormat::Extended);
    SerialDisplay classic(classicPort, feed, runtime);
    classic.setFormat(SerialFormat::Classic);
    DisplayState idle;
    idle.current.round.secondsLeft = 30;
    feed.publish(idle);
    port.clear();
    classicPort.clear();
    for (const QTime minute : {QTime(9, 59), QTime(10, 0)}) {
        idle.timeOfDay = minute;
        feed.publish(idle);
    }
    EXPECT_EQ(written(), (QList<QByteArray>{"R00G00T0959DT\r", "R00G00T1000DT\r"}));
    EXPECT_TRUE(classicPort.writes().isEmpty());
}

TEST_F(SerialDisplayTest, SendsNothingWhileClosedOrOffAndTheStateAgainOnceOpenOrOn) {
    (void)port.close();
    SerialDisplay display(port, feed, runtime);
    display.setFormat(SerialFormat::MinutesSeconds);
    feed.publish(inTheAir(running(fai::PhaseKind::WorkingTime, 10)));
    EXPECT_TRUE(std::none_of(port.events().begin(), port.events().end(), [](const auto& e) {
        return e.kind == platform::RecordingSerialPort::Event::Kind::WriteFailed;
    }));
    (void)port.open();
    display.portOpened();
    display.setOn(false);
    feed.publish(inTheAir(running(fai::PhaseKind::WorkingTime, 9)));
    display.setOn(true);
    EXPECT_EQ(written(), (QList<QByteArray>{"0010\r", "0009\r"}));
}

TEST_F(SerialDisplayTest, AFormatTakesItsLineSettingsAndShowsTheStateAtOnce) {
    feed.publish(inTheAir(running(fai::PhaseKind::LandingWindow, 30)));
    SerialDisplay display(port, feed, runtime);
    display.setFormat(SerialFormat::Pandora);
    EXPECT_EQ(port.settings(), "19200,n,8,1");
    display.setFormat(SerialFormat::Classic);
    EXPECT_EQ(port.settings(), "9600,n,8,1");
    // Its Pandora line, not yet due, is not sent in the classic format.
    runtime.advance(200);
    EXPECT_EQ(written(), (QList<QByteArray>{"R00G00T0030LT\r", "A0030\r"}));
}

// The Pandora devices take the extended line first and the Pandora line a tenth of a
// second later, each a line of its own ended by CR; a second's lines come before the
// next's, and a newer extended line within the tenth is followed by its own Pandora line.
TEST_F(SerialDisplayTest, PandoraSendsTheExtendedLineThenItsPandoraLineATenthLater) {
    SerialDisplay display(port, feed, runtime);
    display.setFormat(SerialFormat::Pandora);
    port.clear();
    GroupClock clock = running(fai::PhaseKind::WorkingTime, 600, 2, "B");
    clock.round.taskId = QStringLiteral("A10");
    const qint64 start = runtime.tickCount();
    feed.publish(inTheAir(clock));
    runtime.advance(99);
    EXPECT_EQ(written(), (QList<QByteArray>{"R02G02T1000WT\r"}));
    runtime.advance(1);
    EXPECT_EQ(written(), (QList<QByteArray>{"R02G02T1000WT\r", "P|02|02|0|A(10) - Last flight 10:00\r"}));
    ASSERT_EQ(port.writes().size(), 2);
    EXPECT_EQ(port.writes()[1].atMs - port.writes()[0].atMs, kPandoraLineDelayMs);
    runtime.advance(900);
    clock.round.secondsLeft = 599;
    feed.publish(inTheAir(clock));
    runtime.advance(50);
    clock.round.secondsLeft = 598;  // a newer line within the tenth
    feed.publish(inTheAir(clock));
    runtime.advance(500);
    EXPECT_EQ(written().mid(2),
              (QList<QByteArray>{"R02G02T0959WT\r", "R02G02T0958WT\r",
                                 "P|02|02|0|A(10) - Last flight 10:00\r"}));
    EXPECT_EQ(port.writes().last().atMs - start, 1000 + 50 + kPandoraLineDelayMs);
}

}  // namespace
}  // namespace veltaro::display

namespace veltaro::display {
namespace {

// The program's own board, port 1, shows what the big display shows: the classic round's
// clock at each change of the big display (the same digits again included), else the
// clock in the air (an F3K round's time, a contest day's count between its groups).
TEST_F(SerialDisplayTest, TheOwnBoardInTheClassicFormatFollowsTheBigDisplay) {
    SerialDisplay display(port, feed, runtime);
    display.setMirrorsBigDisplay(true);
    port.clear();
    DisplayState classic = inTheAir(running(fai::PhaseKind::WorkingTime, 30));
    classic.classicClock = ClassicReading{"00.09.35", 1};
    feed.publish(classic);
    classic.classicClock = ClassicReading{"00.09.35", 2};  // the same reading, a new change
    feed.publish(classic);
    classic.current.round.secondsLeft = 29;  // the rest of the state moves no message
    feed.publish(classic);
    // A port opened anew sends nothing until the next change, as the classic line never has.
    display.portOpened();
    classic.classicClock = ClassicReading{"00.09.34", 3};
    feed.publish(classic);
    const QList<QByteArray> classicLine{"A0935\r", "A0935\r", "A0934\r"};
    EXPECT_EQ(written(), classicLine);

    feed.publish(inTheAir(running(fai::PhaseKind::Preparation, 195)));
    DisplayState between;
    between.current.round.status = fai::RoundStatus::Finished;
    between.current.round.secondsLeft = 125;
    between.next.roundNumber = 2;
    between.next.group = "B";
    feed.publish(between);
    EXPECT_EQ(written().mid(classicLine.size()), (QList<QByteArray>{"A0315\r", "A0205\r"}));
}

}  // namespace
}  // namespace veltaro::display
