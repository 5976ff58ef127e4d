// The time of day on the display state between rounds, in virtual time: each new minute
// published once on its boundary, none while a round runs, and the local clock's reading
// across a change of daylight saving time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/SimulatedRuntime.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/display/TimeOfDayClock.h"

namespace veltaro::display {
namespace {

// A publisher of the feed that puts the time of day on its state, as the round's does,
// and keeps what the feed passes on.
class TimeOfDayTest : public ::testing::Test {
protected:
    explicit TimeOfDayTest(QDateTime wallStart = QDateTime(QDate(2026, 6, 1), QTime(10, 0, 20)))
        : runtime(wallStart) {
        feed.subscribe([this](const DisplayState& state) {
            shown.push_back({runtime.elapsed(), state.timeOfDay});
        });
    }

    void publish() {
        DisplayState state = feed.current();
        state.current.round = round;
        clock.stamp(state);
        feed.publish(state);
    }

    struct Shown {
        qint64 atMs;
        QTime timeOfDay;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os) {
            *os << s.atMs << " " << s.timeOfDay.toString("HH:mm").toStdString();
        }
    };

    platform::SimulatedRuntime runtime;
    DisplayFeed feed;
    fai::RoundState round;
    int minuteCalls = 0;
    TimeOfDayClock clock{runtime, [this] {
                             ++minuteCalls;
                             publish();
                         }};
    std::vector<Shown> shown;
};

TEST_F(TimeOfDayTest, PublishesEachNewMinuteOnItsBoundaryAndNothingWhileARoundRuns) {
    publish();
    runtime.advance(40'000 - 1);
    EXPECT_EQ(minuteCalls, 0);
    runtime.advance(1 + 80'000);  // to 10:02:20
    // START at 10:02:20: no time of day, and no minute's call until the round ends.
    round.status = fai::RoundStatus::Running;
    round.phase = fai::PhaseKind::Preparation;
    publish();
    runtime.advance(5 * 60'000 + 30'000);  // to 10:07:50
    EXPECT_EQ(minuteCalls, 2);
    round.status = fai::RoundStatus::Finished;
    round.phase.reset();
    publish();
    runtime.advance(10'000);
    EXPECT_EQ(minuteCalls, 3);
    EXPECT_EQ(shown, (std::vector<Shown>{{0, QTime(10, 0)},
                                         {40'000, QTime(10, 1)},
                                         {100'000, QTime(10, 2)},
                                         {120'000, QTime()},
                                         {450'000, QTime(10, 7)},
                                         {460'000, QTime(10, 8)}}));
    // Ended, nothing more.
    clock.stop();
    runtime.advance(5 * 60'000);
    EXPECT_EQ(minuteCalls, 3);
}

// The wall clock set back mid-minute: the minute's call that falls on the old boundary
// reads the clock again and arms for the new one.
TEST_F(TimeOfDayTest, FindsTheMinutesBoundaryAgainAfterTheClockIsSet) {
    publish();
    runtime.setLocalNow(QDateTime(QDate(2026, 6, 1), QTime(9, 30, 50)));
    runtime.advance(40'000);  // 9:31:30 on the new clock
    runtime.advance(30'000);  // 9:32:00
    EXPECT_EQ(shown, (std::vector<Shown>{
                         {0, QTime(10, 0)}, {40'000, QTime(9, 31)}, {70'000, QTime(9, 32)}}));
}

// The time zone of the process for one test, put back after it.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* was = std::getenv("TZ")) {
            previous_ = was;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~LocalZone() {
        previous_ ? setenv("TZ", previous_->c_str(), 1) : unsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    std::optional<std::string> previous_;
};

struct DaylightCase {
    const char* name;
    QDateTime instant;  // 30 s before the change
    QTime before;       // the local time of day then
    QTime after;        // and a minute later
    friend void PrintTo(const DaylightCase& c, std::ostream* os) { *os << c.name; }
};

class DaylightSavingTest : public ::testing::TestWithParam<DaylightCase> {};

// The boards show the local clock's reading: the new one at the first minute after the
// change.
TEST_P(DaylightSavingTest, ShowsTheNewLocalTimeAtTheNextMinute) {
    const LocalZone rome("Europe/Rome");
    const DaylightCase& c = GetParam();
    platform::SimulatedRuntime runtime(c.instant.toLocalTime());
    DisplayFeed feed;
    TimeOfDayClock clock(runtime, [&] {
        DisplayState state = feed.current();
        clock.stamp(state);
        feed.publish(state);
    });
    DisplayState state;
    clock.stamp(state);
    feed.publish(state);
    EXPECT_EQ(feed.current().timeOfDay, c.before);
    runtime.advance(30'000);
    EXPECT_EQ(feed.current().timeOfDay, c.after);
}

// Rome's changes of 2026, at 1:00 UTC: forward from 2:00 to 3:00 in March, back from
// 3:00 to 2:00 in October.
INSTANTIATE_TEST_SUITE_P(
    RomesChanges, DaylightSavingTest,
    ::testing::Values(DaylightCase{"Spring",
                                   QDateTime(QDate(2026, 3, 29), QTime(0, 59, 30), Qt::UTC),
                                   QTime(1, 59), QTime(3, 0)},
                      DaylightCase{"Autumn",
                                   QDateTime(QDate(2026, 10, 25), QTime(0, 59, 30), Qt::UTC),
                                   QTime(2, 59), QTime(2, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltaro::display
