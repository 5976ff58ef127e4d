#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/Status.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/fai/PhaseKind.h"
#include "veltaro/scoring/Ranking.h"

class QLockFile;
class QObject;
class QSqlDatabase;

namespace veltaro::contest {

// What the operator did to the day: it holds the day, stops the round in the air, or
// starts a group from its preparation out of turn.
enum class OperatorAction { Pause, Proceed, Interrupt, Refly, Skip, Back };

// Where the day has got to: a phase of a group's round began, or the operator acted.
struct Progress {
    int round = 0;  // from 1; 0 for an action before any group flew
    QString group;
    fai::PhaseKind phase = fai::PhaseKind::Preparation;  // not read for an action
    qint64 startedAtMs = 0;  // wall clock, milliseconds since the epoch
    // The operator's row: what they did at startedAtMs, to the group named (the group
    // started, or the current one).
    std::optional<OperatorAction> action = {};
    friend bool operator==(const Progress&, const Progress&) = default;
};

// A sound played, a display state shown, or a notice: what the day did instead of what
// was planned (a cue not played, a call-up shortened, the clock taken again).
enum class SignalKind { Cue, DisplayMessage, Notice };

// Something the pilots heard or saw, or were not given as planned, and when: what settles
// a protest.
struct Signal {
    qint64 atMs = 0;  // wall clock, milliseconds since the epoch
    SignalKind kind = SignalKind::Cue;
    QString text;
    friend bool operator==(const Signal&, const Signal&) = default;
};

// Where a pilot's entry belongs: the round (from 1), the group and the pilot.
struct ScoreKey {
    int round = 0;
    QString group;
    int pilot = 0;
    friend bool operator==(const ScoreKey&, const ScoreKey&) = default;
};

// A pilot's entry as saved, with who saved it last and when.
struct StoredEntry {
    ScoreKey key;
    scoring::PilotEntry entry;
    QString enteredBy;
    qint64 enteredAtMs = 0;
    friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
};

// One change of a score, as the audit trail keeps it for good: what the entry was, what
// it became, when and by whom. Saving the same entry again is a change too.
struct ScoreChange {
    qint64 id = 0;
    qint64 atMs = 0;
    QString by;
    ScoreKey key;
    std::optional<scoring::PilotEntry> before;  // none: the pilot had no entry
    std::optional<scoring::PilotEntry> after;   // none: the entry was removed
    qint64 undoes = 0;                          // the change this one took back, or 0
    friend bool operator==(const ScoreChange&, const ScoreChange&) = default;
};

// A draw at random that a change of the draw made while the day runs (a re-flight's
// top-up, that top-up drawn again when a drawn pilot declines, the rounds still to fly
// drawn again), kept so that it can be shown fair: the seed it drew with (empty when the
// change drew nothing) and, for a top-up, the round and group it filled and the pilot who
// declined (none when nobody did).
struct RandomDraw {
    QString seed;
    int round = 0;
    QString group;
    QList<int> declined;
    friend bool operator==(const RandomDraw&, const RandomDraw&) = default;
};

// One contest in one SQLite file: the contest and its draw, the progress of the day, the
// log of every signal, and the scores with every change made to them. No write ever
// holds the caller: progress rows, signals and score changes go to a writer thread of
// the store's own (its own connection, a short busy timeout), which commits them in
// order, durably, and keeps whatever it could not write (a file
// held by another program, a full disk) to try again until it is written. Signals
// gather until flush(), which the caller runs at least once a second, so a power cut
// loses at most the last second of the log and, once written, never the progress.
// A store is open in one program at a time: a lock file beside it says who holds it.
// The times come from the caller; the store reads no clock.
class ContestStore {
public:
    // Creates the file at path (which must not exist yet) holding the contest.
    static platform::Result<std::shared_ptr<ContestStore>> create(const QString& path,
                                                                  const Contest& contest);
    // Opens an existing contest store read-write; refuses any other file, and a store open
    // in another program. A store of an older version is brought to this one in place,
    // keeping everything, so that a program that reads only the older refuses it.
    static platform::Result<std::shared_ptr<ContestStore>> open(const QString& path);

    // A contest and its entries read from the store at path as it is, read-only, beside
    // the program that may hold it (a results tool, the score cards, a second machine):
    // nothing is locked, brought to this version or written. Refused for any other file
    // and for a store of an older version, until the program has brought it to this one.
    struct Snapshot {
        Contest contest;
        QList<StoredEntry> entries;
    };
    static platform::Result<Snapshot> read(const QString& path);

    // The backups beside the store at path, newest first (none when there are none).
    static QStringList backupsOf(const QString& path);
    // Puts the backup in place of the store at path, which is kept aside under a name of
    // its own (path + ".damaged-N"), so nothing is lost; then open(path).
    static platform::Status restoreBackup(const QString& path, const QString& backup);

    // Hands the pending signals to the writer and waits at most kClosingWaitMs for it.
    ~ContestStore();
    ContestStore(const ContestStore&) = delete;
    ContestStore& operator=(const ContestStore&) = delete;

    const QString& path() const;
    const Contest& contest() const { return contest_; }
    // The contest and its draw as edited, in place of the stored ones, committed at once
    // in one transaction; the progress and the signal log stay. With keepReplacedAtMs (an
    // import) the contest replaced is kept as a draw version that can be taken back. On
    // failure nothing changes.
    platform::Status replaceContest(const Contest& contest,
                                    std::optional<qint64> keepReplacedAtMs = std::nullopt);

    // A draw an import replaced, and when.
    struct DrawVersion {
        int id = 0;
        qint64 replacedAtMs = 0;
        Contest contest;
    };
    // Newest first.
    platform::Result<QList<DrawVersion>> drawVersions() const;
    // The version in place of the contest, which is kept as a version in its turn.
    platform::Status takeBackDraw(int id, qint64 atMs);

    // A change of the draw while the day runs (a late entry, a withdrawal, a re-flight, a
    // round drawn again), as the audit trail keeps it for good: what was done and why, by
    // whom and when, the rules it bends, the draw version that keeps the draw it
    // replaced, and the draw at random it made.
    struct DrawEdit {
        qint64 id = 0;
        qint64 atMs = 0;
        QString by;
        QString what;
        QString why;
        QStringList warnings;
        int version = 0;
        RandomDraw drawn = {};
        friend bool operator==(const DrawEdit&, const DrawEdit&) = default;
    };
    // The contest edited in place of the stored one, the one replaced kept as a draw
    // version, and the edit's audit row (its id and version filled in), in one
    // transaction committed at once; on failure nothing changes.
    platform::Result<DrawEdit> editDraw(const Contest& contest, DrawEdit edit);
    // Oldest first.
    platform::Result<QList<DrawEdit>> drawEdits() const;

    // The moment the day is set to start by itself (wall clock, ms since the epoch), kept
    // so that a program started again sets it again; none cancels it. Written at once.
    platform::Status setDayStart(std::optional<qint64> atMs);
    const std::optional<qint64>& dayStart() const { return dayStart_; }

    // The day's writes (recordProgress, log, flush, backUp) and its reads of the recent
    // progress may come from another thread than the rest (the engine's): they only take a
    // lock held for a copy, never one held across a write or a read of the file.
    //
    // Handed to the writer with the signals pending before it; returns at once.
    void recordProgress(const Progress& progress);
    // The progress recorded last, or none before the first.
    platform::Result<std::optional<Progress>> lastProgress() const;
    // The last `most` progress rows (fewer when there are fewer), oldest first, those
    // the writer has not written yet among them. Up to kRecentProgressKept rows come from
    // memory (read from the file once, when it opens), so reading them never waits for
    // the file; more are read from the file, on the thread that opened the store only.
    platform::Result<QList<Progress>> recentProgress(int most) const;

    // Kept in memory until the next flush(). The text is cut at kMostSignalText.
    void log(Signal signal);
    // Hands the pending signals to the writer, to be committed in one transaction.
    void flush();
    // The signals from fromMs to toMs, both included, in the order logged, those not
    // written yet among them.
    platform::Result<QList<Signal>> signalsBetween(qint64 fromMs, qint64 toMs);

    // Scores. A change is checked at once by the scoring library's rules against the
    // draw, and refused with the reason, changing nothing; else it goes to the writer in
    // turn with the day's rows (one commit may carry both), and `saved` is called on the
    // thread of `context` once its commit is on the disk, with its audit row. The context
    // is a QObject on a thread with an event loop that outlives the store or is deleted
    // on its own thread; without a context or saved, nobody is told.
    using Saved = std::function<void(const platform::Result<ScoreChange>&)>;
    // The entry in place of the pilot's entry of that round and group, if any.
    platform::Status saveEntry(int round, const QString& group, const scoring::PilotEntry& entry,
                               const QString& by, qint64 atMs, QObject* context = nullptr,
                               Saved saved = {});
    // The pilot's entry taken away (kept in the audit trail); answered with a failure,
    // changing nothing, when there is none.
    void removeEntry(const ScoreKey& key, const QString& by, qint64 atMs, QObject* context = nullptr,
                     Saved saved = {});
    // Takes back the last change not taken back yet (a change of its own); again takes
    // back the one before. Answered with a failure when there is none.
    void undoLastChange(const QString& by, qint64 atMs, QObject* context = nullptr,
                        Saved saved = {});
    // The entries as committed, by round, group and pilot.
    platform::Result<QList<StoredEntry>> entries() const;
    // Told after each change of the scores or of the contest is committed, whoever made
    // it: for a view that follows them from a thread of its own (the live page's
    // results), which reads them with read(). Called on the thread that committed it (the
    // writer's, for a score), so it only hands the news on, and never waits.
    void watchChanges(std::function<void()> changed);
    // The changes committed, oldest first: of one score, or (with no key) of all.
    platform::Result<QList<ScoreChange>> scoreChanges(
        const std::optional<ScoreKey>& key = std::nullopt) const;

    // A copy of the store as it is when the writer comes to it, through SQLite's backup
    // interface, into the older of the two backups beside it (path + ".backup-1", "-2").
    void backUp();

    // What the writer has not written yet, and why (empty while it writes).
    struct WriteState {
        qsizetype waiting = 0;  // progress rows, batches of signals and score changes
        QString problem;
        friend bool operator==(const WriteState&, const WriteState&) = default;
    };
    WriteState writeState() const;
    // Waits until everything handed over is written, at most timeoutMs; true when it is.
    bool waitUntilWritten(int timeoutMs) const;
    // Waits until the writer has found it cannot write what it has, at most timeoutMs;
    // true when it has.
    bool waitUntilRefused(int timeoutMs) const;

    // The settings each connection (the reader's, the writer's) read back when it opened.
    struct Durability {
        QString journalMode;
        int synchronous = -1;  // 2: FULL
        friend bool operator==(const Durability&, const Durability&) = default;
    };
    QList<Durability> durability() const;

    static constexpr int kMostSignalText = 500;
    // The progress rows recentProgress() reads from memory: a whole contest day's.
    static constexpr int kRecentProgressKept = 1000;
    // Pending signals beyond this (a store that cannot write) drop the oldest.
    static constexpr int kMostPendingSignals = 10000;
    // How long a write waits for a file another program holds before it is tried again.
    static constexpr int kBusyTimeoutMs = 100;
    static constexpr int kClosingWaitMs = 3000;

private:
    struct Connection;
    class Writer;
    // Opens (or, with contest, creates) the store at path, held by this program alone.
    static platform::Result<std::shared_ptr<ContestStore>> make(const QString& path,
                                                                const Contest* contest);
    ContestStore() = default;
    platform::Result<QList<Progress>> progressFromFile(int most) const;

    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<Writer> writer_;
    Contest contest_;
    std::optional<qint64> dayStart_;
    // Guards pending_ and recent_: held only to copy them or to hand them over.
    mutable std::mutex pendingMutex_;
    QList<Signal> pending_;
    QList<Progress> recent_;  // the last kRecentProgressKept progress rows recorded
};

}  // namespace veltaro::contest
