#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <optional>

#include "platform/Status.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/fai/PhaseKind.h"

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

// One contest in one SQLite file: the contest and its draw, the progress of the day and
// the log of every signal. Progress is committed at once and durably; signals are kept
// until flush(), which the caller runs at least once a second from the platform's
// ticker, so a power cut loses at most the last second of the log and never the progress.
// The times come from the caller; the store reads no clock.
class ContestStore {
public:
    // Creates the file at path (which must not exist yet) holding the contest.
    static platform::Result<std::shared_ptr<ContestStore>> create(const QString& path,
                                                                  const Contest& contest);
    // Opens an existing contest store read-write; refuses any other file. A store of the
    // first version (no operator's rows) is marked as of this one, so that a program that
    // reads only the first refuses it once it may hold them.
    static platform::Result<std::shared_ptr<ContestStore>> open(const QString& path);

    // Flushes the pending signals.
    ~ContestStore();
    ContestStore(const ContestStore&) = delete;
    ContestStore& operator=(const ContestStore&) = delete;

    const Contest& contest() const { return contest_; }
    // The contest and its draw as edited, in place of the stored ones, committed at once
    // in one transaction; the progress and the signal log stay. On failure nothing changes.
    platform::Status replaceContest(const Contest& contest);

    // Written and committed before it returns, after the signals pending.
    platform::Status recordProgress(const Progress& progress);
    // The progress recorded last, or none before the first.
    platform::Result<std::optional<Progress>> lastProgress() const;
    // The last `most` progress rows (fewer when there are fewer), oldest first.
    platform::Result<QList<Progress>> recentProgress(int most) const;

    // Kept in memory until the next flush(). The text is cut at kMostSignalText.
    void log(Signal signal);
    // Commits the pending signals in one transaction; on failure they stay pending.
    platform::Status flush();
    // The signals from fromMs to toMs, both included, in the order logged; pending
    // ones are flushed first.
    platform::Result<QList<Signal>> signalsBetween(qint64 fromMs, qint64 toMs);

    static constexpr int kMostSignalText = 500;
    // Pending signals beyond this (a store that cannot write) drop the oldest.
    static constexpr int kMostPendingSignals = 10000;

private:
    struct Connection;
    explicit ContestStore(std::unique_ptr<Connection> connection, Contest contest);
    // Inserts the pending signals into the transaction open.
    platform::Status writePending();

    std::unique_ptr<Connection> connection_;
    Contest contest_;
    QList<Signal> pending_;
};

}  // namespace veltaro::contest
