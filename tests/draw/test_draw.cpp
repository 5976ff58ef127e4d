// The draw: its hard rules on many random contests, its quality never better than the
// bound (which would show a counting fault), the perfect draws, and the requests that
// cannot be drawn or bend a rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "veltaro/draw/Draw.h"
#include "veltaro/draw/DrawQuality.h"
#include "veltaro/draw/DrawRandom.h"

namespace veltaro::draw {
namespace {

DrawRequest plainRequest(int pilots, int rounds, int largestGroup, std::uint64_t seed = 7) {
    DrawRequest request;
    for (int i = 0; i < pilots; ++i) {
        request.pilots.push_back({"Pilot " + std::to_string(i + 1), {}, {}});
    }
    request.rounds = rounds;
    request.largestGroup = largestGroup;
    request.seed = seed;
    return request;
}

// A contest as entries come: some pilots in teams of two or three, some on fixed
// frequencies (never more on one than there are groups), the rest on 2.4 GHz.
DrawRequest randomContest(DrawRandom& random, std::uint64_t seed) {
    DrawRequest request = plainRequest(5 + random.below(40), 1 + random.below(8), 5 + random.below(8), seed);
    const int groups = static_cast<int>(groupSizes(static_cast<int>(request.pilots.size()), request.largestGroup).size());
    const char* const written[] = {"35.100", "35,10 MHz", "40.665", "2.4 GHz", ""};
    std::vector<int> onFrequency(3, 0);
    for (std::size_t i = 0; i < request.pilots.size(); ++i) {
        DrawPilot& pilot = request.pilots[i];
        if (random.below(3) == 0) {
            pilot.team = "Team " + std::to_string(random.below(static_cast<int>(request.pilots.size()) / 3 + 1));
        }
        const int f = random.below(5);
        const int band = f < 2 ? 0 : f - 1;
        if (f >= 3 || onFrequency[static_cast<std::size_t>(band)] < groups) {
            pilot.frequency = written[f];
            onFrequency[static_cast<std::size_t>(band)] += f < 3 ? 1 : 0;
        }
    }
    return request;
}

void expectWithinTheBound(const DrawQuality& quality) {
    EXPECT_GE(quality.mostMeetings, quality.bound.leastMostMeetings);
    EXPECT_GE(quality.bound.leastMostMeetings, quality.bound.ceiling);
    EXPECT_LE(quality.leastMeetings, quality.bound.floor);
    EXPECT_GE(quality.sumOfSquares, quality.bound.leastSumOfSquares);
    EXPECT_GE(quality.bound.leastSumOfSquares, quality.bound.evenSumOfSquares);
    if (quality.backToBack == 0) {
        EXPECT_GE(quality.sumOfSquares, quality.bound.leastSumOfSquaresWithRest);
    }
    EXPECT_GE(quality.neverMet, quality.bound.leastNeverMet);
}

TEST(Draw, KeepsEveryHardRuleOnRandomContests) {
    DrawRandom random(2026);
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const DrawRequest request = randomContest(random, seed);
        SCOPED_TRACE(std::to_string(request.pilots.size()) + " pilots, " + std::to_string(request.rounds) +
                     " rounds, largest group " + std::to_string(request.largestGroup) + ", seed " +
                     std::to_string(seed));
        const DrawOutcome outcome = makeDraw(request);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(hardRuleBreaks(request, *outcome.draw), std::vector<std::string>{});
        EXPECT_EQ(outcome.draw->seed, seed);
        EXPECT_FALSE(outcome.draw->method.empty());
        expectWithinTheBound(drawQuality(request, *outcome.draw));
        if (seed % 8 == 0) {
            const DrawOutcome again = makeDraw(request);
            ASSERT_TRUE(again.ok());
            EXPECT_EQ(again.draw->rounds, outcome.draw->rounds) << "the same seed draws the same";
        }
    }
}

TEST(Draw, HardRuleChecksSeeEachBreak) {
    DrawRequest request = plainRequest(10, 2, 5);
    request.pilots[0].frequency = "35.100";
    request.pilots[1].frequency = "35,1 MHz";
    struct Case {
        const char* what;
        std::vector<DrawRound> rounds;
        const char* rule;
    };
    const Case cases[] = {
        {"two on one frequency", {{{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}, {{0, 5, 6, 7, 8}, {1, 2, 3, 4, 9}}}, "F3K.2.5"},
        {"a group flown again", {{{0, 2, 3, 4, 5}, {1, 6, 7, 8, 9}}, {{1, 6, 7, 8, 9}, {0, 2, 3, 4, 5}}}, "F3K.9.1"},
        {"sizes apart by two", {{{0, 2, 3, 4, 5, 6}, {1, 7, 8, 9}}, {{0, 2, 3, 4, 9}, {1, 5, 6, 7, 8}}}, "F3K.9.1"},
        {"a pilot twice", {{{0, 2, 3, 4, 5}, {1, 6, 7, 8, 8}}, {{0, 2, 3, 4, 9}, {1, 5, 6, 7, 8}}}, "una volta"},
    };
    for (const Case& c : cases) {
        Draw draw;
        draw.rounds = c.rounds;
        const std::vector<std::string> breaks = hardRuleBreaks(request, draw);
        ASSERT_FALSE(breaks.empty()) << c.what;
        EXPECT_NE(breaks.front().find(c.rule), std::string::npos) << c.what << ": " << breaks.front();
    }
}

// Of prime orders and of prime powers (the fields of 4, 8 and 9 elements).
TEST(Draw, GivesThePerfectDrawsOfTheAffinePlanes) {
    for (const auto& [pilots, groupSize] :
         {std::pair(25, 5), std::pair(49, 7), std::pair(16, 4), std::pair(64, 8), std::pair(81, 9)}) {
        DrawRequest request = plainRequest(pilots, groupSize + 1, groupSize);
        request.restAcrossRounds = false;
        const DrawOutcome outcome = makeDraw(request);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(hardRuleBreaks(request, *outcome.draw), std::vector<std::string>{});
        const std::vector<int> meetings = pairMeetings(pilots, outcome.draw->rounds);
        for (int a = 0; a < pilots; ++a) {
            for (int b = a + 1; b < pilots; ++b) {
                ASSERT_EQ(meetings[static_cast<std::size_t>(a * pilots + b)], 1) << a << " and " << b;
            }
        }
        EXPECT_NE(outcome.draw->method.find("affine plane of order " + std::to_string(groupSize)), std::string::npos);
    }
}

// q groups, q a prime power, of at most q pilots: the pilots on the first columns of the
// plane of order q, every pair meeting at most once for q rounds, the rest across a
// round's end kept (the lines of two rounds that meet in a column left empty fly last
// and first). And q - 1 groups of fewer: 150 pilots in 15 groups of 10, on the field of
// 16 elements, for 16 - 10 + 1 rounds.
TEST(Draw, MeetsAtMostOnceOnPartOfAPlane) {
    struct Case {
        int pilots;
        int rounds;
        int largestGroup;
    };
    for (const Case& c : {Case{110, 11, 10}, Case{60, 8, 8}, Case{100, 10, 8}, Case{150, 7, 10}, Case{145, 7, 10}}) {
        SCOPED_TRACE(std::to_string(c.pilots) + " pilots in groups of at most " + std::to_string(c.largestGroup));
        const DrawRequest request = plainRequest(c.pilots, c.rounds, c.largestGroup);
        const DrawOutcome outcome = makeDraw(request);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(hardRuleBreaks(request, *outcome.draw), std::vector<std::string>{});
        const DrawQuality quality = drawQuality(request, *outcome.draw);
        EXPECT_EQ(quality.mostMeetings, 1);
        EXPECT_EQ(quality.backToBack, 0);
        EXPECT_EQ(quality.sumOfSquares, quality.bound.leastSumOfSquaresWithRest);
        EXPECT_EQ(quality.neverMet, quality.bound.leastNeverMet);
    }
}

// With a round fewer than the plane has classes, pilots of one frequency and team-mates
// are placed on the lines of the class left over: the draw keeps every pair to one
// meeting, the frequencies and the teams apart, and the team-mates out of consecutive
// groups by the flying order alone.
TEST(Draw, PlacesFrequenciesAndTeamsApartOnTheAffinePlanes) {
    for (const auto& [pilots, groupSize] : {std::pair(25, 5), std::pair(49, 7)}) {
        SCOPED_TRACE(std::to_string(pilots) + " pilots");
        DrawRequest request = plainRequest(pilots, groupSize, groupSize);
        request.restAcrossRounds = false;
        for (int i = 0; i < groupSize; ++i) {
            request.pilots[static_cast<std::size_t>(3 * i)].frequency = "35.100";
        }
        for (int i = 0; i < groupSize - 1; ++i) {
            request.pilots[static_cast<std::size_t>(3 * i + 1)].team = "T" + std::to_string(i / 2);
        }
        const DrawOutcome outcome = makeDraw(request);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(hardRuleBreaks(request, *outcome.draw), std::vector<std::string>{});
        const DrawQuality quality = drawQuality(request, *outcome.draw);
        EXPECT_EQ(quality.mostMeetings, 1);
        EXPECT_EQ(quality.sumOfSquares, quality.bound.leastSumOfSquares);
        EXPECT_EQ(quality.teamMatesTogether, 0);
        EXPECT_EQ(quality.teamMatesNext, 0);
        EXPECT_NE(outcome.draw->method.find("affine plane of order " + std::to_string(groupSize)), std::string::npos);
    }
}

// Rounds flown kept as given, and counted: the rounds drawn after them still reach the
// least most meetings of the whole, with every rule kept across both.
TEST(Draw, KeepsTheRoundsFlownAndDrawsTheRestAroundThem) {
    DrawRequest request = plainRequest(25, 4, 5);
    request.restAcrossRounds = false;
    const DrawOutcome first = makeDraw(request);
    ASSERT_TRUE(first.ok()) << first.problem;
    request.fixedRounds.assign(first.draw->rounds.begin(), first.draw->rounds.begin() + 2);
    request.seed = 8;
    const DrawOutcome again = makeDraw(request);
    ASSERT_TRUE(again.ok()) << again.problem;
    EXPECT_EQ(std::vector<DrawRound>(again.draw->rounds.begin(), again.draw->rounds.begin() + 2), request.fixedRounds);
    EXPECT_EQ(hardRuleBreaks(request, *again.draw), std::vector<std::string>{});
    EXPECT_EQ(drawQuality(request, *again.draw).mostMeetings, 1);

    DrawRequest allKept = request;
    allKept.fixedRounds = first.draw->rounds;
    EXPECT_FALSE(makeDraw(allKept).ok());
    DrawRequest badKept = request;
    badKept.fixedRounds[1][0].push_back(badKept.fixedRounds[1][1].back());
    badKept.fixedRounds[1][1].pop_back();
    const DrawOutcome refused = makeDraw(badKept);
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.problem.find("i round fermi violano una regola: F3K.9.1"), std::string::npos) << refused.problem;
}

TEST(Draw, KeepsTheRulesCompetitorsAskForWhereTheyCanBeKept) {
    // Ten teams of two among forty pilots in four groups of ten: every team can fly
    // apart, in groups that do not follow each other, across a round's end too.
    DrawRequest teams = plainRequest(40, 6, 10);
    for (std::size_t i = 0; i < 20; ++i) {
        teams.pilots[i].team = "T" + std::to_string(i / 2);
    }
    const DrawOutcome teamDraw = makeDraw(teams);
    ASSERT_TRUE(teamDraw.ok()) << teamDraw.problem;
    const DrawQuality teamQuality = drawQuality(teams, *teamDraw.draw);
    EXPECT_EQ(teamQuality.teamMatesTogether, 0);
    EXPECT_EQ(teamQuality.teamMatesNext, 0);
    expectWithinTheBound(teamQuality);

    // Three groups or more: no pilot flies the last group of a round and the first of
    // the next; with the rest waived, the draw is free to.
    for (const auto& [pilots, largest] : {std::pair(30, 10), std::pair(64, 10), std::pair(25, 5)}) {
        DrawRequest request = plainRequest(pilots, 6, largest);
        const DrawOutcome outcome = makeDraw(request);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(drawQuality(request, *outcome.draw).backToBack, 0) << pilots << " pilots";
    }
}

TEST(Draw, SplitsTheFieldIntoAsFewGroupsAsTheLargestAllows) {
    struct Case {
        int pilots;
        int largest;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {12, 4, {4, 4, 4}}, {25, 10, {9, 8, 8}}, {10, 10, {10}}, {11, 10, {6, 5}}, {150, 10, std::vector<int>(15, 10)},
        {7, 6, {4, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(groupSizes(c.pilots, c.largest), c.sizes) << c.pilots << " in groups of at most " << c.largest;
    }
}

TEST(Draw, ReadsFrequenciesAsPilotsWriteThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {"2.4 GHz", ""},        {"2,4GHz", ""},      {"DSSS", ""},
        {"35.100", "35.1"}, {"35,10 MHz", "35.1"}, {" 40.665 ", "40.665"}, {"Ch 61", "ch61"},
    };
    for (const auto& [written, compared] : cases) {
        EXPECT_EQ(fixedFrequency(written), compared) << written;
    }
}

TEST(Draw, RefusesWhatCannotBeDrawnAndSaysWhatWould) {
    struct Case {
        const char* what;
        DrawRequest request;
        std::vector<const char*> said;
    };
    DrawRequest sharedFrequency = plainRequest(8, 3, 10);
    sharedFrequency.pilots[2].frequency = "35.100";
    sharedFrequency.pilots[5].frequency = "35.10 MHz";
    DrawRequest threeOnOne = plainRequest(20, 3, 10);
    for (std::size_t i : {1, 4, 9}) {
        threeOnOne.pilots[i].frequency = "40.665";
    }
    const Case cases[] = {
        {"four pilots", plainRequest(4, 3, 10), {"F3K.9.1", "iscritti: 4, per un gruppo ne mancano 1"}},
        {"two on one frequency in a single group",
         sharedFrequency,
         {"F3K.2.5", "Pilot 3, Pilot 6", "un solo gruppo", "il gruppo più grande al massimo da 7"}},
        {"three on one frequency in two groups", threeOnOne, {"F3K.2.5", "2 gruppi da 10", "al massimo da 9 (3 gruppi"}},
        {"no rounds", plainRequest(12, 0, 6), {"da 1 a 99 round"}},
    };
    for (const Case& c : cases) {
        const DrawOutcome outcome = makeDraw(c.request);
        ASSERT_FALSE(outcome.ok()) << c.what;
        for (const char* part : c.said) {
            EXPECT_NE(outcome.problem.find(part), std::string::npos) << c.what << ": " << outcome.problem;
        }
    }
    // What the words propose draws.
    sharedFrequency.largestGroup = 7;
    threeOnOne.largestGroup = 9;
    for (const DrawRequest& mended : {sharedFrequency, threeOnOne}) {
        const DrawOutcome outcome = makeDraw(mended);
        ASSERT_TRUE(outcome.ok()) << outcome.problem;
        EXPECT_EQ(hardRuleBreaks(mended, *outcome.draw), std::vector<std::string>{});
    }
}

TEST(Draw, DrawsTheRulesClubsBendWithAWarningNamingTheRule) {
    const DrawOutcome small = makeDraw(plainRequest(12, 4, 4));
    ASSERT_TRUE(small.ok()) << small.problem;
    ASSERT_EQ(small.draw->warnings.size(), 1U);
    EXPECT_EQ(small.draw->warnings[0],
              "F3K.9.1: gruppi di almeno 5 piloti, ma 12 piloti in gruppi di al massimo 4 fanno 3 gruppi da 4; "
              "il gruppo più grande da 6 rispetterebbe la regola");
    for (const DrawRound& round : small.draw->rounds) {
        ASSERT_EQ(round.size(), 3U);
    }

    const DrawOutcome single = makeDraw(plainRequest(8, 3, 10));
    ASSERT_TRUE(single.ok()) << single.problem;
    ASSERT_EQ(single.draw->warnings.size(), 1U);
    EXPECT_NE(single.draw->warnings[0].find("volano come un solo gruppo a ogni round; due gruppi da 5 vogliono 10 piloti"),
              std::string::npos)
        << single.draw->warnings[0];
    EXPECT_EQ(makeDraw(plainRequest(30, 5, 10)).draw->warnings, std::vector<std::string>{});
}

TEST(MeetingBound, SpreadsTheMeetingsAsEvenlyAsTheyGo) {
    // 12 pilots in two groups of 6 for 5 rounds: 150 meetings over 66 pairs, 18 pairs
    // three times and 48 twice.
    const MeetingBound bound = meetingBound(12, {6, 6}, 5);
    EXPECT_EQ(bound.meetings, 150);
    EXPECT_EQ(bound.pairs, 66);
    EXPECT_EQ(bound.floor, 2);
    EXPECT_EQ(bound.ceiling, 3);
    EXPECT_EQ(bound.evenSumOfSquares, 18 * 9 + 48 * 4);
    // But two rounds share their pilots at best 3 and 3 in each group: 4 C(3, 2) = 12
    // pairs twice over for each of the 10 pairs of rounds, and the 5 rounds' own 60.
    EXPECT_EQ(bound.leastSumOfSquares, 150 + 2 * 10 * 12);
    EXPECT_EQ(bound.leastMostMeetings, 3);
    EXPECT_EQ(bound.leastNeverMet, 0);
    // 25 pilots in 9, 8 and 8 for 5 rounds: meetings at most twice would make 25 words
    // at distance 3 of 5 letters from 3, more than the 243 / 11 the spheres leave room
    // for. The least sum of squares from the overlaps, and more with the rest.
    const MeetingBound three = meetingBound(25, {9, 8, 8}, 5);
    EXPECT_EQ(three.ceiling, 2);
    EXPECT_EQ(three.leastMostMeetings, 3);
    EXPECT_EQ(three.evenSumOfSquares, 780);
    EXPECT_EQ(three.leastSumOfSquares, (5 * 184 + 20 * 46) / 2);
    EXPECT_EQ(three.leastSumOfSquaresWithRest, (5 * 184 + 12 * 46 + 8 * 56) / 2);
    // The affine planes meet every bound.
    const MeetingBound plane = meetingBound(49, std::vector<int>(7, 7), 8);
    EXPECT_EQ(std::tuple(plane.leastMostMeetings, plane.leastSumOfSquares), std::tuple(1, 1176));
    // Ten groups of ten meeting at most once for 9 rounds or more would complete to an
    // affine plane of order 10, which does not exist; for 8 rounds it is not known. No
    // two orthogonal Latin squares of order 6: 36 pilots in six groups of 6 cannot all
    // meet at most once in 4 rounds.
    const struct {
        int order;
        int rounds;
        int leastMost;
    } nets[] = {{10, 8, 1}, {10, 9, 2}, {10, 10, 2}, {6, 3, 1}, {6, 4, 2}, {11, 12, 1}, {7, 8, 1}};
    for (const auto& net : nets) {
        EXPECT_EQ(meetingBound(net.order * net.order, std::vector<int>(static_cast<std::size_t>(net.order), net.order),
                               net.rounds)
                      .leastMostMeetings,
                  net.leastMost)
            << net.order << " groups of " << net.order << " for " << net.rounds << " rounds";
    }
    // 150 pilots in fifteen groups of 10 for 5 rounds: fewer meetings than pairs.
    const MeetingBound sparse = meetingBound(150, std::vector<int>(15, 10), 5);
    EXPECT_EQ(sparse.ceiling, 1);
    EXPECT_EQ(sparse.floor, 0);
    EXPECT_EQ(sparse.leastSumOfSquares, 3375);
    EXPECT_EQ(sparse.leastNeverMet, 11175 - 3375);
}

}  // namespace
}  // namespace veltaro::draw
