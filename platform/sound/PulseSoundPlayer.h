#pragma once

#include <QStringList>
#include <memory>
#include <thread>
#include <vector>

#include "platform/sound/SoundFile.h"
#include "platform/sound/SoundPlayer.h"

namespace platform {

struct SoundPlayerState;

// Plays sound files through the PulseAudio server's default output.
//
// The requests only record what is asked and return at once: the caller is the engine
// or the user-interface thread in the middle of a tick. Two kinds of thread of the
// player's own do the rest, so that nothing they wait for can hold up a cue or the
// program:
// - the output thread holds the connection to the sound server and writes each sound
//   into one stream at the position the server plays at the sound's moment (now, or the
//   tick of a cue handed ahead by playAt()), from the stream's timing information, some
//   200 ms ahead of what is being heard: a busy machine leaves no gap in a sound, and a
//   late caller no late cue. A sound that cuts in, or a cue taken back, is written over
//   what was written ahead. The connection is made as soon as the first file is decoded
//   ahead (its format is the stream's; a file in another one is converted), so that the
//   first cue does not wait for it, or else on the first cue, and made again on the next
//   cue after the server went away or was restarted;
// - the decoding threads read and decode the files, the requested ones first, and keep
//   them decoded, so a cue starts without disk or decode delay and one file whose read
//   hangs (a dead network mount) holds up no other.
// A file that cannot be played sounds a built-in two-tone alert instead, and is named
// once on standard error with the reason. Without a sound server the requests are
// silently dropped.
class PulseSoundPlayer : public SoundPlayer {
public:
    PulseSoundPlayer();
    // Stops the sound still playing and ends the player's threads. Waits a bounded time
    // for them: a thread stuck in the kernel is left behind for the process exit to end.
    ~PulseSoundPlayer() override;

    PulseSoundPlayer(const PulseSoundPlayer&) = delete;
    PulseSoundPlayer& operator=(const PulseSoundPlayer&) = delete;

    void play(const QString& fileName) override;
    CueId playAt(const QString& fileName, quint32 atTick) override;
    void cancel(CueId cue) override;
    // Queues the files to be decoded ahead, behind any requested file, so that their
    // first play does not read the disk. Returns at once.
    void preload(const QStringList& fileNames);

    // The sound played in place of a file that cannot be played.
    static const PcmSound& alertTone();

private:
    std::shared_ptr<SoundPlayerState> state_;
    std::vector<std::thread> threads_;
};

}  // namespace platform
