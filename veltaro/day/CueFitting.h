#pragma once

#include <QList>
#include <optional>

namespace veltaro::day {

// A sound already placed, which nothing may overlap: a cue of the group in the air.
struct FixedSound {
    qint64 atMs = 0;
    qint64 lengthMs = 0;
};

// A sound that may move inside its window, or be left out when it finds no room there.
struct MovableSound {
    qint64 wantedAtMs = 0;
    qint64 lengthMs = 0;
    qint64 earliestMs = 0;  // its start's window, both included
    qint64 latestMs = 0;
};

// Between two sounds, so that one is not heard as the tail of the other.
inline constexpr qint64 kSoundGuardMs = 100;

// Places the movable sounds, in the order given (the first has the first choice), each at
// the moment in its window nearest to the one it wants (the earlier of two as near) where
// it overlaps neither a fixed sound nor one placed before it, with kSoundGuardMs between.
// A sound with no such moment is left out (nullopt).
QList<std::optional<qint64>> fitSounds(const QList<FixedSound>& fixed,
                                       const QList<MovableSound>& movable);

}  // namespace veltaro::day
