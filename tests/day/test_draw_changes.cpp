#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <tuple>

#include "veltaro/contest/ContestScores.h"
#include "veltaro/day/DaySchedule.h"
#include "veltaro/day/DrawChanges.h"
#include "veltaro/draw/Draw.h"
#include "veltaro/scoring/Ranking.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::day {
namespace {

using contest::Contest;
using contest::Group;
using contest::Pilot;

// A contest of `pilots` pilots (numbered from 1) drawn into `rounds` rounds of groups of at
// most `largest` by the seed, with each pilot's frequency and team as given (by number, from 1).
Contest drawnContest(int pilots, int rounds, int largest, const QHash<int, QString>& frequencies = {},
                     const QHash<int, QString>& teams = {}, std::uint64_t seed = 7) {
    Contest contest(QStringLiteral("Coppa"));
    draw::DrawRequest request;
    for (int n = 1; n <= pilots; ++n) {
        Pilot pilot{n, QStringLiteral("Pilota %1").arg(n)};
        pilot.frequency = frequencies.value(n);
        pilot.team = teams.value(n);
        EXPECT_TRUE(contest.addPilot(pilot));
        request.pilots.push_back({pilot.name.toStdString(), pilot.team.toStdString(), pilot.frequency.toStdString()});
    }
    request.rounds = rounds;
    request.largestGroup = largest;
    request.seed = seed;
    const draw::DrawOutcome outcome = draw::makeDraw(request);
    EXPECT_TRUE(outcome.ok()) << outcome.problem;
    for (int r = 0; r < rounds; ++r) {
        EXPECT_TRUE(contest.addRound(QStringLiteral("A10")));
        for (std::size_t g = 0; g < outcome.draw->rounds[r].size(); ++g) {
            Group group{QString(QChar(u'A' + static_cast<int>(g))), {}};
            for (int index : outcome.draw->rounds[r][g]) {
                group.pilots.append(index + 1);
            }
            EXPECT_TRUE(contest.addGroup(r + 1, group));
        }
    }
    return contest;
}

// The groups before firstOpen, as the day flew them.
QList<Group> frozenOf(const Contest& contest, int firstOpen) {
    QList<Group> groups;
    const QList<DaySlot> flyingOrder = slotsOf(contest);
    for (int i = 0; i < firstOpen; ++i) {
        groups.append(contest.rounds()[flyingOrder[i].round - 1].groups[flyingOrder[i].group]);
    }
    return groups;
}

QList<qsizetype> sizesOf(const contest::Round& round) {
    QList<qsizetype> sizes;
    for (const Group& group : round.groups) {
        sizes.append(group.pilots.size());
    }
    return sizes;
}

int timesIn(const contest::Round& round, int pilot) {
    return static_cast<int>(std::count_if(round.groups.cbegin(), round.groups.cend(),
                                          [&](const Group& g) { return g.pilots.contains(pilot); }));
}

// A late pilot goes into the groups still to fly, the fewest first; where each of a
// round's is full and the whole round is still to fly, a new group is made from the others.
TEST(DrawChanges, ALatePilotJoinsTheGroupsStillToFlyWithTheLeastChange) {
    struct Case {
        const char* what;
        int largest;
        QList<qsizetype> secondRoundSizes;
        bool warnsUnderFive;
        // Round 1, partly flown, cannot take a group more: its open group goes over.
        bool warnsOverLargest;
    };
    const Case cases[] = {
        {"room in a group", 6, {6, 5, 5}, false, false},
        {"every group full: one group more", 5, {4, 4, 4, 4}, true, true},
    };
    const Contest contest = drawnContest(15, 3, 5);
    const int firstOpen = 2;  // round 1's A and B have flown
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const DrawChange change = addLatePilot(contest, Pilot{16, QStringLiteral("Ritardatario")}, firstOpen, row.largest);
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const Contest& next = *change.contest;
        EXPECT_EQ(frozenOf(next, firstOpen), frozenOf(contest, firstOpen));
        EXPECT_TRUE(next.rounds()[0].groups[2].pilots.contains(16));
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(timesIn(next.rounds()[r], 16), 1) << r;
        }
        QList<qsizetype> sizes = sizesOf(next.rounds()[1]);
        std::sort(sizes.rbegin(), sizes.rend());
        EXPECT_EQ(sizes, row.secondRoundSizes);
        EXPECT_EQ(std::any_of(change.warnings.cbegin(), change.warnings.cend(),
                              [](const QString& w) { return w.startsWith(QStringLiteral("F3K.9.1: almeno 5")); }),
                  row.warnsUnderFive)
            << change.warnings.join(u'\n').toStdString();
        EXPECT_EQ(change.warnings.contains(texts::changeOverLargestGroup(1, QStringLiteral("C"), 6, row.largest)),
                  row.warnsOverLargest)
            << change.warnings.join(u'\n').toStdString();
        EXPECT_TRUE(change.what.contains(QStringLiteral("Ritardatario"))) << change.what.toStdString();
        // Every other pilot stays where they were in the rounds that keep their groups.
        if (row.largest == 6) {
            for (int r = 1; r < 3; ++r) {
                for (qsizetype g = 0; g < contest.rounds()[r].groups.size(); ++g) {
                    QList<int> stayed = next.rounds()[r].groups[g].pilots;
                    stayed.removeAll(16);
                    EXPECT_EQ(stayed, contest.rounds()[r].groups[g].pilots);
                }
            }
        }
    }
}

// A late pilot at a contest whose groups still to fly are all full is taken, with every
// hard rule kept over the whole draw (F3K.9.1: groups of a round within one pilot of each
// other, none flown twice as one; F3K.2.5: no two pilots on one frequency), the groups flown or in the air as they were, and no
// more pilots moved than the sizes force. In a round still to fly whole, the old groups
// must shrink to the new sizes and nowhere but into the new group: those who move are its
// pilots but the late one, so a new group of q pilots moves q - 1 and a round with room
// moves none.
TEST(DrawChanges, ALatePilotAtAFullContestIsTakenKeepingTheRules) {
    struct Case {
        const char* what;
        int pilots;
        int rounds;
        int largest;
        std::uint64_t seed;
        int roundsFlown;
        bool inTheAir;  // the next round's first group too
        int teamsOf;  // pilots a team, from pilot 1, and the late pilot in the first; 0 for none
        bool frequencies;
    };
    const Case cases[] = {
        {"15 in 3 of 5, 3 rounds, one flown", 15, 3, 5, 3, 1, false, 0, false},
        {"15 in 3 of 5, 5 rounds, none flown", 15, 5, 5, 1, 0, false, 0, false},
        {"15 in 3 of 5, 6 rounds, teams of two", 15, 6, 5, 11, 0, false, 2, false},
        {"10 in 2 of 5, 6 rounds, teams of two", 10, 6, 5, 2, 0, false, 2, false},
        {"20 in 4 of 5, 6 rounds, one flown", 20, 6, 5, 5, 1, false, 3, true},
        {"30 in 5 of 6, 6 rounds, two flown", 30, 6, 6, 2, 2, false, 3, true},
        // A seed whose group in the air holds a pilot on 35.1 MHz: else the four groups
        // left would hold five, and the late pilot on it could join none.
        {"30 in 5 of 6, 6 rounds, one flown, one in the air", 30, 6, 6, 10, 1, true, 3, true},
        {"40 in 5 of 8, 8 rounds, none flown", 40, 8, 8, 4, 0, false, 3, true},
        {"50 in 5 of 10, 10 rounds, three flown", 50, 10, 10, 6, 3, false, 3, true},
        {"12 in 2 of 6, 4 rounds, none flown", 12, 4, 6, 8, 0, false, 0, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const int groupsBefore = row.pilots / row.largest;
        // Two fixed frequencies, each on a pilot fewer than there are groups, so that the
        // late pilot on the first fills it.
        QHash<int, QString> frequencies;
        QHash<int, QString> teams;
        Pilot late{row.pilots + 1, QStringLiteral("Ritardatario")};
        for (int n = 1; row.teamsOf > 0 && n <= row.pilots; ++n) {
            teams.insert(n, QStringLiteral("Squadra %1").arg((n - 1) / row.teamsOf));
            late.team = teams.value(1);
        }
        for (int n = 1; row.frequencies && n < groupsBefore; ++n) {
            frequencies.insert(2 * n, QStringLiteral("35.100"));
            frequencies.insert(2 * n + 1, QStringLiteral("40.665"));
            late.frequency = QStringLiteral("35,1 MHz");
        }
        const Contest contest = drawnContest(row.pilots, row.rounds, row.largest, frequencies, teams, row.seed);
        const int firstOpen = row.roundsFlown * groupsBefore + (row.inTheAir ? 1 : 0);
        const DrawChange change = addLatePilot(contest, late, firstOpen, row.largest);
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const Contest& next = *change.contest;
        EXPECT_EQ(frozenOf(next, firstOpen), frozenOf(contest, firstOpen));

        const int entered = row.pilots + 1;
        const int groupsAfter = (entered + row.largest - 1) / row.largest;
        const int newGroupSize = entered / groupsAfter;
        QSet<QList<int>> compositions;
        for (int r = 0; r < row.rounds; ++r) {
            SCOPED_TRACE(r + 1);
            const contest::Round& was = contest.rounds()[r];
            const contest::Round& round = next.rounds()[r];
            if (r < row.roundsFlown) {
                EXPECT_EQ(round, was);
            }
            for (int n = 1; n <= entered; ++n) {
                EXPECT_EQ(timesIn(round, n), n == late.number && r < row.roundsFlown ? 0 : 1) << n;
            }
            const QList<qsizetype> sizes = sizesOf(round);
            const qsizetype least = *std::min_element(sizes.cbegin(), sizes.cend());
            const qsizetype most = *std::max_element(sizes.cbegin(), sizes.cend());
            EXPECT_LE(most - least, 1);
            const bool wholeRoundOpen = r > row.roundsFlown || (r == row.roundsFlown && !row.inTheAir);
            if (wholeRoundOpen) {
                EXPECT_EQ(round.groups.size(), groupsAfter);
                EXPECT_LE(most, row.largest);
                EXPECT_GE(least, std::min(5, newGroupSize));
            }
            int teamMatesBefore = 0;
            int teamMatesAfter = 0;
            for (const auto& [groups, together] : {std::pair(&was.groups, &teamMatesBefore), std::pair(&round.groups, &teamMatesAfter)}) {
                for (const Group& group : *groups) {
                    for (int a : group.pilots) {
                        for (int b : group.pilots) {
                            const Pilot* pa = next.pilot(a);
                            *together += a < b && !pa->team.isEmpty() && pa->team == next.pilot(b)->team ? 1 : 0;
                        }
                    }
                }
            }
            // A round partly flown may leave the late pilot only a group with a team-mate.
            EXPECT_TRUE(!wholeRoundOpen || teamMatesAfter <= teamMatesBefore) << teamMatesAfter;
            int moved = 0;
            for (const Group& group : was.groups) {
                for (int pilot : group.pilots) {
                    moved += std::none_of(round.groups.cbegin(), round.groups.cend(), [&](const Group& g) {
                        return g.name == group.name && g.pilots.contains(pilot);
                    });
                }
            }
            EXPECT_EQ(moved, wholeRoundOpen && groupsAfter > groupsBefore ? newGroupSize - 1 : 0);
            for (const Group& group : round.groups) {
                QSet<std::string> onFrequency;
                for (int pilot : group.pilots) {
                    const std::string frequency = draw::fixedFrequency(next.pilot(pilot)->frequency.toStdString());
                    EXPECT_TRUE(frequency.empty() || !onFrequency.contains(frequency)) << group.name.toStdString();
                    onFrequency.insert(frequency);
                }
                QList<int> members = group.pilots;
                std::sort(members.begin(), members.end());
                EXPECT_FALSE(compositions.contains(members)) << group.name.toStdString();
                compositions.insert(members);
            }
        }
    }
}

// Refused in words, naming the rule or what holds it, changing nothing.
TEST(DrawChanges, AChangeThatBreaksAHardRuleOrTouchesAGroupFlownIsRefused) {
    // Pilots 1 to 3 on 35.100 MHz, one in each group of every round.
    const QHash<int, QString> onIt{{1, QStringLiteral("35.100")}, {2, QStringLiteral("35,1 MHz")},
                                   {3, QStringLiteral("35.1")}};
    const Contest contest = drawnContest(15, 2, 5, onIt);
    Pilot late{16, QStringLiteral("Ritardatario")};
    late.frequency = QStringLiteral("35.10");
    const DrawChange clash = addLatePilot(contest, late, 0, 6);
    EXPECT_FALSE(clash.ok());
    EXPECT_TRUE(clash.refused.startsWith(QStringLiteral("F3K.2.5"))) << clash.refused.toStdString();

    const int everyGroup = static_cast<int>(slotsOf(contest).size());
    const DrawChange tooLate = addLatePilot(contest, Pilot{16, QStringLiteral("Tardi")}, everyGroup, 6);
    EXPECT_FALSE(tooLate.ok());
    EXPECT_TRUE(tooLate.refused.contains(QStringLiteral("non ha più gruppi da volare"))) << tooLate.refused.toStdString();

    // A pilot in the air moved: refused.
    Contest moved = contest;
    QList<Group> groups = moved.rounds()[0].groups;
    const int flying = groups[0].pilots.takeLast();
    groups[1].pilots.append(flying);
    ASSERT_TRUE(moved.setRoundGroups(1, groups));
    const DrawChange inAir = checkedChange(contest, moved, 1);
    EXPECT_FALSE(inAir.ok());
    EXPECT_TRUE(inAir.refused.contains(QStringLiteral("è in volo"))) << inAir.refused.toStdString();

    // Two on one frequency in a group still to fly: refused by F3K.2.5.
    Contest together = contest;
    groups = together.rounds()[1].groups;
    const qsizetype withTwo = std::find_if(groups.cbegin(), groups.cend(), [](const Group& g) { return g.pilots.contains(2); }) -
                              groups.cbegin();
    const qsizetype withOne = std::find_if(groups.cbegin(), groups.cend(), [](const Group& g) { return g.pilots.contains(1); }) -
                              groups.cbegin();
    const int other = groups[withTwo].pilots.first() == 2 ? groups[withTwo].pilots.last() : groups[withTwo].pilots.first();
    groups[withOne].pilots.removeAll(1);
    groups[withOne].pilots.append(other);
    groups[withTwo].pilots.removeAll(other);
    groups[withTwo].pilots.append(1);
    ASSERT_TRUE(together.setRoundGroups(2, groups));
    const DrawChange twoOnIt = checkedChange(contest, together, 3);
    EXPECT_FALSE(twoOnIt.ok());
    EXPECT_TRUE(twoOnIt.refused.startsWith(QStringLiteral("F3K.2.5"))) << twoOnIt.refused.toStdString();

    // A round still to fly changed to fly as a later one does: refused by F3K.9.1.
    Contest asLater = contest;
    groups = asLater.rounds()[1].groups;
    std::rotate(groups.begin(), groups.begin() + 1, groups.end());
    for (qsizetype g = 0; g < groups.size(); ++g) {
        groups[g].name = asLater.rounds()[0].groups[g].name;
    }
    ASSERT_TRUE(asLater.setRoundGroups(1, groups));
    const DrawChange repeats = checkedChange(contest, asLater, 0);
    EXPECT_FALSE(repeats.ok());
    EXPECT_TRUE(repeats.refused.startsWith(QStringLiteral("F3K.9.1"))) << repeats.refused.toStdString();
}

// A withdrawn pilot leaves the groups still to fly; a group left under 5 is mended from a
// larger one, or shared out when the others hold it within the largest group; otherwise
// it flies with a warning that names the rule.
TEST(DrawChanges, AWithdrawnPilotLeavesTheRestOfTheDayAndShortGroupsAreRebalanced) {
    struct Case {
        const char* what;
        int pilots;
        int largest;
        QList<qsizetype> sizesAfter;
        bool warnsUnderFive;
    };
    const Case cases[] = {
        {"a larger group gives a pilot", 16, 6, {5, 5, 5}, false},
        {"shared out among the others", 15, 7, {7, 7}, false},
        {"no room: kept with a warning", 15, 5, {5, 5, 4}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Contest contest = drawnContest(row.pilots, 3, row.largest == 7 ? 5 : row.largest);
        const int firstOpen = static_cast<int>(contest.rounds()[0].groups.size());  // round 1 flown
        const DrawChange change = withdrawPilot(contest, 4, firstOpen, row.largest);
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const Contest& next = *change.contest;
        EXPECT_EQ(next.rounds()[0], contest.rounds()[0]);
        EXPECT_NE(next.pilot(4), nullptr);
        for (int r = 1; r < 3; ++r) {
            EXPECT_EQ(timesIn(next.rounds()[r], 4), 0);
            QList<qsizetype> sizes = sizesOf(next.rounds()[r]);
            std::sort(sizes.rbegin(), sizes.rend());
            EXPECT_EQ(sizes, row.sizesAfter) << r;
            for (int n = 1; n <= row.pilots; ++n) {
                EXPECT_EQ(timesIn(next.rounds()[r], n), n == 4 ? 0 : 1) << n;
            }
        }
        EXPECT_EQ(!change.warnings.isEmpty(), row.warnsUnderFive) << change.warnings.join(u'\n').toStdString();
        EXPECT_TRUE(change.what.contains(QStringLiteral("dal round 2"))) << change.what.toStdString();
    }
}

// F3K.9.6's order of preference: a following group; else a new group of at least 4
// re-flyers topped up from the round's pilots; else the original group again at the
// round's end, which is the only option in a round of the fly-off, whatever its task.
TEST(DrawChanges, AReflightIsPlacedInTheRulesOrderOfPreference) {
    const Contest contest = drawnContest(15, 2, 5);
    const QList<int> groupA = contest.rounds()[0].groups[0].pilots;
    struct Case {
        const char* what;
        QList<int> reflyers;
        int firstOpen;
        bool flyOff;
        QString placedIn;  // the group that has the re-flyers
        qsizetype groups;  // of round 1 after
    };
    const Case cases[] = {
        {"a following group", {groupA[0]}, 1, false, QStringLiteral("B"), 3},
        {"the original group at the end", {groupA[0]}, 3, false, QStringLiteral("AR"), 4},
        {"a new group of four re-flyers", groupA.mid(0, 4), 3, false, QStringLiteral("AR"), 4},
        {"a fly-off: with the original group", {groupA[0]}, 1, true, QStringLiteral("AR"), 4},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // A round of any task the director marks as the fly-off's: here task A's.
        Contest marked = contest;
        ASSERT_TRUE(marked.setRoundFlyOff(1, row.flyOff));
        const DrawChange change = placeReflight(marked, 1, QStringLiteral("A"), row.reflyers, row.firstOpen, 3);
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const contest::Round& round = change.contest->rounds()[0];
        ASSERT_EQ(round.groups.size(), row.groups);
        const auto placed = std::find_if(round.groups.cbegin(), round.groups.cend(),
                                         [&](const Group& g) { return g.name == row.placedIn; });
        ASSERT_NE(placed, round.groups.cend());
        EXPECT_EQ(placed->reflyers, row.reflyers);
        EXPECT_EQ(frozenOf(*change.contest, row.firstOpen), frozenOf(contest, row.firstOpen));
        if (row.reflyers.size() == 4) {
            // Topped up to the group's size by pilots who have flown, none of group A's.
            ASSERT_EQ(placed->pilots.size(), 5);
            EXPECT_FALSE(groupA.contains(placed->pilots.last()));
        }
        if (row.placedIn == QStringLiteral("AR") && row.reflyers.size() == 1) {
            EXPECT_EQ(placed->pilots, groupA);
        }
        // The re-flight's result counts for the re-flyer, by the scoring rule.
        const scoring::ContestScores scores = contest::scoresOf(*change.contest, {});
        const auto reflight = std::find_if(scores.rounds[0].groups.cbegin(), scores.rounds[0].groups.cend(),
                                           [&](const scoring::GroupScores& g) { return g.name == row.placedIn; });
        ASSERT_NE(reflight, scores.rounds[0].groups.cend());
        EXPECT_TRUE(reflight->reflight);
        EXPECT_EQ(reflight->reflyers, row.reflyers);
    }
    const DrawChange notFlown = placeReflight(contest, 1, QStringLiteral("B"), {contest.rounds()[0].groups[1].pilots[0]},
                                              1, 3);
    EXPECT_FALSE(notFlown.ok());
    EXPECT_TRUE(notFlown.refused.startsWith(QStringLiteral("F3K.9.6"))) << notFlown.refused.toStdString();
    const DrawChange notOfIt = placeReflight(contest, 1, QStringLiteral("A"), {contest.rounds()[0].groups[1].pilots[0]},
                                             1, 3);
    EXPECT_FALSE(notOfIt.ok());
}

// A re-flight of four topped up by the seed's draw, then its drawn pilots declining one by
// one (F3K.9.6): each time another is drawn in their place among the round's pilots who
// have flown, never one of the re-flyers' own group, one on a re-flyer's frequency or team,
// or one who declined before; with nobody left the group flies one short. The same seed
// draws the same pilot, and each change says its seed and who declined.
TEST(DrawChanges, APilotDrawnToTopUpAReflightWhoDeclinesIsDrawnAgain) {
    // Ten pilots in A and B of five; pilot 6 on a re-flyer's fixed frequency, 7 of one's team.
    const Contest drawn = drawnContest(10, 2, 5);
    const QList<int> groupA = drawn.rounds()[0].groups[0].pilots;
    const QList<int> groupB = drawn.rounds()[0].groups[1].pilots;
    Contest contest = drawn;
    for (const auto& [pilot, frequency, team] : {std::tuple(groupA[0], "35.010", ""), std::tuple(groupB[0], "35.010", ""),
                                                 std::tuple(groupA[1], "", "Italia"), std::tuple(groupB[1], "", "Italia")}) {
        Pilot changed = *contest.pilot(pilot);
        changed.frequency = QString::fromLatin1(frequency);
        changed.team = QString::fromLatin1(team);
        ASSERT_TRUE(contest.replacePilot(contest.pilot(pilot) - contest.pilots().constData(), changed));
    }
    const QList<int> reflyers = groupA.mid(0, 4);
    const DrawChange placed = placeReflight(contest, 1, QStringLiteral("A"), reflyers, 2, 11);
    ASSERT_TRUE(placed.ok()) << placed.refused.toStdString();
    EXPECT_EQ(placed.drawn, (contest::RandomDraw{QStringLiteral("11"), 1, QStringLiteral("AR"), {}}));
    const auto reflightOf = [](const Contest& c) { return c.rounds()[0].groups.last(); };
    const Group topped = reflightOf(*placed.contest);
    ASSERT_EQ(topped.pilots.size(), 5);
    const int first = topped.pilots.last();
    // Only B's pilots that clash with no re-flyer can be drawn.
    const QList<int> drawable = groupB.mid(2);
    EXPECT_TRUE(drawable.contains(first)) << first;
    EXPECT_TRUE(placed.what.contains(QStringLiteral("seme 11"))) << placed.what.toStdString();
    EXPECT_EQ(placeReflight(contest, 1, QStringLiteral("A"), reflyers, 2, 11).contest, placed.contest);

    Contest current = *placed.contest;
    QList<int> declined;
    for (qsizetype turn = 0; turn < drawable.size(); ++turn) {
        SCOPED_TRACE(turn);
        const int declining = reflightOf(current).pilots.last();
        const DrawChange change = declineTopUp(current, 1, QStringLiteral("AR"), declining, declined, 2, 20 + turn);
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        declined.append(declining);
        EXPECT_EQ(change.drawn, (contest::RandomDraw{QString::number(20 + turn), 1, QStringLiteral("AR"), {declining}}));
        const Group again = reflightOf(*change.contest);
        EXPECT_EQ(again.reflyers, reflyers);
        EXPECT_EQ(again.pilots.mid(0, 4), reflyers);
        EXPECT_EQ(frozenOf(*change.contest, 2), frozenOf(contest, 2));
        if (turn + 1 < drawable.size()) {
            ASSERT_EQ(again.pilots.size(), 5);
            EXPECT_TRUE(drawable.contains(again.pilots.last()));
            EXPECT_FALSE(declined.contains(again.pilots.last()));
            EXPECT_TRUE(change.what.contains(QStringLiteral("sorteggiato al suo posto il pilota %1").arg(again.pilots.last())))
                << change.what.toStdString();
        } else {
            EXPECT_EQ(again.pilots, reflyers);
            EXPECT_TRUE(change.what.contains(QStringLiteral("nessun altro da sorteggiare"))) << change.what.toStdString();
        }
        current = *change.contest;
    }

    struct Refused {
        const char* what;
        int pilot;
        int firstOpen;
        const char* group;
        const char* reason;
    };
    const Refused refused[] = {
        {"a re-flyer is not drawn", reflyers[0], 2, "AR", "F3K.9.6"},
        {"a group not a re-flight", groupB[2], 1, "B", "F3K.9.6"},
        {"the re-flight called already", first, 3, "AR", "round 1"},
    };
    for (const Refused& row : refused) {
        SCOPED_TRACE(row.what);
        const DrawChange change =
            declineTopUp(*placed.contest, 1, QString::fromLatin1(row.group), row.pilot, {}, row.firstOpen, 5);
        EXPECT_FALSE(change.ok());
        EXPECT_TRUE(change.refused.contains(QString::fromLatin1(row.reason))) << change.refused.toStdString();
    }
}

// The rounds still to fly drawn again with the rounds flown kept as they flew: the draw
// keeps the rules across both, and its record the new seed.
TEST(DrawChanges, TheRoundsStillToFlyAreDrawnAgainWithTheFlownOnesFixed) {
    const Contest contest = drawnContest(20, 4, 5);
    const int firstOpen = 4;  // round 1 flown
    const DrawChange change = redrawFrom(contest, 2, firstOpen, 5, 99);
    ASSERT_TRUE(change.ok()) << change.refused.toStdString();
    const Contest& next = *change.contest;
    EXPECT_EQ(next.rounds()[0], contest.rounds()[0]);
    EXPECT_NE(next.rounds().mid(1), contest.rounds().mid(1));
    EXPECT_EQ(next.drawRecord().seed, QStringLiteral("99"));
    EXPECT_TRUE(next.drawRecord().method.contains(QStringLiteral("the first 1 kept"))) << next.drawRecord().method.toStdString();
    QSet<QList<int>> flown;
    for (const contest::Round& round : next.rounds()) {
        EXPECT_EQ(sizesOf(round), (QList<qsizetype>{5, 5, 5, 5}));
        for (const Group& group : round.groups) {
            QList<int> members = group.pilots;
            std::sort(members.begin(), members.end());
            EXPECT_FALSE(flown.contains(members));
            flown.insert(members);
        }
    }
    const DrawChange flownRound = redrawFrom(contest, 1, firstOpen, 5, 99);
    EXPECT_FALSE(flownRound.ok());
}

// Six pilots in one group for each preliminary task given; each round's entries for the
// first `scored` rounds, pilot 1 best and 6 last, pilots 3 and 4 equal when `tie`.
struct Preliminary {
    Contest contest;
    scoring::Results ranked;
};
Preliminary preliminaryOf(const QStringList& tasks, qsizetype scored, bool tie = false) {
    Preliminary made{Contest(QStringLiteral("Coppa")), {}};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_TRUE(made.contest.addPilot({n, QStringLiteral("Pilota %1").arg(n)}));
    }
    QList<contest::RoundEntries> entries;
    for (qsizetype r = 0; r < tasks.size(); ++r) {
        EXPECT_TRUE(made.contest.addRound(tasks[r]));
        EXPECT_TRUE(made.contest.addGroup(int(r + 1), {QStringLiteral("A"), {1, 2, 3, 4, 5, 6}}));
        contest::RoundEntries round;
        for (int pilot = 1; pilot <= 6 && r < scored; ++pilot) {
            const int seconds = 180 - 10 * (tie && pilot == 4 ? 3 : pilot);
            round[QStringLiteral("A")].insert(pilot, {pilot, {{scoring::Flight{seconds * 10}}}, {}, {}});
        }
        entries.append(round);
    }
    made.ranked = scoring::rankContest(contest::scoresOf(made.contest, entries));
    return made;
}

// The fly-off added at the day's end (F3K.10.3): the first N of the preliminary ranking, and
// all who share the place at the cut, in one group in each round of the tasks given, marked
// as the fly-off's; refused with the reason while the preliminary rounds or the rules do
// not allow it yet. A re-flight in its round of task A flies with its original group.
TEST(DrawChanges, TheFlyOffTakesTheFirstOfThePreliminaryRankingAfterItsRounds) {
    const QStringList five{"A10", "B10", "D10", "F10", "I10"};
    const QStringList threeTasks{"A10", "b10", "M15"};
    struct Case {
        const char* what;
        Preliminary preliminary;
        int finalists;
        QStringList tasks;
        QList<int> group;  // empty: refused with `refused`
        const char* refused;
    };
    const Case cases[] = {
        {"the first three", preliminaryOf(five, 5), 3, threeTasks, {1, 2, 3}, ""},
        {"a tie at the cut flies", preliminaryOf(five, 5, true), 3, threeTasks, {1, 2, 3, 4}, ""},
        {"six rounds, everyone", preliminaryOf(five, 5), 6, five + QStringList{"L10"}, {1, 2, 3, 4, 5, 6}, ""},
        {"a preliminary round not scored", preliminaryOf(five, 4), 3, threeTasks, {},
         "F3K.10.3: il fly-off viene dopo i round preliminari, e solo 4 dei 5 hanno tutti i punteggi"},
        {"not a valid contest", preliminaryOf(five.mid(0, 4), 4), 3, threeTasks, {},
         "F3K.10: la gara non è ancora valida, servono almeno 5 round"},
        {"two rounds", preliminaryOf(five, 5), 3, {"A10", "B10"}, {}, "il fly-off ha da 3 a 6 round, qui le prove sono 2"},
        {"seven rounds", preliminaryOf(five, 5), 3, five + QStringList{"A10", "B10"}, {}, "da 3 a 6 round"},
        {"one finalist", preliminaryOf(five, 5), 1, threeTasks, {}, "i finalisti vanno da 2 a 6"},
        {"more finalists than pilots", preliminaryOf(five, 5), 7, threeTasks, {}, "i finalisti vanno da 2 a 6"},
        {"a task not of the catalogue", preliminaryOf(five, 5), 3, {"A10", "X9", "M15"}, {}, "\"X9\" non è una prova"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const Contest& before = row.preliminary.contest;
        const int firstOpen = static_cast<int>(before.rounds().size());  // every preliminary group flown
        const DrawChange change = addFlyOff(before, row.preliminary.ranked, row.finalists, row.tasks, firstOpen);
        if (row.group.isEmpty()) {
            ASSERT_FALSE(change.ok());
            EXPECT_TRUE(change.refused.contains(QString::fromUtf8(row.refused))) << change.refused.toStdString();
            continue;
        }
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const Contest& after = *change.contest;
        ASSERT_EQ(after.rounds().size(), before.rounds().size() + row.tasks.size());
        EXPECT_EQ(after.rounds().mid(0, before.rounds().size()), before.rounds());
        for (qsizetype r = before.rounds().size(); r < after.rounds().size(); ++r) {
            const contest::Round& round = after.rounds()[r];
            EXPECT_TRUE(round.flyOff);
            EXPECT_EQ(round.taskId, row.tasks[r - before.rounds().size()].toUpper());
            ASSERT_EQ(round.groups.size(), 1);
            EXPECT_EQ(round.groups[0].pilots, row.group);
        }
        EXPECT_TRUE(change.what.startsWith(QStringLiteral("fly-off dal round 6 (%1), un gruppo dei primi della "
                                                          "classifica: ")
                                               .arg(row.tasks.join(QStringLiteral(", ")).toUpper())))
            << change.what.toStdString();
        EXPECT_EQ(change.what.contains(QStringLiteral("a pari merito al 3° posto, volano tutti: 4 finalisti")),
                  row.group.size() == 4)
            << change.what.toStdString();
        EXPECT_EQ(addFlyOff(after, row.preliminary.ranked, row.finalists, row.tasks, firstOpen).refused,
                  QStringLiteral("la gara ha già i round del fly-off"));

        // A re-flight in the fly-off's first round, of task A, while the second is to fly.
        const DrawChange reflight = placeReflight(after, 6, QStringLiteral("A"), {row.group[0]}, firstOpen + 1, 5);
        ASSERT_TRUE(reflight.ok()) << reflight.refused.toStdString();
        const contest::Round& reflown = reflight.contest->rounds()[5];
        ASSERT_EQ(reflown.groups.size(), 2);
        EXPECT_EQ(reflown.groups[1], (Group{QStringLiteral("AR"), row.group, {row.group[0]}}));
        EXPECT_EQ(reflight.contest->rounds()[6], after.rounds()[6]);
    }
}

}  // namespace
}  // namespace veltaro::day
