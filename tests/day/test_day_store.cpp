// The day against a store another program holds: no write may hold the round, and every
// row is written, in order, once the store is free again.
#include <QSqlDatabase>
#include <QSqlQuery>

#include "DayFixture.h"

namespace day_testing {
namespace {

using veltaro::contest::Progress;

// Long enough for any machine, however loaded, to write a day's rows; a wait, never a sleep.
constexpr int kWriterWaitMs = 20'000;

// Another connection to the store's file, holding it as a backup tool or a second viewer
// would (`sqlite3 STORE` and `BEGIN EXCLUSIVE`).
class Holder {
public:
    explicit Holder(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE")));
    }
    ~Holder() { QSqlDatabase::removeDatabase(kName); }
    void release() {
        QSqlDatabase db = QSqlDatabase::database(kName);
        EXPECT_TRUE(QSqlQuery(db).exec(QStringLiteral("COMMIT")));
    }
    // The progress rows on the disk, in the order written.
    QList<Progress> progressOnDisk() const {
        QSqlQuery rows(QSqlDatabase::database(kName));
        EXPECT_TRUE(rows.exec(QStringLiteral(
            "SELECT round, group_name, phase, started_at_ms FROM progress ORDER BY id")));
        QList<Progress> found;
        while (rows.next()) {
            found.append({rows.value(0).toInt(), rows.value(1).toString(),
                          *veltaro::fai::phaseKindNamed(rows.value(2).toString()),
                          rows.value(3).toLongLong()});
        }
        return found;
    }
    qint64 signalsOnDisk() const {
        QSqlQuery count(QSqlDatabase::database(kName));
        EXPECT_TRUE(count.exec(QStringLiteral("SELECT count(*) FROM signal_log")) && count.next());
        return count.value(0).toLongLong();
    }

private:
    static constexpr auto kName = "holder";
};

TEST_F(DayFixture, AStoreHeldByAnotherProgramHoldsNoRoundAndGetsEveryRowOnceFree) {
    QStringList problems;
    ContestDay& contestDay = makeDay();
    contestDay.setOnStoreState([&](const QString& problem) { problems.append(problem); });
    Holder holder(store->path());
    contestDay.start();
    // The first group's whole round and into the gap, the file held all along.
    const ExpectedRound first = roundOf(1);
    runtime.advance(first.endMs + 5'000);

    // Every cue on its second, as with a free store.
    const std::vector<std::string> played = sounds();
    for (const std::string& cue : first.cues) {
        EXPECT_NE(std::find(played.begin(), played.end(), cue), played.end()) << cue;
    }
    // Nothing written, all of it kept, and the operator told why within the day's next second
    // once the writer has found the file held.
    EXPECT_TRUE(holder.progressOnDisk().isEmpty());
    EXPECT_GT(store->writeState().waiting, 0);
    ASSERT_TRUE(store->waitUntilRefused(kWriterWaitMs));
    runtime.advance(1'000);
    ASSERT_FALSE(problems.isEmpty());
    EXPECT_FALSE(problems.constFirst().isEmpty());

    QList<Progress> expected;
    for (const auto& phase : first.phases) {
        expected.append({1, QStringLiteral("A"), phase.kind, wallStartMs + phase.startMs});
    }
    // The store, read meanwhile, answers with what it keeps.
    EXPECT_EQ(valueOf(store->recentProgress(100)), expected);

    holder.release();
    ASSERT_TRUE(store->waitUntilWritten(kWriterWaitMs));
    EXPECT_EQ(holder.progressOnDisk(), expected) << "every row, once, in order";
    EXPECT_EQ(holder.signalsOnDisk(), valueOf(store->signalsBetween(0, INT64_MAX)).size());
    runtime.advance(1'000);
    EXPECT_EQ(problems.constLast(), QString()) << "said once all is written";
}

}  // namespace
}  // namespace day_testing
