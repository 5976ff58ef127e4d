#include <gtest/gtest.h>

#include "veltaro/day/DaySchedule.h"
#include "veltaro/fai/TaskCatalogue.h"

namespace {

using veltaro::day::DaySettings;
using veltaro::day::followingStart;
using veltaro::day::followingStartAt;
using veltaro::day::GroupStart;
using veltaro::day::warningAtMs;

struct FollowingCase {
    const char* taskInAir;
    bool overlap;
    int gapSeconds;
    // From the start of the round in the air (a preparation of 300 s).
    qint64 nextAtMs;
    int nextPreparation;
    qint64 warningAtMs;
};

class FollowingGroup : public ::testing::TestWithParam<FollowingCase> {};

// A7: working time 300..720 s, landing to 750 s. C3: attempts launched at 300, 573 and
// 846 s (each 3 s of launch signal, 180 s of window, 30 s of landing, then 60 s before the
// next), the last window to 1029 s, landing to 1059 s.
TEST_P(FollowingGroup, StartsAfterTheGapOrThreeMinutesBeforeTheWorkingTimeEnds) {
    const FollowingCase& c = GetParam();
    const QDateTime start(QDate(2026, 6, 1), QTime(9, 0));
    const auto air = veltaro::fai::plan(*veltaro::fai::TaskCatalogue::find(QString(c.taskInAir)),
                                        veltaro::fai::CueProfile::standard(), start);
    DaySettings settings;
    settings.overlap = c.overlap;
    settings.gapSeconds = c.gapSeconds;
    const qint64 origin = start.toMSecsSinceEpoch();
    EXPECT_EQ(followingStart(air, 4, settings),
              (GroupStart{4, origin + c.nextAtMs, c.nextPreparation}));
    EXPECT_EQ(warningAtMs(air) - origin, c.warningAtMs);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowingGroup,
    ::testing::Values(FollowingCase{"A7", false, 120, 870'000, 300, 570'000},
                      FollowingCase{"A7", false, 0, 750'000, 300, 570'000},
                      // The working time follows the landing window and the gap: 720 + 30 + 120.
                      FollowingCase{"A7", true, 120, 540'000, 330, 570'000},
                      // Never shorter than the rules' preparation.
                      FollowingCase{"A7", true, 0, 540'000, 300, 570'000},
                      FollowingCase{"C3", false, 120, 1'179'000, 300, 879'000},
                      // At the last attempt's launch signal: 213 s to the landing's end.
                      FollowingCase{"C3", true, 60, 846'000, 300, 879'000},
                      FollowingCase{"C3", true, 200, 846'000, 413, 879'000}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(FollowingGroupLate, OverlapsOnlyWhileTheGroupInTheAirStillFlies) {
    const QDateTime start(QDate(2026, 6, 1), QTime(9, 0));
    const qint64 origin = start.toMSecsSinceEpoch();
    const auto air = veltaro::fai::plan(*veltaro::fai::TaskCatalogue::find(u"A7"),
                                        veltaro::fai::CueProfile::standard(), start);
    DaySettings settings;
    settings.overlap = true;
    settings.preparationSeconds = 360;
    // Let go 100 s before the landing window ends: to its end and the gap, 220 s, is shorter.
    EXPECT_EQ(followingStartAt(air, 1, origin + 650'000, settings),
              (GroupStart{1, origin + 650'000, 360}));
    EXPECT_EQ(followingStartAt(air, 1, origin + 400'000, settings),
              (GroupStart{1, origin + 400'000, 470}));
    EXPECT_EQ(followingStartAt(air, 1, origin + 760'000, settings),
              (GroupStart{1, origin + 760'000, 360}));
}

// A set start is typed as a time of today, with or without its leading zero or seconds;
// one not a time, or already past (its very second included), is refused with the reason.
TEST(SetStart, IsATimeOfTodayStillToCome) {
    const QDateTime now(QDate(2026, 6, 1), QTime(8, 40, 0));
    const auto at = [&](int h, int m, int s) { return QDateTime(now.date(), QTime(h, m, s)).toMSecsSinceEpoch(); };
    struct Case {
        const char* typed;
        qint64 atMs;  // 0: refused
        const char* reason;
    };
    const Case cases[] = {
        {"09:00", at(9, 0, 0), ""},
        {" 9:00 ", at(9, 0, 0), ""},
        {"09:00:30", at(9, 0, 30), ""},
        {"23:59:59", at(23, 59, 59), ""},
        {"08:40", 0, "le 08:40 sono passate (ora 08:40)"},
        {"7:15", 0, "le 07:15 sono passate (ora 08:40)"},
        {"24:00", 0, "non è un'ora"},
        {"9.00", 0, "non è un'ora"},
        {"", 0, "non è un'ora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const platform::Result<qint64> set = veltaro::day::setStartOf(QString::fromLatin1(c.typed), now);
        if (c.atMs != 0) {
            ASSERT_TRUE(set) << set.reason().toStdString();
            EXPECT_EQ(*set, c.atMs);
        } else {
            ASSERT_FALSE(set);
            EXPECT_TRUE(set.reason().contains(QString::fromUtf8(c.reason))) << set.reason().toStdString();
        }
    }
}

}  // namespace
