#pragma once

#include <QList>
#include <functional>

#include "platform/sound/SoundPlayer.h"

namespace platform {

// Logs each request with the time it was made, for tests. Plays nothing.
class RecordingSoundPlayer : public SoundPlayer {
public:
    struct Request {
        qint64 atMs;
        QString fileName;
        // The file is missing or not a playable sound: the real player would sound the
        // alert tone instead.
        bool alert;

        bool operator==(const Request&) const = default;
    };

    explicit RecordingSoundPlayer(std::function<qint64()> clock);

    void play(const QString& fileName) override;

    const QList<Request>& requests() const { return requests_; }
    void clear() { requests_.clear(); }

private:
    std::function<qint64()> clock_;
    QList<Request> requests_;
};

}  // namespace platform
