#include "platform/time/QtRuntime.h"

#include <sched.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/time/MonotonicClock.h"
#include "platform/time/ThreadScheduling.h"

namespace platform {

namespace {

// What the real tickers share: the interval, whether enabled and the callback. A change
// that moves the phase arms the timer anew.
class RealTicker : public Ticker {
public:
    void setInterval(int ms) override {
        interval_ = std::max(ms, 0);
        if (enabled_) {
            restart();
        }
    }
    int interval() const override { return interval_; }

    // Enabling again is no restart: an enabled ticker keeps its phase.
    void setEnabled(bool enabled) override {
        if (enabled == enabled_) {
            return;
        }
        enabled_ = enabled;
        restart();
    }
    bool isEnabled() const override { return enabled_; }

    void setOnTick(std::function<void()> onTick) override { onTick_ = std::move(onTick); }

protected:
    // A ticker of 0 ms never ticks.
    bool scheduled() const { return enabled_ && interval_ > 0; }
    virtual void restart() = 0;
    // A copy, because the tick may replace its own callback.
    std::function<void()> callback() const { return onTick_; }

    int interval_ = 0;

private:
    bool enabled_ = false;
    std::function<void()> onTick_;
};

class QtTicker : public RealTicker {
public:
    QtTicker() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (const std::function<void()> onTick = callback()) {
                onTick();
            }
        });
    }

private:
    // QTimer::start() restarts a running timer; a QTimer of 0 ms fires on every pass of
    // the event loop.
    void restart() override {
        timer_.stop();
        if (scheduled()) {
            timer_.start(interval_);
        }
    }

    QTimer timer_;
};

// The monotonic clock in whole milliseconds: the tick counter's, and the grid the
// precise ticker's ticks fall on.
qint64 monotonicMs() {
    return monotonicUs() / 1000;
}

// A ticker on a timer file descriptor, armed for the absolute instant its tick is due:
// a Qt timer counts its interval from the moment it is started, not from the
// millisecond it is started in, and the event loop rounds its wait up to the next
// millisecond, so it ticks up to two milliseconds after the tick count it was armed
// for. The descriptor's readiness wakes the event loop within microseconds.
class PreciseTicker : public RealTicker {
public:
    explicit PreciseTicker(int fd) : fd_(fd), notifier_(fd, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { fire(); });
    }
    ~PreciseTicker() override {
        notifier_.setEnabled(false);
        ::close(fd_);
    }

private:
    void restart() override {
        ++phase_;
        if (scheduled()) {
            armFor(monotonicMs() + interval_);
        } else {
            disarm();
        }
    }

    void armFor(qint64 dueMs) {
        dueMs_ = dueMs;
        itimerspec at{};
        at.it_value.tv_sec = time_t(dueMs / 1000);
        at.it_value.tv_nsec = long(dueMs % 1000) * 1000000L;
        timerfd_settime(fd_, TFD_TIMER_ABSTIME, &at, nullptr);
    }

    void disarm() {
        const itimerspec never{};
        timerfd_settime(fd_, 0, &never, nullptr);
        drain();
    }

    void drain() {
        quint64 expirations = 0;
        while (::read(fd_, &expirations, sizeof expirations) > 0) {
        }
    }

    void fire() {
        drain();
        if (!scheduled()) {
            return;
        }
        // Never re-entered: a pass of pending events inside the tick leaves it alone.
        notifier_.setEnabled(false);
        const quint64 phase = phase_;
        const std::function<void()> onTick = callback();
        // The tick may destroy its own ticker.
        const std::weak_ptr<const bool> alive = alive_;
        if (onTick) {
            onTick();
        }
        if (alive.expired()) {
            return;
        }
        notifier_.setEnabled(true);
        // The tick restarted or stopped its ticker itself, or the next tick follows on
        // the same grid; one that fell behind is due an interval after now, as Qt does.
        if (phase == phase_ && scheduled()) {
            const qint64 now = monotonicMs();
            const qint64 next = dueMs_ + interval_;
            armFor(next > now ? next : now + interval_);
        }
    }

    int fd_;
    QSocketNotifier notifier_;
    quint64 phase_ = 0;
    qint64 dueMs_ = 0;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace

// Work for a thread, run by its event loop through an object that lives there.
class QtRuntime::ThreadQueue : public WorkQueue {
public:
    explicit ThreadQueue(QObject* context) : context_(context) {}

    void post(std::function<void()> work) override {
        QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
    }
    void call(const std::function<void()>& work) override {
        if (QThread::currentThread() == context_->thread()) {
            work();
        } else {
            QMetaObject::invokeMethod(context_, work, Qt::BlockingQueuedConnection);
        }
    }

private:
    QObject* context_;
};

QtRuntime::QtRuntime() = default;

namespace {

// A thread with its event loop, and the object its work is run through, which lives
// there and goes with it.
QObject* startThread(QThread& thread, const QString& name) {
    thread.setObjectName(name);
    auto* context = new QObject;
    context->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, context, &QObject::deleteLater);
    thread.start();
    return context;
}

void endThread(const std::unique_ptr<QThread>& thread) {
    if (thread) {
        thread->quit();
        thread->wait();
    }
}

}  // namespace

QtRuntime::~QtRuntime() {
    endThread(networkThread_);
    endThread(engineThread_);
}

void QtRuntime::startEngine() {
    engineThread_ = std::make_unique<QThread>();
    engineQueue_ = std::make_unique<ThreadQueue>(startThread(*engineThread_, QStringLiteral("engine")));
    QString engineScheduling;
    bool engineRealtime = false;
    engineQueue_->call([&engineScheduling, &engineRealtime] {
        engineScheduling = makeCurrentThreadRealtime(kEnginePriority);
        const int policy = sched_getscheduler(0);
        engineRealtime = policy == SCHED_FIFO || policy == SCHED_RR;
    });
    engineRealtime_ = engineRealtime;
    // Started by the window's thread: the application exists, and its thread asks too.
    windowQueue_ = std::make_unique<ThreadQueue>(QCoreApplication::instance());
    const QString windowScheduling = makeCurrentThreadHighPriority(kWindowNiceLevel);
    scheduling_ = QStringLiteral("engine thread: %1; window thread: %2")
                      .arg(engineScheduling, windowScheduling);
    std::fprintf(stderr, "veltaro: %s\n", qPrintable(scheduling_));
}

WorkQueue& QtRuntime::engine() {
    std::call_once(engineStarted_, [this] { startEngine(); });
    return *engineQueue_;
}

WorkQueue& QtRuntime::window() {
    std::call_once(engineStarted_, [this] { startEngine(); });
    return *windowQueue_;
}

WorkQueue& QtRuntime::network() {
    std::call_once(networkStarted_, [this] {
        networkThread_ = std::make_unique<QThread>();
        networkQueue_ =
            std::make_unique<ThreadQueue>(startThread(*networkThread_, QStringLiteral("network")));
    });
    return *networkQueue_;
}

QString QtRuntime::scheduling() const {
    return scheduling_;
}

std::optional<bool> QtRuntime::engineRealtime() const {
    return engineRealtime_;
}

QDateTime QtRuntime::localNow() const {
    return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
}

quint32 QtRuntime::tickCount() const {
    return static_cast<quint32>(monotonicMs());
}

void QtRuntime::sleep(int ms) {
    if (ms > 0) {
        QThread::msleep(static_cast<unsigned long>(ms));
    }
}

Status QtRuntime::setLocalTimeOfDay(const QTime& timeOfDay) {
    if (!timeOfDay.isValid()) {
        return Status::failure(QStringLiteral("Not a valid time of day"));
    }
    const QDateTime target(QDate::currentDate(), timeOfDay);
    const qint64 ms = target.toMSecsSinceEpoch();
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(ms / 1000);
    ts.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    if (clock_settime(CLOCK_REALTIME, &ts) != 0) {
        return Status::failure(QString::fromLocal8Bit(std::strerror(errno)));
    }
    return Status::success();
}

std::unique_ptr<Ticker> QtRuntime::createTicker() {
    return std::make_unique<QtTicker>();
}

std::unique_ptr<Ticker> QtRuntime::createPreciseTicker() {
    const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0) {
        return createTicker();
    }
    return std::make_unique<PreciseTicker>(fd);
}

void QtRuntime::processPendingEvents() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::processEvents();
    }
}

}  // namespace platform
