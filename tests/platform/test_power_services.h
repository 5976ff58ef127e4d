#pragma once

// A private message bus and stand-ins of the desktop's services on it, for the tests of
// keeping the computer awake.

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <unistd.h>

namespace platform::testpower {

// dbus-daemon on a socket in a folder of its own, with a policy that lets anyone own any
// name and no services to start: only what a test registers is there.
class PrivateBus {
public:
    PrivateBus() {
        const QString config = folder_.filePath("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            return;
        }
        file.write(QStringLiteral(
                       "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                       "<auth>EXTERNAL</auth><policy context=\"default\">"
                       "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                       "<allow own=\"*\"/></policy></busconfig>")
                       .arg(folder_.path())
                       .toUtf8());
        file.close();
        daemon_.start("dbus-daemon", {"--config-file=" + config, "--nofork", "--print-address"});
        // The daemon's first line is its address, once it listens.
        while (daemon_.waitForReadyRead(10000) && !daemon_.canReadLine()) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }

    // Empty when the daemon did not start.
    const QString& address() const { return address_; }

    // A connection of its own to the bus, under that name.
    QDBusConnection connect(const QString& name) const {
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

// org.freedesktop.ScreenSaver: logs "Inhibit <app>: <reason> -> <cookie>" and
// "UnInhibit <cookie>".
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList calls;

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        const uint cookie = nextCookie_++;
        calls.append(QStringLiteral("Inhibit %1: %2 -> %3").arg(application, reason).arg(cookie));
        return cookie;
    }
    void UnInhibit(uint cookie) { calls.append(QStringLiteral("UnInhibit %1").arg(cookie)); }

private:
    uint nextCookie_ = 41;
};

// logind's Manager: hands out the write end of a pipe as the lock, so that a test sees
// on the read end when every copy of the lock is closed.
class FakeLoginManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    ~FakeLoginManager() override {
        if (readEnd >= 0) {
            ::close(readEnd);
        }
    }

    QStringList calls;
    int readEnd = -1;

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        calls.append(QStringLiteral("Inhibit %1 %2: %3 %4").arg(what, who, why, mode));
        int ends[2];
        if (::pipe(ends) != 0) {
            return {};
        }
        readEnd = ends[0];
        QDBusUnixFileDescriptor lock(ends[1]);  // a copy of its own
        ::close(ends[1]);
        return lock;
    }
};

}  // namespace platform::testpower
