// A contest stays valid: each pilot, round and group is checked as it is added.
#include <gtest/gtest.h>

#include <functional>

#include "veltaro/contest/Contest.h"

namespace veltaro::contest {
namespace {

// Pilots 1 to 3 and two rounds of A10, round 1 drawn with group A (pilots 1 and 2).
Contest smallContest() {
    Contest contest(QStringLiteral("Coppa"));
    for (int number : {1, 2, 3}) {
        EXPECT_TRUE(contest.addPilot(Pilot{number, QStringLiteral("Pilota %1").arg(number), {}}));
    }
    EXPECT_TRUE(contest.addRound(QStringLiteral("A10")));
    EXPECT_TRUE(contest.addRound(QStringLiteral("A10")));
    EXPECT_TRUE(contest.addGroup(1, Group{QStringLiteral("A"), {1, 2}}));
    return contest;
}

TEST(Contest, RefusesWhatWouldMakeItInvalidAndKeepsWhatItHad) {
    struct Case {
        const char* what;
        std::function<platform::Status(Contest&)> add;
        const char* reason;  // empty when taken
    };
    const Case cases[] = {
        {"a new pilot", [](Contest& c) { return c.addPilot({4, QStringLiteral("Zoè"), {}}); }, ""},
        {"a pilot number twice", [](Contest& c) { return c.addPilot({2, QStringLiteral("Altro"), {}}); },
         "il numero di pilota 2 è dato due volte"},
        {"pilot number 0", [](Contest& c) { return c.addPilot({0, QStringLiteral("Zero"), {}}); },
         "non è tra 1"},
        {"pilot number 10000", [](Contest& c) { return c.addPilot({10000, QStringLiteral("X"), {}}); },
         "non è tra 1"},
        {"a blank name", [](Contest& c) { return c.addPilot({5, QStringLiteral("  "), {}}); }, "è vuoto"},
        {"a name too long", [](Contest& c) { return c.addPilot({5, QString(81, u'a'), {}}); },
         "più lungo di 80"},
        {"a task of the catalogue, any case", [](Contest& c) { return c.addRound(QStringLiteral("c3")); }, ""},
        {"an unknown task", [](Contest& c) { return c.addRound(QStringLiteral("Z9")); },
         "\"Z9\" non è una prova"},
        {"a group of round 1", [](Contest& c) { return c.addGroup(1, {QStringLiteral("B"), {3}}); }, ""},
        {"a group of no round", [](Contest& c) { return c.addGroup(3, {QStringLiteral("A"), {3}}); },
         "non c'è il round 3"},
        {"a group of round 0", [](Contest& c) { return c.addGroup(0, {QStringLiteral("A"), {3}}); },
         "non c'è il round 0"},
        {"a pilot who is not in the contest",
         [](Contest& c) { return c.addGroup(1, {QStringLiteral("B"), {3, 7}}); },
         "il pilota 7 del gruppo B non è un pilota"},
        {"a pilot twice in a round",
         [](Contest& c) { return c.addGroup(1, {QStringLiteral("B"), {3, 2}}); },
         "il pilota 2 vola due volte nel round 1"},
        {"a pilot twice in a group",
         [](Contest& c) { return c.addGroup(2, {QStringLiteral("A"), {3, 3}}); },
         "il pilota 3 vola due volte nel round 2"},
        {"the same pilot in another round",
         [](Contest& c) { return c.addGroup(2, {QStringLiteral("A"), {1, 2}}); }, ""},
        {"a group name twice in a round",
         [](Contest& c) { return c.addGroup(1, {QStringLiteral("A"), {3}}); }, "due gruppi A"},
        {"a group of no pilots", [](Contest& c) { return c.addGroup(1, {QStringLiteral("B"), {}}); },
         "non ha piloti"},
        {"a group with a blank name", [](Contest& c) { return c.addGroup(1, {QString(), {3}}); },
         "è vuoto"},
        // Edits are checked by the same rules.
        {"a pilot renamed", [](Contest& c) { return c.replacePilot(0, {1, QStringLiteral("Ugo"), {}}); }, ""},
        {"a pilot renamed blank", [](Contest& c) { return c.replacePilot(0, {1, QStringLiteral(" "), {}}); },
         "è vuoto"},
        {"a pilot given a number taken",
         [](Contest& c) { return c.replacePilot(0, {3, QStringLiteral("Ugo"), {}}); },
         "il numero di pilota 3 è dato due volte"},
        {"no pilot at the place", [](Contest& c) { return c.replacePilot(3, {4, QStringLiteral("Ugo"), {}}); },
         "non c'è un pilota al posto 4"},
        {"a pilot in no group removed", [](Contest& c) { return c.removePilot(3); }, ""},
        {"a pilot who flies removed", [](Contest& c) { return c.removePilot(2); },
         "il pilota 2 vola nel round 1, gruppo A"},
        {"a task changed", [](Contest& c) { return c.setRoundTask(2, QStringLiteral("c3")); }, ""},
        {"a task changed to none of the catalogue",
         [](Contest& c) { return c.setRoundTask(1, QStringLiteral("Z9")); }, "\"Z9\" non è una prova"},
        {"a group's pilots changed", [](Contest& c) { return c.setGroupPilots(1, 0, {3, 1}); }, ""},
        {"a group's pilots emptied", [](Contest& c) { return c.setGroupPilots(1, 0, {}); }, "non ha piloti"},
        {"a group given a pilot twice", [](Contest& c) { return c.setGroupPilots(1, 0, {1, 1}); },
         "il pilota 1 vola due volte nel round 1"},
        {"a group given an unknown pilot", [](Contest& c) { return c.setGroupPilots(1, 0, {9}); },
         "il pilota 9 del gruppo A non è un pilota"},
        {"no group at the place", [](Contest& c) { return c.setGroupPilots(1, 1, {3}); },
         "il round 1 non ha un gruppo al posto 2"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        Contest contest = smallContest();
        const Contest before = contest;
        const platform::Status added = row.add(contest);
        if (*row.reason == '\0') {
            EXPECT_TRUE(added) << added.reason().toStdString();
            EXPECT_NE(contest, before);
        } else {
            ASSERT_FALSE(added);
            EXPECT_TRUE(added.reason().contains(QString::fromUtf8(row.reason))) << added.reason().toStdString();
            EXPECT_EQ(contest, before);
        }
    }
}

TEST(Contest, APilotsNewNumberFollowsIntoTheDraw) {
    Contest contest = smallContest();
    ASSERT_TRUE(contest.replacePilot(1, {20, QStringLiteral("Pilota 2"), QStringLiteral("Pilòta")}));
    EXPECT_EQ(contest.rounds()[0].groups[0].pilots, (QList<int>{1, 20}));
    EXPECT_EQ(contest.pilot(2), nullptr);
    ASSERT_NE(contest.pilot(20), nullptr);
    EXPECT_EQ(contest.pilot(20)->pronunciation, QStringLiteral("Pilòta"));
    EXPECT_EQ(contest.name(), QStringLiteral("Coppa"));
}

TEST(Contest, KeepsTheCatalogueIdOfATaskAndFindsPilotsByNumber) {
    Contest contest = smallContest();
    ASSERT_TRUE(contest.addRound(QStringLiteral("e15")));
    EXPECT_EQ(contest.rounds().last().taskId, QStringLiteral("E15"));
    ASSERT_NE(contest.pilot(3), nullptr);
    EXPECT_EQ(contest.pilot(3)->name, QStringLiteral("Pilota 3"));
    EXPECT_EQ(contest.pilot(4), nullptr);
}

}  // namespace
}  // namespace veltaro::contest
