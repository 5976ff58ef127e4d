/*
 * Keeps a contest in one SQLite file: the draw, the progress, the signal log, the scores and the
 * history of changes. The caller's connection reads and replaces the draw in its own transactions,
 * while progress, signals, score changes and backups are queued to Writer, whose thread commits
 * them in order. Logged signals gather in pending_ until a progress row, a score change or a flush
 * takes them along. Reads of progress and signals join the file's rows with the jobs still
 * waiting. make() takes the lock file first, then creates or upgrades the tables, and starts the
 * writer last.
 */
#include "veltaro/contest/ContestStore.h"

#include <sqlite3.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMetaObject>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <initializer_list>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestScores.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::contest {
namespace {

using platform::Result;
using platform::Status;

// "VLTC": tells a contest store from any other SQLite file.
constexpr int kApplicationId = 0x564C5443;
// openMarked takes versions from this one to kSchemaVersion; stepsAfter brings the older ones up.
constexpr int kOldestVersionRead = 1;
// Written out, as a pragma takes no bound value.
constexpr const char* kApplicationMark = "PRAGMA application_id=1447842883";

// The tables of the first version.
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

// Each step brings a store of the version before it to its own, in the transaction that
// marks the new version; a new version is one more step at the end.
struct SchemaStep {
    // Rising along the array: stepsAfter runs the steps in array order, and kSchemaVersion is read
    // from the last one.
    int version;
    // May be empty, as for version 2, where only the number marked in the file changes.
    std::initializer_list<const char*> statements;
};
// A store runs each step once, so an edit to an existing step does not reach files that are
// already past it. A new file also goes through all of them after kSchema, which gives it the same
// tables as an upgraded one. Columns added as NOT NULL carry a default because SQLite refuses to
// add them without one.
constexpr SchemaStep kSteps[] = {
    // The operator's actions among the progress rows, in the phase column.
    {2, {}},
    // The draws an import replaced, each in the contest file's form, to be taken back.
    {3,
     {"CREATE TABLE draw_versions (id INTEGER PRIMARY KEY AUTOINCREMENT,"
      " replaced_at_ms INTEGER NOT NULL, contest_csv TEXT NOT NULL)"}},
    // The pilots' fields for the results; the scores, each entry as JSON (entryText),
    // and every change made to them, which nothing updates or deletes.
    {4,
     {"ALTER TABLE pilots ADD COLUMN fai_id TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE pilots ADD COLUMN nation TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE pilots ADD COLUMN pilot_class TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE pilots ADD COLUMN team TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE pilots ADD COLUMN frequency TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE pilots ADD COLUMN bib INTEGER NOT NULL DEFAULT 0",
      "CREATE TABLE score_changes (id INTEGER PRIMARY KEY AUTOINCREMENT, at_ms INTEGER NOT NULL,"
      " entered_by TEXT NOT NULL, round INTEGER NOT NULL, group_name TEXT NOT NULL,"
      " pilot INTEGER NOT NULL, before TEXT, after TEXT,"
      " undoes INTEGER UNIQUE REFERENCES score_changes(id))",
      "CREATE INDEX score_changes_by_score ON score_changes (round, group_name, pilot)",
      "CREATE TRIGGER score_changes_kept_as_written BEFORE UPDATE ON score_changes"
      " BEGIN SELECT RAISE(ABORT, 'a score change is kept as written'); END",
      "CREATE TRIGGER score_changes_kept BEFORE DELETE ON score_changes"
      " BEGIN SELECT RAISE(ABORT, 'a score change is kept'); END",
      "CREATE TABLE scores (round INTEGER NOT NULL, group_name TEXT NOT NULL,"
      " pilot INTEGER NOT NULL, entry TEXT NOT NULL, entered_by TEXT NOT NULL,"
      " entered_at_ms INTEGER NOT NULL, change INTEGER NOT NULL REFERENCES score_changes(id),"
      " PRIMARY KEY (round, group_name, pilot))"}},
    // How the draw was made (its seed, method and quality; each draw version keeps its
    // own in its contest file), the re-flyers of a re-flight group, and every edit of
    // the draw, which nothing updates or deletes.
    {5,
     {"ALTER TABLE contest ADD COLUMN draw_seed TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE contest ADD COLUMN draw_method TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE contest ADD COLUMN draw_quality TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE draw ADD COLUMN reflyer INTEGER NOT NULL DEFAULT 0",
      "CREATE TABLE draw_edits (id INTEGER PRIMARY KEY AUTOINCREMENT, at_ms INTEGER NOT NULL,"
      " edited_by TEXT NOT NULL, what TEXT NOT NULL, why TEXT NOT NULL,"
      " warnings TEXT NOT NULL, version INTEGER REFERENCES draw_versions(id))",
      "CREATE TRIGGER draw_edits_kept_as_written BEFORE UPDATE ON draw_edits"
      " BEGIN SELECT RAISE(ABORT, 'a draw edit is kept as written'); END",
      "CREATE TRIGGER draw_edits_kept BEFORE DELETE ON draw_edits"
      " BEGIN SELECT RAISE(ABORT, 'a draw edit is kept'); END"}},
    // The draw at random each edit of the draw made (its seed; a top-up's round, group and
    // the pilot who declined it, as numbers with commas), and the moment the day is set to
    // start by itself.
    {6,
     {"ALTER TABLE draw_edits ADD COLUMN seed TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE draw_edits ADD COLUMN drawn_round INTEGER NOT NULL DEFAULT 0",
      "ALTER TABLE draw_edits ADD COLUMN drawn_group TEXT NOT NULL DEFAULT ''",
      "ALTER TABLE draw_edits ADD COLUMN declined TEXT NOT NULL DEFAULT ''",
      "CREATE TABLE day_start (id INTEGER PRIMARY KEY CHECK (id = 1), at_ms INTEGER NOT NULL)"}},
    // The rounds the director marked as the fly-off's (a round of a task flown only in a
    // fly-off is one whatever its mark).
    {7, {"ALTER TABLE rounds ADD COLUMN fly_off INTEGER NOT NULL DEFAULT 0"}},
};
// Follows the last step by itself, so adding a step is all it takes to raise the version.
constexpr int kSchemaVersion = std::end(kSteps)[-1].version;

// A text as SQL's TEXT: Qt binds a null QString as NULL, which the columns refuse.
QVariant text(const QString& value) {
    return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
}

// Fixes, with signalKindNamed, the words in the log's kind column. A word changed in one of them
// alone, or in both with old rows in the file, makes signalsBetween fail.
QString signalKindName(SignalKind kind) {
    if (kind == SignalKind::Notice) {
        return QStringLiteral("notice");
    }
    return kind == SignalKind::Cue ? QStringLiteral("cue") : QStringLiteral("display");
}

std::optional<SignalKind> signalKindNamed(const QString& name) {
    if (name == u"cue") {
        return SignalKind::Cue;
    }
    if (name == u"display") {
        return SignalKind::DisplayMessage;
    }
    if (name == u"notice") {
        return SignalKind::Notice;
    }
    return std::nullopt;
}

// Names kept in the file for values of the program.
template <typename Value, std::size_t N>
QString nameOf(const std::pair<const char*, Value> (&names)[N], Value value) {
    // A value missing from the table gives a null string. For a penalty that would be stored as an
    // empty kind, which entryOfText refuses when it reads the entry back, so a new enumerator
    // needs its pair here.
    for (const auto& [name, candidate] : names) {
        if (candidate == value) {
            return QLatin1String(name);
        }
    }
    return {};
}

// The way back from the file's word to the value, by exact match; an unknown word gives none, and
// the caller decides what that means.
template <typename Value, std::size_t N>
std::optional<Value> named(const std::pair<const char*, Value> (&names)[N], const QString& name) {
    for (const auto& [known, value] : names) {
        if (name == QLatin1String(known)) {
            return value;
        }
    }
    return std::nullopt;
}

// The operator's actions as the progress rows name them, apart from every phase's name.
constexpr std::pair<const char*, OperatorAction> kActionNames[] = {
    {"pause", OperatorAction::Pause},         {"proceed", OperatorAction::Proceed},
    {"interrupt", OperatorAction::Interrupt}, {"refly", OperatorAction::Refly},
    {"skip", OperatorAction::Skip},           {"back", OperatorAction::Back},
};

// One column holds either an action's name or a phase's, and the action wins. The phase of an
// action row is therefore not kept: progressFromFile fills in Preparation for it.
QString progressWhat(const Progress& progress) {
    return progress.action ? nameOf(kActionNames, *progress.action) : fai::phaseKindName(progress.phase);
}

// The names an entry's verdict and penalties are stored by.
constexpr std::pair<const char*, scoring::Verdict> kVerdictNames[] = {
    {"scored", scoring::Verdict::Scored},
    {"not-signed", scoring::Verdict::NotSigned},
    {"disqualified", scoring::Verdict::Disqualified},
};
// These words stand inside the stored JSON, so an entry that holds a word no longer listed here
// does not read back.
constexpr std::pair<const char*, scoring::PenaltyKind> kPenaltyNames[] = {
    {"outside-group-time", scoring::PenaltyKind::OutsideGroupTime},
    {"late-landing-task-c", scoring::PenaltyKind::LateLandingTaskC},
    {"safety-area", scoring::PenaltyKind::SafetyArea},
    {"launch-outside-field", scoring::PenaltyKind::LaunchOutsideField},
    {"other", scoring::PenaltyKind::Other},
};

// An entry (the pilot aside, who is in its key) as one line of JSON, readable with
// SQLite's json functions: flight times in whole tenths of a second.
//   {"verdict":"scored","flights":[{"tenths":834}],"penalties":[{"kind":"safety-area",
//    "points":100,"attempt":1,"note":"..."}]}
QString entryText(const scoring::PilotEntry& entry) {
    QJsonArray flights;
    for (const scoring::Flight& flight : entry.entry.flights) {
        QJsonObject object{{QStringLiteral("tenths"), flight.time}};
        // Written only when set, as entryOfText reads an absent key as 0; launchedLate is treated
        // alike, absent meaning false.
        if (flight.target != 0) {
            object.insert(QStringLiteral("targetTenths"), flight.target);
        }
        if (flight.launchedLate) {
            object.insert(QStringLiteral("launchedLate"), true);
        }
        flights.append(object);
    }
    QJsonArray penalties;
    for (const scoring::Penalty& penalty : entry.penalties) {
        penalties.append(QJsonObject{{QStringLiteral("kind"), nameOf(kPenaltyNames, penalty.kind)},
                                     {QStringLiteral("points"), penalty.points},
                                     {QStringLiteral("attempt"), penalty.attempt},
                                     {QStringLiteral("note"), penalty.note}});
    }
    const QJsonObject object{{QStringLiteral("verdict"), nameOf(kVerdictNames, entry.verdict)},
                             {QStringLiteral("flights"), flights},
                             {QStringLiteral("penalties"), penalties}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Strict about what gives the entry its meaning and lenient about the rest: text that is no JSON
// object, an unknown verdict or an unknown penalty kind gives none, while an absent number reads
// as 0 and an absent note as empty. The pilot comes from the row's key, since the text does not
// hold it.
std::optional<scoring::PilotEntry> entryOfText(const QString& text, int pilot) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject object = document.object();
    const std::optional<scoring::Verdict> verdict =
        named(kVerdictNames, object.value(QStringLiteral("verdict")).toString());
    if (!document.isObject() || !verdict) {
        return std::nullopt;
    }
    scoring::PilotEntry entry{pilot, {}, {}, *verdict};
    for (const QJsonValue flight : object.value(QStringLiteral("flights")).toArray()) {
        const QJsonObject f = flight.toObject();
        entry.entry.flights.append({f.value(QStringLiteral("tenths")).toInt(),
                                    f.value(QStringLiteral("targetTenths")).toInt(),
                                    f.value(QStringLiteral("launchedLate")).toBool()});
    }
    for (const QJsonValue penalty : object.value(QStringLiteral("penalties")).toArray()) {
        const QJsonObject p = penalty.toObject();
        const std::optional<scoring::PenaltyKind> kind =
            named(kPenaltyNames, p.value(QStringLiteral("kind")).toString());
        // The whole entry is given up rather than read without one of its penalties, which would
        // change the score unnoticed.
        if (!kind) {
            return std::nullopt;
        }
        entry.penalties.append({*kind, p.value(QStringLiteral("points")).toInt(),
                                p.value(QStringLiteral("attempt")).toInt(),
                                p.value(QStringLiteral("note")).toString()});
    }
    return entry;
}

// A change of a score handed to the writer, and whom to tell once it is committed.
struct ScoreJob {
    // Undo brings neither key nor entry: applyScore finds both in the file when the job runs, so
    // it sees the changes queued ahead of it.
    enum class Kind { Save, Remove, Undo };
    Kind kind = Kind::Save;
    ScoreKey key;
    // Set for Save alone. For Remove it is empty, and applyScore takes an empty entry as "delete
    // the score".
    std::optional<scoring::PilotEntry> entry;
    QString by;
    qint64 atMs = 0;
    // Receives the answer on its own thread and must still exist once the commit is done. Null
    // means nobody is told.
    QObject* context = nullptr;
    ContestStore::Saved saved;
};

// A query's rows; QSqlQuery is not copied, so a Result holds it shared.
using Rows = std::shared_ptr<QSqlQuery>;

}  // namespace


namespace {

// The end of the process by exit() with stores still open: Qt's X11 platform exits so when
// the display's connection breaks. Qt SQL then closes every connection from its own exit
// handler, under a writer or a reader that may be in SQLite on another thread. This guard's
// handler runs first (exit handlers run last registered first, and it is registered after
// Qt SQL's, once the first writer has used it): it stops every writer, which finishes the write under
// way, and waits for the connections of other threads to close.
class ProcessEnd {
public:
    static ProcessEnd& instance() {
        static ProcessEnd* const end = new ProcessEnd;  // never destroyed: read at exit
        return *end;
    }

    // Counted by thread, because stopEverything has to leave out the thread that called exit():
    // its connections cannot close while it waits there.
    void connectionOpened() {
        const std::lock_guard lock(mutex_);
        ++threadsConnections_[std::this_thread::get_id()];
    }
    // Has to run on the thread that opened the connection, as that thread's count is lowered. An
    // entry that reaches 0 is erased, so what is left in the map are threads with a connection
    // open.
    void connectionClosed() {
        const std::lock_guard lock(mutex_);
        if (--threadsConnections_[std::this_thread::get_id()] == 0) {
            threadsConnections_.erase(std::this_thread::get_id());
        }
        closed_.notify_all();
    }

    // Called once a writer has opened its file and read from it, so that Qt SQL's exit
    // handlers (registered as its parts are first used) are registered before this one.
    void writerStarted(std::function<void()> stop, const void* writer) {
        // Registered once for the process however many stores are opened; each writer adds only
        // its own stop function to the list.
        static std::once_flag registered;
        std::call_once(registered, [] { std::atexit([] { instance().stopEverything(); }); });
        const std::lock_guard lock(mutex_);
        stops_.emplace_back(writer, std::move(stop));
    }
    // Has to come before the writer is destroyed, as its stop function holds a bare pointer to it.
    // Finds nothing when stopEverything has already taken the list.
    void writerStopped(const void* writer) {
        const std::lock_guard lock(mutex_);
        std::erase_if(stops_, [writer](const auto& entry) { return entry.first == writer; });
    }

private:
    void stopEverything() {
        std::vector<std::pair<const void*, std::function<void()>>> stops;
        {
            // The list is taken out under the lock and run without it. stop() joins the writer's
            // thread, and that thread takes this same mutex in connectionClosed as its connection
            // goes, so holding it here would block both.
            const std::lock_guard lock(mutex_);
            stops.swap(stops_);
        }
        for (const auto& [writer, stop] : stops) {
            stop();
        }
        std::unique_lock lock(mutex_);
        // Waits for connections on other threads that no writer owns, such as one inside
        // ContestStore::read, but no longer than the bound, so that the process ends in any case.
        closed_.wait_for(lock, std::chrono::milliseconds(ContestStore::kClosingWaitMs), [this] {
            return std::ranges::all_of(threadsConnections_, [](const auto& entry) {
                return entry.first == std::this_thread::get_id();
            });
        });
    }

    mutable std::mutex mutex_;
    std::condition_variable closed_;
    std::map<std::thread::id, int> threadsConnections_;
    std::vector<std::pair<const void*, std::function<void()>>> stops_;
};

}  // namespace

// A named Qt SQL connection of this store alone, removed with it; made, used and removed
// on one thread, as Qt SQL wants.
struct ContestStore::Connection {
    // Unique for each connection: Qt SQL replaces a connection when another is added under the
    // same name, and a store has two on the same file.
    QString name = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString path;
    // What configure() read back; left as made on a connection that is not configured, such as
    // read()'s.
    Durability durability;

    // Sets the connection up without opening it. The options count from the moment of opening, so
    // they are in place before openFile is called.
    explicit Connection(QString file, bool readOnly = false) : path(std::move(file)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The driver would wait 5 s on a file another program holds.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1%2")
                                 .arg(kBusyTimeoutMs)
                                 .arg(readOnly ? QStringLiteral(";QSQLITE_OPEN_READONLY") : QString()));
        // Counted even if the file is never opened, as the destructor counts down without asking.
        ProcessEnd::instance().connectionOpened();
    }
    ~Connection() {
        // The handle is a temporary, gone at the end of this statement. removeDatabase wants no
        // handle or query of the connection left, so Rows obtained from run() must be gone by now
        // too.
        database().close();
        QSqlDatabase::removeDatabase(name);
        ProcessEnd::instance().connectionClosed();
    }

    // false keeps Qt from opening the file by itself, so that a failed open is reported by
    // openFile.
    QSqlDatabase database() const { return QSqlDatabase::database(name, false); }

    Status failure(const QString& doing, const QSqlError& error) const {
        return Status::failure(texts::inStore(path, texts::storeCannot(doing, error.text())));
    }

    // One statement with its values bound in order; never text built from them.
    Result<Rows> run(const QString& doing, const char* statement,
                     std::initializer_list<QVariant> values = {}) const {
        // The values are bound to the question marks in their order, so a statement and its list
        // have to be changed together. Rows are read from the query as the caller steps through
        // it, which is why it is handed back and kept alive by the shared pointer.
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

    // For statements whose rows nobody wants; the query is dropped as soon as it has run.
    Status each(const QString& doing, const char* statement,
                std::initializer_list<QVariant> values = {}) const {
        Result<Rows> done = run(doing, statement, values);
        return done ? Status::success() : Status::failure(done.reason());
    }

    Result<QVariant> pragma(const char* statement) const {
        Result<Rows> query = run(texts::translated(texts::kStoreReadSettings), statement);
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
        return db.open() ? Status::success() : failure(texts::translated(texts::kStoreOpen), db.lastError());
    }

    // Opens the file and reads its marks: a contest store of a version this program reads,
    // which it returns; anything else is refused.
    Result<int> openMarked() {
        // Only reads, so a file of another program is not changed by the attempt. The application
        // id comes before the version because every SQLite file has a user_version, which means
        // nothing until the file is known to be a store. A file that does not open gets the same
        // answer as one with the wrong id.
        Result<QVariant> application =
            openFile() ? pragma("PRAGMA application_id") : Result<QVariant>(Status::failure({}));
        if (!application || application->toInt() != kApplicationId) {
            return Status::failure(texts::inStore(path, texts::translated(texts::kStoreNotAStore)));
        }
        Result<QVariant> version = pragma("PRAGMA user_version");
        // -1 in the message stands for a version that could not be read.
        if (!version || version->toInt() < kOldestVersionRead || version->toInt() > kSchemaVersion) {
            return Status::failure(texts::inStore(
                path, texts::storeVersion(version ? version->toInt() : -1, kSchemaVersion)));
        }
        return version->toInt();
    }

    // What every session needs, read back, as a pragma that is not understood does nothing:
    // the write-ahead log, so a commit is one append; synchronous=FULL, so a commit is on
    // the disk when it returns; the foreign keys checked.
    Status configure() {
        // Must run outside a transaction, where SQLite would refuse the change of journal and
        // ignore the one for foreign keys. It runs for each session because synchronous and
        // foreign_keys belong to the connection and are not kept in the file.
        for (const char* setting : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                                    "PRAGMA foreign_keys=ON"}) {
            if (Status set = each(texts::translated(texts::kStoreSetUp), setting); !set) {
                return set;
            }
        }
        Result<QVariant> mode = pragma("PRAGMA journal_mode");
        Result<QVariant> synchronous = pragma("PRAGMA synchronous");
        Result<QVariant> foreignKeys = pragma("PRAGMA foreign_keys");
        if (!mode || !synchronous || !foreignKeys) {
            return Status::failure(!mode ? mode.reason()
                                         : !synchronous ? synchronous.reason() : foreignKeys.reason());
        }
        durability = {mode->toString().toLower(), synchronous->toInt()};
        if (durability.journalMode != u"wal") {
            return Status::failure(texts::inStore(path, texts::translated(texts::kStoreNoWriteAheadLog)));
        }
        // 2 is SQLite's number for FULL.
        if (durability.synchronous != 2 || foreignKeys->toInt() != 1) {
            return Status::failure(
                texts::inStore(path, texts::translated(texts::kStoreNotDurable)));
        }
        return Status::success();
    }

    // Runs write() in one transaction that holds the file from its start (so a file held
    // by another program fails at once, after the busy timeout), then commit() once the
    // commit is on the disk; rolled back on a failure.
    template <typename Write, typename Committed>
    Status transaction(const QString& doing, Write write, Committed committed) {
        // IMMEDIATE takes the write lock now. A plain BEGIN would take it at the first write,
        // where a failure would come halfway through the work.
        if (Status begun = each(doing, "BEGIN IMMEDIATE"); !begun) {
            return begun;
        }
        // `committed` gets the commit as a function to call, so that a caller can hold a lock
        // around it, as Writer::write does. It has to call it and return its status; otherwise a
        // success would be reported with the transaction still open.
        Status written = write();
        if (written) {
            written = committed([&] { return each(doing, "COMMIT"); });
        }
        // Covers a COMMIT that failed as well, which can leave the transaction open and would make
        // the next BEGIN fail. The rollback's own result is dropped, so the reason returned is the
        // first one.
        if (!written) {
            (void)each(doing, "ROLLBACK");
        }
        return written;
    }
    template <typename Write>
    Status transaction(const QString& doing, Write write) {
        return transaction(doing, write, [](auto commit) { return commit(); });
    }

    // The steps after version `from`, and the new version marked, in the transaction open.
    Status stepsAfter(int from) const {
        // From 5, the steps 6 and 7 are run; from 1, all of them. Whatever ran, the file is then
        // marked with kSchemaVersion.
        for (const SchemaStep& step : kSteps) {
            if (step.version <= from) {
                continue;
            }
            for (const char* statement : step.statements) {
                if (Status done = each(texts::storeBringToVersion(step.version), statement);
                    !done) {
                    return done;
                }
            }
        }
        QSqlQuery mark(database());
        if (!mark.exec(QStringLiteral("PRAGMA user_version=%1").arg(kSchemaVersion))) {
            return failure(texts::translated(texts::kStoreMarkVersion), mark.lastError());
        }
        return Status::success();
    }

    Status writeSignals(const QList<Signal>& loggedSignals) const {
        for (const Signal& signal : loggedSignals) {
            if (Status done = each(texts::translated(texts::kStoreLogSignals),
                                   "INSERT INTO signal_log (at_ms, kind, text) VALUES (?, ?, ?)",
                                   {signal.atMs, signalKindName(signal.kind), text(signal.text)});
                !done) {
                return done;
            }
        }
        return Status::success();
    }

    Status writeProgress(const Progress& progress) const {
        return each(texts::translated(texts::kStoreRecordProgress),
                    "INSERT INTO progress (round, group_name, phase, started_at_ms) VALUES (?, ?, ?, ?)",
                    {progress.round, text(progress.group), progressWhat(progress), progress.startedAtMs});
    }

    // The entry of key as committed, as stored: NULL for none.
    Result<QVariant> storedEntry(const ScoreKey& key) const {
        Result<Rows> query = run(texts::translated(texts::kStoreReadScore),
                                 "SELECT entry FROM scores WHERE round = ? AND group_name = ? AND pilot = ?",
                                 {key.round, text(key.group), key.pilot});
        if (!query) {
            return Status::failure(query.reason());
        }
        QSqlQuery& row = **query;
        // No row gives a null value, which decodedEntry reads as "no entry"; a query that failed
        // is kept apart from it.
        return row.next() ? row.value(0) : QVariant(QMetaType::fromType<QString>());
    }

    // A stored entry's text back as an entry, or none for NULL (no entry).
    Result<std::optional<scoring::PilotEntry>> decodedEntry(const QVariant& stored, int pilot) const {
        // Three outcomes to keep apart: a failure for text that does not read, an empty optional
        // for NULL, and an entry.
        if (stored.isNull()) {
            return std::optional<scoring::PilotEntry>();
        }
        std::optional<scoring::PilotEntry> entry = entryOfText(stored.toString(), pilot);
        if (!entry) {
            return Status::failure(texts::storedScoreNotAnEntry(path, stored.toString()));
        }
        return entry;
    }

    // In the transaction open: the change made, its audit row written and the score set
    // to what it became. A failure is the file's, to be tried again; the answer a failure
    // (an undo with nothing to take back, a removal of no entry, a stored entry that does
    // not read) changes nothing and holds nothing behind it.
    using Answer = Result<ScoreChange>;
    // Two levels of failure. The outer one rolls back the whole batch, to be tried again; the
    // inner one is this job's answer, and the batch goes on. The inner ones all return before the
    // first INSERT, so a refused job leaves nothing in the transaction. Trying again would not
    // help them, which is why they must not be returned as outer failures.
    Result<Answer> applyScore(const ScoreJob& job) const {
        const QString doing = texts::translated(texts::kStoreSaveScore);
        ScoreChange change{0, job.atMs, job.by, job.key, {}, job.entry, 0};
        // Undos are skipped on both sides of the search, so repeated undos walk back through the
        // history. With save 1, save 2 and 3 undoing 2, the next undo takes 1: 3 is an undo itself
        // and 2 has been taken back.
        if (job.kind == ScoreJob::Kind::Undo) {
            // The newest change that is no undo and has not been taken back.
            Result<Rows> last = run(
                doing,
                "SELECT c.id, c.round, c.group_name, c.pilot, c.before FROM score_changes c"
                " WHERE c.undoes IS NULL AND NOT EXISTS (SELECT 1 FROM score_changes u WHERE u.undoes = c.id)"
                " ORDER BY c.id DESC LIMIT 1");
            if (!last) {
                return Status::failure(last.reason());
            }
            QSqlQuery& row = **last;
            if (!row.next()) {
                return Answer(Status::failure(texts::translated(texts::kNoScoreChangeToUndo)));
            }
            // Taking a change back means setting the score to what stood before it. If that was
            // NULL, there was no entry, and the score's row is deleted below.
            change.undoes = row.value(0).toLongLong();
            change.key = {row.value(1).toInt(), row.value(2).toString(), row.value(3).toInt()};
            Result<std::optional<scoring::PilotEntry>> restored = decodedEntry(row.value(4), change.key.pilot);
            if (!restored) {
                return Answer(Status::failure(restored.reason()));
            }
            change.after = *restored;
        }
        // Read inside the transaction, so it includes what earlier jobs of the same batch have
        // just written, and the history shows no gap between one change's after and the next one's
        // before.
        Result<QVariant> stored = storedEntry(change.key);
        if (!stored) {
            return Status::failure(stored.reason());
        }
        Result<std::optional<scoring::PilotEntry>> before = decodedEntry(*stored, change.key.pilot);
        if (!before) {
            return Answer(Status::failure(before.reason()));
        }
        change.before = *before;
        // For Remove alone: a Save without an earlier entry is simply the first one.
        if (job.kind == ScoreJob::Kind::Remove && !change.before) {
            return Answer(Status::failure(texts::translated(texts::kNoEntryToRemove)));
        }
        // Bound as NULL rather than as an empty text, which decodedEntry would take for a damaged
        // entry.
        const auto asStored = [](const std::optional<scoring::PilotEntry>& entry) {
            return entry ? QVariant(entryText(*entry)) : QVariant(QMetaType::fromType<QString>());
        };
        // The history row goes first because scores.change refers to its id. undoes is NULL for an
        // ordinary change: a 0 would refer to no row and break the foreign key, and the UNIQUE
        // column allows many NULLs but only one undo for each change.
        Result<Rows> inserted = run(doing,
                                    "INSERT INTO score_changes (at_ms, entered_by, round, group_name, pilot,"
                                    " before, after, undoes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                    {change.atMs, text(change.by), change.key.round, text(change.key.group),
                                     change.key.pilot, asStored(change.before), asStored(change.after),
                                     change.undoes != 0 ? QVariant(change.undoes)
                                                        : QVariant(QMetaType::fromType<qint64>())});
        if (!inserted) {
            return Status::failure(inserted.reason());
        }
        change.id = (*inserted)->lastInsertId().toLongLong();
        // REPLACE, as the key may have an entry already; the one it replaces lives on in the
        // history row above. Deleting a score that is not there is no error.
        const Status set =
            change.after
                ? each(doing,
                       "INSERT OR REPLACE INTO scores (round, group_name, pilot, entry, entered_by,"
                       " entered_at_ms, change) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {change.key.round, text(change.key.group), change.key.pilot, entryText(*change.after),
                        text(change.by), change.atMs, change.id})
                : each(doing, "DELETE FROM scores WHERE round = ? AND group_name = ? AND pilot = ?",
                       {change.key.round, text(change.key.group), change.key.pilot});
        if (!set) {
            return Status::failure(set.reason());
        }
        return Answer(change);
    }

    // All or nothing: one entry that does not read fails the whole list, so that no ranking is
    // made from a part of the scores without anyone knowing.
    Result<QList<StoredEntry>> readEntries() const {
        Result<Rows> query = run(texts::translated(texts::kStoreReadScores),
                                 "SELECT round, group_name, pilot, entry, entered_by, entered_at_ms FROM scores"
                                 " ORDER BY round, group_name, pilot");
        if (!query) {
            return Status::failure(query.reason());
        }
        QList<StoredEntry> entries;
        for (QSqlQuery& rows = **query; rows.next();) {
            const ScoreKey key{rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toInt()};
            Result<std::optional<scoring::PilotEntry>> entry = decodedEntry(rows.value(3), key.pilot);
            if (!entry || !entry->has_value()) {
                return Status::failure(entry ? texts::storedScoreEmpty(path)
                                             : entry.reason());
            }
            entries.append({key, **entry, rows.value(4).toString(), rows.value(5).toLongLong()});
        }
        return entries;
    }

    Result<QList<ScoreChange>> readChanges(const std::optional<ScoreKey>& key) const {
        // Two fixed statements with the same columns in the same order, as the loop below reads
        // both by position. By rising id, the oldest change comes first.
        const char* const all = "SELECT id, at_ms, entered_by, round, group_name, pilot, before, after, undoes"
                                " FROM score_changes ORDER BY id";
        const char* const one = "SELECT id, at_ms, entered_by, round, group_name, pilot, before, after, undoes"
                                " FROM score_changes WHERE round = ? AND group_name = ? AND pilot = ? ORDER BY id";
        Result<Rows> query = key ? run(texts::translated(texts::kStoreReadScoreChanges), one,
                                       {key->round, text(key->group), key->pilot})
                                 : run(texts::translated(texts::kStoreReadScoreChanges), all);
        if (!query) {
            return Status::failure(query.reason());
        }
        QList<ScoreChange> changes;
        for (QSqlQuery& rows = **query; rows.next();) {
            // undoes is NULL for an ordinary change and reads as 0 here, the value applyScore
            // gives it too.
            ScoreChange change{rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toString(),
                               {rows.value(3).toInt(), rows.value(4).toString(), rows.value(5).toInt()},
                               {}, {}, rows.value(8).toLongLong()};
            Result<std::optional<scoring::PilotEntry>> before = decodedEntry(rows.value(6), change.key.pilot);
            Result<std::optional<scoring::PilotEntry>> after = decodedEntry(rows.value(7), change.key.pilot);
            if (!before || !after) {
                return Status::failure(!before ? before.reason() : after.reason());
            }
            change.before = *before;
            change.after = *after;
            changes.append(std::move(change));
        }
        return changes;
    }

    // In the transaction open: `next` in place of `current`, which is kept as a draw
    // version when keepAtMs is given.
    Status replaceContest(const Contest& current, const Contest& next,
                          std::optional<qint64> keepAtMs) const {
        // Kept in the contest file's form, which drawVersions reads back through importContestCsv.
        // The importer therefore has to go on reading what older exports wrote into this column.
        if (keepAtMs) {
            if (Status kept = each(texts::translated(texts::kStoreKeepReplacedDraw),
                                   "INSERT INTO draw_versions (replaced_at_ms, contest_csv) VALUES (?, ?)",
                                   {*keepAtMs, QString::fromUtf8(exportContestCsv(current))});
                !kept) {
                return kept;
            }
        }
        // Children first, for the foreign keys.
        for (const char* statement : {"DELETE FROM draw", "DELETE FROM draw_groups", "DELETE FROM rounds",
                                      "DELETE FROM pilots", "DELETE FROM contest"}) {
            // Scores, their history and the progress stay: they name rounds, groups and pilots by
            // value, without a foreign key into the draw.
            if (Status done = each(texts::translated(texts::kStoreReplaceContest), statement); !done) {
                return done;
            }
        }
        // Needs the tables just emptied, as its rows use fixed keys: id 1, positions from 0 and
        // round numbers from 1.
        return writeContest(next);
    }

    // Runs in the caller's transaction and opens none. Parents are written ahead of the rows that
    // refer to them: pilots and rounds, then a group, then the pilots drawn in it.
    Status writeContest(const Contest& contest) const {
        const QString doing = texts::translated(texts::kStoreWriteContest);
        // Stands in front of the member function of the same name so that all the inserts share
        // one wording for a failure.
        auto each = [&](const char* statement, std::initializer_list<QVariant> values) {
            return this->each(doing, statement, values);
        };
        const DrawRecord& record = contest.drawRecord();
        if (Status s = each("INSERT INTO contest (id, name, draw_seed, draw_method, draw_quality)"
                            " VALUES (1, ?, ?, ?, ?)",
                            {text(contest.name()), text(record.seed), text(record.method), text(record.quality)});
            !s) {
            return s;
        }
        // The position, from 0, keeps the pilots in the contest's order; their numbers need not
        // rise.
        for (qsizetype p = 0; p < contest.pilots().size(); ++p) {
            const Pilot& pilot = contest.pilots()[p];
            if (Status s = each("INSERT INTO pilots (position, number, name, pronunciation, fai_id, nation,"
                                " pilot_class, team, frequency, bib) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                {p, pilot.number, text(pilot.name), text(pilot.pronunciation),
                                 text(pilot.faiId), text(pilot.nation), text(pilot.pilotClass),
                                 text(pilot.team), text(pilot.frequency), pilot.bib});
                !s) {
                return s;
            }
        }
        for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
            const Round& round = contest.rounds()[r];
            if (Status s = each("INSERT INTO rounds (number, task, fly_off) VALUES (?, ?, ?)",
                                {r + 1, round.taskId, round.flyOff});
                !s) {
                return s;
            }
            // A group is referred to by its round and position, not by its name: the second group
            // of round 3 is (3, 1).
            for (qsizetype g = 0; g < round.groups.size(); ++g) {
                const Group& group = round.groups[g];
                if (Status s = each("INSERT INTO draw_groups (round, position, name) VALUES (?, ?, ?)",
                                    {r + 1, g, text(group.name)});
                    !s) {
                    return s;
                }
                for (qsizetype p = 0; p < group.pilots.size(); ++p) {
                    if (Status s = each("INSERT INTO draw (round, group_position, position, pilot, reflyer)"
                                        " VALUES (?, ?, ?, ?, ?)",
                                        {r + 1, g, p, group.pilots[p], group.reflyers.contains(group.pilots[p])});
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
        const QString doing = texts::translated(texts::kStoreReadContest);
        Result<Rows> name = run(doing, "SELECT name, draw_seed, draw_method, draw_quality FROM contest WHERE id = 1");
        if (!name) {
            return Status::failure(name.reason());
        }
        QSqlQuery& nameRow = **name;
        // Without a row the contest has no name and no draw record, and reading goes on.
        const bool named = nameRow.next();
        Contest contest(named ? nameRow.value(0).toString() : QString());
        // Wraps a refusal by the contest's own checks with the path, so that the message says
        // which file holds it.
        auto invalid = [&](const Status& refused) {
            return Status::failure(texts::inStore(path, texts::storeInvalidContest(refused.reason())));
        };
        if (named) {
            if (Status recorded = contest.setDrawRecord(
                    {nameRow.value(1).toString(), nameRow.value(2).toString(), nameRow.value(3).toString()});
                !recorded) {
                return invalid(recorded);
            }
        }

        // Before the groups, because a contest takes only pilots it already has into a group.
        Result<Rows> pilots =
            run(doing, "SELECT number, name, pronunciation, fai_id, nation, pilot_class, team, frequency, bib"
                       " FROM pilots ORDER BY position");
        if (!pilots) {
            return Status::failure(pilots.reason());
        }
        for (QSqlQuery& rows = **pilots; rows.next();) {
            Pilot pilot{rows.value(0).toInt(), rows.value(1).toString(), rows.value(2).toString()};
            pilot.faiId = rows.value(3).toString();
            pilot.nation = rows.value(4).toString();
            pilot.pilotClass = rows.value(5).toString();
            pilot.team = rows.value(6).toString();
            pilot.frequency = rows.value(7).toString();
            pilot.bib = rows.value(8).toInt();
            if (Status added = contest.addPilot(std::move(pilot)); !added) {
                return invalid(added);
            }
        }

        Result<Rows> rounds = run(doing, "SELECT task, fly_off FROM rounds ORDER BY number");
        if (!rounds) {
            return Status::failure(rounds.reason());
        }
        for (QSqlQuery& rows = **rounds; rows.next();) {
            if (Status added = contest.addRound(rows.value(0).toString(), rows.value(1).toBool()); !added) {
                return invalid(added);
            }
        }

        Result<Rows> groups = run(
            doing,
            "SELECT g.round, g.name, d.pilot, d.reflyer FROM draw_groups g"
            " JOIN draw d ON d.round = g.round AND d.group_position = g.position"
            " ORDER BY g.round, g.position, d.position");
        if (!groups) {
            return Status::failure(groups.reason());
        }
        // The group being put together. The query gives one row for each drawn pilot, so a group
        // is complete only when a row of another group comes: with rows 1 A 7, 1 A 9, 1 B 4, group
        // A with 7 and 9 is added when B appears, and B after the loop.
        std::optional<std::pair<int, Group>> building;
        auto addBuilt = [&]() {
            // Moves the group out, so `building` has to be filled anew before it is used again, as
            // the loop does right after the call.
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
            if (rows.value(3).toBool()) {
                building->second.reflyers.append(rows.value(2).toInt());
            }
        }
        // The last group has no row behind it to set it off.
        if (Status added = addBuilt(); !added) {
            return invalid(added);
        }
        return contest;
    }
};

namespace {

// The backups beside a store: two, written in turn, so that the newer survives a
// failure while the other is written.
QStringList backupPairOf(const QString& path) {
    return {path + QStringLiteral(".backup-1"), path + QStringLiteral(".backup-2")};
}

// SQLite's backup interface, from the store (read as any reader, beside the writer) into
// a new file renamed over the older backup once it is whole.
Status copyWithBackupInterface(const QString& from, const QString& to) {
    const QString partial = to + QStringLiteral(".partial");
    // A copy broken off earlier may have left one; the new copy is to start from an empty file.
    QFile::remove(partial);
    sqlite3* source = nullptr;
    sqlite3* target = nullptr;
    auto reason = [](sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); };
    Status copied = Status::success();
    // Connections of its own, apart from Qt's, as the backup functions need SQLite's handles. A
    // failed open usually still gives a handle, which holds the message and has to be closed;
    // closing a null one does nothing.
    if (sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        copied = Status::failure(reason(source));
    } else if (sqlite3_open_v2(partial.toUtf8().constData(), &target,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        copied = Status::failure(reason(target));
    } else {
        sqlite3_busy_timeout(source, ContestStore::kBusyTimeoutMs);
        sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
        if (backup == nullptr) {
            copied = Status::failure(reason(target));
        } else {
            // -1 copies all pages in one step, so the backup is of one moment and no loop is
            // needed to catch up with writes in between.
            const int stepped = sqlite3_backup_step(backup, -1);
            // Has to be called before the connections are closed, whatever the step gave. The
            // step's code is therefore kept beforehand and worded from the number, not from the
            // handle.
            sqlite3_backup_finish(backup);
            if (stepped != SQLITE_DONE) {
                copied = Status::failure(QString::fromUtf8(sqlite3_errstr(stepped)));
            }
        }
    }
    sqlite3_close(target);
    sqlite3_close(source);
    if (copied) {
        // QFile::rename does not overwrite, so the old backup has to go first. It goes only after
        // the new copy is whole, and the other backup of the pair is not touched.
        QFile::remove(to);
        if (!QFile::rename(partial, to)) {
            copied = Status::failure(texts::storeCannotRename(partial));
        }
    }
    if (!copied) {
        QFile::remove(partial);
        return Status::failure(
            texts::inStore(from, texts::storeNoBackup(copied.reason())));
    }
    return copied;
}

}  // namespace

// The store's writes on a thread of their own, in the order handed over; each kept until
// it is committed, and tried again while it cannot be.
class ContestStore::Writer {
public:
    struct Job {
        // Signals handed over with this job, committed in the same transaction as its progress or
        // score.
        QList<Signal> loggedSignals;
        std::optional<Progress> progress;
        // A job with this set is run as a backup alone; anything else put into it would not be
        // written.
        bool backUp = false;
        std::optional<ScoreJob> score = std::nullopt;
    };

    // Opens the writer's connection on its thread; fails as that open fails.
    static Result<std::unique_ptr<Writer>> start(const QString& path) {
        std::unique_ptr<Writer> writer(new Writer(path));
        // The caller waits for the thread's answer, so that a file that does not open fails here
        // rather than later in the queue.
        std::promise<Status> opened;
        std::future<Status> openedFuture = opened.get_future();
        // The promise lives on the writer's thread, which answers it once.
        writer->thread_ = std::thread(
            [w = writer.get(), promise = std::move(opened)]() mutable { w->run(promise); });
        if (Status status = openedFuture.get(); !status) {
            // run() has returned after its refusal, so this does not wait; a std::thread destroyed
            // without a join would end the program.
            writer->thread_.join();
            return status;
        }
        ProcessEnd::instance().writerStarted([w = writer.get()] { w->stop(); }, writer.get());
        return writer;
    }

    ~Writer() {
        // Off the exit guard's list first, so that the guard cannot pick up a writer about to go.
        ProcessEnd::instance().writerStopped(this);
        stop();
    }

    // Writes what it can within kClosingWaitMs, then ends the writer's thread.
    void stop() {
        {
            std::lock_guard lock(queueMutex_);
            // May be called twice, by the exit guard and by the destructor. The first call sets
            // the deadline, and a later one does not extend it.
            if (!stopping_) {
                stopping_ = true;
                stopBy_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kClosingWaitMs);
            }
        }
        changed_.notify_all();
        // Lets one caller join while another waits, as joining the same thread from two places at
        // once is not allowed.
        std::lock_guard joining(joinMutex_);
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void push(Job job) {
        {
            // Callers in ContestStore hold pendingMutex_ here, so the order is that lock first and
            // this one second; withWaiting takes them in the same order.
            std::lock_guard lock(queueMutex_);
            queue_.append(std::move(job));
            dropOldestSignalsBeyondBound();
        }
        changed_.notify_all();
    }

    WriteState state() const {
        std::lock_guard lock(queueMutex_);
        // Jobs count until their commit is done, those being written included. The problem is the
        // last failure, and stays until jobs next leave the queue.
        return {queue_.size(), problem_};
    }

    bool waitUntilWritten(int timeoutMs) const {
        std::unique_lock lock(queueMutex_);
        // An empty queue means the rows are committed, as jobs leave it only afterwards. A backup
        // leaves it after its attempt, whether it worked or not.
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return queue_.isEmpty(); });
    }
    bool waitUntilRefused(int timeoutMs) const {
        std::unique_lock lock(queueMutex_);
        // True only while something still waits behind a failure; the reason alone may also come
        // from a backup that failed and left the queue.
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [this] { return !queue_.isEmpty() && !problem_.isEmpty(); });
    }

    // Read without a lock: the writer's thread sets it once, before it answers the promise, and
    // start() returns only after that answer.
    Durability durability() const { return durability_; }

    void watch(std::function<void()> changed) {
        std::lock_guard lock(watchersMutex_);
        watchers_.append(std::move(changed));
    }
    void tellWatchers() const {
        // The watchers run on the thread that calls this, the writer's for scores and the caller's
        // for a replaced draw, with the mutex held. A watcher must be quick and must not call
        // watch() itself.
        std::lock_guard lock(watchersMutex_);
        for (const std::function<void()>& changed : watchers_) {
            changed();
        }
    }

    // read(waiting) with the jobs not committed yet, where no commit falls between what it
    // reads from the file and them: each row is in one or the other, once. With
    // handedOver, what the caller has not handed over yet is copied (by copyNotHanded)
    // at the same moment as the queue, so that nothing handed over meanwhile is missed.
    template <typename Read>
    auto withWaiting(Read read, std::mutex* notHandedMutex = nullptr,
                     const std::function<void()>& copyNotHanded = {}) const {
        // Held until read() returns, so a commit waits for the reader. The order is this mutex,
        // then the caller's, then the queue's; write() takes the first and the last in the same
        // order.
        std::lock_guard commit(commitMutex_);
        QList<Job> waiting;
        {
            // In the order a hand-over takes them: the caller's first, then the queue.
            std::unique_lock notHanded =
                notHandedMutex ? std::unique_lock(*notHandedMutex) : std::unique_lock<std::mutex>();
            std::lock_guard lock(queueMutex_);
            waiting = queue_;
            if (copyNotHanded) {
                copyNotHanded();
            }
        }
        return read(waiting);
    }

private:
    // The pause before a failed batch is tried again.
    static constexpr int kRetryMs = 250;
    // Bounds one transaction: 1200 waiting jobs without a backup go in three commits, of 500, 500
    // and 200.
    static constexpr qsizetype kMostJobsAWrite = 500;

    explicit Writer(QString path) : path_(std::move(path)) {}

    void run(std::promise<Status>& opened) {
        // Made here and not in start(), because a Qt SQL connection belongs to the thread that
        // made it.
        auto connection = std::make_unique<Connection>(path_);
        Status ready = connection->openFile();
        if (ready) {
            ready = connection->configure();
        }
        durability_ = connection->durability;
        // Noted before the status is moved into the promise, after which `ready` no longer tells.
        const bool failed = !ready;
        opened.set_value(std::move(ready));
        if (failed) {
            return;
        }
        while (true) {
            QList<Job> batch;
            {
                std::unique_lock lock(queueMutex_);
                changed_.wait(lock, [this] { return stopping_ || !queue_.isEmpty(); });
                // Without a stop the wait ends only when there is work, so an empty queue here
                // means stopping with all done. Past the deadline the rest is left in the queue.
                if (queue_.isEmpty() ||
                    (stopping_ && std::chrono::steady_clock::now() >= stopBy_)) {
                    break;
                }
                // A backup alone; otherwise the rows up to the next backup, in one transaction.
                for (const Job& job : std::as_const(queue_)) {
                    // With row, row, backup, row waiting, the batches are the two rows, the backup
                    // alone, and the last row. The backup thus holds what was handed over before
                    // it. The jobs are copied and stay in the queue until they are committed, so
                    // readers still find them there.
                    if ((job.backUp && !batch.isEmpty()) || batch.size() >= kMostJobsAWrite) {
                        break;
                    }
                    batch.append(job);
                    if (job.backUp) {
                        break;
                    }
                }
                // Marks the head of the queue as being written, so that
                // dropOldestSignalsBeyondBound does not trim jobs whose copy is already on its way
                // into the file.
                inFlight_ = batch.size();
            }
            // The queue's lock is released during the write, so recording and logging never wait
            // for the disk here.
            const Status written = batch.constFirst().backUp ? backUp() : write(*connection, batch);
            std::unique_lock lock(queueMutex_);
            inFlight_ = 0;
            if (written) {
                continue;
            }
            // The batch is still at the head of the queue, and the next turn takes it again,
            // perhaps with jobs that came in since. A push wakes this wait without ending it; only
            // a stop past its deadline cuts the pause short.
            problem_ = written.reason();
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::milliseconds(kRetryMs), [this] {
                return stopping_ && std::chrono::steady_clock::now() >= stopBy_;
            });
        }
        std::lock_guard lock(queueMutex_);
        // What could not be written by the deadline is lost with the process; the log line says
        // how much and why.
        if (!queue_.isEmpty()) {
            qWarning("contest store %s: closed with %lld writes not done: %s", qUtf8Printable(path_),
                     static_cast<long long>(queue_.size()), qUtf8Printable(problem_));
        }
    }

    Status write(const Connection& connection, const QList<Job>& batch) {
        // Each score change's outcome, told once the commit is on the disk.
        QList<std::pair<const ScoreJob*, Result<ScoreChange>>> outcomes;
        const Status written = const_cast<Connection&>(connection).transaction(
            texts::translated(texts::kStoreWriteDay),
            [&] {
                outcomes.clear();
                for (const Job& job : batch) {
                    if (job.score) {
                        // A failure here is the file's and rolls the batch back. A refused change
                        // is an answer like any other and is kept for its caller, so it does not
                        // hold up the rows around it.
                        Result<Connection::Answer> answer = connection.applyScore(*job.score);
                        if (!answer) {
                            return Status::failure(answer.reason());
                        }
                        // Points into the batch, which run() keeps until write() has returned.
                        outcomes.append({&*job.score, *answer});
                    }
                    if (Status logged = connection.writeSignals(job.loggedSignals); !logged) {
                        return logged;
                    }
                    if (job.progress) {
                        if (Status recorded = connection.writeProgress(*job.progress); !recorded) {
                            return recorded;
                        }
                    }
                }
                return Status::success();
            },
            [&](auto commit) {
                // Held over the commit and the jobs' leaving the queue together. Between the two a
                // reader would find the same rows in both places, and with the order reversed in
                // neither.
                std::lock_guard readers(commitMutex_);
                Status committed = commit();
                if (committed) {
                    dequeue(batch.size());
                }
                return committed;
            });
        // Once for a batch, however many scores it changed, and before the single answers are
        // posted.
        if (written && !outcomes.isEmpty()) {
            tellWatchers();
        }
        if (written) {
            for (const auto& [job, outcome] : std::as_const(outcomes)) {
                // Queued, so `saved` runs on the context's thread when its event loop comes to it.
                // The function and the outcome are copied, as the batch is gone by then.
                if (job->context != nullptr && job->saved) {
                    QMetaObject::invokeMethod(
                        job->context, [saved = job->saved, outcome = outcome] { saved(outcome); },
                        Qt::QueuedConnection);
                }
            }
        }
        return written;
    }

    // A backup that fails is said, and not tried again: the next one is made at the next
    // group's end, and it holds no row behind it.
    Status backUp() {
        const QStringList pair = backupPairOf(path_);
        const QFileInfo first(pair[0]);
        const QFileInfo second(pair[1]);
        // A backup that does not exist yet is made first; after that the one changed longest ago
        // is overwritten, and the first of the pair if both times are equal.
        const QString older =
            !first.exists() ? pair[0]
            : !second.exists() ? pair[1]
            : (first.lastModified() <= second.lastModified() ? pair[0] : pair[1]);
        const Status copied = copyWithBackupInterface(path_, older);
        // Before the problem is set, because dequeue() clears it; the other way round a failed
        // backup would never show in state().
        dequeue(1);
        if (!copied) {
            std::lock_guard lock(queueMutex_);
            problem_ = copied.reason();
        }
        return Status::success();
    }

    void dequeue(qsizetype jobs) {
        {
            std::lock_guard lock(queueMutex_);
            // Taking jobs off by count is right because push() only appends and the trimming only
            // shortens the signals inside a job; the batch is therefore still the first `jobs`
            // entries.
            queue_.remove(0, jobs);
            problem_.clear();
        }
        changed_.notify_all();
    }

    // Only signals are given up when the file cannot be written for long; progress rows and score
    // changes stay in the queue however many they are. The count takes in the jobs being written,
    // though these are not trimmed.
    void dropOldestSignalsBeyondBound() {
        qsizetype count = 0;
        for (const Job& job : std::as_const(queue_)) {
            count += job.loggedSignals.size();
        }
        for (qsizetype i = inFlight_; i < queue_.size() && count > kMostPendingSignals; ++i) {
            // Oldest first: at 30 over the bound, a job with 20 signals loses them all and the
            // next one its first 10.
            const qsizetype drop = std::min(queue_[i].loggedSignals.size(), count - kMostPendingSignals);
            queue_[i].loggedSignals.remove(0, drop);
            count -= drop;
        }
    }

    const QString path_;
    Durability durability_;
    mutable std::mutex queueMutex_;   // the queue and the state; never held across a write
    mutable std::mutex commitMutex_;  // a commit and its jobs leaving the queue, against readers
    // One condition for both directions, the writer waiting for work and callers waiting for an
    // empty queue or a failure, so it is always notified with notify_all.
    mutable std::condition_variable_any changed_;
    mutable std::mutex watchersMutex_;
    QList<std::function<void()>> watchers_;
    QList<Job> queue_;
    qsizetype inFlight_ = 0;  // the queue's first jobs, in the write under way
    QString problem_;
    bool stopping_ = false;
    // Meaningful only once stopping_ is set.
    std::chrono::steady_clock::time_point stopBy_;
    std::mutex joinMutex_;
    std::thread thread_;
};

ContestStore::~ContestStore() {
    // A store that make() gave up on early has no writer yet.
    if (writer_) {
        flush();
    }
    // The writer goes first, writing what it can, then the reader's connection.
    writer_.reset();
    connection_.reset();
}

// With a contest it creates the file, with null it opens one. The lock comes before the first look
// at the file, so that two programs cannot both find it missing and create it. On a failure the
// store made here is dropped, and its lock with it.
Result<std::shared_ptr<ContestStore>> ContestStore::make(const QString& path, const Contest* contest) {
    std::shared_ptr<ContestStore> store(new ContestStore());
    store->lock_ = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // Held while the program runs, however long; a lock left by a program that died is
    // taken over.
    store->lock_->setStaleLockTime(0);
    if (!store->lock_->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        if (store->lock_->error() == QLockFile::LockFailedError &&
            store->lock_->getLockInfo(&pid, &host, &application)) {
            return Status::failure(
                texts::inStore(path, texts::storeHeldBy(application.isEmpty() ? QStringLiteral("?") : application,
                                                        pid, host)));
        }
        return Status::failure(texts::inStore(path, texts::storeCannotLock(path + QStringLiteral(".lock"))));
    }

    const QFileInfo file(path);
    // The cleanup after a failed creation deletes the file at this path, which is right only
    // because it cannot have been there before.
    if (contest != nullptr && file.exists()) {
        return Status::failure(texts::inStore(path, texts::translated(texts::kStoreExists)));
    }
    if (contest == nullptr) {
        // Checked here because SQLite would otherwise create an empty file for a path that does
        // not exist.
        if (!file.isFile()) {
            return Status::failure(texts::inStore(path, texts::translated(texts::kStoreNoSuchFile)));
        }
        if (!file.isReadable() || !file.isWritable()) {
            return Status::failure(texts::inStore(path, texts::translated(texts::kStoreNotReadWrite)));
        }
    }
    auto connection = std::make_unique<Connection>(path);
    if (contest != nullptr) {
        // configure() comes before the transaction, as the journal cannot be changed inside one.
        const Status written = [&]() {
            if (Status opened = connection->openFile(); !opened) {
                return opened;
            }
            if (Status configured = connection->configure(); !configured) {
                return configured;
            }
            // One transaction: the file is a marked contest store with its contest, or nothing.
            return connection->transaction(texts::translated(texts::kStoreCreate), [&]() {
                for (const char* statement : kSchema) {
                    if (Status done = connection->each(texts::translated(texts::kStoreCreate), statement); !done) {
                        return done;
                    }
                }
                if (Status marked = connection->each(texts::translated(texts::kStoreCreate), kApplicationMark); !marked) {
                    return marked;
                }
                // The tables above are those of version 1; the steps from 2 on bring them to the
                // current version and mark it. Only then does writeContest find the columns it
                // fills.
                if (Status stepped = connection->stepsAfter(1); !stepped) {
                    return stepped;
                }
                return connection->writeContest(*contest);
            });
        }();
        if (written) {
            store->contest_ = *contest;
        } else {
            // The file is this call's own: a half-made store is not left behind.
            connection.reset();
            // The write-ahead log and its index go too, so that SQLite does not find them beside a
            // file made at this path later.
            for (const char* suffix : {"", "-wal", "-shm"}) {
                QFile::remove(path + QLatin1String(suffix));
            }
            return written;
        }
    } else {
        // The marks are read before anything is set, so another file is left as it was.
        Result<int> version = connection->openMarked();
        if (!version) {
            return Status::failure(version.reason());
        }
        if (Status configured = connection->configure(); !configured) {
            return configured;
        }
        // All missing steps share one transaction: if one fails, the file stays at its old version
        // with its old tables.
        if (*version < kSchemaVersion) {
            if (Status upgraded = connection->transaction(
                    texts::storeBringToVersion(kSchemaVersion),
                    [&] { return connection->stepsAfter(*version); });
                !upgraded) {
                return upgraded;
            }
        }
        // Read through the same checks as any other contest, so a file edited by hand into
        // an invalid contest is refused.
        Result<Contest> read = connection->readContest();
        if (!read) {
            return Status::failure(read.reason());
        }
        store->contest_ = *read;
        Result<Rows> start = connection->run(texts::translated(texts::kStoreReadDayStart), "SELECT at_ms FROM day_start");
        if (!start) {
            return Status::failure(start.reason());
        }
        // With no row, no start is set and dayStart_ stays empty.
        if ((*start)->next()) {
            store->dayStart_ = (*start)->value(0).toLongLong();
        }
    }
    // Started last, when the tables are at the current version and this connection has no
    // transaction open, since the writer goes straight to work on whatever is queued.
    Result<std::unique_ptr<Writer>> writer = Writer::start(path);
    if (!writer) {
        return Status::failure(writer.reason());
    }
    store->connection_ = std::move(connection);
    store->writer_ = std::move(const_cast<std::unique_ptr<Writer>&>(*writer));
    // Needs both the connection and the writer in place, as it reads the file through the writer's
    // queue. From here on recent_ follows recordProgress and answers for the newest rows without
    // the file.
    Result<QList<Progress>> recent = store->progressFromFile(kRecentProgressKept);
    if (!recent) {
        return Status::failure(recent.reason());
    }
    store->recent_ = *recent;
    return store;
}

Result<std::shared_ptr<ContestStore>> ContestStore::create(const QString& path,
                                                          const Contest& contest) {
    return make(path, &contest);
}

Result<std::shared_ptr<ContestStore>> ContestStore::open(const QString& path) {
    return make(path, nullptr);
}

// Newest first, which puts the best candidate for a restore at the front; missing and empty files
// are left out.
QStringList ContestStore::backupsOf(const QString& path) {
    QList<QFileInfo> found;
    for (const QString& backup : backupPairOf(path)) {
        if (QFileInfo info(backup); info.isFile() && info.size() > 0) {
            found.append(info);
        }
    }
    std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() > b.lastModified();
    });
    QStringList paths;
    for (const QFileInfo& info : std::as_const(found)) {
        paths.append(info.filePath());
    }
    return paths;
}

// Takes the store's lock itself, so it is refused while the store is open, in this program as
// well.
Status ContestStore::restoreBackup(const QString& path, const QString& backup) {
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        return Status::failure(texts::inStore(path, texts::translated(texts::kStoreHeldElsewhere)));
    }
    // The damaged file and its log aside, never applied to the backup.
    int n = 1;
    // The first free number, so that files set aside earlier are kept: with .damaged-1 there, this
    // one becomes .damaged-2, with .damaged-2-wal and .damaged-2-shm beside it.
    while (QFileInfo::exists(path + QStringLiteral(".damaged-%1").arg(n))) {
        ++n;
    }
    const QString aside = path + QStringLiteral(".damaged-%1").arg(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo::exists(file) && !QFile::rename(file, aside + QLatin1String(suffix))) {
            return Status::failure(texts::inStore(path, texts::translated(texts::kStoreCannotMoveAside)));
        }
    }
    // QFile::copy does not overwrite, so it relies on the path having been cleared above. The
    // backup itself stays where it is.
    if (!QFile::copy(backup, path)) {
        return Status::failure(
            texts::inStore(path, texts::storeCannotCopyBackup(backup)));
    }
    return Status::success();
}

const QString& ContestStore::path() const {
    return connection_->path;
}

Status ContestStore::replaceContest(const Contest& contest, std::optional<qint64> keepReplacedAtMs) {
    Status replaced = connection_->transaction(texts::translated(texts::kStoreReplaceContest), [&]() {
        return connection_->replaceContest(contest_, contest, keepReplacedAtMs);
    });
    // The contest in memory changes only after the commit, so a refused replacement leaves memory
    // and file as they were, and in agreement.
    if (replaced) {
        contest_ = contest;
        writer_->tellWatchers();
    }
    return replaced;
}

// The new draw, the replaced one and the record of the edit go into one transaction, so there is
// no edited draw without its record. `edit` is a copy, filled with its version and id on the way
// and handed back.
Result<ContestStore::DrawEdit> ContestStore::editDraw(const Contest& contest, DrawEdit edit) {
    Status edited = connection_->transaction(texts::translated(texts::kStoreRecordDrawEdit), [&]() {
        if (Status replaced = connection_->replaceContest(contest_, contest, edit.atMs); !replaced) {
            return replaced;
        }
        // The version replaceContest has just written: ids only rise, and the transaction keeps
        // other writers out until the end.
        Result<Rows> kept = connection_->run(texts::translated(texts::kStoreRecordDrawEdit), "SELECT max(id) FROM draw_versions");
        if (!kept) {
            return Status::failure(kept.reason());
        }
        edit.version = (*kept)->next() ? (*kept)->value(0).toInt() : 0;
        QStringList declined;
        // Numbers with commas between them, such as "4,7"; drawEdits takes them apart again.
        for (int pilot : edit.drawn.declined) {
            declined.append(QString::number(pilot));
        }
        if (Status recorded = connection_->each(
                texts::translated(texts::kStoreRecordDrawEdit),
                "INSERT INTO draw_edits (at_ms, edited_by, what, why, warnings, version, seed, drawn_round,"
                " drawn_group, declined) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {edit.atMs, text(edit.by), text(edit.what), text(edit.why), text(edit.warnings.join(u'\n')),
                 edit.version, text(edit.drawn.seed), edit.drawn.round, text(edit.drawn.group),
                 text(declined.join(u','))});
            !recorded) {
            return recorded;
        }
        Result<Rows> row = connection_->run(texts::translated(texts::kStoreRecordDrawEdit), "SELECT last_insert_rowid()");
        if (!row) {
            return Status::failure(row.reason());
        }
        // The id of the draw_edits row, the last one this connection inserted.
        edit.id = (*row)->next() ? (*row)->value(0).toLongLong() : 0;
        return Status::success();
    });
    if (!edited) {
        return edited;
    }
    contest_ = contest;
    return edit;
}

Result<QList<ContestStore::DrawEdit>> ContestStore::drawEdits() const {
    Result<Rows> query = connection_->run(
        texts::translated(texts::kStoreReadDrawEdits),
        "SELECT id, at_ms, edited_by, what, why, warnings, version, seed, drawn_round, drawn_group, declined"
        " FROM draw_edits ORDER BY id");
    if (!query) {
        return Status::failure(query.reason());
    }
    QList<DrawEdit> edits;
    for (QSqlQuery& rows = **query; rows.next();) {
        const QString warnings = rows.value(5).toString();
        RandomDraw drawn{rows.value(7).toString(), rows.value(8).toInt(), rows.value(9).toString(), {}};
        // Skipping empty parts makes an empty column a list of no pilots rather than one pilot 0.
        for (const QString& pilot : rows.value(10).toString().split(u',', Qt::SkipEmptyParts)) {
            drawn.declined.append(pilot.toInt());
        }
        // An empty text has to be tested for, as splitting it would give one empty warning instead
        // of none.
        edits.append({rows.value(0).toLongLong(), rows.value(1).toLongLong(), rows.value(2).toString(),
                      rows.value(3).toString(), rows.value(4).toString(),
                      warnings.isEmpty() ? QStringList() : warnings.split(u'\n'), rows.value(6).toInt(),
                      std::move(drawn)});
    }
    return edits;
}

// The table holds one row at most. Clearing and writing in one transaction means a failure keeps
// the old moment; without a value only the clearing is done.
Status ContestStore::setDayStart(std::optional<qint64> atMs) {
    Status written = connection_->transaction(texts::translated(texts::kStoreWriteDayStart), [&]() {
        if (Status cleared = connection_->each(texts::translated(texts::kStoreWriteDayStart), "DELETE FROM day_start"); !cleared) {
            return cleared;
        }
        return atMs ? connection_->each(texts::translated(texts::kStoreWriteDayStart), "INSERT INTO day_start (id, at_ms) VALUES (1, ?)",
                                        {*atMs})
                    : Status::success();
    });
    if (written) {
        dayStart_ = atMs;
    }
    return written;
}

Result<QList<ContestStore::DrawVersion>> ContestStore::drawVersions() const {
    Result<Rows> query = connection_->run(
        texts::translated(texts::kStoreReadReplacedDraws),
        "SELECT id, replaced_at_ms, contest_csv FROM draw_versions ORDER BY id DESC");
    if (!query) {
        return Status::failure(query.reason());
    }
    QList<DrawVersion> versions;
    for (QSqlQuery& rows = **query; rows.next();) {
        // Goes through the importer and so through the contest's checks. A kept draw that does not
        // read fails the list rather than being left out of it.
        const CsvImport kept = importContestCsv(rows.value(2).toString().toUtf8());
        if (!kept.ok()) {
            return Status::failure(texts::inStore(connection_->path, texts::storeKeptDrawInvalid(kept.message())));
        }
        versions.append({rows.value(0).toInt(), rows.value(1).toLongLong(), *kept.contest});
    }
    return versions;
}

Status ContestStore::takeBackDraw(int id, qint64 atMs) {
    // The kept draw is read and checked before the transaction begins, so one that does not read
    // changes nothing.
    Result<QList<DrawVersion>> versions = drawVersions();
    if (!versions) {
        return Status::failure(versions.reason());
    }
    const auto found = std::find_if(versions->cbegin(), versions->cend(),
                                    [id](const DrawVersion& v) { return v.id == id; });
    if (found == versions->cend()) {
        return Status::failure(texts::inStore(path(), texts::storeNoKeptDraw(id)));
    }
    const Contest back = found->contest;
    // The one taken back leaves the kept ones; the one it replaces joins them.
    Status taken = connection_->transaction(texts::translated(texts::kStoreTakeDrawBack), [&]() {
        if (Status removed = connection_->each(texts::translated(texts::kStoreTakeDrawBack),
                                               "DELETE FROM draw_versions WHERE id = ?", {id});
            !removed) {
            return removed;
        }
        return connection_->replaceContest(contest_, back, atMs);
    });
    if (taken) {
        contest_ = back;
        writer_->tellWatchers();
    }
    return taken;
}

void ContestStore::recordProgress(const Progress& progress) {
    // Held until the push is done, so that recent_ and the queue get the rows in the same order
    // even when several threads record.
    const std::lock_guard lock(pendingMutex_);
    recent_.append(progress);
    // Only the newest kRecentProgressKept rows stay in memory; older ones are read from the file.
    if (recent_.size() > kRecentProgressKept) {
        recent_.removeFirst();
    }
    // The signals logged up to now travel in the same job and are committed with this row or not
    // at all.
    writer_->push({std::exchange(pending_, {}), progress});
}

Result<std::optional<Progress>> ContestStore::lastProgress() const {
    Result<QList<Progress>> last = recentProgress(1);
    if (!last) {
        return Status::failure(last.reason());
    }
    // An empty optional means that nothing has been recorded yet; it is not a failure.
    return last->isEmpty() ? std::optional<Progress>() : std::optional<Progress>(last->constFirst());
}

Result<QList<Progress>> ContestStore::recentProgress(int most) const {
    // Answered from memory, so neither the file nor a running commit is waited for.
    if (most <= kRecentProgressKept) {
        const std::lock_guard lock(pendingMutex_);
        // The last `most` rows, oldest first: of 5 kept and 2 wanted, those from index 3. A
        // negative `most` counts as 0 and gives none.
        return recent_.mid(std::max<qsizetype>(0, recent_.size() - std::max(most, 0)));
    }
    return progressFromFile(most);
}

Result<QList<Progress>> ContestStore::progressFromFile(int most) const {
    return writer_->withWaiting([&](const QList<Writer::Job>& waiting) -> Result<QList<Progress>> {
        // Newest first, so that LIMIT keeps the latest rows; the loop puts each in front of the
        // others and so turns them back to oldest first.
        Result<Rows> query = connection_->run(
            texts::translated(texts::kStoreReadProgress),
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
            // The column holds one or the other, so the word is looked up in both tables, and only
            // one known to neither is a failure. For an action the phase is a filler, and readers
            // go by the action.
            const std::optional<OperatorAction> action = named(kActionNames, what);
            if (!phase && !action) {
                return Status::failure(
                    texts::inStore(connection_->path, texts::storeProgressWithoutPhase(what)));
            }
            rows.prepend({row.value(0).toInt(), row.value(1).toString(),
                          phase.value_or(fai::PhaseKind::Preparation), row.value(3).toLongLong(),
                          action});
        }
        // Waiting rows are newer than those in the file and go behind them.
        for (const Writer::Job& job : waiting) {
            if (job.progress) {
                rows.append(*job.progress);
            }
        }
        // Cut again, as the waiting rows came on top: with 3 wanted, rows 5, 6, 7 from the file
        // and 8 waiting, the answer is 6, 7, 8.
        return rows.mid(std::max<qsizetype>(0, rows.size() - std::max(most, 0)));
    });
}

void ContestStore::log(Signal signal) {
    // Bounds each text, in UTF-16 units, as kMostPendingSignals bounds their number.
    signal.text.truncate(kMostSignalText);
    const std::lock_guard lock(pendingMutex_);
    // Writes nothing itself; the signals wait for the next hand-over. When that is long in coming,
    // the oldest give way.
    if (pending_.size() >= kMostPendingSignals) {
        pending_.removeFirst();
    }
    pending_.append(std::move(signal));
}

void ContestStore::flush() {
    const std::lock_guard lock(pendingMutex_);
    // Without signals no job is queued, so calling this often costs nothing.
    if (!pending_.isEmpty()) {
        writer_->push({std::exchange(pending_, {}), std::nullopt});
    }
}

Result<QList<Signal>> ContestStore::signalsBetween(qint64 fromMs, qint64 toMs) {
    // Filled by the last argument of withWaiting before the reading function runs, under the same
    // locks as the copy of the queue.
    QList<Signal> notHanded;
    return writer_->withWaiting([&](const QList<Writer::Job>& waiting) -> Result<QList<Signal>> {
        // Both ends of the range are included, here and in the comparison below.
        Result<Rows> query = connection_->run(
            texts::translated(texts::kStoreReadLog),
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
        // Queue first, then what has not been handed over: with the file's rows in front, that is
        // the order in which the signals were logged.
        QList<Signal> notWritten;
        for (const Writer::Job& job : waiting) {
            notWritten.append(job.loggedSignals);
        }
        notWritten.append(notHanded);
        for (const Signal& signal : std::as_const(notWritten)) {
            if (signal.atMs >= fromMs && signal.atMs <= toMs) {
                found.append(signal);
            }
        }
        return found;
    }, &pendingMutex_, [&] { notHanded = pending_; });
}

Status ContestStore::saveEntry(int round, const QString& group, const scoring::PilotEntry& entry,
                               const QString& by, qint64 atMs, QObject* context, Saved saved) {
    // Checked against the contest in memory before anything is queued, so a bad entry is refused
    // at once. The check takes the round's index from 0, hence round - 1.
    if (Status checked = scoring::checkPilotEntry(scoresOf(contest_), round - 1, group, entry); !checked) {
        return checked;
    }
    const std::lock_guard lock(pendingMutex_);
    writer_->push({std::exchange(pending_, {}), std::nullopt, false,
                   ScoreJob{ScoreJob::Kind::Save, {round, group, entry.pilot}, entry, by, atMs, context,
                            std::move(saved)}});
    // Means the entry is queued, not that it is on the disk; `saved` brings the outcome of the
    // commit.
    return Status::success();
}

void ContestStore::removeEntry(const ScoreKey& key, const QString& by, qint64 atMs, QObject* context,
                               Saved saved) {
    // Whether there is an entry to remove is not asked here, as one may still be waiting in the
    // queue. applyScore finds out when the job's turn comes, and `saved` gets the refusal.
    const std::lock_guard lock(pendingMutex_);
    writer_->push({std::exchange(pending_, {}), std::nullopt, false,
                   ScoreJob{ScoreJob::Kind::Remove, key, std::nullopt, by, atMs, context, std::move(saved)}});
}

void ContestStore::undoLastChange(const QString& by, qint64 atMs, QObject* context, Saved saved) {
    const std::lock_guard lock(pendingMutex_);
    // The key stays empty: which change is taken back is settled in the file when the job runs, so
    // two undos in a row take back two different changes.
    writer_->push({std::exchange(pending_, {}), std::nullopt, false,
                   ScoreJob{ScoreJob::Kind::Undo, {}, std::nullopt, by, atMs, context, std::move(saved)}});
}

Result<QList<StoredEntry>> ContestStore::entries() const {
    // Only what is committed: a change still in the queue is not in the list, unlike the progress
    // and the signals, which are joined with it.
    return connection_->readEntries();
}

void ContestStore::watchChanges(std::function<void()> changed) {
    // The function is called from the writer's thread after score changes, and from the caller's
    // own after a replaced draw, so it has to cope with both.
    writer_->watch(std::move(changed));
}

Result<QList<ScoreChange>> ContestStore::scoreChanges(const std::optional<ScoreKey>& key) const {
    return connection_->readChanges(key);
}

// Takes no lock file and opens the file read-only, so it can run beside the program that holds the
// store. It makes a connection of its own and needs no ContestStore.
Result<ContestStore::Snapshot> ContestStore::read(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        return Status::failure(texts::inStore(path, texts::translated(texts::kStoreNoSuchFile)));
    }
    Connection connection(path, true);
    const Result<int> version = connection.openMarked();
    if (!version) {
        return Status::failure(version.reason());
    }
    // An older store is read only after the program has brought it to this version.
    if (*version != kSchemaVersion) {
        return Status::failure(texts::inStore(path, texts::storeOlderVersion(*version)));
    }
    // One read transaction: the contest and the scores of one moment.
    if (Status begun = connection.each(texts::translated(texts::kStoreReadContest), "BEGIN"); !begun) {
        return Status::failure(begun.reason());
    }
    Result<Contest> contest = connection.readContest();
    Result<QList<StoredEntry>> entries = connection.readEntries();
    (void)connection.each(texts::translated(texts::kStoreReadContest), "COMMIT");
    // Looked at only after the COMMIT, so that the read transaction is ended on a failure too.
    if (!contest || !entries) {
        return Status::failure(!contest ? contest.reason() : entries.reason());
    }
    return Snapshot{*contest, *entries};
}

void ContestStore::backUp() {
    // The signals logged so far go ahead of the backup in the queue, so they are in the file
    // before it is copied.
    flush();
    writer_->push({{}, std::nullopt, true});
}

ContestStore::WriteState ContestStore::writeState() const {
    return writer_->state();
}

bool ContestStore::waitUntilWritten(int timeoutMs) const {
    return writer_->waitUntilWritten(timeoutMs);
}

bool ContestStore::waitUntilRefused(int timeoutMs) const {
    return writer_->waitUntilRefused(timeoutMs);
}

QList<ContestStore::Durability> ContestStore::durability() const {
    // The caller's connection first, then the writer's: each has settings of its own, so both are
    // shown.
    return {connection_->durability, writer_->durability()};
}

}  // namespace veltaro::contest
