// Round plans as data: phase spans and cue times on the wall clock, to the millisecond.
#include <gtest/gtest.h>

#include "round_expectations.h"
#include "veltaro/fai/RoundPlan.h"

namespace veltaro::fai::testing {
namespace {

// The 250 ms keep the start off a whole second, so a plan that rounded its phase or cue times to
// seconds would fail these tests.
const QDateTime kStart(QDate(2026, 6, 1), QTime(9, 30, 0, 250));

// EXPECT rather than ASSERT, because ASSERT macros return void and can't stand in a function with
// a result. An unknown id is recorded as a failure and the caller goes on with an empty task,
// static so that the returned reference stays valid.
const Task& task(const char* id) {
    const Task* found = TaskCatalogue::find(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    static const Task none;
    return found ? *found : none;
}

struct PhaseSpan {
    PhaseKind kind;
    // 0 in tasks with a single working time. In tasks with attempts it counts from 1, and the
    // preparation, test window and no-fly period before the first launch carry attempt 1 too.
    int attempt;
    QTime start;
    QTime end;
    bool operator==(const PhaseSpan&) const = default;
};

std::vector<PhaseSpan> spans(const RoundPlan& p) {
    std::vector<PhaseSpan> out;
    for (const auto& phase : p.phases) {
        // Only the time of day is kept, which is enough while a round stays within one day.
        out.push_back({phase.kind, phase.attempt, phase.start.time(), phase.end.time()});
    }
    return out;
}

// Carries the same 250 ms as kStart, so the expected tables can be written in whole seconds.
QTime at(int h, int m, int s) {
    return QTime(h, m, s, 250);
}

struct SpanCase {
    const char* task;
    int preparationSeconds;
    // In time order and not empty: the test takes the round's end from the last entry.
    std::vector<PhaseSpan> expected;
};

class PhaseSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PhaseSpans, FollowEachOtherOnTheWallClock) {
    const SpanCase c = GetParam();
    const RoundPlan p = plan(task(c.task), CueProfile::standard(), kStart,
                             {.preparationSeconds = c.preparationSeconds});
    EXPECT_EQ(spans(p), c.expected);
    EXPECT_EQ(p.start, kStart);
    EXPECT_EQ(p.end.time(), c.expected.back().end);
}

using K = PhaseKind;
// The preparation time includes the 45 s test window and the 60 s no-fly period: 300 s leave 300 -
// 45 - 60 = 195 s, hence 9:33:15. In C3 a launch of 3 s, a window of 180 s, a landing of 30 s and
// a preparation of 60 s put the launches 273 s apart: 9:35:00, 9:39:33, 9:44:06. The task id
// becomes the test's name, so an id can stand here only once.
INSTANTIATE_TEST_SUITE_P(
    Rounds, PhaseSpans,
    ::testing::Values(
        SpanCase{"A10",
                 300,
                 {{K::Preparation, 0, at(9, 30, 0), at(9, 33, 15)},
                  {K::TestWindow, 0, at(9, 33, 15), at(9, 34, 0)},
                  {K::NoFly, 0, at(9, 34, 0), at(9, 35, 0)},
                  {K::WorkingTime, 0, at(9, 35, 0), at(9, 45, 0)},
                  {K::LandingWindow, 0, at(9, 45, 0), at(9, 45, 30)}}},
        // A longer preparation puts the test window and no-fly period at its end.
        SpanCase{"E15",
                 480,
                 {{K::Preparation, 0, at(9, 30, 0), at(9, 36, 15)},
                  {K::TestWindow, 0, at(9, 36, 15), at(9, 37, 0)},
                  {K::NoFly, 0, at(9, 37, 0), at(9, 38, 0)},
                  {K::WorkingTime, 0, at(9, 38, 0), at(9, 53, 0)},
                  {K::LandingWindow, 0, at(9, 53, 0), at(9, 53, 30)}}},
        // The shortest: 15 s, then the test window and the no-fly period as always.
        SpanCase{"A7",
                 120,
                 {{K::Preparation, 0, at(9, 30, 0), at(9, 30, 15)},
                  {K::TestWindow, 0, at(9, 30, 15), at(9, 31, 0)},
                  {K::NoFly, 0, at(9, 31, 0), at(9, 32, 0)},
                  {K::WorkingTime, 0, at(9, 32, 0), at(9, 39, 0)},
                  {K::LandingWindow, 0, at(9, 39, 0), at(9, 39, 30)}}},
        // Shorter than that: raised to two minutes.
        SpanCase{"B10",
                 60,
                 {{K::Preparation, 0, at(9, 30, 0), at(9, 30, 15)},
                  {K::TestWindow, 0, at(9, 30, 15), at(9, 31, 0)},
                  {K::NoFly, 0, at(9, 31, 0), at(9, 32, 0)},
                  {K::WorkingTime, 0, at(9, 32, 0), at(9, 42, 0)},
                  {K::LandingWindow, 0, at(9, 42, 0), at(9, 42, 30)}}},
        SpanCase{"C3",
                 300,
                 {{K::Preparation, 1, at(9, 30, 0), at(9, 33, 15)},
                  {K::TestWindow, 1, at(9, 33, 15), at(9, 34, 0)},
                  {K::NoFly, 1, at(9, 34, 0), at(9, 35, 0)},
                  {K::Launch, 1, at(9, 35, 0), at(9, 35, 3)},
                  {K::AttemptWindow, 1, at(9, 35, 3), at(9, 38, 3)},
                  {K::LandingWindow, 1, at(9, 38, 3), at(9, 38, 33)},
                  {K::AttemptPreparation, 2, at(9, 38, 33), at(9, 39, 33)},
                  {K::Launch, 2, at(9, 39, 33), at(9, 39, 36)},
                  {K::AttemptWindow, 2, at(9, 39, 36), at(9, 42, 36)},
                  {K::LandingWindow, 2, at(9, 42, 36), at(9, 43, 6)},
                  {K::AttemptPreparation, 3, at(9, 43, 6), at(9, 44, 6)},
                  {K::Launch, 3, at(9, 44, 6), at(9, 44, 9)},
                  {K::AttemptWindow, 3, at(9, 44, 9), at(9, 47, 9)},
                  {K::LandingWindow, 3, at(9, 47, 9), at(9, 47, 39)}}}),
    [](const auto& info) { return std::string(info.param.task); });

// Writes each cue as "<ms from kStart> <name>", the form expectedRound uses, so one comparison
// checks moments, names, order and number together.
std::vector<std::string> cueLines(const RoundPlan& p, bool playMoments) {
    std::vector<std::string> lines;
    for (const auto& cue : p.cues) {
        const qint64 ms = kStart.msecsTo(playMoments ? cue.playAt : cue.audibleAt);
        lines.push_back(std::to_string(ms) + " " + cue.name.toStdString());
    }
    return lines;
}

TEST(RoundPlanCues, EveryTaskPlansTheRulesCuesToTheMillisecond) {
    struct Case {
        const char* task;
        int workingMinutes;
        int attempts;
    };
    for (const Case c : {Case{"A7", 7, 0}, Case{"B10", 10, 0}, Case{"E15", 15, 0},
                         Case{"C3", 0, 3}, Case{"C5", 0, 5}}) {
        SCOPED_TRACE(c.task);
        // No options are given, so the 300 s passed to expectedRound below also pin the default
        // preparation time.
        const RoundPlan p = plan(task(c.task), CueProfile::standard(), kStart);
        EXPECT_EQ(cueLines(p, false), expectedRound(300, c.workingMinutes, c.attempts).cues);
        // Without an audio lead a cue is played at the very moment it is to be heard.
        EXPECT_EQ(cueLines(p, true), cueLines(p, false));
    }
}

TEST(RoundPlanCues, TheAudioLeadMovesOnlyThePlayMoments) {
    const RoundPlan p = plan(task("L10"), CueProfile::standard(), kStart, {.audioLeadMs = 120});
    // On an empty plan the loop below would check nothing and still pass.
    ASSERT_FALSE(p.cues.isEmpty());
    for (const auto& cue : p.cues) {
        // Positive, so playAt lies before audibleAt: a cue to be heard at 300000 ms is played at
        // 299880 ms.
        EXPECT_EQ(cue.playAt.msecsTo(cue.audibleAt), 120) << cue.name.toStdString();
    }
    EXPECT_EQ(cueLines(p, false), expectedRound(300, 10, 0).cues);
}

// Profiles other than the standard one, and which cue sounds when two share a moment.
TEST(RoundPlanCues, OneCueAnInstantByRankAndASilentKindStaysSilent) {
    CueProfile profile;
    // An entry holds the start cue, the end cue, a switch for the minute calls, and calls given as
    // seconds left with a name. This window ends at 240 s, just where the no-fly period starts, so
    // two cues and the 60 s call of the next entry compete for one instant.
    profile.phases[PhaseKind::TestWindow] = {"test_window_start", "test_window_end", false, {}};
    profile.phases[PhaseKind::NoFly] = {"no_fly_start", {}, false, {{60, "too_early"}}};
    // The working time runs from 300 s to 720 s. Its call at 60 s left falls on 660 s, where the
    // minute call would be, and the one at 0 s left falls on the end horn at 720 s, so neither
    // minutes_left_1 nor "never" is expected.
    profile.phases[PhaseKind::WorkingTime] = {
        {}, "horn", true, {{60, "one_minute"}, {1, "beep"}, {2, "beep"}, {0, "never"}}};
    // The landing window lasts 30 s, so a call at 31 s left would lie before its start and is not
    // expected; the one at 3 s left comes at 747 s.
    profile.phases[PhaseKind::LandingWindow] = {{}, {}, false, {{31, "before_landing"}, {3, "beep"}}};

    const RoundPlan p = plan(task("A7"), profile, kStart);
    EXPECT_EQ(cueLines(p, false), (std::vector<std::string>{
                                      "195000 test_window_start",
                                      // the no-fly start over the test window's end
                                      // and over a call at the same moment
                                      "240000 no_fly_start",
                                      "360000 minutes_left_6", "420000 minutes_left_5",
                                      "480000 minutes_left_4", "540000 minutes_left_3",
                                      "600000 minutes_left_2",
                                      // a call over a minute call
                                      "660000 one_minute",
                                      "718000 beep", "719000 beep", "720000 horn",
                                      "747000 beep"}));
}

}  // namespace
}  // namespace veltaro::fai::testing
