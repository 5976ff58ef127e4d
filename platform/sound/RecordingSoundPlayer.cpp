#include "platform/sound/RecordingSoundPlayer.h"

#include <algorithm>

#include "platform/sound/SoundFile.h"

namespace platform {

RecordingSoundPlayer::RecordingSoundPlayer(std::function<qint64()> clock,
                                           std::function<quint32()> tickCount)
    : clock_(std::move(clock)), tickCount_(std::move(tickCount)) {
    if (!tickCount_) {
        tickCount_ = [this] { return quint32(clock_()); };
    }
}

void RecordingSoundPlayer::play(const QString& fileName) {
    record(clock_(), fileName, ++lastId_);
}

SoundPlayer::CueId RecordingSoundPlayer::playAt(const QString& fileName, quint32 atTick) {
    const qint64 now = clock_();
    // A moment already past plays now, as the real player does.
    record(now + std::max<qint32>(qint32(atTick - tickCount_()), 0), fileName, ++lastId_);
    return lastId_;
}

void RecordingSoundPlayer::cancel(CueId cue) {
    const qsizetype i = ids_.indexOf(cue);
    if (i >= 0 && requests_[i].atMs > clock_()) {
        cancelled_.append(requests_.takeAt(i));
        ids_.removeAt(i);
    }
}

void RecordingSoundPlayer::record(qint64 atMs, const QString& fileName, CueId id) {
    const bool playable = loadSoundFile(fileName).has_value();
    // After every request heard no later, so the list reads in the order of the onsets.
    const auto at = std::upper_bound(requests_.cbegin(), requests_.cend(), atMs,
                                     [](qint64 ms, const Request& r) { return ms < r.atMs; });
    const qsizetype i = at - requests_.cbegin();
    requests_.insert(i, {atMs, fileName, !playable, clock_()});
    ids_.insert(i, id);
}

}  // namespace platform
