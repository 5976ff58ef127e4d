// A hundred looped rounds in virtual time: every round repeats the first exactly, on
// whole seconds, and the window neither gathers objects nor memory.
#include <malloc.h>

#include <QObject>
#include <iostream>

#include "test_round_support.h"

namespace veltaro::testing {
namespace {

constexpr int kRounds = 100;
constexpr int kSteadyRound = 10;  // allocations settle within the first rounds
constexpr size_t kHeapGrowthAllowed = 256 * 1024;

struct LongRunCase {
    const char* name;
    const char* option;
    RoundRules rules;
    // The second of the working time (0 = its first) at which the landing button is
    // pressed in round k; none lets the working time run out.
    std::function<std::optional<int>(int round)> landingPressSecond;
    friend void PrintTo(const LongRunCase& c, std::ostream* os) { *os << c.name; }
};

class LongRunTest : public RoundTest, public ::testing::WithParamInterface<LongRunCase> {
protected:
    int liveObjects() { return mainWindow().findChildren<QObject*>().size(); }
    static size_t heapInUse() { return mallinfo2().uordblks; }
};

TEST_P(LongRunTest, EveryRoundRepeatsTheFirstWithoutGrowth) {
    const LongRunCase& c = GetParam();
    option(c.option)->click();
    checkBox("loopBox")->setChecked(true);
    serial.clear();  // the start-up message
    RoundTimeline t = startRound();

    int start = 0;
    qint64 startMs = startedAtMs;
    std::vector<qint64> firstMessageMs, dueFirstMessageMs;
    int objectsAtSteady = 0;
    size_t heapAtSteady = 0;
    for (int round = 0; round < kRounds; ++round) {
        RoundRules rules = c.rules;
        // A timeline of this round alone: the recordings are cleared after each round,
        // so that they do not count as growth.
        RoundTimeline expected(t.msOf(0));
        if (const std::optional<int> working = c.landingPressSecond(round)) {
            const int pressSecond = start + rules.preparation + *working;
            advanceTo(t, pressSecond);
            rules.landingPressMs = now();
            press(button("landingButton"));
        }
        const int end = appendRound(expected, start, startMs, rules);
        advanceTo(t, end);

        ASSERT_TRUE(matchesTimeline(messagesSince(0), expected.messages)) << "round " << round;
        ASSERT_TRUE(matchesTimeline(soundsSince(0), expected.sounds)) << "round " << round;
        firstMessageMs.push_back(serial.writes().front().atMs);
        dueFirstMessageMs.push_back(expected.messages.front().atMs);
        ASSERT_TRUE(dialogs.shown().isEmpty()) << "round " << round;
        serial.clear();
        sound.clear();

        if (round + 1 == kSteadyRound) {
            objectsAtSteady = liveObjects();
            heapAtSteady = heapInUse();
        }
        start = end;
        startMs = t.msOf(end);
    }
    EXPECT_EQ(liveObjects(), objectsAtSteady);
    EXPECT_LE(heapInUse(), heapAtSteady + kHeapGrowthAllowed)
        << "heap at round " << kSteadyRound << ": " << heapAtSteady;

    // How the start of each round drifts: against k lengths of the first round when the
    // rounds are alike, else against the whole seconds the rounds are due at. Each
    // message is already held to its due second by the timeline.
    const bool alike = !c.landingPressSecond(0);
    const qint64 firstLength = firstMessageMs[1] - firstMessageMs[0];
    qint64 worstDrift = 0;
    for (size_t k = 0; k < firstMessageMs.size(); ++k) {
        const qint64 drift = alike ? firstMessageMs[k] - firstMessageMs[0] - qint64(k) * firstLength
                                   : firstMessageMs[k] - dueFirstMessageMs[k];
        if (std::abs(drift) > std::abs(worstDrift)) {
            worstDrift = drift;
        }
    }
    std::cout << c.name << ": first round " << firstLength << " ms; start of round " << kRounds
              << " off by "
              << (alike ? firstMessageMs.back() - firstMessageMs[0] - (kRounds - 1) * firstLength
                        : firstMessageMs.back() - dueFirstMessageMs.back())
              << " ms, worst " << worstDrift << " ms "
              << (alike ? "against k first rounds" : "against the schedule") << "; heap in use "
              << heapAtSteady << " -> " << heapInUse() << " bytes; " << objectsAtSteady
              << " objects under the window\n";
    EXPECT_LT(std::abs(worstDrift), kMaxLagMs);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LongRunTest,
    ::testing::Values(LongRunCase{"DefaultRounds", "tenMinutesOption", RoundRules{},
                                  [](int) { return std::optional<int>(); }},
                      // The landing button at a different second of each working time, from the
                      // first seconds to near its end.
                      LongRunCase{
                          "ZokRoundsEndedByTheLandingButton", "zokOption",
                          RoundRules{.working = 180, .zok = true, .silentMinutes = {3}},
                          [](int round) { return std::optional<int>(5 + (round * 37) % 170); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltaro::testing
