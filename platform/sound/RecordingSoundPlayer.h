#pragma once

#include <QList>
#include <functional>

#include "platform/sound/SoundPlayer.h"

namespace platform {

// Logs each request with the moment it is to be heard, for tests. Plays nothing.
class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Request {
        // When it is to be heard, on the clock: the call's moment for play(), the tick
        // asked for by playAt().
        qint64 atMs;
        QString fileName;
        // The file is missing or not a playable sound: the real player would sound the
        // alert tone instead.
        bool alert;
        // When it was handed over, on the clock.
        qint64 handedAtMs = atMs;

        bool operator==(const Request& other) const {
            return atMs == other.atMs && fileName == other.fileName && alert == other.alert;
        }
    };

    // clock: the test's time in ms; tickCount: the runtime's tick counter, which playAt()'s
    // ticks are read against (by default the clock's own ms).
    explicit RecordingSoundPlayer(std::function<qint64()> clock,
                                  std::function<quint32()> tickCount = {});

    void play(const QString& fileName) override;
    CueId playAt(const QString& fileName, quint32 atTick) override;
    void cancel(CueId cue) override;

    // What is heard, in the order it starts: a request cancelled before its moment is
    // not among them.
    const QList<Request>& requests() const { return requests_; }
    // The requests taken back before their moment.
    const QList<Request>& cancelled() const { return cancelled_; }
    void clear() {
        requests_.clear();
        cancelled_.clear();
        ids_.clear();
    }

private:
    void record(qint64 atMs, const QString& fileName, CueId id);

    std::function<qint64()> clock_;
    std::function<quint32()> tickCount_;
    QList<Request> requests_;
    QList<CueId> ids_;  // of each request, in the same order
    QList<Request> cancelled_;
    CueId lastId_ = 0;
};

}  // namespace platform
