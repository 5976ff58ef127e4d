// The contest store: one SQLite file per contest that keeps the draw, the progress and
// the signal log across a restart or a power cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSysInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "tests/support/EventWait.h"
#include "tests/support/TestFiles.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"

namespace veltaro::contest {
namespace {

using fai::PhaseKind;

// Long enough for any machine, however loaded, to write a few rows; a wait, never a sleep.
constexpr int kWriterWaitMs = 20'000;

// A sample that is not read is recorded as a failure, and an empty contest is returned so that the
// calling test still has a value to go on with.
Contest sampleContest() {
    const CsvImport imported = readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    EXPECT_TRUE(imported.ok()) << imported.message().toStdString();
    return imported.contest.value_or(Contest());
}

// Runs statements on a file through a connection of its own, as another program would;
// true when each was done.
bool runOn(const QString& path, const QStringList& statements, bool expectDone = true) {
    // Starts true and stays false after the first failure. The statements after a failed one are
    // still run.
    bool done = true;
    {
        // The handle and its queries live in this inner block because Qt requires them to be gone
        // before removeDatabase is called for the connection's name.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            const bool ran = query.exec(statement);
            done = done && ran;
            // With expectDone false a failing statement is what the caller is looking for, so it
            // is not recorded here and shows only in the returned value.
            EXPECT_TRUE(!expectDone || ran) << statement.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return done;
}

// The store at path as a program of an older version left it: the later versions'
// tables and columns taken away, and its version marked.
void makeVersion(const QString& path, int version) {
    // The blocks below run from the newest version down and add up: version 4 goes through the
    // first three and version 6 through the first alone. The store must be closed before this is
    // called.
    QStringList statements;
    if (version < 7) {
        statements << QStringLiteral("ALTER TABLE rounds DROP COLUMN fly_off");
    }
    if (version < 6) {
        statements << QStringLiteral("DROP TABLE day_start");
        // These columns have to go before the next block drops the whole draw_edits table. In the
        // opposite order the ALTER statements would fail for version 4 and older.
        for (const char* column : {"seed", "drawn_round", "drawn_group", "declined"}) {
            statements << QStringLiteral("ALTER TABLE draw_edits DROP COLUMN %1").arg(QLatin1String(column));
        }
    }
    if (version < 5) {
        statements << QStringLiteral("DROP TABLE draw_edits") << QStringLiteral("ALTER TABLE draw DROP COLUMN reflyer");
        for (const char* column : {"draw_seed", "draw_method", "draw_quality"}) {
            statements << QStringLiteral("ALTER TABLE contest DROP COLUMN %1").arg(QLatin1String(column));
        }
    }
    if (version < 4) {
        statements << QStringLiteral("DROP TABLE scores") << QStringLiteral("DROP TABLE score_changes");
        for (const char* column : {"fai_id", "nation", "pilot_class", "team", "frequency", "bib"}) {
            statements << QStringLiteral("ALTER TABLE pilots DROP COLUMN %1").arg(QLatin1String(column));
        }
    }
    // Versions 1 and 2 pass through the same blocks, so the files made for them differ only in the
    // number written below.
    if (version < 3) {
        statements << QStringLiteral("DROP TABLE draw_versions");
    }
    statements << QStringLiteral("PRAGMA user_version=%1").arg(version);
    runOn(path, statements);
}

// GoogleTest builds a new fixture object for each test, so each has an empty folder of its own and
// the fixed default file name cannot clash between tests.
class ContestStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("contest.veltaro")) const {
        return dir_.filePath(name);
    }

    // Makes the store at the default path, which must not exist yet, so a test can call it once.
    // It returns null after recording the failure, hence the ASSERT_TRUE(store) in tests that go
    // on to use the store.
    std::shared_ptr<ContestStore> created(const Contest& contest) {
        auto store = ContestStore::create(path(), contest);
        EXPECT_TRUE(store) << store.reason().toStdString();
        return store ? *store : nullptr;
    }

    // Opening also brings an older file up to the current version. A store that is still held
    // elsewhere is refused, so tests reset the earlier pointer first.
    std::shared_ptr<ContestStore> opened(const QString& file) {
        auto store = ContestStore::open(file);
        EXPECT_TRUE(store) << store.reason().toStdString();
        return store ? *store : nullptr;
    }

    // The files as a power cut would leave them while the store is open, once its writer
    // has written what it was given: the database and its write-ahead log, copied aside.
    QString afterPowerCut(const ContestStore& store) const {
        // Rows are written behind the caller's back, so this waits for those already handed over.
        // Signals that were only logged and not flushed are not among them, and are missing from
        // the copy.
        EXPECT_TRUE(store.waitUntilWritten(kWriterWaitMs));
        const QString copy = path(QStringLiteral("after-power-cut.veltaro"));
        // QFile::copy does not overwrite, and a log left from an earlier call would sit beside the
        // new database as if it belonged to it. Both are removed first.
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        EXPECT_TRUE(QFile::copy(path(), copy));
        // The log exists only while SQLite needs it. Its copy must carry the copied database's
        // name plus "-wal", or SQLite would not find it and the latest rows would seem lost.
        if (QFile::exists(path() + QStringLiteral("-wal"))) {
            EXPECT_TRUE(
                QFile::copy(path() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
        }
        return copy;
    }

    // Removes the folder when the fixture is destroyed. A derived fixture's members are destroyed
    // before this one, so a store kept there is closed while its folder still exists.
    QTemporaryDir dir_;
};

TEST_F(ContestStoreTest, KeepsTheContestAcrossAReopen) {
    const Contest contest = sampleContest();
    // Dropping the only pointer closes the store and gives up its lock, without which the open
    // below would be refused.
    created(contest).reset();
    auto store = opened(path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->contest(), contest);
    EXPECT_EQ(store->contest().rounds()[3].groups[0].pilots, (QList<int>{1, 2, 3, 4}));
}

TEST_F(ContestStoreTest, AnEditedContestReplacesTheStoredOneAndKeepsTheProgress) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    const Progress progress{1, QStringLiteral("B"), PhaseKind::WorkingTime, 1'700'000'000'000};
    store->recordProgress(progress);
    // A copy, so the edits below do not touch the stored contest until replaceContest is called.
    Contest edited = store->contest();
    ASSERT_TRUE(
        edited.replacePilot(0, {77, QStringLiteral("Anna Neri"), QStringLiteral("Ana Neri")}));
    ASSERT_TRUE(edited.setRoundTask(2, QStringLiteral("C3")));
    // Guards the test itself: if the edits changed nothing, the comparisons after the replacement
    // would hold even for a store that ignored it.
    ASSERT_NE(edited, store->contest());
    ASSERT_TRUE(store->replaceContest(edited));
    EXPECT_EQ(store->contest(), edited);

    // On the disk at once, as a power cut leaves it.
    auto reopened = opened(afterPowerCut(*store));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->contest(), edited);
    const auto last = reopened->lastProgress();
    ASSERT_TRUE(last);
    // There are two layers here: the result says whether the store could be read, and the optional
    // inside says whether it holds any progress.
    EXPECT_EQ(*last, std::optional<Progress>(progress));
}

TEST_F(ContestStoreTest, CreatesOnlyANewFile) {
    // The store is closed at once, so the refusal below comes from the file's existence and not
    // from a lock.
    created(sampleContest()).reset();
    const auto again = ContestStore::create(path(), Contest());
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.reason().contains(QStringLiteral("il file esiste già")));
}

TEST_F(ContestStoreTest, RefusesAFileThatIsNotAContestStore) {
    const QString text = path(QStringLiteral("notes.txt"));
    writeTestFile(text, "pilot;1;Anna\n");
    const QString empty = path(QStringLiteral("empty.veltaro"));
    // The temporary QFile creates the file and closes it at the end of the statement, leaving it
    // with zero bytes.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString otherDatabase = path(QStringLiteral("other.sqlite"));
    // A sound SQLite database with a table named as one of the store's own, so neither the format
    // nor a single table name is enough to be accepted.
    runOn(otherDatabase, {QStringLiteral("CREATE TABLE pilots (name TEXT)")});
    // Closed before it is copied below, because only the database file is copied there and not a
    // write-ahead log.
    created(sampleContest()).reset();
    const QString newer = path(QStringLiteral("newer.veltaro"));
    ASSERT_TRUE(QFile::copy(path(), newer));
    runOn(newer, {QStringLiteral("PRAGMA user_version=8")});
    const QString invalid = path(QStringLiteral("invalid.veltaro"));
    ASSERT_TRUE(QFile::copy(path(), invalid));
    // The file keeps its structure and version, but round 2 now names a task that does not exist.
    // Opening must check the contest it reads and not only the tables.
    runOn(invalid, {QStringLiteral("UPDATE rounds SET task = 'Z9' WHERE number = 2")});

    struct Case {
        QString file;
        const char* reason;
    };
    const Case cases[] = {
        {path(QStringLiteral("missing.veltaro")), "il file non esiste"},
        {text, "non è un archivio di gara"},
        {empty, "non è un archivio di gara"},
        {otherDatabase, "non è un archivio di gara"},
        {newer, "versione 8, dove questo programma legge la 7"},
        {invalid, "gara non valida: \"Z9\" non è una prova"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file.toStdString());
        // Read before the attempt, to compare with the bytes after it. The missing file gives an
        // empty array, and the comparison further down runs only if the file can be opened.
        const QByteArray before = [&] {
            QFile file(row.file);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const auto store = ContestStore::open(row.file);
        ASSERT_FALSE(store);
        EXPECT_TRUE(store.reason().contains(QString::fromUtf8(row.reason)))
            << store.reason().toStdString();
        QFile after(row.file);
        if (after.open(QIODevice::ReadOnly)) {
            EXPECT_EQ(after.readAll(), before) << "a refused file is left as it was";
        }
    }
}

TEST_F(ContestStoreTest, ProgressIsOnTheDiskAtOnceAndTheLastOneIsFound) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    // In a new store this is a success holding an empty optional, which is different from a
    // failure to read.
    auto none = store->lastProgress();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    const Progress preparation{2, QStringLiteral("B"), PhaseKind::Preparation, 1'766'000'000'000};
    const Progress working{2, QStringLiteral("B"), PhaseKind::WorkingTime, 1'766'000'300'250};
    // The two rows belong to the same round and group, so only the order or the time can tell
    // which is the last.
    store->recordProgress(preparation);
    store->recordProgress(working);

    // No flush, no close: the power goes.
    auto reopened = opened(afterPowerCut(*store));
    ASSERT_TRUE(reopened);
    auto last = reopened->lastProgress();
    ASSERT_TRUE(last);
    ASSERT_TRUE(last->has_value());
    EXPECT_EQ(**last, working);

    // The recent rows oldest first, as many as asked for and there are.
    const Progress landing{2, QStringLiteral("B"), PhaseKind::LandingWindow, 1'766'000'900'250};
    // Written to the store opened from the copy, which must be usable and not just readable. The
    // original store is still open and does not get this row.
    reopened->recordProgress(landing);
    // Asked right after recordProgress with no wait, so the answer has to include a row that was
    // only just handed over. With three rows and a limit of 2, the newest two are chosen and then
    // given oldest first.
    auto two = reopened->recentProgress(2);
    ASSERT_TRUE(two);
    EXPECT_EQ(*two, QList<Progress>({working, landing}));
    auto all = reopened->recentProgress(10);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, QList<Progress>({preparation, working, landing}));
}

TEST_F(ContestStoreTest, KeepsTheOperatorsActionsAmongTheProgressAndOpensAFirstVersionStore) {
    auto first = created(sampleContest());
    ASSERT_TRUE(first);
    const Progress preparation{1, QStringLiteral("A"), PhaseKind::Preparation, 1'000};
    first->recordProgress(preparation);
    // The file is changed from outside next, so the store has to finish writing and close first.
    first.reset();
    // The file as the first version left it: its tables, no action among the rows.
    makeVersion(path(), 1);

    auto store = opened(path());
    ASSERT_TRUE(store);
    // The last two rows share the time 4'000, an action and the phase that follows it. Their order
    // therefore has to come from the order of recording, as the time cannot decide it.
    const QList<Progress> rows{
        preparation,
        {1, QStringLiteral("A"), PhaseKind::Preparation, 2'000, OperatorAction::Pause},
        {1, QStringLiteral("A"), PhaseKind::Preparation, 3'000, OperatorAction::Interrupt},
        {1, QStringLiteral("B"), PhaseKind::Preparation, 4'000, OperatorAction::Skip},
        {1, QStringLiteral("B"), PhaseKind::Preparation, 4'000},
    };
    // Starts at 1 because rows[0] was recorded before the file was taken back to version 1, and
    // must come through the upgrade.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        store->recordProgress(rows[i]);
    }
    store.reset();

    // Marked as of this version, so that a program reading only the first refuses it.
    {
        // A connection of its own, in an inner block so that the handle and the query are gone
        // before removeDatabase. The store is closed at this point.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mark"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        // This constructor runs the statement at once, so next() only has to step onto its single
        // row.
        QSqlQuery version(QStringLiteral("PRAGMA user_version"), db);
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toInt(), 7);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("mark"));
    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened->recentProgress(10), rows);
}

TEST_F(ContestStoreTest, SignalsAreOnTheDiskFromTheFlushOn) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    const Signal horn{1'000, SignalKind::Cue, QStringLiteral("horn")};
    const Signal shown{1'500, SignalKind::DisplayMessage, QStringLiteral("Gruppo B: 10:00")};
    const Signal notice{1'700, SignalKind::Notice, QStringLiteral("cue not played: horn")};
    const Signal late{2'000, SignalKind::Cue, QStringLiteral("seconds_30")};
    store->log(horn);
    store->log(shown);
    store->log(notice);
    store->flush();
    // Logged after the flush, so it is still waiting in memory when the files are copied.
    store->log(late);

    auto cut = opened(afterPowerCut(*store));
    ASSERT_TRUE(cut);
    auto logged = cut->signalsBetween(0, 10'000);
    ASSERT_TRUE(logged) << logged.reason().toStdString();
    EXPECT_EQ(*logged, (QList<Signal>{horn, shown, notice}))
        << "the signal after the flush is lost, no other";
    // The next copy is written to the same path, so the store opened on the first copy has to be
    // closed before its files are replaced.
    cut.reset();

    // A progress row takes the pending signals with it, in order.
    store->recordProgress({1, QStringLiteral("A"), PhaseKind::LandingWindow, 2'100});
    // No flush was called since the late signal was logged. It reaches the file only because
    // recording progress sends the waiting signals along.
    auto withProgress = opened(afterPowerCut(*store));
    ASSERT_TRUE(withProgress);
    EXPECT_EQ(*withProgress->signalsBetween(0, 10'000), (QList<Signal>{horn, shown, notice, late}));
}

TEST_F(ContestStoreTest, FindsTheSignalsBetweenTwoTimesBothIncluded) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    for (qint64 at : {100, 200, 300, 400}) {
        // Nothing is flushed in this test, so the searches below must also find signals that are
        // still waiting.
        store->log({at, SignalKind::Cue, QStringLiteral("at %1").arg(at)});
    }
    struct Case {
        qint64 from;
        qint64 to;
        QList<qint64> times;
    };
    // The limits 200 and 300 are themselves signal times, which checks both ends. A range that
    // ends before it starts gives an empty list and not an error.
    const Case cases[] = {
        {200, 300, {200, 300}},          {0, 99, {}},    {401, 900, {}},
        {0, 1000, {100, 200, 300, 400}}, {300, 200, {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.from);
        auto found = store->signalsBetween(row.from, row.to);
        ASSERT_TRUE(found);
        QList<qint64> times;
        for (const Signal& signal : *found) {
            times.append(signal.atMs);
        }
        EXPECT_EQ(times, row.times);
    }
}

TEST_F(ContestStoreTest, StoresTextThatLooksLikeSqlAsItIs) {
    // The quote and bracket would end a string literal and start a new statement if the text were
    // ever pasted into SQL. It has to come back character for character.
    const QString robert = QStringLiteral("Robert'); DROP TABLE pilots;--");
    Contest contest(QStringLiteral("x'; DELETE FROM contest; --"));
    ASSERT_TRUE(contest.addPilot({1, robert, QStringLiteral("\"); DROP TABLE draw; --")}));
    ASSERT_TRUE(contest.addRound(QStringLiteral("A10")));
    ASSERT_TRUE(contest.addGroup(1, {QStringLiteral("A'--"), {1}}));
    auto store = created(contest);
    ASSERT_TRUE(store);
    const Signal said{5, SignalKind::DisplayMessage,
                      QStringLiteral("'); DROP TABLE signal_log; --")};
    store->log(said);
    // The group named here is not in the contest, and it must still be stored and read back, so
    // progress is not checked against the draw.
    store->recordProgress(
        {1, QStringLiteral("A'); DROP TABLE progress;--"), PhaseKind::NoFly, 9});
    // The signal was never flushed by hand. Closing writes it, and the check after the reopen
    // depends on that.
    store.reset();

    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->contest(), contest);
    EXPECT_EQ(reopened->contest().pilot(1)->name, robert);
    EXPECT_EQ(*reopened->signalsBetween(0, 10), QList<Signal>{said});
    EXPECT_EQ((*reopened->lastProgress())->group, QStringLiteral("A'); DROP TABLE progress;--"));
}

TEST_F(ContestStoreTest, KeepsABoundedNumberOfPendingSignalsDroppingTheOldest) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    // The loop includes its upper bound, so it logs one signal more than may wait, with times from
    // 0. With a bound of 3 the times would be 0 to 3, and 1, 2 and 3 would remain.
    for (qint64 at = 0; at <= ContestStore::kMostPendingSignals; ++at) {
        // The text is one character over its own limit, so the same loop also checks that long
        // text is cut and not refused.
        store->log({at, SignalKind::Cue, QString(ContestStore::kMostSignalText + 1, u'x')});
    }
    auto logged = store->signalsBetween(0, ContestStore::kMostPendingSignals);
    ASSERT_TRUE(logged);
    ASSERT_EQ(logged->size(), ContestStore::kMostPendingSignals);
    // The signal at time 0 was dropped to make room, so the first one left is at 1.
    EXPECT_EQ(logged->first().atMs, 1);
    EXPECT_EQ(logged->first().text.size(), ContestStore::kMostSignalText);
}

TEST_F(ContestStoreTest, ClosingFlushesThePendingSignals) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    const Signal horn{7, SignalKind::Cue, QStringLiteral("horn")};
    // Neither flush nor recordProgress follows, so the destructor is the only thing that can bring
    // this signal to the file.
    store->log(horn);
    store.reset();
    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened->signalsBetween(0, 10), QList<Signal>{horn});
}

// A program ended by exit() with its store writing (Qt's X11 platform exits so when the
// display's connection breaks): the process ends with exit's code, not in SQLite under the
// connections Qt SQL closes at exit, and everything handed to the store is in the file.
TEST_F(ContestStoreTest, AProgramEndedByExitWhileItsStoreWritesKeepsEverythingItWasGiven) {
    // In this style the child is a fresh run of the test program and not a fork of a process that
    // may already have threads. The child goes through this test from the top until it reaches its
    // own exit statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kBursts = 4;
    constexpr int kSignalsABurst = 2000;
    // The child runs this test again from its start: it takes the parent's folder from here.
    const char* const folderVariable = "VELTARO_TEST_EXITING_STORE_FOLDER";
    // Set by the parent alone and inherited by the child, whose own dir_ is a different folder.
    // Without it the child would write where the parent does not look.
    if (!qEnvironmentVariableIsSet(folderVariable)) {
        qputenv(folderVariable, dir_.path().toUtf8());
    }
    const QString folder = qEnvironmentVariable(folderVariable);
    // Each turn uses a new file, since create refuses an existing one. A child started for a later
    // turn first repeats the earlier ones, and finds the files they left because the folder is
    // shared.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString file = folder + QStringLiteral("/exiting-%1.veltaro").arg(attempt);
        // The child ends through std::exit, which does not destroy local variables, so the store
        // pointer is never released. What was flushed must therefore be finished by work done
        // during exit, with the process still ending in code 3.
        EXPECT_EXIT(
            {
                auto store = ContestStore::create(file, sampleContest());
                if (!store) {
                    // Leaves at once with a code other than 3, so a store that could not be made
                    // fails the expectation and is not mistaken for a good exit.
                    std::_Exit(2);
                }
                for (int burst = 0; burst < kBursts; ++burst) {
                    // The times run on from burst to burst: burst 1 starts at 2000 and the last
                    // signal of burst 3 is at 7999. No two share a time.
                    for (int i = 0; i < kSignalsABurst; ++i) {
                        (*store)->log({burst * kSignalsABurst + i, SignalKind::Notice, QStringLiteral("notice")});
                    }
                    (*store)->flush();
                }
                std::exit(3);
            },
            ::testing::ExitedWithCode(3), "");
        auto reopened = opened(file);
        ASSERT_TRUE(reopened);
        // Four bursts of 2000 make 8000 signals with times 0 to 7999, all inside this range. The
        // count shows a loss from any burst.
        EXPECT_EQ(reopened->signalsBetween(0, kBursts * kSignalsABurst)->size(), kBursts * kSignalsABurst);
    }
}

}  // namespace
}  // namespace veltaro::contest

namespace veltaro::contest {
namespace {

// The settings the README promises, read back from each connection of every store the
// program opens: made, opened, brought from the first version, restored from a backup.
TEST_F(ContestStoreTest, EveryStoreOpenedKeepsAWriteAheadLogWrittenThroughToTheDisk) {
    const ContestStore::Durability promised{QStringLiteral("wal"), 2};
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    // The list has one entry for each connection the store holds, here two. A setting made on only
    // one of them would show as a difference in the other.
    EXPECT_EQ(store->durability(), QList<ContestStore::Durability>({promised, promised}));
    // Makes the single backup that the last part of the test restores, so it has to be written
    // before the store is closed.
    store->backUp();
    ASSERT_TRUE(store->waitUntilWritten(kWriterWaitMs));
    store.reset();

    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->durability(), QList<ContestStore::Durability>({promised, promised}));
    reopened.reset();

    // The store goes back to version 1 while closed, so that the next open has to upgrade it and
    // the settings are checked after that path too.
    makeVersion(path(), 1);
    auto older = opened(path());
    ASSERT_TRUE(older);
    EXPECT_EQ(older->durability(), QList<ContestStore::Durability>({promised, promised}));
    older.reset();

    const QStringList backups = ContestStore::backupsOf(path());
    ASSERT_EQ(backups.size(), 1);
    // The store is closed by now, and the backup was taken while it held the sample contest, which
    // is what the restored file must give.
    ASSERT_TRUE(ContestStore::restoreBackup(path(), backups.constFirst()));
    auto restored = opened(path());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->contest(), sampleContest());
    EXPECT_EQ(restored->durability(), QList<ContestStore::Durability>({promised, promised}));
}

// A second program that only prints from the store (the score cards) reads it while the
// program running the day holds it, and leaves that program's writes undisturbed; a file
// that is not a store is refused as open() refuses it.
TEST_F(ContestStoreTest, ItsContestIsReadWithoutTheLockWhileAnotherProgramHoldsIt) {
    auto running = created(sampleContest());
    ASSERT_TRUE(running);
    running->recordProgress({1, QStringLiteral("A"), PhaseKind::Preparation, 1000});
    ASSERT_TRUE(running->waitUntilWritten(kWriterWaitMs));

    // Unlike open(), read() gives a snapshot and takes no lock, so it succeeds while running still
    // has the store.
    const platform::Result<ContestStore::Snapshot> read = ContestStore::read(path());
    ASSERT_TRUE(read) << read.reason().toStdString();
    EXPECT_EQ(read->contest, sampleContest());
    EXPECT_FALSE(ContestStore::open(path())) << "the lock is still the running program's";
    running->recordProgress({1, QStringLiteral("A"), PhaseKind::WorkingTime, 2000});
    ASSERT_TRUE(running->waitUntilWritten(kWriterWaitMs));
    // A default WriteState stands for no trouble with writing. Comparing with it shows that the
    // reading left the writes after it undisturbed.
    EXPECT_EQ(running->writeState(), ContestStore::WriteState());

    const QString text = path(QStringLiteral("notes.txt"));
    writeTestFile(text, "pilot;1;Anna\n");
    const platform::Result<ContestStore::Snapshot> refused = ContestStore::read(text);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.reason().contains(QStringLiteral("non è un archivio di gara"))) << refused.reason().toStdString();
    EXPECT_FALSE(ContestStore::read(path(QStringLiteral("none.veltaro"))));
}

// One program per store: a second open (another copy of the program) is refused and says
// who holds it; once the first closes, or dies, the store opens again.
TEST_F(ContestStoreTest, AStoreOpenInOneProgramIsRefusedToAnotherWhichIsToldWhoHoldsIt) {
    auto first = created(sampleContest());
    ASSERT_TRUE(first);
    // Both stores are in this one process, so the lock must also refuse a second open from the
    // same program. That is why the message is expected to hold this process's own number.
    const auto second = ContestStore::open(path());
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.reason().contains(QStringLiteral("aperto in un altro programma")))
        << second.reason().toStdString();
    EXPECT_TRUE(second.reason().contains(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid())))
        << second.reason().toStdString();
    first.reset();
    // The store opened here is a temporary that closes at the end of the statement, so the lock is
    // free again before the stale one is written below.
    EXPECT_TRUE(opened(path()));

    // A lock left by a program that was killed is taken over.
    {
        // The lock holds three lines: process number, program name and host name. The host is this
        // machine's own, because a process number can only be checked on the machine that gave it
        // out.
        QFile stale(path() + QStringLiteral(".lock"));
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("999999999\nveltaro\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    EXPECT_TRUE(opened(path()));
}

// The backups at each group's end: two in turn, the newer kept while the other is written,
// and a store destroyed under the program comes back from the newer.
TEST_F(ContestStoreTest, BackupsAlternateAndADestroyedStoreIsRestoredFromTheNewer) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    const Progress preparation{1, QStringLiteral("A"), PhaseKind::Preparation, 1'000};
    const Progress working{1, QStringLiteral("A"), PhaseKind::WorkingTime, 2'000};
    store->recordProgress(preparation);
    // Asked for between the two progress rows, so the first backup holds only the preparation and
    // the second holds both. Their contents tell later which one was restored.
    store->backUp();
    store->recordProgress(working);
    store->backUp();
    ASSERT_TRUE(store->waitUntilWritten(kWriterWaitMs));
    store.reset();
    const QStringList backups = ContestStore::backupsOf(path());
    ASSERT_EQ(backups.size(), 2);

    // Truncated under the program.
    ASSERT_TRUE(QFile(path()).resize(0));
    QFile::remove(path() + QStringLiteral("-wal"));
    ASSERT_FALSE(ContestStore::open(path()));
    // backupsOf lists the newer backup first. Had the older been taken, the working time would be
    // missing from the rows checked below.
    ASSERT_TRUE(ContestStore::restoreBackup(path(), backups.constFirst()));
    auto restored = opened(path());
    ASSERT_TRUE(restored);
    EXPECT_EQ(*restored->recentProgress(10), QList<Progress>({preparation, working}));
    EXPECT_TRUE(QFileInfo::exists(path() + QStringLiteral(".damaged-1"))) << "kept aside";
}

}  // namespace
}  // namespace veltaro::contest

namespace veltaro::contest {
namespace {

// An import keeps the draw it replaces, which is taken back whole, the progress kept.
TEST_F(ContestStoreTest, AnImportedDrawKeepsTheOneItReplacesToBeTakenBack) {
    const Contest sample = sampleContest();
    auto store = created(sample);
    ASSERT_TRUE(store);
    const Progress progress{1, QStringLiteral("A"), PhaseKind::WorkingTime, 5'000};
    store->recordProgress(progress);
    // Shares no pilot with the sample, so a mixture of the old and the new draw would be noticed.
    Contest other(QStringLiteral("Altra gara"));
    ASSERT_TRUE(other.addPilot({5, QStringLiteral("Ugo"), {}}));
    ASSERT_TRUE(other.addRound(QStringLiteral("A10")));
    // Giving a time is what makes the store keep the replaced draw. Without it, as in the last
    // step of this test, the contest is replaced and no version is added.
    ASSERT_TRUE(store->replaceContest(other, 9'000));
    store.reset();

    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->contest(), other);
    const auto kept = reopened->drawVersions();
    ASSERT_TRUE(kept) << kept.reason().toStdString();
    ASSERT_EQ(kept->size(), 1);
    EXPECT_EQ(kept->constFirst().replacedAtMs, 9'000);
    EXPECT_EQ(kept->constFirst().contest, sample);

    // Taking a draw back is itself a replacement with a time. The sample leaves the list of kept
    // draws and the other contest enters it, so the list still has one entry.
    ASSERT_TRUE(reopened->takeBackDraw(kept->constFirst().id, 12'000));
    EXPECT_EQ(reopened->contest(), sample);
    const auto after = reopened->drawVersions();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), 1);
    EXPECT_EQ(after->constFirst().contest, other) << "the draw taken back from is kept in turn";
    // The progress was recorded under the sample and has outlived two changes of draw.
    EXPECT_EQ(*reopened->lastProgress(), std::optional<Progress>(progress));
    // An edit in the table keeps no version.
    ASSERT_TRUE(reopened->replaceContest(sample));
    // Still the one version from before, because the replacement above was given no time.
    EXPECT_EQ(reopened->drawVersions()->size(), 1);
}

}  // namespace
}  // namespace veltaro::contest

namespace veltaro::contest {
namespace {

using platform::Result;
using veltaro::testing::runEventsUntil;

// A store of each older version opens, is brought to this one and keeps everything in it;
// its pilots have no results' fields yet, and it takes scores at once.
TEST_F(ContestStoreTest, AStoreOfEachOlderVersionOpensKeepingEverythingAndTakesScores) {
    const Contest sample = sampleContest();
    const Progress progress{1, QStringLiteral("A"), PhaseKind::Preparation, 5'000, OperatorAction::Pause};
    const Signal horn{4'000, SignalKind::Cue, QStringLiteral("horn")};
    // The first and last numbers, both 0, are the edit's id and the version it replaced. The store
    // fills them in and returns the completed edit, so the test keeps that one to compare with.
    const ContestStore::DrawEdit edit{0, 4'800, QStringLiteral("CD"), QStringLiteral("ritirato il pilota 3"),
                                      QStringLiteral("malato"), {}, 0};
    // The versions before the current 7. Each gets a file of its own, as create refuses one that
    // exists.
    for (int version : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(version);
        const QString file = path(QStringLiteral("v%1.veltaro").arg(version));
        std::optional<ContestStore::DrawEdit> edited;
        {
            // Built with the current program and then taken back by makeVersion, so the content is
            // known. The block closes the store before the file is altered.
            auto store = ContestStore::create(file, sample);
            ASSERT_TRUE(store) << store.reason().toStdString();
            (*store)->log(horn);
            (*store)->recordProgress(progress);
            Contest other = sample;
            ASSERT_TRUE(other.setRoundTask(2, QStringLiteral("F10")));
            // Replacing with a time keeps the sample as a version. The contest then goes back to
            // the sample, by an edit from version 5 on, which keeps a second version, or by a
            // plain replacement, which keeps none.
            ASSERT_TRUE((*store)->replaceContest(other, 4'500));
            if (version >= 5) {
                const auto recorded = (*store)->editDraw(sample, edit);
                ASSERT_TRUE(recorded) << recorded.reason().toStdString();
                edited = *recorded;
            } else {
                ASSERT_TRUE((*store)->replaceContest(sample));
            }
        }
        makeVersion(file, version);
        // Reading alone does not upgrade an older file, it asks for it to be opened in the program
        // first. This comes before the open below, which does upgrade it.
        const auto unscored = ContestStore::read(file);
        ASSERT_FALSE(unscored);
        EXPECT_TRUE(unscored.reason().contains(QStringLiteral("la gara va aperta prima nel programma")))
            << unscored.reason().toStdString();

        auto store = opened(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->contest(), sample);
        EXPECT_EQ(*store->recentProgress(5), QList<Progress>{progress});
        EXPECT_EQ(*store->signalsBetween(0, 10'000), QList<Signal>{horn});
        // From version 5 on there are two kept draws, one from the replacement and one from the
        // edit. Versions 3 and 4 have only the first, and versions 1 and 2 had no table to keep it
        // in, so they start with none.
        EXPECT_EQ(store->drawVersions()->size(), version >= 5 ? 2 : version >= 3 ? 1 : 0);
        // The edits of the draw kept, as drawing nothing at random; no set start yet.
        EXPECT_EQ(*store->drawEdits(), edited ? QList<ContestStore::DrawEdit>{*edited} : QList<ContestStore::DrawEdit>{});
        // Versions before 6 had no place for a set start, and in version 6 none was set, so it is
        // absent in all of them. The next line shows that it can be set at once.
        EXPECT_FALSE(store->dayStart());
        EXPECT_TRUE(store->setDayStart(9'000'000));
        EXPECT_TRUE(store->entries()->isEmpty());
        bool saved = false;
        QObject context;
        // Accepting the call and saving the entry are two steps: the returned status says that the
        // entry passed the checks, and the callback comes later, through the event loop.
        ASSERT_TRUE(store->saveEntry(1, QStringLiteral("A"), {1, {{{1234}}}, {}, {}}, QStringLiteral("CD"), 6'000,
                                     &context, [&](const auto& change) { saved = change.ok(); }));
        ASSERT_TRUE(runEventsUntil([&] { return saved; }));
        EXPECT_EQ(store->entries()->size(), 1);
    }
}

// The draw's record, a re-flight's re-flyers and each edit of the draw are kept across a
// reopen; an edit keeps the draw it replaced, and its audit row is never changed.
TEST_F(ContestStoreTest, KeepsTheDrawsRecordAndEveryEditOfTheDraw) {
    Contest drawn = sampleContest();
    ASSERT_TRUE(drawn.setDrawRecord({QStringLiteral("42"), QStringLiteral("veltaro-draw 1: greedy start"),
                                     QStringLiteral("most 2 (least possible 2)")}));
    auto store = created(drawn);
    ASSERT_TRUE(store);
    Contest edited = drawn;
    // A copy of the first round's groups, so that the re-flight is appended and the whole list is
    // then set in one step.
    QList<Group> groups = edited.rounds()[0].groups;
    const int reflyer = groups[0].pilots[0];
    // The second pilot has also flown in this round, in group B, yet only the first is listed as
    // the re-flyer. The next line expects the contest to accept such a filled-up group.
    groups.append({QStringLiteral("R"), {reflyer, groups[1].pilots[0]}, {reflyer}});
    ASSERT_TRUE(edited.setRoundGroups(1, groups));
    // The last braces describe what the edit drew at random. Their first value is the largest
    // unsigned 64-bit number, held as text, so a conversion on the way to the database would show
    // after the reopen.
    ContestStore::DrawEdit edit{0, 9'000, QStringLiteral("CD"), QStringLiteral("re-flight for pilot 1"),
                                QStringLiteral("collisione in volo"), {QStringLiteral("F3K.9.6: ...")}, 0,
                                {QStringLiteral("18446744073709551615"), 1, QStringLiteral("R"), {7, 12}}};
    const auto recorded = store->editDraw(edited, edit);
    ASSERT_TRUE(recorded) << recorded.reason().toStdString();
    // The id was handed in as 0, so a positive one shows that the store numbered the row. The
    // version below was also 0 and must now point to the draw this edit replaced.
    EXPECT_GT(recorded->id, 0);
    EXPECT_EQ(recorded->version, store->drawVersions()->front().id);
    EXPECT_EQ(store->drawVersions()->front().contest, drawn);
    store.reset();

    store = opened(path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->contest(), edited);
    EXPECT_EQ(store->contest().drawRecord(), drawn.drawRecord());
    EXPECT_EQ(*store->drawEdits(), QList<ContestStore::DrawEdit>{*recorded});
    store.reset();
    // The connection used here knows nothing of the program's code, so the refusal has to come
    // from the database file itself. The last argument keeps the expected failure from being
    // recorded.
    EXPECT_FALSE(runOn(path(), {QStringLiteral("UPDATE draw_edits SET why = 'x'")}, false));
    EXPECT_FALSE(runOn(path(), {QStringLiteral("DELETE FROM draw_edits")}, false));
    const auto read = ContestStore::read(path());
    ASSERT_TRUE(read) << read.reason().toStdString();
    EXPECT_EQ(read->contest, edited);
}

// The moment the day is set to start by itself is kept across a reopen, moved, and gone
// once cancelled; a replaced contest keeps it.
TEST_F(ContestStoreTest, KeepsTheDaysSetStartUntilItIsCancelled) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->dayStart());
    ASSERT_TRUE(store->setDayStart(1'766'134'800'000));
    // The second time takes the place of the first, so there is never more than one set start to
    // choose from after the reopen.
    ASSERT_TRUE(store->setDayStart(1'766'136'600'000));
    // Given a time, so this goes through the path that also keeps the old draw, and the set start
    // must come through it unchanged.
    ASSERT_TRUE(store->replaceContest(sampleContest(), 5'000));
    store.reset();
    store = opened(path());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->dayStart(), std::optional<qint64>(1'766'136'600'000));
    // An empty optional removes the stored moment. The reopen after it shows that the removal
    // reached the file and not only the memory.
    ASSERT_TRUE(store->setDayStart(std::nullopt));
    store.reset();
    store = opened(path());
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->dayStart());
}

TEST_F(ContestStoreTest, KeepsThePilotsFieldsForTheResults) {
    Contest contest(QStringLiteral("Coppa"));
    Pilot anna{1, QStringLiteral("Anna Bassi")};
    anna.faiId = QStringLiteral("ITA-1201");
    anna.nation = QStringLiteral("ITA");
    anna.pilotClass = QStringLiteral("Junior");
    anna.team = QStringLiteral("Italia");
    anna.frequency = QStringLiteral("2.4GHz");
    anna.bib = 11;
    ASSERT_TRUE(contest.addPilot(anna));
    ASSERT_TRUE(contest.addRound(QStringLiteral("A10")));
    created(contest).reset();
    auto store = opened(path());
    // The same pilot is checked through open() and then through read(), as both have to load these
    // fields.
    ASSERT_TRUE(store);
    EXPECT_EQ(*store->contest().pilot(1), anna);
    const auto read = ContestStore::read(path());
    ASSERT_TRUE(read) << read.reason().toStdString();
    EXPECT_EQ(*read->contest.pilot(1), anna);
}

class ScoreStoreTest : public ContestStoreTest {
protected:
    // If the store cannot be made, store_ stays null after the failure is recorded, so the tests
    // start with ASSERT_TRUE(store_).
    void SetUp() override { store_ = created(sampleContest()); }

    // The change's outcome, once the store has told it.
    Result<ScoreChange> told(const std::function<void(QObject*, ContestStore::Saved)>& change) {
        // Filled by the callback and empty until then, which lets the wait below tell an answer of
        // failure from no answer yet.
        std::optional<Result<ScoreChange>> outcome;
        change(&context_, [&](const Result<ScoreChange>& answered) { outcome = answered; });
        // The answer arrives through this thread's event loop, so the loop has to run here.
        // Blocking the thread would hold back the very answer awaited.
        EXPECT_TRUE(runEventsUntil([&] { return outcome.has_value(); }));
        // If no answer came in time, the caller gets a failure that says so, and its own ASSERT
        // stops the test.
        return outcome.value_or(Result<ScoreChange>(platform::Status::failure(QStringLiteral("not told"))));
    }
    Result<ScoreChange> save(int round, const QString& group, const scoring::PilotEntry& entry, qint64 atMs,
                             const QString& by = QStringLiteral("Giudice 1")) {
        return told([&](QObject* context, ContestStore::Saved saved) {
            // The lambda returns nothing, so ASSERT_TRUE may be used in it. An entry refused by
            // the checks leads to no callback, and told() then answers with its own failure.
            ASSERT_TRUE(store_->saveEntry(round, group, entry, by, atMs, context, std::move(saved)));
        });
    }

    // Times are in tenths of a second, so 1000 is a flight of 100 s. Without flights the entry
    // would be scored but empty.
    static scoring::PilotEntry flights(int pilot, QList<scoring::Tenths> times) {
        scoring::PilotEntry entry{pilot, {}, {}, scoring::Verdict::Scored};
        for (scoring::Tenths time : times) {
            entry.entry.flights.append(scoring::Flight{time});
        }
        return entry;
    }

    // Released by a test before it touches the file from outside, and by the fixture's end
    // otherwise.
    std::shared_ptr<ContestStore> store_;
    QObject context_;
};

// Told saved only once it would survive a power cut: the files copied in the answer
// hold the entry and its audit row.
TEST_F(ScoreStoreTest, AnEntryIsOnTheDiskWhenTheCallerIsToldItIsSaved) {
    ASSERT_TRUE(store_);
    // A flight of 298.3 s with a penalty, so that the copied file must hold the nested parts of an
    // entry and not only its key.
    const scoring::PilotEntry entry{4, {{{2983}}}, {{scoring::PenaltyKind::SafetyArea, 300, 1, QStringLiteral("atterrato su un pilota")}}, {}};
    QString copy;
    bool saved = false;
    // The files are copied inside the callback, at the earliest moment the caller may rely on the
    // save. Copied any later, they could hold an entry that was not yet written when the answer
    // was given.
    ASSERT_TRUE(store_->saveEntry(1, QStringLiteral("A"), entry, QStringLiteral("Giudice 1"), 7'000, &context_,
                                  [&](const Result<ScoreChange>& change) {
                                      saved = change.ok();
                                      copy = path(QStringLiteral("copied.veltaro"));
                                      // The log may not exist, in which case that copy simply
                                      // fails and the database alone must hold the entry.
                                      for (const char* suffix : {"", "-wal"}) {
                                          QFile::copy(path() + QLatin1String(suffix), copy + QLatin1String(suffix));
                                      }
                                  }));
    ASSERT_TRUE(runEventsUntil([&] { return saved; }));
    const auto read = ContestStore::read(copy);
    ASSERT_TRUE(read) << read.reason().toStdString();
    EXPECT_EQ(read->entries,
              (QList<StoredEntry>{{{1, QStringLiteral("A"), 4}, entry, QStringLiteral("Giudice 1"), 7'000}}));
}

TEST_F(ScoreStoreTest, AnEntryTheRulesRefuseSaysWhyAndChangesNothing) {
    ASSERT_TRUE(store_);
    // One good entry first, so that the checks at the end can tell whether a refused one replaced
    // it or added to the trail.
    ASSERT_TRUE(save(1, QStringLiteral("A"), flights(1, {1000}), 1'000));
    struct Case {
        int round;
        const char* group;
        scoring::PilotEntry entry;
        const char* reason;
    };
    const Case cases[] = {
        {1, "B", flights(1, {1000}), "il pilota 1 non vola nel gruppo B del round 1"},
        {1, "Z", flights(1, {1000}), "il round 1 non ha il gruppo Z"},
        {9, "A", flights(1, {1000}), "non c'è il round 9"},
        // Task B10 counts two flights of at most 240 s; three flights of 5 minutes do not fit in 10.
        {2, "A", flights(1, {3000, 3000, 3000}), "tempo operativo"},
        {1, "A", {1, {{{1000}}}, {{scoring::PenaltyKind::SafetyArea, 200, 1, {}}}, {}}, "100 o 300"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.reason);
        // No callback is passed, because these refusals come back directly from the call, before
        // anything is given to the writer.
        const platform::Status refused =
            store_->saveEntry(row.round, QLatin1String(row.group), row.entry, QStringLiteral("Giudice 1"), 2'000);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.reason().contains(QString::fromUtf8(row.reason))) << refused.reason().toStdString();
    }
    // Waits first, so that a refused entry that had been queued after all would have reached the
    // file and be counted below.
    ASSERT_TRUE(store_->waitUntilWritten(kWriterWaitMs));
    EXPECT_EQ(store_->scoreChanges()->size(), 1);
    EXPECT_EQ(store_->entries()->constFirst().entry, flights(1, {1000}));
}

// A protest: the history of a score, every change with what it was and became, when and
// by whom; a removal and the undos are changes of their own, and the trail cannot be
// rewritten, even from outside the program.
TEST_F(ScoreStoreTest, EveryChangeIsKeptInTheAuditTrailAndUndoTakesBackTheLastInTurn) {
    ASSERT_TRUE(store_);
    const ScoreKey anna{1, QStringLiteral("A"), 1};
    const ScoreKey bruno{1, QStringLiteral("A"), 4};
    const auto first = flights(1, {1000});
    const auto corrected = flights(1, {1100});
    ASSERT_TRUE(save(1, QStringLiteral("A"), first, 1'000));
    ASSERT_TRUE(save(1, QStringLiteral("A"), corrected, 2'000, QStringLiteral("Giudice 2")));
    ASSERT_TRUE(save(1, QStringLiteral("A"), flights(4, {900}), 3'000));
    // Returns the outcome told by the store, since a removal, unlike a refused entry above,
    // answers through its callback even when there is nothing to remove.
    const auto remove = [&](const ScoreKey& key, qint64 atMs) {
        return told([&](QObject* c, ContestStore::Saved s) {
            store_->removeEntry(key, QStringLiteral("CD"), atMs, c, std::move(s));
        });
    };
    // Fails without leaving a trace: the removal after it gets number 4, right after the three
    // saves.
    const auto noEntry = remove({1, QStringLiteral("A"), 7}, 3'500);
    ASSERT_FALSE(noEntry);
    EXPECT_TRUE(noEntry.reason().contains(QStringLiteral("nessun punteggio da togliere")));
    ASSERT_TRUE(remove(bruno, 4'000));
    const auto undo = [&](qint64 atMs) {
        return told([&](QObject* c, ContestStore::Saved s) {
            store_->undoLastChange(QStringLiteral("CD"), atMs, c, std::move(s));
        });
    };
    // An undo takes back the latest change not yet undone, and undos are not themselves undone.
    // The four here take back changes 4, 3, 2 and 1, and are recorded as 5, 6, 7 and 8.
    const auto undoneRemoval = undo(5'000);
    ASSERT_TRUE(undoneRemoval);
    EXPECT_EQ(undoneRemoval->key, bruno);
    EXPECT_EQ(undoneRemoval->after, std::optional(flights(4, {900})));
    ASSERT_TRUE(undo(6'000));  // Bruno's first entry
    const auto undoneCorrection = undo(7'000);
    ASSERT_TRUE(undoneCorrection);
    EXPECT_EQ(undoneCorrection->after, std::optional(first));
    ASSERT_TRUE(undo(8'000));
    // All four changes have been taken back by now, so there is nothing left even though the trail
    // has eight rows.
    const auto nothing = undo(9'000);
    ASSERT_FALSE(nothing);
    EXPECT_TRUE(nothing.reason().contains(QStringLiteral("nessuna modifica dei punteggi da annullare")));

    const auto history = store_->scoreChanges(anna);
    ASSERT_TRUE(history);
    using Entry = std::optional<scoring::PilotEntry>;
    // The last number of a change is the id of the one it undid, or 0. The gap from 2 to 7 is the
    // other pilot's changes and their undos, which the filter by key leaves out.
    const QList<ScoreChange> expected{
        {1, 1'000, QStringLiteral("Giudice 1"), anna, Entry(), first, 0},
        {2, 2'000, QStringLiteral("Giudice 2"), anna, first, corrected, 0},
        {7, 7'000, QStringLiteral("CD"), anna, corrected, first, 2},
        {8, 8'000, QStringLiteral("CD"), anna, first, Entry(), 1},
    };
    EXPECT_EQ(*history, expected);
    EXPECT_EQ(store_->scoreChanges()->size(), 8);
    // The first entries were undone as well, so no score remains, while the trail keeps all eight
    // changes.
    EXPECT_TRUE(store_->entries()->isEmpty());

    // Closed so that the statements below are refused for what they do and not because the file is
    // busy.
    store_.reset();
    for (const char* statement : {"UPDATE score_changes SET after = NULL WHERE id = 2",
                                  "DELETE FROM score_changes WHERE id = 1"}) {
        SCOPED_TRACE(statement);
        EXPECT_FALSE(runOn(path(), {QLatin1String(statement)}, false));
    }
    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened->scoreChanges(anna), expected);
}

// A score row spoilt from outside the program is answered as it is, and holds nothing
// behind it: the day's rows go on being written.
TEST_F(ScoreStoreTest, AStoredEntryThatDoesNotReadIsAnsweredAndHoldsNoRowBehindIt) {
    ASSERT_TRUE(store_);
    ASSERT_TRUE(save(1, QStringLiteral("A"), flights(1, {1000}), 1'000));
    store_.reset();
    // The text is still sound JSON, but its verdict is not a known one, so the fault appears only
    // when the entry is interpreted.
    runOn(path(), {QStringLiteral("UPDATE scores SET entry = '{\"verdict\":\"maybe\"}'")});
    store_ = opened(path());
    ASSERT_TRUE(store_);
    // Saving over an entry has to read the old one first, because the trail records what the score
    // was before. That is where the spoilt row is found.
    const auto spoilt = save(1, QStringLiteral("A"), flights(1, {1100}), 2'000);
    ASSERT_FALSE(spoilt);
    EXPECT_TRUE(spoilt.reason().contains(QStringLiteral("un punteggio non è leggibile"))) << spoilt.reason().toStdString();
    const Progress working{1, QStringLiteral("A"), PhaseKind::WorkingTime, 3'000};
    store_->recordProgress(working);
    // If the failed save stayed at the head of the queue, the progress behind it would never be
    // written and this wait would run out.
    ASSERT_TRUE(store_->waitUntilWritten(kWriterWaitMs)) << store_->writeState().problem.toStdString();
    EXPECT_EQ(*store_->lastProgress(), std::optional(working));
    EXPECT_EQ(store_->scoreChanges()->size(), 1);
}

// The power goes (SIGKILL) while a program saves a burst of changes: every change it was
// told was committed is there, and the trail is whole: numbered without a gap, each
// change starting from what the one before it left, the scores what the last one made.
TEST_F(ScoreStoreTest, APowerCutDuringABurstOfEntriesKeepsEveryCommittedOneAndAWholeTrail) {
    ASSERT_TRUE(store_);
    // The store has to be let go, because the program started next opens the same file.
    store_.reset();
    QProcess burst;
    burst.start(QStringLiteral(SCORE_BURST), {path()});
    ASSERT_TRUE(burst.waitForStarted());
    QList<qint64> committed;
    QByteArray output;
    // Stops after 40 reported changes with the program still at work, so that the kill lands in
    // the middle of a burst. A program that ends by itself, or is silent for too long, also ends
    // the loop.
    while (committed.size() < 40 && burst.state() == QProcess::Running) {
        if (!burst.waitForReadyRead(kWriterWaitMs)) {
            break;
        }
        output += burst.readAllStandardOutput();
        // A read may end in the middle of a line, so the text is gathered and only whole lines are
        // taken out. The remainder waits for the next read.
        while (output.contains('\n')) {
            const qsizetype end = output.indexOf('\n');
            const QByteArray line = output.left(end);
            output.remove(0, end + 1);
            ASSERT_TRUE(line.startsWith("committed ")) << line.toStdString();
            // The prefix is ten characters with its space, so "committed 17" gives 17.
            committed.append(line.mid(10).toLongLong());
        }
    }
    burst.kill();
    ASSERT_TRUE(burst.waitForFinished(kWriterWaitMs));
    ASSERT_GE(committed.size(), 40) << burst.readAllStandardError().toStdString();

    auto store = opened(path());
    ASSERT_TRUE(store);
    const auto changes = store->scoreChanges();
    ASSERT_TRUE(changes);
    // There may be more changes than were counted, since some can be committed after the last line
    // that was read. There may not be fewer.
    ASSERT_GE(changes->size(), committed.size());
    QHash<qint64, ScoreChange> byId;
    // What the trail says each pilot's entry is so far. It is keyed by the pilot alone, which fits
    // as long as the burst keeps a pilot in one round and group.
    QHash<int, std::optional<scoring::PilotEntry>> left;  // by pilot
    for (qsizetype i = 0; i < changes->size(); ++i) {
        const ScoreChange& change = (*changes)[i];
        EXPECT_EQ(change.id, i + 1) << "numbered without a gap";
        // For a pilot not met before, value() gives an empty optional, so a first change must say
        // that there was nothing before it.
        EXPECT_EQ(change.before, left.value(change.key.pilot)) << "change " << change.id;
        left[change.key.pilot] = change.after;
        byId.insert(change.id, change);
    }
    for (qint64 id : std::as_const(committed)) {
        EXPECT_TRUE(byId.contains(id)) << "committed change " << id << " lost";
    }
    QHash<int, std::optional<scoring::PilotEntry>> stored;
    const auto entries = store->entries();
    ASSERT_TRUE(entries);
    for (const StoredEntry& entry : *entries) {
        stored[entry.key.pilot] = entry.entry;
    }
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        // A pilot whose last change was a removal has no stored row, and value() then gives the
        // same empty optional that the trail ended with.
        EXPECT_EQ(stored.value(it.key()), *it) << "pilot " << it.key();
    }
}

}  // namespace
}  // namespace veltaro::contest
