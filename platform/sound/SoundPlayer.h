#pragma once

#include <QString>
#include <optional>

namespace platform {

// Plays sound files asynchronously. A new request cuts off the sound still playing;
// a file that cannot be found or played gives the built-in alert tone instead.
// play() never blocks and reports nothing.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void play(const QString& fileName) = 0;
    // Whether the sound server took the last connection to it; unknown before the first,
    // or for a player without a server.
    virtual std::optional<bool> serverReachable() const { return std::nullopt; }
};

}  // namespace platform
