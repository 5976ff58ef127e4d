#pragma once

#include <QString>
#include <functional>

#include "platform/Status.h"

namespace platform {

// Keeps the computer awake while a round or a contest runs: no screen saver, no
// blanking, no sleep when idle. Both calls return at once and may be repeated: a second
// inhibit() keeps the first reason, a release() with nothing held does nothing.
class Inhibitor {
public:
    // Told once, the first time the computer could not be kept awake, why not (later,
    // or from inside inhibit() when there is no bus to ask); the program goes on all
    // the same.
    using Unavailable = std::function<void(const Status& why)>;

    virtual ~Inhibitor() = default;
    virtual void inhibit(const QString& reason) = 0;
    virtual void release() = 0;
    virtual bool isInhibited() const = 0;
    virtual void setOnUnavailable(Unavailable onUnavailable) = 0;
};

}  // namespace platform
