// The fly-off's rounds as the director marks them (F3K.10.3), of any task: kept by the
// contest file and the store, and ranked apart from the preliminary rounds.
#include <gtest/gtest.h>

#include <QHash>
#include <QTemporaryDir>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestScores.h"
#include "veltaro/contest/ContestStore.h"

namespace veltaro::contest {
namespace {

// Four pilots fly five preliminary rounds in one group, 1 best and 4 last; pilots 1 to 3
// fly the fly-off's rounds, where 3 is best and 1 last: each pilot's one flight.
constexpr char kPreliminary[] =
    "veltaro-contest;1\n"
    "pilot;1;Anna\npilot;2;Bruno\npilot;3;Carla\npilot;4;Dario\n"
    "round;1;A10\ngroup;1;A;1;2;3;4\nround;2;B10\ngroup;2;A;1;2;3;4\nround;3;D10\ngroup;3;A;1;2;3;4\n"
    "round;4;F10\ngroup;4;A;1;2;3;4\nround;5;I10\ngroup;5;A;1;2;3;4\n";

QList<RoundEntries> entriesOf(const Contest& contest) {
    QList<RoundEntries> entries;
    for (const Round& round : contest.rounds()) {
        RoundEntries roundEntries;
        for (const Group& group : round.groups) {
            for (int pilot : group.pilots) {
                const int seconds = group.name == u"F" ? 100 + 10 * pilot : 180 - 10 * pilot;
                roundEntries[group.name].insert(pilot, {pilot, {{scoring::Flight{seconds * 10}}}, {}, {}});
            }
        }
        entries.append(roundEntries);
    }
    return entries;
}

TEST(FlyOffRounds, MarkedRoundsOfAnyTaskAreKeptByTheFileAndTheStoreAndRankedApart) {
    struct Case {
        const char* what;
        QByteArray rounds;  // after the preliminary ones
        QList<bool> flyOff;
        QList<int> finalOrder;
        bool decides;
    };
    const QList<bool> none{false, false, false, false, false};
    const Case cases[] = {
        {"no fly-off", "", none, {1, 2, 3, 4}, false},
        {"a fly-off of tasks A and B",
         "round;6;A10;fly-off\ngroup;6;F;1;2;3\nround;7;B10;fly-off\ngroup;7;F;1;2;3\n"
         "round;8;A7;fly-off\ngroup;8;F;1;2;3\n",
         none + QList<bool>{true, true, true}, {3, 2, 1, 4}, true},
        {"two fly-off rounds do not decide",
         "round;6;A10;fly-off\ngroup;6;F;1;2;3\nround;7;B10;fly-off\ngroup;7;F;1;2;3\n",
         none + QList<bool>{true, true}, {1, 2, 3, 4}, false},
        {"task M is the fly-off's unmarked, beside a marked task B",
         "round;6;M15\ngroup;6;F;1;2;3\nround;7;B10;fly-off\ngroup;7;F;1;2;3\nround;8;M15\ngroup;8;F;1;2;3\n",
         none + QList<bool>{true, true, true}, {3, 2, 1, 4}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const QByteArray file = kPreliminary + row.rounds;
        const CsvImport imported = importContestCsv(file);
        ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
        // Written back byte for byte: a file without a fly-off as it always was.
        EXPECT_EQ(exportContestCsv(*imported.contest), file);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("gara.veltaro"));
        ASSERT_TRUE(ContestStore::create(path, *imported.contest));
        const auto store = ContestStore::open(path);
        ASSERT_TRUE(store) << store.reason().toStdString();
        const Contest& kept = (*store)->contest();
        EXPECT_EQ(kept, *imported.contest);
        QList<bool> flyOff;
        QList<int> preliminaryRounds;
        QList<int> flyOffRounds;
        for (qsizetype r = 0; r < kept.rounds().size(); ++r) {
            flyOff.append(kept.rounds()[r].flyOff);
            (kept.rounds()[r].flyOff ? flyOffRounds : preliminaryRounds).append(int(r));
        }
        EXPECT_EQ(flyOff, row.flyOff);

        const scoring::Results results = scoring::rankContest(scoresOf(kept, entriesOf(kept)));
        EXPECT_EQ(results.preliminary.rounds, (QList<int>{0, 1, 2, 3, 4}));
        EXPECT_TRUE(results.valid);
        ASSERT_EQ(results.flyOff.has_value(), !flyOffRounds.isEmpty());
        if (results.flyOff) {
            // Scored on its own: the finalists only, no preliminary point and no drop.
            EXPECT_EQ(results.flyOff->rounds, flyOffRounds);
            ASSERT_EQ(results.flyOff->standings.size(), 3);
            // Each round 110, 120 and 130 s over the best 130 s: 846.2, 923.1 and 1000 points.
            const QHash<int, scoring::Tenths> roundPoints{{1, 8'462}, {2, 9'231}, {3, 10'000}};
            for (const scoring::Standing& standing : results.flyOff->standings) {
                EXPECT_FALSE(standing.hasDrop);
                EXPECT_EQ(standing.total, roundPoints.value(standing.pilot) * flyOffRounds.size()) << standing.pilot;
            }
        }
        EXPECT_EQ(results.flyOffDecides, row.decides);
        QList<int> finalOrder;
        for (const scoring::Standing& standing : results.final) {
            finalOrder.append(standing.pilot);
        }
        EXPECT_EQ(finalOrder, row.finalOrder);
    }
}

// The director marks a round of the fly-off or takes the mark away; a round of a task
// flown only in a fly-off stays one, whatever its task becomes it keeps its mark.
TEST(FlyOffRounds, TheDirectorMarksARoundAndTaskMStaysInTheFlyOff) {
    const CsvImport imported = importContestCsv(QByteArray(kPreliminary) + "round;6;M15\n");
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    Contest contest = *imported.contest;
    ASSERT_TRUE(contest.setRoundFlyOff(5, true));
    EXPECT_TRUE(contest.rounds()[4].flyOff);
    ASSERT_TRUE(contest.setRoundTask(5, QStringLiteral("C3")));
    EXPECT_TRUE(contest.rounds()[4].flyOff) << "a new task keeps the round in the fly-off";
    ASSERT_TRUE(contest.setRoundFlyOff(5, false));
    EXPECT_FALSE(contest.rounds()[4].flyOff);

    EXPECT_TRUE(contest.rounds()[5].flyOff);
    const platform::Status refused = contest.setRoundFlyOff(6, false);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.reason(), QStringLiteral("la prova M15 si vola solo nel fly-off"));
    EXPECT_TRUE(contest.rounds()[5].flyOff);
    ASSERT_TRUE(contest.setRoundTask(4, QStringLiteral("M15")));
    EXPECT_TRUE(contest.rounds()[3].flyOff);
    EXPECT_FALSE(contest.setRoundFlyOff(9, true));
}

}  // namespace
}  // namespace veltaro::contest
