#include "veltaro/day/CueFitting.h"

#include <cstdlib>

namespace veltaro::day {

namespace {

struct Busy {
    qint64 fromMs;
    qint64 toMs;
};

bool freeAt(const QList<Busy>& busy, qint64 atMs, qint64 lengthMs) {
    for (const Busy& b : busy) {
        if (atMs < b.toMs + kSoundGuardMs && atMs + lengthMs > b.fromMs - kSoundGuardMs) {
            return false;
        }
    }
    return true;
}

}  // namespace

QList<std::optional<qint64>> fitSounds(const QList<FixedSound>& fixed,
                                       const QList<MovableSound>& movable) {
    QList<Busy> busy;
    for (const FixedSound& sound : fixed) {
        busy.append({sound.atMs, sound.atMs + sound.lengthMs});
    }
    QList<std::optional<qint64>> placed;
    for (const MovableSound& sound : movable) {
        // The nearest free moment is the wanted one, a window's edge, or one that just
        // clears a busy stretch on either side.
        QList<qint64> candidates{sound.wantedAtMs, sound.earliestMs, sound.latestMs};
        for (const Busy& b : busy) {
            candidates.append(b.toMs + kSoundGuardMs);
            candidates.append(b.fromMs - kSoundGuardMs - sound.lengthMs);
        }
        std::optional<qint64> best;
        for (const qint64 at : candidates) {
            if (at < sound.earliestMs || at > sound.latestMs || !freeAt(busy, at, sound.lengthMs)) {
                continue;
            }
            const qint64 distance = std::abs(at - sound.wantedAtMs);
            const qint64 bestDistance = best ? std::abs(*best - sound.wantedAtMs) : 0;
            if (!best || distance < bestDistance || (distance == bestDistance && at < *best)) {
                best = at;
            }
        }
        if (best) {
            busy.append({*best, *best + sound.lengthMs});
        }
        placed.append(best);
    }
    return placed;
}

}  // namespace veltaro::day
