#include "platform/time/ThreadScheduling.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

constexpr auto kRtkitService = "org.freedesktop.RealtimeKit1";
constexpr auto kRtkitPath = "/org/freedesktop/RealtimeKit1";
// Answered within a moment by a running rtkit; the start-up must not wait longer.
constexpr int kRtkitTimeoutMs = 1000;
// What a real-time thread may run without blocking: the engine blocks at every wake, so
// this is only ever reached by a thread that runs away. rtkit's own default bound.
constexpr rlim_t kRealtimeBudgetUs = 200'000;
// The time slice a thread at normal priority asks (withShortSlice): short enough to
// preempt a busy program as it wakes, long enough for a tick's work and a paint.
constexpr std::uint64_t kShortSliceNs = 500'000;

quint64 currentThreadId() {
    return quint64(::syscall(SYS_gettid));
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// rtkit on the system bus, or none when the bus or the service is not there.
class Rtkit {
public:
    Rtkit()
        : bus_(QDBusConnection::systemBus()),
          rtkit_(kRtkitService, kRtkitPath, kRtkitService, bus_) {
        rtkit_.setTimeout(kRtkitTimeoutMs);
    }

    bool available() const { return bus_.isConnected() && rtkit_.isValid(); }
    qint64 property(const char* name, qint64 otherwise) const {
        const QVariant value = rtkit_.property(name);
        return value.isValid() ? value.toLongLong() : otherwise;
    }
    // Empty when granted, else rtkit's reason.
    QString call(const char* method, const QVariant& level) {
        const QDBusMessage reply =
            rtkit_.call(QString::fromLatin1(method), QVariant::fromValue(currentThreadId()), level);
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorMessage() : QString();
    }
    QString missing() const {
        return bus_.isConnected() ? QStringLiteral("no rtkit") : QStringLiteral("no system bus");
    }

private:
    QDBusConnection bus_;
    QDBusInterface rtkit_;
};

// Bounds what a real-time thread may run without blocking, as rtkit requires.
void limitRealtimeBudget(rlim_t budgetUs) {
    rlimit limit{};
    getrlimit(RLIMIT_RTTIME, &limit);
    const rlim_t bound = std::min(budgetUs, limit.rlim_max);
    limit.rlim_cur = bound;
    limit.rlim_max = bound;
    setrlimit(RLIMIT_RTTIME, &limit);
}

// The kernel's sched_attr (sched_setattr(2)), which the C library does not declare.
struct SchedAttr {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;  // for a fair thread: its time slice, in ns
    std::uint64_t deadline;
    std::uint64_t period;
    std::uint32_t utilMin;
    std::uint32_t utilMax;
};
constexpr std::uint64_t kResetOnFork = 0x01;  // SCHED_FLAG_RESET_ON_FORK

std::optional<SchedAttr> currentSchedAttr() {
    SchedAttr attr{};
    if (::syscall(SYS_sched_getattr, 0, &attr, sizeof attr, 0) != 0) {
        return std::nullopt;
    }
    return attr;
}

// A thread at normal priority asks a short time slice. Linux's fair scheduler (EEVDF,
// 6.12 on) lets a thread whose slice is shorter than the running one's preempt it as it
// wakes; with the default slice (0.75 ms times 1 + log2 of the cores, 3 ms from 8 cores)
// a woken thread may wait that long behind a busy program on its core. The nice level
// stays as it is, so no right is needed. Older kernels take the request and ignore it,
// and read back no slice: then nothing is said.
QString withShortSlice(const QString& obtained) {
    std::optional<SchedAttr> attr = currentSchedAttr();
    if (!attr || attr->policy != SCHED_OTHER) {
        return obtained;
    }
    attr->size = sizeof *attr;
    attr->flags &= kResetOnFork;
    attr->runtime = kShortSliceNs;
    attr->utilMin = attr->utilMax = 0;
    if (::syscall(SYS_sched_setattr, 0, &*attr, 0) != 0) {
        return obtained;
    }
    const std::optional<SchedAttr> now = currentSchedAttr();
    if (!now || now->runtime == 0) {
        return obtained;
    }
    return QStringLiteral("%1, slice %2 ms").arg(obtained).arg(double(now->runtime) / 1e6);
}

QString realtimeOrNot(int priority) {
    limitRealtimeBudget(kRealtimeBudgetUs);
    sched_param param{};
    param.sched_priority = priority;
    const int direct = pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK,
                                             &param);
    if (direct == 0) {
        return QStringLiteral("SCHED_FIFO %1").arg(priority);
    }
    Rtkit rtkit;
    if (!rtkit.available()) {
        return QStringLiteral("normal priority (SCHED_FIFO: %1; %2)")
            .arg(systemError(direct), rtkit.missing());
    }
    const int granted = int(std::min<qint64>(priority, rtkit.property("MaxRealtimePriority", 0)));
    limitRealtimeBudget(rlim_t(rtkit.property("RTTimeUSecMax", kRealtimeBudgetUs)));
    if (granted < 1) {
        return QStringLiteral("normal priority (rtkit grants no real-time priority)");
    }
    const QString refused = rtkit.call("MakeThreadRealtime", QVariant::fromValue(quint32(granted)));
    if (!refused.isEmpty()) {
        return QStringLiteral("normal priority (SCHED_FIFO: %1; rtkit: %2)")
            .arg(systemError(direct), refused);
    }
    return QStringLiteral("SCHED_RR %1 through rtkit").arg(granted);
}

QString highPriorityOrNot(int niceLevel) {
    if (setpriority(PRIO_PROCESS, id_t(currentThreadId()), niceLevel) == 0) {
        return QStringLiteral("nice %1").arg(niceLevel);
    }
    const int direct = errno;
    Rtkit rtkit;
    if (!rtkit.available()) {
        return QStringLiteral("normal priority (nice: %1; %2)")
            .arg(systemError(direct), rtkit.missing());
    }
    const int granted = int(std::max<qint64>(niceLevel, rtkit.property("MinNiceLevel", 0)));
    if (granted >= 0) {
        return QStringLiteral("normal priority (rtkit grants no raised priority)");
    }
    const QString refused = rtkit.call("MakeThreadHighPriority", QVariant::fromValue(qint32(granted)));
    if (!refused.isEmpty()) {
        return QStringLiteral("normal priority (nice: %1; rtkit: %2)")
            .arg(systemError(direct), refused);
    }
    return QStringLiteral("nice %1 through rtkit").arg(granted);
}

}  // namespace

QString makeCurrentThreadRealtime(int priority) {
    const QString obtained = realtimeOrNot(priority);
    return obtained.startsWith(QStringLiteral("normal priority")) ? withShortSlice(obtained)
                                                                   : obtained;
}

QString makeCurrentThreadHighPriority(int niceLevel) {
    return withShortSlice(highPriorityOrNot(niceLevel));
}
}  // namespace platform
