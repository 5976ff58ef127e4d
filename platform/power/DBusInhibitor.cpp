#include "platform/power/DBusInhibitor.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>

namespace platform {
namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kLoginService = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");
const QString kLoginManager = QStringLiteral("org.freedesktop.login1.Manager");

// Why a call failed, for the operator's status line.
QString failureOf(const QString& what, const QDBusMessage& reply) {
    return QStringLiteral("%1 (%2)").arg(what, reply.errorMessage().isEmpty()
                                                   ? reply.errorName()
                                                   : reply.errorMessage());
}

}  // namespace

DBusInhibitor::DBusInhibitor(QString applicationName, QDBusConnection sessionBus,
                             QDBusConnection systemBus)
    : applicationName_(std::move(applicationName)),
      sessionBus_(std::move(sessionBus)),
      systemBus_(std::move(systemBus)) {}

DBusInhibitor::~DBusInhibitor() {
    release();
}

bool DBusInhibitor::isInhibited() const {
    return inhibited_;
}

void DBusInhibitor::setOnUnavailable(Unavailable onUnavailable) {
    onUnavailable_ = std::move(onUnavailable);
}

void DBusInhibitor::inhibit(const QString& reason) {
    if (inhibited_) {
        return;
    }
    inhibited_ = true;
    ++generation_;
    if (firstAnswersAwaited_ < 0) {
        firstAnswersAwaited_ = 2;
    }
    inhibitScreenSaver(reason);
    inhibitSleep(reason);
}

void DBusInhibitor::release() {
    if (!inhibited_) {
        return;
    }
    inhibited_ = false;
    if (screenSaverCookie_) {
        releaseScreenSaver(*screenSaverCookie_);
        screenSaverCookie_.reset();
    }
    sleepLock_ = QDBusUnixFileDescriptor();  // closes logind's lock
}

void DBusInhibitor::inhibitScreenSaver(const QString& reason) {
    if (!sessionBus_.isConnected()) {
        noteFirstAnswer(QStringLiteral("the screen saver (no session bus)"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << applicationName_ << reason;
    const quint64 generation = generation_;
    whenAnswered(sessionBus_.asyncCall(call, kReplyTimeoutMs), [this, generation](
                                                                   const QDBusMessage& reply) {
        const bool answered = reply.type() == QDBusMessage::ReplyMessage &&
                              !reply.arguments().isEmpty();
        if (!answered) {
            noteFirstAnswer(failureOf(QStringLiteral("the screen saver"), reply));
            return;
        }
        const uint cookie = reply.arguments().constFirst().toUInt();
        if (inhibited_ && generation == generation_) {
            screenSaverCookie_ = cookie;
        } else {
            releaseScreenSaver(cookie);  // released while the call was on its way
        }
        noteFirstAnswer({});
    });
}

void DBusInhibitor::inhibitSleep(const QString& reason) {
    if (!systemBus_.isConnected()) {
        noteFirstAnswer(QStringLiteral("system sleep (no system bus)"));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kLoginService, kLoginPath, kLoginManager,
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep:idle") << applicationName_ << reason << QStringLiteral("block");
    const quint64 generation = generation_;
    whenAnswered(systemBus_.asyncCall(call, kReplyTimeoutMs), [this, generation](
                                                                  const QDBusMessage& reply) {
        const QDBusUnixFileDescriptor lock =
            reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
                ? qvariant_cast<QDBusUnixFileDescriptor>(reply.arguments().constFirst())
                : QDBusUnixFileDescriptor();
        if (!lock.isValid()) {
            noteFirstAnswer(failureOf(QStringLiteral("system sleep"), reply));
            return;
        }
        // A lock that comes after release() closes here, as it goes out of scope.
        if (inhibited_ && generation == generation_) {
            sleepLock_ = lock;
        }
        noteFirstAnswer({});
    });
}

void DBusInhibitor::releaseScreenSaver(uint cookie) {
    QDBusMessage call = QDBusMessage::createMethodCall(kScreenSaverService, kScreenSaverPath,
                                                       kScreenSaverService,
                                                       QStringLiteral("UnInhibit"));
    call << cookie;
    sessionBus_.asyncCall(call, kReplyTimeoutMs);  // nothing to do with the answer
}

void DBusInhibitor::whenAnswered(const QDBusPendingCall& call,
                                 std::function<void(const QDBusMessage&)> onReply) {
    auto* watcher = new QDBusPendingCallWatcher(call, &callContext_);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &callContext_,
                     [watcher, onReply = std::move(onReply)] {
                         watcher->deleteLater();
                         onReply(watcher->reply());
                     });
}

void DBusInhibitor::noteFirstAnswer(const QString& failed) {
    if (firstAnswersAwaited_ <= 0) {
        return;
    }
    if (!failed.isEmpty()) {
        firstFailures_.append(failed);
    }
    if (--firstAnswersAwaited_ == 0 && !firstFailures_.isEmpty() && onUnavailable_) {
        onUnavailable_(Status::failure(
            QStringLiteral("Cannot keep the computer awake: %1").arg(firstFailures_.join("; "))));
    }
}

}  // namespace platform
