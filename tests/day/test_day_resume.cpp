#include "DayFixture.h"

namespace day_testing {
namespace {

using veltaro::day::DayPosition;
using veltaro::day::GroupStart;
using veltaro::day::kResumeProgressRows;
using veltaro::day::resumePosition;

struct ResumeCase {
    const char* what;
    bool overlap;
    qint64 stopAtMs;  // from the day's start, when the program stops
    qint64 downMs;    // how long until it starts again
};

// A day stopped and taken up again against the same day run without a stop: from the
// restart on, the same cues and phases within a second.
class ResumeTest : public DayFixture, public ::testing::WithParamInterface<ResumeCase> {
protected:
    // The cues (not the call-ups) from fromMs on, as (ms, name).
    static std::vector<std::pair<qint64, QString>> cuesOf(const DayFixture& f,
                                                          const platform::RecordingSoundPlayer& p,
                                                          qint64 fromMs) {
        std::vector<std::pair<qint64, QString>> cues;
        for (const auto& request : p.requests()) {
            if (request.atMs >= fromMs && !f.said.contains(request.fileName)) {
                cues.push_back({request.atMs, f.what(request)});
            }
        }
        return cues;
    }
};

TEST_P(ResumeTest, TheDayResumesAtTheRightGroupAndPhaseWithinASecond) {
    const ResumeCase& c = GetParam();
    DaySettings settings;
    settings.overlap = c.overlap;
    constexpr qint64 kHorizonMs = 2'600'000;

    // The day as it runs without a stop, in a store and a time of its own.
    auto reference = ContestStore::create(dir.filePath("reference.veltaro"), store->contest());
    ASSERT_TRUE(reference);
    platform::SimulatedRuntime referenceTime;
    platform::RecordingSoundPlayer referencePlayer{[&] { return referenceTime.elapsed(); }};
    veltaro::display::DisplayFeed referenceFeed;
    {
        ContestDay whole(referenceTime, referencePlayer, **reference, *names, referenceFeed,
                         veltaro::fai::VoicePack(dir.filePath("voice")),
                         veltaro::fai::CueProfile::standard(), settings);
        whole.start();
        referenceTime.advance(kHorizonMs);
    }

    makeDay(settings).start();
    runtime.advance(c.stopAtMs);
    day.reset();
    runtime.advance(c.downMs);
    const qint64 restartMs = runtime.elapsed();
    const auto position = makeDay(settings).resumable();
    ASSERT_TRUE(position);
    day->resume(*position);
    runtime.advance(kHorizonMs - restartMs);

    const auto expected = cuesOf(*this, referencePlayer, restartMs + 1000);
    const auto resumed = cuesOf(*this, player, restartMs + 1000);
    ASSERT_EQ(resumed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(resumed[i].second, expected[i].second) << i;
        EXPECT_LT(std::abs(resumed[i].first - expected[i].first), 1000) << i;
    }
    // The phases begun from the restart on (those begun while the program was down are
    // recorded only for the groups it takes up).
    const qint64 restartWallMs = wallStartMs + restartMs;
    const auto fromRestart = [restartWallMs](QList<veltaro::contest::Progress> rows) {
        rows.removeIf([&](const auto& row) { return row.startedAtMs < restartWallMs; });
        return rows;
    };
    const auto expectedRows = fromRestart(valueOf((*reference)->recentProgress(1000)));
    const auto resumedRows = fromRestart(valueOf(store->recentProgress(1000)));
    ASSERT_EQ(resumedRows.size(), expectedRows.size());
    for (qsizetype i = 0; i < expectedRows.size(); ++i) {
        EXPECT_EQ(resumedRows[i].group, expectedRows[i].group) << i;
        EXPECT_EQ(resumedRows[i].phase, expectedRows[i].phase) << i;
        EXPECT_LT(std::abs(resumedRows[i].startedAtMs - expectedRows[i].startedAtMs), 1000) << i;
    }
}

// The first group's round (A7) runs 0..750 s, the second's preparation from 870 s without
// overlap, from 540 s with it.
INSTANTIATE_TEST_SUITE_P(
    Table, ResumeTest,
    ::testing::Values(
        ResumeCase{"mid preparation", false, 100'300, 20'000},
        ResumeCase{"mid working time, off the second", false, 400'600, 2'700},
        ResumeCase{"in the landing window", false, 735'000, 5'000},
        ResumeCase{"in the gap", false, 760'000, 30'000},
        ResumeCase{"down past the landing into the next preparation", false, 600'000, 400'000},
        ResumeCase{"during an overlapping preparation", true, 600'500, 3'000},
        ResumeCase{"down from the working time into the overlap", true, 500'000, 100'000},
        ResumeCase{"in a task C round's attempts", false, 2'100'000, 4'000}),
    [](const auto& info) { return caseName(info); });

class ResumeAfterLongStop : public DayFixture {};

TEST_F(ResumeAfterLongStop,
       AGroupNeverCalledWhoseWorkingTimeWouldHaveBegunStartsFromItsPreparation) {
    makeDay().start();
    runtime.advance(400'000);
    day.reset();
    runtime.advance(1'200'000);  // the second group's working time would have begun at 1170 s
    const qint64 nowMs = runtime.localNow().toMSecsSinceEpoch();
    const auto position = resumePosition(
        store->contest(), valueOf(store->recentProgress(kResumeProgressRows)), {}, nowMs);
    ASSERT_TRUE(position);
    EXPECT_EQ(*position, (DayPosition{{GroupStart{1, nowMs, 300}}, std::nullopt, -1}));

    const qint64 restartMs = runtime.elapsed();
    makeDay().resume(*position);
    runtime.advance(10'000);
    ASSERT_FALSE(player.requests().isEmpty());
    EXPECT_EQ(sounds(restartMs).front(), std::to_string(restartMs) + " Round 1, gruppo 2");
    EXPECT_EQ(valueOf(store->lastProgress())->startedAtMs, nowMs);
}

struct PositionCase {
    const char* what;
    bool overlap;
    // The rows, (slot, phase, s from the day's origin), oldest first.
    std::vector<std::tuple<int, PhaseKind, int>> rows;
    int nowSeconds;
    DayPosition position;  // its times in s from the origin
};

class ResumePositions : public DayFixture, public ::testing::WithParamInterface<PositionCase> {};

// The first group (A7): preparation 0, test window 195, no-fly 240, working time 300,
// landing window 720 to 750 s.
TEST_P(ResumePositions, FollowTheDayFromItsLastRows) {
    const PositionCase& c = GetParam();
    const qint64 origin = wallStartMs;
    const auto order = veltaro::day::slotsOf(store->contest());
    QList<veltaro::contest::Progress> rows;
    for (const auto& [slot, phase, seconds] : c.rows) {
        const auto& round = store->contest().rounds()[order[slot].round - 1];
        rows.append({order[slot].round, round.groups[order[slot].group].name, phase,
                     origin + seconds * 1000LL});
    }
    DayPosition expected = c.position;
    for (GroupStart& start : expected.running) {
        start.atMs = origin + start.atMs * 1000;
    }
    if (expected.waiting) {
        expected.waiting->atMs = origin + expected.waiting->atMs * 1000;
    }
    DaySettings settings;
    settings.overlap = c.overlap;
    EXPECT_EQ(resumePosition(store->contest(), rows, settings, origin + c.nowSeconds * 1000LL),
              expected);
}

const std::vector<std::tuple<int, PhaseKind, int>> kFirstGroupFlown{
    {0, PhaseKind::Preparation, 0},
    {0, PhaseKind::TestWindow, 195},
    {0, PhaseKind::NoFly, 240},
    {0, PhaseKind::WorkingTime, 300},
    {0, PhaseKind::LandingWindow, 720}};
const std::vector<std::tuple<int, PhaseKind, int>> kFirstGroupInItsWorkingTime(
    kFirstGroupFlown.begin(), kFirstGroupFlown.begin() + 4);

std::vector<std::tuple<int, PhaseKind, int>> withNextPreparationAt(int seconds) {
    auto rows = kFirstGroupInItsWorkingTime;
    rows.push_back({1, PhaseKind::Preparation, seconds});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResumePositions,
    ::testing::Values(
        PositionCase{"in the working time",
                     false,
                     kFirstGroupInItsWorkingTime,
                     400,
                     {{{0, 0, 300}}, std::nullopt, -1}},
        PositionCase{"in the gap", false, kFirstGroupFlown, 800, {{}, GroupStart{1, 870, 300}, 0}},
        PositionCase{"flown again from its preparation",
                     false,
                     {{0, PhaseKind::Preparation, 0},
                      {0, PhaseKind::TestWindow, 195},
                      {0, PhaseKind::Preparation, 200}},
                     500,
                     {{{0, 200, 300}}, std::nullopt, -1}},
        // The next preparation's moment (540 s) passed with no row for it: held, it starts now.
        PositionCase{"held past an overlapping preparation",
                     true,
                     kFirstGroupFlown,
                     800,
                     {{{1, 800, 300}}, std::nullopt, -1}},
        // At 540 s, three minutes before the working time ends, to the gap after 750 s.
        PositionCase{"an overlapping preparation",
                     true,
                     withNextPreparationAt(540),
                     700,
                     {{{0, 0, 300}, {1, 540, 330}}, std::nullopt, -1}},
        // Skipped to at 400 s, before the overlap's moment: the group before it is not flying.
        PositionCase{"skipped to",
                     true,
                     withNextPreparationAt(400),
                     500,
                     {{{1, 400, 300}}, std::nullopt, -1}},
        // The last group's round ended: nothing is left.
        PositionCase{"the day over",
                     false,
                     {{11, PhaseKind::Preparation, 0}, {11, PhaseKind::TestWindow, 195}},
                     5000,
                     {{}, std::nullopt, 11}}),
    [](const auto& info) { return caseName(info); });

TEST(ResumeWithoutRows, NothingToResume) {
    veltaro::contest::Contest contest;
    EXPECT_FALSE(resumePosition(contest, {}, {}, 0));
    EXPECT_FALSE(resumePosition(contest, {{1, "A", PhaseKind::Preparation, 0}}, {}, 0));
}

}  // namespace
}  // namespace day_testing
