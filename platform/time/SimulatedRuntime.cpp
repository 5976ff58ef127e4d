#include "platform/time/SimulatedRuntime.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace platform {

namespace {

QDateTime toWholeSecond(const QDateTime& t) {
    return t.addMSecs(-t.time().msec());
}

// The state a ticker shares with the scheduler. It outlives whichever of the two
// goes first, so a ticker may be destroyed during a tick and a runtime before its
// tickers.
struct TickerEntry {
    int interval = 0;
    bool enabled = false;
    bool running = false;
    // Bumped whenever the phase restarts, so a tick that re-enabled its own ticker
    // keeps the new phase instead of having it overwritten on return.
    quint64 phase = 0;
    qint64 due = 0;
    std::function<void()> onTick;

    bool scheduled() const { return enabled && interval > 0; }
};

}  // namespace

struct SimulatedScheduler {
    qint64 now = 0;
    quint32 tickOrigin = 0;  // tick counter = tickOrigin + now, modulo 2^32
    QDateTime wallBase;      // the wall clock at wallSetAt
    qint64 wallSetAt = 0;
    bool clockSettingAllowed = false;
    std::vector<std::shared_ptr<TickerEntry>> tickers;  // in creation order
    std::vector<std::function<void()>> postedInput;     // in the order posted

    void restart(TickerEntry& entry) {
        ++entry.phase;
        entry.due = now + entry.interval;
    }

    // The earliest scheduled ticker due at or before limit that is not running; on a
    // tie the first in creation order.
    std::shared_ptr<TickerEntry> nextDue(qint64 limit) const {
        std::shared_ptr<TickerEntry> best;
        for (const auto& entry : tickers) {
            if (entry->scheduled() && !entry->running && entry->due <= limit &&
                (!best || entry->due < best->due)) {
                best = entry;
            }
        }
        return best;
    }

    void runTick(const std::shared_ptr<TickerEntry>& entry) {
        const qint64 previousDue = entry->due;
        const quint64 phase = entry->phase;
        entry->running = true;
        // A copy, because the tick may replace its own callback or destroy its ticker.
        const std::function<void()> onTick = entry->onTick;
        if (onTick) {
            onTick();
        }
        entry->running = false;
        if (entry->phase == phase && entry->scheduled()) {
            const qint64 next = previousDue + entry->interval;
            entry->due = next > now ? next : now + entry->interval;
        }
    }
};

namespace {

class SimulatedTicker : public Ticker {
public:
    SimulatedTicker(std::weak_ptr<SimulatedScheduler> scheduler, std::shared_ptr<TickerEntry> entry)
        : scheduler_(std::move(scheduler)), entry_(std::move(entry)) {}

    ~SimulatedTicker() override {
        entry_->enabled = false;
        entry_->onTick = nullptr;
        if (auto scheduler = scheduler_.lock()) {
            std::erase(scheduler->tickers, entry_);
        }
    }

    void setInterval(int ms) override {
        entry_->interval = std::max(ms, 0);
        if (entry_->enabled) {
            restart();
        }
    }
    int interval() const override { return entry_->interval; }

    void setEnabled(bool enabled) override {
        if (enabled == entry_->enabled) {
            return;
        }
        entry_->enabled = enabled;
        if (enabled) {
            restart();
        }
    }
    bool isEnabled() const override { return entry_->enabled; }

    void setOnTick(std::function<void()> onTick) override { entry_->onTick = std::move(onTick); }

private:
    void restart() {
        if (auto scheduler = scheduler_.lock()) {
            scheduler->restart(*entry_);
        }
    }

    std::weak_ptr<SimulatedScheduler> scheduler_;
    std::shared_ptr<TickerEntry> entry_;
};

}  // namespace

SimulatedRuntime::SimulatedRuntime(QDateTime wallStart, quint32 tickStart)
    : scheduler_(std::make_shared<SimulatedScheduler>()) {
    scheduler_->tickOrigin = tickStart;
    scheduler_->wallBase = toWholeSecond(wallStart);
}

SimulatedRuntime::~SimulatedRuntime() = default;

QDateTime SimulatedRuntime::localNow() const {
    const qint64 sinceSet = scheduler_->now - scheduler_->wallSetAt;
    return scheduler_->wallBase.addSecs(sinceSet / 1000);
}

quint32 SimulatedRuntime::tickCount() const {
    return scheduler_->tickOrigin + static_cast<quint32>(scheduler_->now);
}

void SimulatedRuntime::sleep(int ms) {
    scheduler_->now += std::max(ms, 0);
}

Status SimulatedRuntime::setLocalTimeOfDay(const QTime& timeOfDay) {
    if (!scheduler_->clockSettingAllowed) {
        return Status::failure(QStringLiteral("Operation not permitted"));
    }
    if (!timeOfDay.isValid()) {
        return Status::failure(QStringLiteral("Not a valid time of day"));
    }
    const QTime wholeSecond(timeOfDay.hour(), timeOfDay.minute(), timeOfDay.second());
    setLocalNow(QDateTime(localNow().date(), wholeSecond));
    return Status::success();
}

std::unique_ptr<Ticker> SimulatedRuntime::createTicker() {
    auto entry = std::make_shared<TickerEntry>();
    scheduler_->tickers.push_back(entry);
    return std::make_unique<SimulatedTicker>(scheduler_, std::move(entry));
}

void SimulatedRuntime::processPendingEvents() {
    SimulatedScheduler& s = *scheduler_;
    const std::vector<std::function<void()>> input = std::exchange(s.postedInput, {});
    std::vector<std::shared_ptr<TickerEntry>> due;
    for (const auto& entry : s.tickers) {
        if (entry->scheduled() && !entry->running && entry->due <= s.now) {
            due.push_back(entry);
        }
    }
    // tickers is in creation order, so a stable sort keeps ties in that order.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a->due < b->due; });
    for (const auto& deliver : input) {
        deliver();
    }
    for (const auto& entry : due) {
        // An earlier tick of this pass may have disabled, restarted or destroyed it,
        // or a nested pass may have run it already.
        if (entry->scheduled() && !entry->running && entry->due <= s.now) {
            s.runTick(entry);
        }
    }
}

void SimulatedRuntime::postInput(std::function<void()> input) {
    scheduler_->postedInput.push_back(std::move(input));
}

qint64 SimulatedRuntime::elapsed() const {
    return scheduler_->now;
}

void SimulatedRuntime::advance(qint64 ms) {
    SimulatedScheduler& s = *scheduler_;
    // Saturates at the end of virtual time rather than wrapping round to the past.
    const qint64 step = std::max<qint64>(ms, 0);
    const qint64 latest = std::numeric_limits<qint64>::max();
    const qint64 target = step > latest - s.now ? latest : s.now + step;
    while (auto entry = s.nextDue(target)) {
        s.now = std::max(s.now, entry->due);
        s.runTick(entry);
    }
    s.now = std::max(s.now, target);
}

void SimulatedRuntime::setLocalNow(const QDateTime& wall) {
    scheduler_->wallBase = toWholeSecond(wall);
    scheduler_->wallSetAt = scheduler_->now;
}

void SimulatedRuntime::setTickCount(quint32 ticks) {
    scheduler_->tickOrigin = ticks - static_cast<quint32>(scheduler_->now);
}

void SimulatedRuntime::setClockSettingAllowed(bool allowed) {
    scheduler_->clockSettingAllowed = allowed;
}

}  // namespace platform
