#include "DayFixture.h"

namespace day_testing {
namespace {

using veltaro::contest::OperatorAction;
using veltaro::day::DayPosition;
using veltaro::day::DayStatus;
using veltaro::day::GroupStart;
using veltaro::day::kResumeProgressRows;
using veltaro::day::resumePosition;

// The fixture's day run from its start to horizonMs with nothing in its way, in a store
// and a time of its own: what a day stopped or moved is held against.
struct ReferenceDay {
    ReferenceDay(const DayFixture& f, const DaySettings& settings, qint64 horizonMs) {
        auto created =
            ContestStore::create(f.dir.filePath("reference.veltaro"), f.store->contest());
        EXPECT_TRUE(created) << created.reason().toStdString();
        if (!created) {
            return;
        }
        store = *created;
        ContestDay whole(time, player, *store, *f.names, feed,
                         veltaro::fai::VoicePack(f.dir.filePath("voice")),
                         veltaro::fai::CueProfile::standard(), settings);
        whole.start();
        time.advance(horizonMs);
    }

    std::shared_ptr<ContestStore> store;
    platform::SimulatedRuntime time;
    platform::RecordingSoundPlayer player{[this] { return time.elapsed(); }};
    veltaro::display::DisplayFeed feed;
};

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

    // The day as it runs without a stop.
    const ReferenceDay reference(*this, settings, kHorizonMs);
    const platform::RecordingSoundPlayer& referencePlayer = reference.player;

    makeDay(settings).start();
    runtime.advance(c.stopAtMs);
    day.reset();
    runtime.advance(c.downMs);
    const qint64 restartMs = runtime.elapsed();
    const auto position = makeDay(settings).resumable();
    ASSERT_TRUE(position);
    // The window's own state in the feed, as the program has it at start-up: whoever
    // shows the day on hearing from it must find the resumed state there already.
    feed.publish({});
    std::optional<veltaro::display::DisplayState> firstHeard;
    day->setListener([&] {
        if (!firstHeard) {
            firstHeard = feed.current();
        }
    });
    day->resume(*position);
    ASSERT_TRUE(firstHeard);
    EXPECT_GT(firstHeard->current.roundNumber, 0);
    EXPECT_EQ(*firstHeard, feed.current());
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
    const auto expectedRows = fromRestart(valueOf(reference.store->recentProgress(1000)));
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

struct ClockJumpCase {
    const char* what;
    bool overlap;
    qint64 atMs;    // from the day's start, when the tick counter leaves the wall clock
    qint64 jumpMs;  // how far the wall clock moves meanwhile: a suspend, or the clock set
    friend void PrintTo(const ClockJumpCase& c, std::ostream* os) { *os << c.what; }
};

// The computer sleeps (its tick counter stops while the wall clock goes on) or has its
// clock set while the day runs: within two seconds the day is where the same day run on
// the wall clock is, cue for cue to the clock watch's interval, nothing sounds meanwhile,
// and the operator and the log are told.
class ClockJumps : public DayFixture, public ::testing::WithParamInterface<ClockJumpCase> {};

TEST_P(ClockJumps, TheDayTakesItsPlaceAgainFromTheWallClock) {
    const ClockJumpCase& c = GetParam();
    DaySettings settings;
    settings.overlap = c.overlap;
    constexpr qint64 kHorizonMs = 1'800'000;

    // The same day on the wall clock alone.
    const ReferenceDay reference(*this, settings, kHorizonMs + c.jumpMs);
    const platform::RecordingSoundPlayer& referencePlayer = reference.player;

    ContestDay& d = makeDay(settings);
    QStringList told;
    d.setOnNotice([&](const QString& text) { told.append(text); });
    d.start();
    runtime.advance(c.atMs);
    // Whole seconds, as the simulated wall clock is set.
    ASSERT_EQ((wallStartMs + c.atMs + c.jumpMs) % 1000, 0);
    runtime.setLocalNow(QDateTime::fromMSecsSinceEpoch(wallStartMs + c.atMs + c.jumpMs));
    runtime.advance(kHorizonMs - c.atMs);

    // By the wall clock: after the jump every moment is jumpMs later than its elapsed time.
    const auto wallOf = [&](qint64 elapsedMs) {
        return elapsedMs <= c.atMs ? elapsedMs : elapsedMs + c.jumpMs;
    };
    // The cues; a group not yet in its working time is called again, as on a resume.
    std::vector<std::pair<qint64, QString>> heard;
    for (const auto& request : player.requests()) {
        if (!said.contains(request.fileName)) {
            heard.push_back({wallOf(request.atMs), what(request)});
        }
    }
    std::vector<std::pair<qint64, QString>> expected;
    for (const auto& request : referencePlayer.requests()) {
        if (!said.contains(request.fileName)) {
            expected.push_back({request.atMs, what(request)});
        }
    }
    // Within two seconds of the jump the day has its place again; nothing sounds meanwhile.
    const qint64 placedByMs = c.atMs + c.jumpMs + 2000;
    const auto after = [](const auto& sounds, qint64 fromMs, qint64 toMs) {
        std::vector<std::pair<qint64, QString>> out;
        std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(out),
                     [&](const auto& s) { return s.first >= fromMs && s.first < toMs; });
        return out;
    };
    EXPECT_TRUE(after(heard, c.atMs + c.jumpMs, placedByMs - 1000).empty())
        << "sounded before the day had its place: "
        << after(heard, c.atMs + c.jumpMs, placedByMs - 1000).front().second.toStdString();
    const auto expectedCues = after(expected, placedByMs, kHorizonMs);
    const auto heardCues = after(heard, placedByMs, kHorizonMs);
    ASSERT_EQ(heardCues.size(), expectedCues.size());
    for (size_t i = 0; i < expectedCues.size(); ++i) {
        EXPECT_EQ(heardCues[i].second, expectedCues[i].second) << i;
        EXPECT_LE(std::abs(heardCues[i].first - expectedCues[i].first), ContestDay::kClockWatchMs)
            << i << " " << expectedCues[i].second.toStdString();
    }

    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.front(), QString("OROLOGIO %1%2 s: GARA RIALLINEATA")
                                .arg(c.jumpMs > 0 ? "+" : "")
                                .arg(qRound64(double(c.jumpMs) / 1000.0)));
    QStringList noticed;
    for (const auto& signal : valueOf(store->signalsBetween(0, INT64_MAX))) {
        if (signal.kind == veltaro::contest::SignalKind::Notice) {
            noticed.append(signal.text);
        }
    }
    ASSERT_FALSE(noticed.isEmpty());
    EXPECT_TRUE(noticed.back().startsWith("clock taken again from the wall clock: "))
        << noticed.join('\n').toStdString();
}

// The first group's round (A7) runs 0..750 s, its working time from 300 s; the second's
// preparation from 870 s without overlap, from 540 s with it.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockJumps,
    ::testing::Values(
        ClockJumpCase{"asleep a minute in the working time", false, 400'300, 63'700},
        ClockJumpCase{"asleep from the working time into the gap", false, 700'000, 100'000},
        ClockJumpCase{"asleep into the overlapping preparation", true, 500'400, 60'600},
        ClockJumpCase{"the clock set on in the preparation", false, 100'000, 5'000},
        ClockJumpCase{"the clock set back in the working time", false, 450'500, -20'500}),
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

struct HoldCase {
    const char* what;
    std::vector<std::pair<qint64, Action>> actions;
    qint64 stopAtMs;     // the program stops
    qint64 restartAtMs;  // and starts again
    // Heard after the restart (none: ""), and nothing at all in the quiet stretch.
    qint64 heardAtMs;
    const char* heard;
    std::pair<qint64, qint64> quiet;
    // At the quiet stretch's end.
    DayStatus status;
    bool paused;
    int slot;
    bool overlap = false;
};

class ResumeAfterTheOperator : public DayFixture, public ::testing::WithParamInterface<HoldCase> {};

// The first group (A7) flies 0..750 s, its working time from 300 s; the second would be
// warned at 570 s and start at 870 s.
TEST_P(ResumeAfterTheOperator, AStoppedProgramHoldsTheDayAsTheOperatorLeftIt) {
    const HoldCase& c = GetParam();
    DaySettings settings;
    settings.overlap = c.overlap;
    makeDay(settings).start();
    for (const auto& [atMs, action] : c.actions) {
        runtime.advance(atMs - runtime.elapsed());
        act(*day, action);
    }
    runtime.advance(c.stopAtMs - runtime.elapsed());
    day.reset();
    runtime.advance(c.restartAtMs - runtime.elapsed());
    const auto position = makeDay(settings).resumable();
    ASSERT_TRUE(position);
    day->resume(*position);
    runtime.advance(c.quiet.second - runtime.elapsed());

    const std::vector<std::string> heard = sounds(c.restartAtMs);
    if (*c.heard != '\0') {
        const std::string expected = std::to_string(c.heardAtMs) + " " + c.heard;
        EXPECT_NE(std::find(heard.begin(), heard.end(), expected), heard.end()) << expected;
    }
    EXPECT_EQ(sounds(c.quiet.first, c.quiet.second), std::vector<std::string>{});
    EXPECT_EQ(day->status(), c.status);
    EXPECT_EQ(day->paused(), c.paused);
    EXPECT_EQ(day->currentSlot(), c.slot);
    if (c.status == DayStatus::Interrupted) {
        // Where it stood: the working time, 100 s into it; the operator flies it again.
        const auto& stopped = feed.current().current.round;
        EXPECT_EQ(stopped.status, veltaro::fai::RoundStatus::Stopped);
        EXPECT_EQ(stopped.phase, PhaseKind::WorkingTime);
        EXPECT_EQ(stopped.secondsLeft, 320);
        day->refly();
        runtime.advance(1000);
        EXPECT_EQ(sounds(c.quiet.second).front(),
                  std::to_string(c.quiet.second) + " Round 1, gruppo 1");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResumeAfterTheOperator,
    ::testing::Values(
        HoldCase{"interrupted",
                 {{400'000, Action::Interrupt}},
                 500'000,
                 2'000'000,
                 0,
                 "",
                 {2'000'000, 3'000'000},
                 DayStatus::Interrupted,
                 false,
                 0},
        HoldCase{"interrupted while paused",
                 {{100'000, Action::Pause}, {400'000, Action::Interrupt}},
                 500'000,
                 600'000,
                 0,
                 "",
                 {600'000, 1'500'000},
                 DayStatus::Interrupted,
                 true,
                 0},
        // The round in the air lands on its second; no group starts after it.
        HoldCase{"paused",
                 {{100'000, Action::Pause}},
                 600'000,
                 700'000,
                 750'000,
                 "landing_end",
                 {752'000, 2'000'000},
                 DayStatus::Between,
                 true,
                 0},
        // The group skipped to under the hold is called again, and the one after it waits.
        HoldCase{"skipped to while paused",
                 {{100'000, Action::Pause}, {200'000, Action::Skip}},
                 300'000,
                 400'000,
                 400'000,
                 "Round 1, gruppo 2",
                 {952'000, 2'000'000},
                 DayStatus::Between,
                 true,
                 1},
        // Skipped to after the rain, where an overlapping preparation would have started: the
        // group stopped sounds no more.
        HoldCase{"skipped to in the last minutes of an interrupted working time",
                 {{500'000, Action::Interrupt}, {600'000, Action::Skip}},
                 650'000,
                 700'000,
                 700'000,
                 "Round 1, gruppo 2",
                 {706'000, 790'000},
                 DayStatus::Flying,
                 false,
                 1,
                 true},
        // Let go before the next group's moment: it starts by itself, and is called again.
        HoldCase{"paused, then let go",
                 {{100'000, Action::Pause}, {200'000, Action::Proceed}},
                 600'000,
                 900'000,
                 900'000,
                 "Round 1, gruppo 2",
                 {910'000, 1'060'000},
                 DayStatus::Flying,
                 false,
                 1}),
    [](const auto& info) { return caseName(info); });

struct PositionCase {
    const char* what;
    bool overlap;
    // The rows, (slot, phase, s from the day's origin), oldest first.
    std::vector<std::tuple<int, PhaseKind, int>> rows;
    int nowSeconds;
    DayPosition position;  // its times in s from the origin
    // The operator's rows among them, (slot, action, s), each before the rows of its second.
    std::vector<std::tuple<int, OperatorAction, int>> actions = {};
};

class ResumePositions : public DayFixture, public ::testing::WithParamInterface<PositionCase> {};

// The first group (A7): preparation 0, test window 195, no-fly 240, working time 300,
// landing window 720 to 750 s.
TEST_P(ResumePositions, FollowTheDayFromItsLastRows) {
    const PositionCase& c = GetParam();
    const qint64 origin = wallStartMs;
    const auto order = veltaro::day::slotsOf(store->contest());
    const auto rowOf = [&](int slot, PhaseKind phase, int seconds) {
        const auto& round = store->contest().rounds()[order[slot].round - 1];
        return veltaro::contest::Progress{order[slot].round, round.groups[order[slot].group].name,
                                          phase, origin + seconds * 1000LL};
    };
    QList<veltaro::contest::Progress> rows;
    auto action = c.actions.begin();
    const auto actionsUpTo = [&](int seconds) {
        for (; action != c.actions.end() && std::get<2>(*action) <= seconds; ++action) {
            rows.append(rowOf(std::get<0>(*action), PhaseKind::Preparation, std::get<2>(*action)));
            rows.last().action = std::get<1>(*action);
        }
    };
    for (const auto& [slot, phase, seconds] : c.rows) {
        actionsUpTo(seconds);
        rows.append(rowOf(slot, phase, seconds));
    }
    actionsUpTo(INT_MAX);
    DayPosition expected = c.position;
    for (QList<GroupStart>* starts : {&expected.running, &expected.interrupted}) {
        for (GroupStart& start : *starts) {
            start.atMs = origin + start.atMs * 1000;
        }
    }
    if (!expected.interrupted.isEmpty()) {
        expected.interruptedAtMs = origin + expected.interruptedAtMs * 1000;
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
        // Skipped to at 600 s, in the last three minutes of the working time: alone.
        PositionCase{"skipped to where an overlapping preparation would start",
                     true,
                     withNextPreparationAt(600),
                     700,
                     {{{1, 600, 300}}, std::nullopt, -1},
                     {{1, OperatorAction::Skip, 600}}},
        // Stopped at 400 s: it stands there however long the program was down.
        PositionCase{"interrupted",
                     false,
                     kFirstGroupInItsWorkingTime,
                     2000,
                     {{}, std::nullopt, -1, {{0, 0, 300}}, 400, false},
                     {{0, OperatorAction::Interrupt, 400}}},
        PositionCase{"interrupted, then flown again",
                     false,
                     {{0, PhaseKind::Preparation, 0},
                      {0, PhaseKind::TestWindow, 195},
                      {0, PhaseKind::NoFly, 240},
                      {0, PhaseKind::WorkingTime, 300},
                      {0, PhaseKind::Preparation, 460}},
                     500,
                     {{{0, 460, 300}}, std::nullopt, -1},
                     {{0, OperatorAction::Interrupt, 400}, {0, OperatorAction::Refly, 460}}},
        // Held at 100 s: the round in the air runs on, the next group (at 540 s) waits.
        PositionCase{"paused with a round in the air",
                     true,
                     kFirstGroupInItsWorkingTime,
                     600,
                     {{{0, 0, 300}}, std::nullopt, -1, {}, 0, true},
                     {{0, OperatorAction::Pause, 100}}},
        PositionCase{"paused past the next group's moment",
                     false,
                     kFirstGroupFlown,
                     900,
                     {{}, GroupStart{1, 870, 300}, 0, {}, 0, true},
                     {{0, OperatorAction::Pause, 100}}},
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
