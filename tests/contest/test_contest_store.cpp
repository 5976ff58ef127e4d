// The contest store: one SQLite file per contest that keeps the draw, the progress and
// the signal log across a restart or a power cut.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "tests/support/TestFiles.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"

namespace veltaro::contest {
namespace {

using fai::PhaseKind;

// Long enough for any machine, however loaded, to write a few rows; a wait, never a sleep.
constexpr int kWriterWaitMs = 20'000;

Contest sampleContest() {
    const CsvImport imported = readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    EXPECT_TRUE(imported.ok()) << imported.message().toStdString();
    return imported.contest.value_or(Contest());
}

// Runs statements on a file through a connection of its own, as another program would.
void runOn(const QString& path, const QStringList& statements) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

class ContestStoreTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("contest.veltaro")) const {
        return dir_.filePath(name);
    }

    std::shared_ptr<ContestStore> created(const Contest& contest) {
        auto store = ContestStore::create(path(), contest);
        EXPECT_TRUE(store) << store.reason().toStdString();
        return store ? *store : nullptr;
    }

    std::shared_ptr<ContestStore> opened(const QString& file) {
        auto store = ContestStore::open(file);
        EXPECT_TRUE(store) << store.reason().toStdString();
        return store ? *store : nullptr;
    }

    // The files as a power cut would leave them while the store is open, once its writer
    // has written what it was given: the database and its write-ahead log, copied aside.
    QString afterPowerCut(const ContestStore& store) const {
        EXPECT_TRUE(store.waitUntilWritten(kWriterWaitMs));
        const QString copy = path(QStringLiteral("after-power-cut.veltaro"));
        QFile::remove(copy);
        QFile::remove(copy + QStringLiteral("-wal"));
        EXPECT_TRUE(QFile::copy(path(), copy));
        if (QFile::exists(path() + QStringLiteral("-wal"))) {
            EXPECT_TRUE(
                QFile::copy(path() + QStringLiteral("-wal"), copy + QStringLiteral("-wal")));
        }
        return copy;
    }

    QTemporaryDir dir_;
};

TEST_F(ContestStoreTest, KeepsTheContestAcrossAReopen) {
    const Contest contest = sampleContest();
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
    Contest edited = store->contest();
    ASSERT_TRUE(
        edited.replacePilot(0, {77, QStringLiteral("Anna Neri"), QStringLiteral("Ana Neri")}));
    ASSERT_TRUE(edited.setRoundTask(2, QStringLiteral("C3")));
    ASSERT_NE(edited, store->contest());
    ASSERT_TRUE(store->replaceContest(edited));
    EXPECT_EQ(store->contest(), edited);

    // On the disk at once, as a power cut leaves it.
    auto reopened = opened(afterPowerCut(*store));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->contest(), edited);
    const auto last = reopened->lastProgress();
    ASSERT_TRUE(last);
    EXPECT_EQ(*last, std::optional<Progress>(progress));
}

TEST_F(ContestStoreTest, CreatesOnlyANewFile) {
    created(sampleContest()).reset();
    const auto again = ContestStore::create(path(), Contest());
    ASSERT_FALSE(again);
    EXPECT_TRUE(again.reason().contains(QStringLiteral("il file esiste già")));
}

TEST_F(ContestStoreTest, RefusesAFileThatIsNotAContestStore) {
    const QString text = path(QStringLiteral("notes.txt"));
    writeTestFile(text, "pilot;1;Anna\n");
    const QString empty = path(QStringLiteral("empty.veltaro"));
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QString otherDatabase = path(QStringLiteral("other.sqlite"));
    runOn(otherDatabase, {QStringLiteral("CREATE TABLE pilots (name TEXT)")});
    created(sampleContest()).reset();
    const QString newer = path(QStringLiteral("newer.veltaro"));
    ASSERT_TRUE(QFile::copy(path(), newer));
    runOn(newer, {QStringLiteral("PRAGMA user_version=4")});
    const QString invalid = path(QStringLiteral("invalid.veltaro"));
    ASSERT_TRUE(QFile::copy(path(), invalid));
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
        {newer, "versione 4, dove questo programma legge la 3"},
        {invalid, "gara non valida: \"Z9\" non è una prova"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file.toStdString());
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
    auto none = store->lastProgress();
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    const Progress preparation{2, QStringLiteral("B"), PhaseKind::Preparation, 1'766'000'000'000};
    const Progress working{2, QStringLiteral("B"), PhaseKind::WorkingTime, 1'766'000'300'250};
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
    reopened->recordProgress(landing);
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
    first.reset();
    // The file as the first version left it: its tables, no action among the rows.
    runOn(path(), {QStringLiteral("DROP TABLE draw_versions"), QStringLiteral("PRAGMA user_version=1")});

    auto store = opened(path());
    ASSERT_TRUE(store);
    const QList<Progress> rows{
        preparation,
        {1, QStringLiteral("A"), PhaseKind::Preparation, 2'000, OperatorAction::Pause},
        {1, QStringLiteral("A"), PhaseKind::Preparation, 3'000, OperatorAction::Interrupt},
        {1, QStringLiteral("B"), PhaseKind::Preparation, 4'000, OperatorAction::Skip},
        {1, QStringLiteral("B"), PhaseKind::Preparation, 4'000},
    };
    for (qsizetype i = 1; i < rows.size(); ++i) {
        store->recordProgress(rows[i]);
    }
    store.reset();

    // Marked as of this version, so that a program reading only the first refuses it.
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("mark"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery version(QStringLiteral("PRAGMA user_version"), db);
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toInt(), 3);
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
    store->log(late);

    auto cut = opened(afterPowerCut(*store));
    ASSERT_TRUE(cut);
    auto logged = cut->signalsBetween(0, 10'000);
    ASSERT_TRUE(logged) << logged.reason().toStdString();
    EXPECT_EQ(*logged, (QList<Signal>{horn, shown, notice}))
        << "the signal after the flush is lost, no other";
    cut.reset();

    // A progress row takes the pending signals with it, in order.
    store->recordProgress({1, QStringLiteral("A"), PhaseKind::LandingWindow, 2'100});
    auto withProgress = opened(afterPowerCut(*store));
    ASSERT_TRUE(withProgress);
    EXPECT_EQ(*withProgress->signalsBetween(0, 10'000), (QList<Signal>{horn, shown, notice, late}));
}

TEST_F(ContestStoreTest, FindsTheSignalsBetweenTwoTimesBothIncluded) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    for (qint64 at : {100, 200, 300, 400}) {
        store->log({at, SignalKind::Cue, QStringLiteral("at %1").arg(at)});
    }
    struct Case {
        qint64 from;
        qint64 to;
        QList<qint64> times;
    };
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
    store->recordProgress(
        {1, QStringLiteral("A'); DROP TABLE progress;--"), PhaseKind::NoFly, 9});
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
    for (qint64 at = 0; at <= ContestStore::kMostPendingSignals; ++at) {
        store->log({at, SignalKind::Cue, QString(ContestStore::kMostSignalText + 1, u'x')});
    }
    auto logged = store->signalsBetween(0, ContestStore::kMostPendingSignals);
    ASSERT_TRUE(logged);
    ASSERT_EQ(logged->size(), ContestStore::kMostPendingSignals);
    EXPECT_EQ(logged->first().atMs, 1);
    EXPECT_EQ(logged->first().text.size(), ContestStore::kMostSignalText);
}

TEST_F(ContestStoreTest, ClosingFlushesThePendingSignals) {
    auto store = created(sampleContest());
    ASSERT_TRUE(store);
    const Signal horn{7, SignalKind::Cue, QStringLiteral("horn")};
    store->log(horn);
    store.reset();
    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(*reopened->signalsBetween(0, 10), QList<Signal>{horn});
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
    EXPECT_EQ(store->durability(), QList<ContestStore::Durability>({promised, promised}));
    store->backUp();
    ASSERT_TRUE(store->waitUntilWritten(kWriterWaitMs));
    store.reset();

    auto reopened = opened(path());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->durability(), QList<ContestStore::Durability>({promised, promised}));
    reopened.reset();

    runOn(path(), {QStringLiteral("DROP TABLE draw_versions"), QStringLiteral("PRAGMA user_version=1")});
    auto older = opened(path());
    ASSERT_TRUE(older);
    EXPECT_EQ(older->durability(), QList<ContestStore::Durability>({promised, promised}));
    older.reset();

    const QStringList backups = ContestStore::backupsOf(path());
    ASSERT_EQ(backups.size(), 1);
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

    const platform::Result<Contest> read = ContestStore::readContest(path());
    ASSERT_TRUE(read) << read.reason().toStdString();
    EXPECT_EQ(*read, sampleContest());
    EXPECT_FALSE(ContestStore::open(path())) << "the lock is still the running program's";
    running->recordProgress({1, QStringLiteral("A"), PhaseKind::WorkingTime, 2000});
    ASSERT_TRUE(running->waitUntilWritten(kWriterWaitMs));
    EXPECT_EQ(running->writeState(), ContestStore::WriteState());

    const QString text = path(QStringLiteral("notes.txt"));
    writeTestFile(text, "pilot;1;Anna\n");
    const platform::Result<Contest> refused = ContestStore::readContest(text);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.reason().contains(QStringLiteral("non è un archivio di gara"))) << refused.reason().toStdString();
    EXPECT_FALSE(ContestStore::readContest(path(QStringLiteral("none.veltaro"))));
}

// One program per store: a second open (another copy of the program) is refused and says
// who holds it; once the first closes, or dies, the store opens again.
TEST_F(ContestStoreTest, AStoreOpenInOneProgramIsRefusedToAnotherWhichIsToldWhoHoldsIt) {
    auto first = created(sampleContest());
    ASSERT_TRUE(first);
    const auto second = ContestStore::open(path());
    ASSERT_FALSE(second);
    EXPECT_TRUE(second.reason().contains(QStringLiteral("aperto in un altro programma")))
        << second.reason().toStdString();
    EXPECT_TRUE(second.reason().contains(QStringLiteral("pid %1").arg(QCoreApplication::applicationPid())))
        << second.reason().toStdString();
    first.reset();
    EXPECT_TRUE(opened(path()));

    // A lock left by a program that was killed is taken over.
    {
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
    Contest other(QStringLiteral("Altra gara"));
    ASSERT_TRUE(other.addPilot({5, QStringLiteral("Ugo"), {}}));
    ASSERT_TRUE(other.addRound(QStringLiteral("A10")));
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

    ASSERT_TRUE(reopened->takeBackDraw(kept->constFirst().id, 12'000));
    EXPECT_EQ(reopened->contest(), sample);
    const auto after = reopened->drawVersions();
    ASSERT_TRUE(after);
    ASSERT_EQ(after->size(), 1);
    EXPECT_EQ(after->constFirst().contest, other) << "the draw taken back from is kept in turn";
    EXPECT_EQ(*reopened->lastProgress(), std::optional<Progress>(progress));
    // An edit in the table keeps no version.
    ASSERT_TRUE(reopened->replaceContest(sample));
    EXPECT_EQ(reopened->drawVersions()->size(), 1);
}

}  // namespace
}  // namespace veltaro::contest
