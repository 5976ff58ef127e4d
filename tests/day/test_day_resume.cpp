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
    const auto position =
        resumePosition(store->contest(), valueOf(store->recentProgress(kResumeProgressRows)),
                       settings, runtime.localNow().toMSecsSinceEpoch());
    ASSERT_TRUE(position);
    makeDay(settings).resume(*position);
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
    [](const auto& info) { return "Case" + std::to_string(info.index); });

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

TEST(ResumeWithoutRows, NothingToResume) {
    veltaro::contest::Contest contest;
    EXPECT_FALSE(resumePosition(contest, {}, {}, 0));
    EXPECT_FALSE(resumePosition(contest, {{1, "A", PhaseKind::Preparation, 0}}, {}, 0));
}

}  // namespace
}  // namespace day_testing
