/*
 * Builds small contests in memory and holds normalise, rankContest and checkPilotEntry to results
 * worked out by hand. The helpers turn pairs of pilot and seconds into groups and rounds; a test
 * appends these to a contest, alters single entries where it needs to, and ranks the whole. Flight
 * times are in tenths of a second and points in tenths of a point, so 10000 is a full 1000, while
 * penalties are in whole points. Ranking again after a change to the contest shows what that
 * change alone does.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>

#include "veltaro/scoring/Ranking.h"

namespace veltaro::scoring {
namespace {

constexpr Tenths s(double seconds) { return static_cast<Tenths>(seconds * 10 + 0.5); }

// A pilot's entry in task N (the best flight counts): its task score is the flight.
PilotEntry flew(int pilot, double seconds) { return {pilot, {{{s(seconds), 0, false}}}, {}, Verdict::Scored}; }

// Fills pilots and entries in step, so the group comes out complete. A test that needs a pilot
// still waiting for his score sets the pilots by hand or removes an entry.
GroupScores group(const QString& name, std::initializer_list<std::pair<int, double>> scores) {
    GroupScores g;
    g.name = name;
    for (auto [pilot, seconds] : scores) {
        g.pilots.append(pilot);
        g.entries.append(flew(pilot, seconds));
    }
    return g;
}

// With the default task N10 the seconds given for a pilot are his task score. The fly-off flag
// starts as false, and a test that needs it sets it afterwards.
RoundScores round(std::initializer_list<GroupScores> groups, const char* task = "N10") {
    return {QString::fromLatin1(task), false, QList<GroupScores>(groups)};
}

// Class and team are left empty; a pilot without a class is ranked among the Seniors.
ContestScores contestOf(std::initializer_list<int> pilots) {
    ContestScores contest;
    for (int pilot : pilots) {
        contest.pilots.append({pilot, {}, {}});
    }
    return contest;
}

// Returns a reference into the list, so the Results it belongs to must stay in a variable,
// unchanged, while the standing is used.
const Standing& standingOf(const QList<Standing>& standings, int pilot) {
    for (const Standing& standing : standings) {
        if (standing.pilot == pilot) {
            return standing;
        }
    }
    // ADD_FAILURE records the failure and goes on; the ASSERT macros return without a value and
    // cannot be used in a function that must return one.
    ADD_FAILURE() << "no standing for pilot " << pilot;
    return standings.front();
}

// Gives the order of the list alone: a shared place does not show here and has to be checked
// through place.
QList<int> order(const QList<Standing>& standings) {
    QList<int> pilots;
    for (const Standing& standing : standings) {
        pilots.append(standing.pilot);
    }
    return pilots;
}

// F3K.9.1: a pilot's round score is his task score over the group's best, times 1000.
TEST(Normalise, TheBestOfTheGroupScores1000AndTheOthersTheirShareToATenthHalfUp) {
    // Each score is divided by the best, times 10000, and rounded half up: 1 of 32 gives 312.5 and
    // so 313, which is 31.3 points. The points come back in the order of the scores.
    const struct {
        QList<Tenths> scores;
        QList<Tenths> points;
        const char* why;
    } cases[] = {
        {{s(325), s(400)}, {8125, 10000}, "the rule's example prints 812.50: kept as 812.5"},
        {{s(100), s(300)}, {3333, 10000}, "a third is 333.3"},
        {{s(200), s(300)}, {6667, 10000}, "two thirds round up to 666.7"},
        {{1, 32}, {313, 10000}, "31.25 rounds half up to 31.3"},
        {{0, 0, 0}, {0, 0, 0}, "a group where every pilot scored 0: all 0, no division by zero"},
        {{s(50), 0}, {10000, 0}, "a lone score is the best"},
        {{}, {}, "an empty group"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(normalise(c.scores), c.points) << c.why;
    }
}

TEST(Ranking, EveryPilotOfAGroupThatScored0Scores0) {
    ContestScores contest = contestOf({1, 2, 3});
    // Both pilots of group A count as scored although their best is 0, since a score of 0 is not a
    // missing entry. Each group is measured by its own best, so pilot 3 still gets 1000.
    contest.rounds.append(round({group("A", {{1, 0}, {2, 0}}), group("B", {{3, 100}})}));
    const Results results = rankContest(contest);
    EXPECT_EQ(standingOf(results.final, 1).rounds[0].points, 0);
    EXPECT_TRUE(standingOf(results.final, 1).rounds[0].scored);
    EXPECT_EQ(standingOf(results.final, 3).total, 10000);
}

// Six rounds: pilot 1 wins five and is second in one; pilot 2 the reverse.
ContestScores sixRounds() {
    ContestScores contest = contestOf({1, 2});
    const char* tasks[] = {"A10", "B10", "D10", "F10", "G10", "N10"};
    for (int r = 0; r < 6; ++r) {
        // Round 4 (r == 3) is the odd one. Pilot 1 gets 1000 five times and 500 once; pilot 2 gets
        // 800 five times and 1000 once, so the drop takes a different amount from each.
        RoundScores next = round({group("A", {{1, r == 3 ? 50 : 100}, {2, r == 3 ? 100 : 80}})}, "N10");
        next.taskId = QString::fromLatin1(tasks[r]);
        contest.rounds.append(next);
    }
    return contest;
}

// F3K.10: the final score is the sum of the round scores; with 6 or more rounds flown
// the lowest is dropped; penalties are not normalised and are never dropped.
TEST(Ranking, WithSixRoundsTheLowestIsDroppedAndItsPenaltyStays) {
    // The penalty is put on pilot 1 in round 4, the very round he will have dropped, so it would
    // vanish if the drop took the penalty along with the points.
    ContestScores contest = sixRounds();
    // Task scores through each round's task: N10's flight is the task score in A, D, F,
    // G and N; B counts the last two, one flight here.
    contest.rounds[3].groups[0].entries[0].penalties.append({PenaltyKind::OutsideGroupTime, 100, 0, {}});
    const Results results = rankContest(contest);
    ASSERT_TRUE(results.valid) << results.notes.join(u'\n').toStdString();
    EXPECT_EQ(results.roundsFlown, 6);
    const Standing& first = standingOf(results.final, 1);
    EXPECT_TRUE(first.rounds[3].dropped);
    EXPECT_EQ(first.dropped, 5000);
    EXPECT_EQ(first.rounds[3].penalty, 100);
    EXPECT_EQ(first.penalties, 100);
    // Five rounds of 1000 less the penalty of 100: it is multiplied by 10 to match the total,
    // 50000 - 1000 = 49000.
    EXPECT_EQ(first.total, 5 * 10000 - 1000);
    const Standing& second = standingOf(results.final, 2);
    EXPECT_EQ(second.dropped, 8000);
    // Pilot 2 loses one of his five rounds of 800, which leaves 1000 + 4 * 800 = 4200 points.
    EXPECT_EQ(second.total, 10000 + 4 * 8000);
    EXPECT_EQ(order(results.final), (QList<int>{1, 2}));
}

// F3K.10: a contest is valid with at least 5 rounds of different tasks.
TEST(Ranking, WithFiveRoundsNothingIsDroppedAndFiveTasksMakeAValidContest) {
    ContestScores contest = sixRounds();
    contest.rounds.removeLast();
    Results results = rankContest(contest);
    EXPECT_TRUE(results.valid);
    EXPECT_FALSE(standingOf(results.final, 1).hasDrop);
    EXPECT_EQ(standingOf(results.final, 1).total, 4 * 10000 + 5000);

    // A7 and A10 count as one task, so the five rounds hold only A, B, D and F: four different
    // tasks, one short of a valid contest.
    contest.rounds[4].taskId = QStringLiteral("A7");  // a task flown before
    results = rankContest(contest);
    EXPECT_FALSE(results.valid);
    ASSERT_FALSE(results.notes.isEmpty());
    EXPECT_TRUE(results.notes[0].contains(QStringLiteral("5 rounds of 4 different tasks")))
        << results.notes[0].toStdString();
}

TEST(Ranking, ARoundWithAPilotStillMissingCountsForNoOne) {
    ContestScores contest = contestOf({1, 2, 3});
    contest.rounds.append(round({group("A", {{1, 100}, {2, 50}})}));
    // Group B has a pilot and no entry, so it is incomplete. Group A already gets its points, but
    // the round is not counted as flown until both groups are in.
    GroupScores waiting;
    waiting.name = QStringLiteral("B");
    waiting.pilots = {3};  // drawn, no entry yet
    contest.rounds[0].groups.append(waiting);
    const Results results = rankContest(contest);
    EXPECT_EQ(results.roundsFlown, 0);
    EXPECT_TRUE(standingOf(results.final, 1).rounds[0].scored) << "its own group is complete";
    EXPECT_FALSE(standingOf(results.final, 3).rounds[0].scored);
    EXPECT_FALSE(results.valid);
}

// F3K.10.2: a tie is broken by the better dropped score, then by a fly-off.
TEST(Ranking, EqualTotalsGoToTheBetterDroppedScoreThenToAFlyOff) {
    // Six rounds of one group: 1 and 2 are equal after the drop, 2 having dropped the
    // better score (1000 against 800); 3 and 4 are equal in both.
    ContestScores contest = contestOf({1, 2, 3, 4});
    const char* tasks[] = {"A10", "B10", "D10", "F10", "G10", "N10"};
    for (int r = 0; r < 6; ++r) {
        // After the drop pilots 1 and 2 both have 5 * 1000 points. Pilots 3 and 4 both have 5 *
        // 500 and both dropped 500, so nothing in these rounds can part them.
        RoundScores next = round({group("A", {{1, r == 0 ? 80 : 100}, {2, 100}, {3, 50}, {4, 50}})});
        next.taskId = QString::fromLatin1(tasks[r]);
        contest.rounds.append(next);
    }
    const Results results = rankContest(contest);
    const Standing& first = standingOf(results.final, 2);
    const Standing& second = standingOf(results.final, 1);
    EXPECT_EQ(first.total, second.total);
    EXPECT_GT(first.dropped, second.dropped);
    EXPECT_EQ(first.place, 1);
    EXPECT_EQ(second.place, 2);
    EXPECT_FALSE(first.tieForFlyOff);
    const Standing& third = standingOf(results.final, 3);
    const Standing& fourth = standingOf(results.final, 4);
    // Pilots 3 and 4 share place 3 and are both marked for a fly-off; pilot 2, placed by his
    // dropped score, has no such mark.
    EXPECT_EQ(third.place, 3);
    EXPECT_EQ(fourth.place, 3);
    EXPECT_TRUE(third.tieForFlyOff);
    EXPECT_TRUE(fourth.tieForFlyOff);
}

// F3K.10.3: the fly-off is scored on its own rounds (3 to 6), with no drop.
TEST(Ranking, AFlyOffOfThreeRoundsRanksItsFinalistsOnItsOwnPointsWithoutADrop) {
    ContestScores contest = contestOf({1, 2, 3});
    // The preliminary rounds give 5000, 4500 and 4000 points, in the order 1, 2, 3. Pilot 2 then
    // wins the fly-off, so the final order tells which of the two rankings is in force.
    for (const char* task : {"A10", "B10", "D10", "F10", "G10"}) {
        contest.rounds.append(round({group("A", {{1, 100}, {2, 90}, {3, 80}})}, task));
    }
    for (int r = 0; r < 2; ++r) {
        RoundScores flyOff = round({group("F", {{1, 50}, {2, 100}})}, "M15");
        flyOff.flyOff = true;
        contest.rounds.append(flyOff);
    }
    Results results = rankContest(contest);
    // Two fly-off rounds are ranked on their own, and decide nothing yet.
    ASSERT_TRUE(results.flyOff.has_value());
    EXPECT_FALSE(results.flyOffDecides) << "two fly-off rounds do not decide";
    // Pilot 2 wins both fly-off rounds, 1000 against 500, and leads the fly-off's own standings
    // while the final order is still the preliminary one.
    EXPECT_EQ(order(results.flyOff->standings), (QList<int>{2, 1}));
    EXPECT_EQ(results.flyOff->standings[0].total, 20000);
    EXPECT_EQ(order(results.final), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(results.notes.join(u' ').contains(QStringLiteral("the preliminary ranking stands")));

    // Pilot 1 wins the third round, so the fly-off ends close: 1000 + 1000 + 100 = 2100 for pilot
    // 2 against 500 + 500 + 1000 = 2000 for pilot 1.
    RoundScores third = round({group("F", {{1, 100}, {2, 10}})}, "M15");
    third.flyOff = true;
    contest.rounds.append(third);
    results = rankContest(contest);
    ASSERT_TRUE(results.flyOff.has_value());
    EXPECT_TRUE(results.flyOffDecides);
    EXPECT_EQ(order(results.final), (QList<int>{2, 1, 3}));
    const Standing& winner = results.final[0];
    EXPECT_EQ(winner.total, 10000 + 10000 + 1000);
    EXPECT_FALSE(winner.hasDrop);
    EXPECT_EQ(winner.rounds.size(), 3) << "nothing from the preliminary rounds";
    // Pilot 3 flew no fly-off round and is placed after the two finalists.
    EXPECT_EQ(results.final[2].place, 3);
}

// F3K.9.6: a re-flyer keeps the re-flight's result even when worse; the others of the
// re-flight group keep the better of their two.
TEST(Ranking, AReflyerKeepsTheReflightEvenWhenWorseTheOthersTheBetterOfTwo) {
    ContestScores contest = contestOf({1, 2, 3, 4});
    RoundScores r = round({group("A", {{1, 100}, {2, 80}, {3, 50}}), group("B", {{4, 100}})});
    // Pilot 2 is granted a re-flight, flown in a group filled with 3 and 4.
    GroupScores reflight = group("R", {{2, 40}, {3, 80}, {4, 50}});
    // The flag marks the group as a second flight for its pilots, and the list names those who
    // must take its result whatever it is. Pilots 3 and 4 are not in the list, so for them the
    // better result counts.
    reflight.reflight = true;
    reflight.reflyers = {2};
    r.groups.append(reflight);
    contest.rounds.append(r);
    const Results results = rankContest(contest);
    const RoundResult& reflyer = standingOf(results.final, 2).rounds[0];
    EXPECT_TRUE(reflyer.reflown);
    EXPECT_EQ(reflyer.points, 5000) << "40 of the re-flight's best 80, though 80 of 100 was better";
    const RoundResult& filler = standingOf(results.final, 3).rounds[0];
    EXPECT_EQ(filler.points, 10000) << "the re-flight's 1000 beats the first flight's 500";
    const RoundResult& kept = standingOf(results.final, 4).rounds[0];
    EXPECT_EQ(kept.points, 10000) << "its own group's 1000 beats the re-flight's 625";
    // The mark tells which result counted, not who flew twice: pilot 4 flew in the re-flight too.
    EXPECT_FALSE(kept.reflown);
    EXPECT_EQ(standingOf(results.final, 1).rounds[0].points, 10000);
    // The re-flight group is part of round 1 and adds no round of its own.
    EXPECT_EQ(results.roundsFlown, 1);

    // Before the re-flight is complete the others keep their first score, and the round
    // is not flown yet.
    contest.rounds[0].groups[2].entries.removeLast();
    // Only pilot 4's entry is gone, but the re-flight gives no points until it is complete: pilot
    // 3 falls back to 50 of 100, and pilot 2 has no result although his own entry is in.
    const Results waiting = rankContest(contest);
    EXPECT_EQ(waiting.roundsFlown, 0);
    const RoundResult& first = standingOf(waiting.final, 3).rounds[0];
    EXPECT_TRUE(first.scored);
    EXPECT_EQ(first.points, 5000);
    EXPECT_FALSE(standingOf(waiting.final, 2).rounds[0].scored) << "the re-flyer waits for the re-flight";
}

// F3K.4.3, F3K.9.5: 100 points for flying outside one's group's times, 100 or 300 for
// the safety area, at most one safety penalty an attempt (the highest).
TEST(Ranking, PenaltiesComeOffWithAtMostOneSafetyPenaltyAnAttempt) {
    ContestScores contest = contestOf({1, 2});
    contest.rounds.append(round({group("A", {{1, 100}, {2, 100}})}, "C3"));
    PilotEntry& entry = contest.rounds[0].groups[0].entries[0];
    entry.entry.flights = {{s(100), 0, false}, {s(100), 0, false}, {s(100), 0, false}};
    // Pilot 2 gets the same three flights, so both have the group's best task score and only the
    // penalties part them.
    contest.rounds[0].groups[0].entries[1].entry = entry.entry;
    // The third value is the flight. On flight 2 the 300 replaces the 100, the 100 on flight 3
    // counts by itself, and the late landing names no flight (0), so it is added whatever the
    // others are.
    entry.penalties = {{PenaltyKind::SafetyArea, 100, 2, {}},
                       {PenaltyKind::SafetyArea, 300, 2, {}},
                       {PenaltyKind::SafetyArea, 100, 3, {}},
                       {PenaltyKind::LateLandingTaskC, 100, 0, {}}};
    const Results results = rankContest(contest);
    const Standing& pilot = standingOf(results.final, 1);
    EXPECT_EQ(pilot.penalties, 100 + 300 + 100);
    EXPECT_EQ(pilot.total, 10000 - 5000);
    EXPECT_EQ(pilot.rounds[0].points, 10000) << "penalties are not normalised";
    // Three reasons for four penalties: the 100 on flight 2 gives way to the 300 and is not
    // listed.
    EXPECT_EQ(pilot.rounds[0].penaltyReasons.size(), 3);
}

TEST(Ranking, AnUnsignedCardOrADisqualificationScoresTheRound0) {
    ContestScores contest = contestOf({1, 2});
    contest.rounds.append(round({group("A", {{1, 100}, {2, 50}})}));
    // Pilot 1's flight of 100 s no longer sets the group's best, so pilot 2's 50 becomes the best
    // and gets 1000 instead of 500.
    contest.rounds[0].groups[0].entries[0].verdict = Verdict::NotSigned;
    Results results = rankContest(contest);
    EXPECT_EQ(standingOf(results.final, 1).rounds[0].points, 0);
    EXPECT_EQ(standingOf(results.final, 2).rounds[0].points, 10000) << "the best of the others";
    contest.rounds[0].groups[0].entries[0].verdict = Verdict::Disqualified;
    results = rankContest(contest);
    EXPECT_EQ(standingOf(results.final, 1).total, 0);
}

TEST(Ranking, ClassesAreRankedApartAndTeamsAddTheirBestThree) {
    ContestScores contest;
    contest.pilots = {{1, {}, QStringLiteral("ITA")},
                      {2, QStringLiteral("Junior"), QStringLiteral("ITA")},
                      {3, {}, QStringLiteral("GER")},
                      {4, QStringLiteral("Junior"), QStringLiteral("GER")},
                      {5, {}, QStringLiteral("ITA")},
                      {6, {}, QStringLiteral("ITA")}};
    contest.rounds.append(round({group("A", {{1, 100}, {2, 90}, {3, 80}, {4, 70}, {5, 10}, {6, 5}})}));
    const Results results = rankContest(contest);
    ASSERT_EQ(results.classes.size(), 2);
    EXPECT_EQ(results.classes[0].pilotClass, QStringLiteral("Senior"));
    EXPECT_EQ(order(results.classes[0].standings), (QList<int>{1, 3, 5, 6}));
    EXPECT_EQ(results.classes[1].pilotClass, QStringLiteral("Junior"));
    EXPECT_EQ(order(results.classes[1].standings), (QList<int>{2, 4}));
    // Places start again from 1 in each class, though pilot 2 is second overall.
    EXPECT_EQ(results.classes[1].standings[0].place, 1);
    ASSERT_EQ(results.teams.size(), 2);
    EXPECT_EQ(results.teams[0].team, QStringLiteral("ITA"));
    // Teams cut across the classes: Junior pilot 2 counts for ITA, whose fourth member, pilot 6
    // with 50 points, is left out. GER is ranked with its two members, 800 + 700.
    EXPECT_EQ(results.teams[0].members, (QList<int>{1, 2, 5}));
    EXPECT_EQ(results.teams[0].total, 10000 + 9000 + 1000);
    EXPECT_EQ(results.teams[1].total, 8000 + 7000);
}

TEST(Ranking, AnEntryIsCheckedAgainstTheDrawTheTaskAndThePenaltyRules) {
    ContestScores contest = contestOf({1, 2, 3});
    contest.rounds.append(round({group("A", {{1, 100}, {2, 50}}), group("B", {{3, 20}})}, "A10"));
    const struct {
        // Counted from 0, while the messages count from 1: a 1 here is refused as "round 2".
        int round;
        const char* group;
        PilotEntry entry;
        const char* reason;
    } cases[] = {
        {0, "A", flew(3, 50), "il pilota 3 non vola nel gruppo A del round 1"},
        {1, "A", flew(1, 50), "non c'è il round 2"},
        {0, "C", flew(1, 50), "il round 1 non ha il gruppo C"},
        {0, "A", {1, {{{s(300), 0, false}, {s(300), 0, false}}}, {}, Verdict::Scored}, "non stanno"},
        {0, "A", {1, {}, {{PenaltyKind::SafetyArea, 200, 1, {}}}, Verdict::Scored}, "vale 100 o 300 punti"},
        {0, "A", {1, {}, {{PenaltyKind::SafetyArea, 300, 0, {}}}, Verdict::Scored}, "dice il suo volo"},
        {0, "A", {1, {}, {{PenaltyKind::LateLandingTaskC, 100, 0, {}}}, Verdict::Scored}, "solo del task C"},
        {0, "A", {1, {}, {{PenaltyKind::OutsideGroupTime, 300, 0, {}}}, Verdict::Scored}, "vale 100 punti"},
    };
    // The penalty cases hold no flights, so only the penalty can be refused. The two flights of
    // 300 s fill the 10 minutes of A10 exactly and are refused all the same.
    for (const auto& c : cases) {
        const platform::Status checked = checkPilotEntry(contest, c.round, QString::fromLatin1(c.group), c.entry);
        ASSERT_FALSE(checked.ok()) << c.reason;
        EXPECT_TRUE(checked.reason().contains(QString::fromUtf8(c.reason))) << checked.reason().toStdString();
    }
    // The same contest accepts a plain entry for a drawn pilot, so the refusals above come from
    // what each case gets wrong.
    EXPECT_TRUE(checkPilotEntry(contest, 0, QStringLiteral("B"), flew(3, 299)).ok());
}

}  // namespace
}  // namespace veltaro::scoring
