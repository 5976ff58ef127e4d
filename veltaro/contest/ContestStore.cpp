#include "veltaro/contest/ContestStore.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Result;
using platform::Status;

// "VLTC": tells a contest store from any other SQLite file.
constexpr int kApplicationId = 0x564C5443;
// Version 2 records the operator's actions among the progress rows, in the phase column.
constexpr int kSchemaVersion = 2;
constexpr int kOldestVersionRead = 1;
// The two marks as statements, kApplicationId and kSchemaVersion written out (a pragma
// takes no bound value).
constexpr const char* kMarks[] = {"PRAGMA application_id=1447842883", "PRAGMA user_version=2"};

constexpr const char* kSchema[] = {
    "CREATE TABLE contest (id INTEGER PRIMARY KEY CHECK (id = 1), name TEXT NOT NULL)",
    "CREATE TABLE pilots (position INTEGER PRIMARY KEY, number INTEGER NOT NULL UNIQUE,"
    " name TEXT NOT NULL, pronunciation TEXT NOT NULL)",
    "CREATE TABLE rounds (number INTEGER PRIMARY KEY, task TEXT NOT NULL)",
    "CREATE TABLE draw_groups (round INTEGER NOT NULL REFERENCES rounds(number),"
    " position INTEGER NOT NULL, name TEXT NOT NULL, PRIMARY KEY (round, position))",
    "CREATE TABLE draw (round INTEGER NOT NULL, group_position INTEGER NOT NULL,"
    " position INTEGER NOT NULL, pilot INTEGER NOT NULL REFERENCES pilots(number),"
    " PRIMARY KEY (round, group_position, position),"
    " FOREIGN KEY (round, group_position) REFERENCES draw_groups(round, position))",
    "CREATE TABLE progress (id INTEGER PRIMARY KEY AUTOINCREMENT, round INTEGER NOT NULL,"
    " group_name TEXT NOT NULL, phase TEXT NOT NULL, started_at_ms INTEGER NOT NULL)",
    "CREATE TABLE signal_log (id INTEGER PRIMARY KEY AUTOINCREMENT, at_ms INTEGER NOT NULL,"
    " kind TEXT NOT NULL, text TEXT NOT NULL)",
    "CREATE INDEX signal_log_by_time ON signal_log (at_ms)",
};

// A text as SQL's TEXT: Qt binds a null QString as NULL, which the columns refuse.
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

QString signalKindName(SignalKind kind) {
    return kind == SignalKind::Cue ? QStringLiteral("cue") : QStringLiteral("display");
}

std::optional<SignalKind> signalKindNamed(const QString& name) {
    if (name == u"cue") {
        return SignalKind::Cue;
    }
    if (name == u"display") {
        return SignalKind::DisplayMessage;
    }
    return std::nullopt;
}

// The operator's actions as the progress rows name them, apart from every phase's name.
constexpr std::pair<const char*, OperatorAction> kActionNames[] = {
    {"pause", OperatorAction::Pause},         {"proceed", OperatorAction::Proceed},
    {"interrupt", OperatorAction::Interrupt}, {"refly", OperatorAction::Refly},
    {"skip", OperatorAction::Skip},           {"back", OperatorAction::Back},
};

QString progressWhat(const Progress& progress) {
    if (!progress.action) {
        return fai::phaseKindName(progress.phase);
    }
    for (const auto& [name, action] : kActionNames) {
        if (action == *progress.action) {
            return QLatin1String(name);
        }
    }
    return {};
}

std::optional<OperatorAction> actionNamed(const QString& name) {
    for (const auto& [actionName, action] : kActionNames) {
        if (name == QLatin1String(actionName)) {
            return action;
        }
    }
    return std::nullopt;
}

// A query's rows; QSqlQuery is not copied, so a Result holds it shared.
using Rows = std::shared_ptr<QSqlQuery>;

}  // namespace

// A named Qt SQL connection of this store alone, removed with it.
struct ContestStore::Connection {
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString path;

    explicit Connection(QString file) : path(std::move(file)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
    }
    ~Connection() {
        database().close();
        QSqlDatabase::removeDatabase(name);
    }

    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

    Status failure(const QString& doing, const QSqlError& error) const {
        return Status::failure(texts::inStore(path, texts::storeCannot(doing, error.text())));
    }

    // One statement with its values bound in order; never text built from them.
    Result<Rows> run(const QString& doing, const char* statement,
                     std::initializer_list<QVariant> values = {}) const {
        auto query = std::make_shared<QSqlQuery>(database());
        if (!query->prepare(QLatin1String(statement))) {
            return failure(doing, query->lastError());
        }
        for (const QVariant& value : values) {
            query->addBindValue(value);
        }
        if (!query->exec()) {
            return failure(doing, query->lastError());
        }
        return query;
    }

    Result<QVariant> pragma(const char* statement) const {
        Result<Rows> query = run(texts::kStoreReadSettings, statement);
        if (!query) {
            return Status::failure(query.reason());
        }
        QSqlQuery& rows = **query;
        if (!rows.next()) {
            return Status::failure(texts::inStore(path, texts::storeNoAnswer(QLatin1String(statement))));
        }
        return rows.value(0);
    }

    Status openFile() {
        QSqlDatabase db = database();
        return db.open() ? Status::success() : failure(texts::kStoreOpen, db.lastError());
    }

    // What every session needs: the write-ahead log, so a commit is one append;
    // synchronous=FULL, so a commit is on the disk when it returns; the foreign keys checked.
    Status configure() {
        for (const char* setting : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                    "PRAGMA foreign_keys=ON"}) {
            if (Result<Rows> set = run(texts::kStoreSetUp, setting); !set) {
                return Status::failure(set.reason());
            }
        }
        Result<QVariant> mode = pragma("PRAGMA journal_mode");
        if (!mode || mode->toString().compare(u"wal", Qt::CaseInsensitive) != 0) {
            return Status::failure(texts::inStore(path, texts::kStoreNoWriteAheadLog));
        }
        return Status::success();
    }

    // Runs write() in one transaction, committed, or rolled back on a failure.
    template <typename Write>
    Status transaction(const QString& doing, Write write) {
        QSqlDatabase db = database();
        if (!db.transaction()) {
            return failure(doing, db.lastError());
        }
        if (Status written = write(); !written) {
            db.rollback();
            return written;
        }
        if (!db.commit()) {
            const Status failed = failure(doing, db.lastError());
            db.rollback();
            return failed;
        }
        return Status::success();
    }

    Status writeContest(const Contest& contest) const {
        const QString doing = texts::kStoreWriteContest;
        auto each = [&](const char* statement, std::initializer_list<QVariant> values) {
            Result<Rows> done = run(doing, statement, values);
            return done ? Status::success() : Status::failure(done.reason());
        };
        if (Status s = each("INSERT INTO contest (id, name) VALUES (1, ?)", {text(contest.name())}); !s) {
            return s;
        }
        for (qsizetype p = 0; p < contest.pilots().size(); ++p) {
            const Pilot& pilot = contest.pilots()[p];
            if (Status s = each("INSERT INTO pilots (position, number, name, pronunciation)"
                                " VALUES (?, ?, ?, ?)",
                                {p, pilot.number, text(pilot.name), text(pilot.pronunciation)});
                !s) {
                return s;
            }
        }
        for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
            const Round& round = contest.rounds()[r];
            if (Status s = each("INSERT INTO rounds (number, task) VALUES (?, ?)", {r + 1, round.taskId});
                !s) {
                return s;
            }
            for (qsizetype g = 0; g < round.groups.size(); ++g) {
                const Group& group = round.groups[g];
                if (Status s = each("INSERT INTO draw_groups (round, position, name) VALUES (?, ?, ?)",
                                    {r + 1, g, text(group.name)});
                    !s) {
                    return s;
                }
                for (qsizetype p = 0; p < group.pilots.size(); ++p) {
                    if (Status s = each("INSERT INTO draw (round, group_position, position, pilot)"
                                        " VALUES (?, ?, ?, ?)",
                                        {r + 1, g, p, group.pilots[p]});
                        !s) {
                        return s;
                    }
                }
            }
        }
        return Status::success();
    }

    // The contest as stored, through the same checks as any other, so a file edited by
    // hand into an invalid contest is refused.
    Result<Contest> readContest() const {
        const QString doing = texts::kStoreReadContest;
        Result<Rows> name = run(doing, "SELECT name FROM contest WHERE id = 1");
        if (!name) {
            return Status::failure(name.reason());
        }
        QSqlQuery& nameRow = **name;
        Contest contest(nameRow.next() ? nameRow.value(0).toString() : QString());
        auto invalid = [&](const Status& refused) {
            return Status::failure(texts::inStore(path, texts::storeInvalidContest(refused.reason())));
        };

        Result<Rows> pilots =
            run(doing, "SELECT number, name, pronunciation FROM pilots ORDER BY position");
        if (!pilots) {
            return Status::failure(pilots.reason());
        }
        for (QSqlQuery& rows = **pilots; rows.next();) {
            Pilot pilot{rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString()};
            if (Status added = contest.addPilot(std::move(pilot)); !added) {
                return invalid(added);
            }
        }

        Result<Rows> rounds = run(doing, "SELECT task FROM rounds ORDER BY number");
        if (!rounds) {
            return Status::failure(rounds.reason());
        }
        for (QSqlQuery& rows = **rounds; rows.next();) {
            if (Status added = contest.addRound(rows.value(0).toString()); !added) {
                return invalid(added);
            }
        }

        Result<Rows> groups = run(
            doing,
            "SELECT g.round, g.name, d.pilot FROM draw_groups g"
            " JOIN draw d ON d.round = g.round AND d.group_position = g.position"
            " ORDER BY g.round, g.position, d.position");
        if (!groups) {
            return Status::failure(groups.reason());
        }
        std::optional<std::pair<int, Group>> building;
        auto addBuilt = [&]() {
            return building ? contest.addGroup(building->first, std::move(building->second))
                            : Status::success();
        };
        for (QSqlQuery& rows = **groups; rows.next();) {
            const int round = rows.value(0).toInt();
            const QString groupName = rows.value(1).toString();
            if (!building || building->first != round || building->second.name != groupName) {
                if (Status added = addBuilt(); !added) {
                    return invalid(added);
                }
                building.emplace(round, Group{groupName, {}});
            }
            building->second.pilots.append(rows.value(2).toInt());
        }
        if (Status added = addBuilt(); !added) {
            return invalid(added);
        }
        return contest;
    }
};


ContestStore::ContestStore(std::unique_ptr<Connection> connection, Contest contest)
    : connection_(std::move(connection)), contest_(std::move(contest)) {}

ContestStore::~ContestStore() {
    // A failure here has no one to tell; the signals would be lost by a power cut too.
    (void)flush();
}

Result<std::shared_ptr<ContestStore>> ContestStore::create(const QString& path,
                                                          const Contest& contest) {
    if (QFileInfo::exists(path)) {
        return Status::failure(texts::inStore(path, texts::kStoreExists));
    }
    auto connection = std::make_unique<Connection>(path);
    const Status written = [&]() {
        if (Status opened = connection->openFile(); !opened) {
            return opened;
        }
        if (Status configured = connection->configure(); !configured) {
            return configured;
        }
        // One transaction: the file is a marked contest store with its contest, or nothing.
        return connection->transaction(texts::kStoreCreate, [&]() {
            QList<const char*> statements(std::begin(kSchema), std::end(kSchema));
            statements.append(QList<const char*>(std::begin(kMarks), std::end(kMarks)));
            for (const char* statement : std::as_const(statements)) {
                if (Result<Rows> done = connection->run(texts::kStoreCreate, statement); !done) {
                    return Status::failure(done.reason());
                }
            }
            return connection->writeContest(contest);
        });
    }();
    if (!written) {
        // The file is this call's own: a half-made store is not left behind.
        connection.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile::remove(path + QLatin1String(suffix));
        }
        return written;
    }
    return std::shared_ptr<ContestStore>(new ContestStore(std::move(connection), contest));
}

Result<std::shared_ptr<ContestStore>> ContestStore::open(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        return Status::failure(texts::inStore(path, texts::kStoreNoSuchFile));
    }
    if (!file.isReadable() || !file.isWritable()) {
        return Status::failure(texts::inStore(path, texts::kStoreNotReadWrite));
    }
    auto connection = std::make_unique<Connection>(path);
    // The marks are read before anything is set, so another file is left as it was.
    Result<QVariant> application =
        connection->openFile() ? connection->pragma("PRAGMA application_id") : Result<QVariant>(Status::failure({}));
    if (!application || application->toInt() != kApplicationId) {
        return Status::failure(texts::inStore(path, texts::kStoreNotAStore));
    }
    Result<QVariant> version = connection->pragma("PRAGMA user_version");
    if (!version || version->toInt() < kOldestVersionRead || version->toInt() > kSchemaVersion) {
        return Status::failure(texts::inStore(
            path, texts::storeVersion(version ? version->toInt() : -1, kSchemaVersion)));
    }
    if (Status configured = connection->configure(); !configured) {
        return configured;
    }
    Result<Contest> contest = connection->readContest();
    if (!contest) {
        return Status::failure(contest.reason());
    }
    if (version->toInt() < kSchemaVersion) {
        if (Result<Rows> marked = connection->run(texts::kStoreMarkVersion, kMarks[1]);
            !marked) {
            return Status::failure(marked.reason());
        }
    }
    return std::shared_ptr<ContestStore>(new ContestStore(std::move(connection), *contest));
}

Status ContestStore::replaceContest(const Contest& contest) {
    const QString doing = texts::kStoreReplaceContest;
    Status replaced = connection_->transaction(doing, [&]() {
        // Children first, for the foreign keys.
        for (const char* statement : {"DELETE FROM draw", "DELETE FROM draw_groups", "DELETE FROM rounds",
                                      "DELETE FROM pilots", "DELETE FROM contest"}) {
            if (Result<Rows> done = connection_->run(doing, statement); !done) {
                return Status::failure(done.reason());
            }
        }
        return connection_->writeContest(contest);
    });
    if (replaced) {
        contest_ = contest;
    }
    return replaced;
}

Status ContestStore::recordProgress(const Progress& progress) {
    Status recorded = connection_->transaction(texts::kStoreRecordProgress, [&]() {
        if (Status logged = writePending(); !logged) {
            return logged;
        }
        Result<Rows> done = connection_->run(
            texts::kStoreRecordProgress,
            "INSERT INTO progress (round, group_name, phase, started_at_ms) VALUES (?, ?, ?, ?)",
            {progress.round, text(progress.group), progressWhat(progress), progress.startedAtMs});
        return done ? Status::success() : Status::failure(done.reason());
    });
    if (recorded) {
        pending_.clear();
    }
    return recorded;
}

Result<std::optional<Progress>> ContestStore::lastProgress() const {
    Result<QList<Progress>> last = recentProgress(1);
    if (!last) {
        return Status::failure(last.reason());
    }
    return last->isEmpty() ? std::optional<Progress>() : std::optional<Progress>(last->constFirst());
}

Result<QList<Progress>> ContestStore::recentProgress(int most) const {
    Result<Rows> query = connection_->run(
        texts::kStoreReadProgress,
        "SELECT round, group_name, phase, started_at_ms FROM progress ORDER BY id DESC LIMIT ?",
        {std::max(most, 0)});
    if (!query) {
        return Status::failure(query.reason());
    }
    QList<Progress> rows;
    QSqlQuery& row = **query;
    while (row.next()) {
        const QString what = row.value(2).toString();
        const std::optional<fai::PhaseKind> phase = fai::phaseKindNamed(what);
        const std::optional<OperatorAction> action = actionNamed(what);
        if (!phase && !action) {
            return Status::failure(texts::inStore(connection_->path, texts::storeProgressWithoutPhase(what)));
        }
        rows.prepend({row.value(0).toInt(), row.value(1).toString(),
                      phase.value_or(fai::PhaseKind::Preparation), row.value(3).toLongLong(),
                      action});
    }
    return rows;
}

void ContestStore::log(Signal signal) {
    signal.text.truncate(kMostSignalText);
    if (pending_.size() >= kMostPendingSignals) {
        pending_.removeFirst();
    }
    pending_.append(std::move(signal));
}

Status ContestStore::writePending() {
    for (const Signal& signal : std::as_const(pending_)) {
        Result<Rows> done = connection_->run(
            texts::kStoreLogSignals, "INSERT INTO signal_log (at_ms, kind, text) VALUES (?, ?, ?)",
            {signal.atMs, signalKindName(signal.kind), text(signal.text)});
        if (!done) {
            return Status::failure(done.reason());
        }
    }
    return Status::success();
}

Status ContestStore::flush() {
    if (pending_.isEmpty()) {
        return Status::success();
    }
    Status written = connection_->transaction(texts::kStoreLogSignals, [this]() { return writePending(); });
    if (written) {
        pending_.clear();
    }
    return written;
}

Result<QList<Signal>> ContestStore::signalsBetween(qint64 fromMs, qint64 toMs) {
    if (Status flushed = flush(); !flushed) {
        return flushed;
    }
    Result<Rows> query = connection_->run(
        texts::kStoreReadLog,
        "SELECT at_ms, kind, text FROM signal_log WHERE at_ms BETWEEN ? AND ? ORDER BY id",
        {fromMs, toMs});
    if (!query) {
        return Status::failure(query.reason());
    }
    QList<Signal> found;
    for (QSqlQuery& rows = **query; rows.next();) {
        const std::optional<SignalKind> kind = signalKindNamed(rows.value(1).toString());
        if (!kind) {
            return Status::failure(texts::inStore(
                connection_->path, texts::storeSignalWithoutKind(rows.value(1).toString())));
        }
        found.append(Signal{rows.value(0).toLongLong(), *kind, rows.value(2).toString()});
    }
    return found;
}

}  // namespace veltaro::contest
