#include "platform/sound/RecordingSoundPlayer.h"

#include "platform/sound/SoundFile.h"

namespace platform {

RecordingSoundPlayer::RecordingSoundPlayer(std::function<qint64()> clock)
    : clock_(std::move(clock)) {}

void RecordingSoundPlayer::play(const QString& fileName) {
    const bool playable = loadSoundFile(fileName).has_value();
    requests_.append({clock_(), fileName, !playable});
}

}  // namespace platform
