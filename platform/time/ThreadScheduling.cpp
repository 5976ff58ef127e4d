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
#include <cstring>

namespace platform {

namespace {

constexpr auto kRtkitService = "org.freedesktop.RealtimeKit1";
constexpr auto kRtkitPath = "/org/freedesktop/RealtimeKit1";
// Answered within a moment by a running rtkit; the start-up must not wait longer.
constexpr int kRtkitTimeoutMs = 1000;
// What a real-time thread may run without blocking: the engine blocks at every wake, so
// this is only ever reached by a thread that runs away. rtkit's own default bound.
constexpr rlim_t kRealtimeBudgetUs = 200'000;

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

}  // namespace

QString makeCurrentThreadRealtime(int priority) {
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

QString makeCurrentThreadHighPriority(int niceLevel) {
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

}  // namespace platform
