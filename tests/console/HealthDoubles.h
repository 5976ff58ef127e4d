#pragma once

#include <optional>

#include "platform/sound/SoundPlayer.h"
#include "platform/time/SimulatedRuntime.h"

namespace console_testing {

// A sound player whose server is as the test says.
class ServerSoundPlayer : public platform::SoundPlayer {
public:
    void play(const QString&) override {}
    CueId playAt(const QString&, quint32) override { return 0; }
    void cancel(CueId) override {}
    std::optional<bool> serverReachable() const override { return reachable; }
    std::optional<bool> reachable;
};

// A simulated runtime whose engine got the scheduling the test says.
class ScheduledRuntime : public platform::SimulatedRuntime {
public:
    std::optional<bool> engineRealtime() const override { return realtime; }
    QString scheduling() const override { return QStringLiteral("engine thread: SCHED_FIFO 20"); }
    std::optional<bool> realtime;
};

}  // namespace console_testing
