#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QStringList>
#include <optional>

#include "platform/power/Inhibitor.h"

class QDBusPendingCall;

namespace platform {

// The desktop's services on D-Bus: org.freedesktop.ScreenSaver on the session bus (a
// cookie held while inhibited) and logind's Manager on the system bus (a "sleep:idle"
// block lock, a file descriptor held open while inhibited and closed to release). Every
// call is asynchronous; a reply that comes after release() is let go at once. When a
// service is missing or refuses, the first inhibit() reports it once, when both have
// answered, and the program runs as it would with them.
class DBusInhibitor : public Inhibitor {
public:
    // The buses are the desktop's unless a test gives its own.
    explicit DBusInhibitor(QString applicationName,
                           QDBusConnection sessionBus = QDBusConnection::sessionBus(),
                           QDBusConnection systemBus = QDBusConnection::systemBus());
    ~DBusInhibitor() override;

    DBusInhibitor(const DBusInhibitor&) = delete;
    DBusInhibitor& operator=(const DBusInhibitor&) = delete;

    void inhibit(const QString& reason) override;
    void release() override;
    bool isInhibited() const override;
    void setOnUnavailable(Unavailable onUnavailable) override;

    // Whether the screen saver's cookie and logind's lock are held: their answers have
    // come, and inhibit() still stands.
    bool holdsScreenSaver() const { return screenSaverCookie_.has_value(); }
    bool holdsSleepLock() const { return sleepLock_.isValid(); }

    // How long a service may take to answer before it counts as missing.
    static constexpr int kReplyTimeoutMs = 5000;

private:
    void inhibitScreenSaver(const QString& reason);
    void inhibitSleep(const QString& reason);
    void releaseScreenSaver(uint cookie);
    // Calls onReply with the reply once it comes, unless this inhibitor is gone by then.
    void whenAnswered(const QDBusPendingCall& call,
                      std::function<void(const QDBusMessage&)> onReply);
    // One service's answer to the first inhibit(): failed names it, and the report goes
    // out once both have answered.
    void noteFirstAnswer(const QString& failed);

    QString applicationName_;
    QDBusConnection sessionBus_;
    QDBusConnection systemBus_;
    QObject callContext_;  // parent of the pending calls' watchers
    bool inhibited_ = false;
    // Counts inhibit() calls, so that a reply knows whether its request still stands.
    quint64 generation_ = 0;
    std::optional<uint> screenSaverCookie_;
    QDBusUnixFileDescriptor sleepLock_;
    Unavailable onUnavailable_;
    int firstAnswersAwaited_ = -1;  // -1: the first inhibit() has not been made yet
    QStringList firstFailures_;
};

}  // namespace platform
