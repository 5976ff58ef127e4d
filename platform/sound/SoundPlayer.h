#pragma once

#include <QString>

namespace platform {

// Plays sound files asynchronously. At each moment the sound that started last is heard:
// a sound cuts off the one still playing when it starts. A file that cannot be found or
// played gives the built-in alert tone instead. No call blocks or reports anything.
class SoundPlayer {
public:
    // A sound handed ahead of its moment, for cancel().
    using CueId = quint64;

    virtual ~SoundPlayer() = default;
    // Plays the file now.
    virtual void play(const QString& fileName) = 0;
    // Plays the file so that it is heard from the runtime's tick count atTick on
    // (Runtime::tickCount()): handed some hundreds of milliseconds ahead, it is placed in
    // the output at that moment however late its caller or the output's thread wake
    // meanwhile. A moment already past plays now.
    virtual CueId playAt(const QString& fileName, quint32 atTick) = 0;
    // Takes back a sound handed by playAt(): nothing of it sounds unless it has begun to.
    virtual void cancel(CueId cue) = 0;
};

}  // namespace platform
