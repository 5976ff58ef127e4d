#include "platform/serial/QtSerialPort.h"

#include <QtGlobal>
#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

QString QtSerialPort::devicePathFor(int portNumber) {
    const QByteArray variable = "VELTARO_COM" + QByteArray::number(portNumber);
    const QString chosen = qEnvironmentVariable(variable.constData());
    if (!chosen.isEmpty()) {
        return chosen;
    }
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

QString QtSerialPort::describe() const {
    return QStringLiteral("COM%1 (%2)").arg(portNumber_).arg(devicePathFor(portNumber_));
}

Status QtSerialPort::setPortNumber(int number) {
    if (number < 1 || number > kMaxPortNumber) {
        return Status::failure(QStringLiteral("port number %1 is not between 1 and %2")
                                   .arg(number)
                                   .arg(kMaxPortNumber));
    }
    if (isOpen()) {
        return Status::failure(QStringLiteral("%1 is open; close it first").arg(describe()));
    }
    portNumber_ = number;
    return Status::success();
}

Status QtSerialPort::setSettings(const QString& settings) {
    SerialSettings parsed;
    if (Status status = SerialSettings::parse(settings, &parsed); !status) {
        return status;
    }
    if (isOpen()) {
        if (Status applied = apply(parsed); !applied) {
            (void)apply(settings_);
            return applied;
        }
    }
    settings_ = parsed;
    settingsText_ = settings;
    return Status::success();
}

Status QtSerialPort::apply(const SerialSettings& settings) {
    const bool applied = port_.setBaudRate(settings.baudRate) && port_.setParity(settings.parity) &&
                         port_.setDataBits(settings.dataBits) &&
                         port_.setStopBits(settings.stopBits);
    if (!applied) {
        const QString why = port_.errorString();
        port_.clearError();
        return Status::failure(QStringLiteral("%1 refused the settings: %2").arg(describe(), why));
    }
    return Status::success();
}

Status QtSerialPort::open() {
    if (isOpen()) {
        return Status::failure(QStringLiteral("%1 is already open").arg(describe()));
    }
    port_.setPortName(devicePathFor(portNumber_));
    // Before the open these only record the settings; the open applies them.
    (void)apply(settings_);
    if (!port_.open(QIODevice::WriteOnly)) {
        QString why;
        switch (port_.error()) {
            case QSerialPort::DeviceNotFoundError:
                why = QStringLiteral("no such device");
                break;
            case QSerialPort::PermissionError:
                why = QStringLiteral("in use by another program, or access denied");
                break;
            default:
                why = port_.errorString();
                break;
        }
        port_.clearError();
        return Status::failure(QStringLiteral("cannot open %1: %2").arg(describe(), why));
    }
    // One program per port, whatever lock folder each finds for Qt's lock file: the
    // device itself locked (flock, which a second copy of the program meets, root or not)
    // and opened exclusively (TIOCEXCL, which other programs meet).
    if (::flock(int(port_.handle()), LOCK_EX | LOCK_NB) != 0) {
        port_.close();
        port_.clearError();
        return Status::failure(
            QStringLiteral("cannot open %1: in use by another program").arg(describe()));
    }
    (void)::ioctl(int(port_.handle()), TIOCEXCL);
    // Modem-line requests fail on a pseudo-terminal without harming the port, and bytes
    // queued before the open must not reach the display.
    port_.clear();
    port_.clearError();
    return Status::success();
}

Status QtSerialPort::close() {
    unsent_.clear();
    if (isOpen()) {
        port_.close();
    }
    port_.clearError();
    return Status::success();
}

Status QtSerialPort::write(const QByteArray& bytes) {
    if (!isOpen()) {
        return Status::failure(QStringLiteral("%1 is not open").arg(describe()));
    }
    // The rest of a message the line took only in part goes first, so that the far
    // end never sees a torn message run into the next one.
    if (!unsent_.isEmpty()) {
        if (Status status = writeWithoutWaiting(unsent_); !status) {
            return status;
        }
    }
    if (unsent_.isEmpty()) {
        unsent_ = bytes;
        if (Status status = writeWithoutWaiting(unsent_); !status) {
            return status;
        }
        if (unsent_.size() < bytes.size()) {
            return Status::success();
        }
        unsent_.clear();
    }
    return Status::failure(
        QStringLiteral("%1 is not taking bytes; the message is dropped").arg(describe()));
}

Status QtSerialPort::writeWithoutWaiting(QByteArray& bytes) {
    // Straight to the descriptor, which QSerialPort opens non-blocking: its own write
    // buffer would keep every message the line refuses and send them all, stale, once
    // the line takes bytes again.
    ssize_t written;
    do {
        written = ::write(port_.handle(), bytes.constData(), size_t(bytes.size()));
    } while (written < 0 && errno == EINTR);
    if (written >= 0) {
        bytes.remove(0, qsizetype(written));
        return Status::success();
    }
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK) {
        return Status::success();
    }
    const QString why = QString::fromLocal8Bit(std::strerror(error));
    (void)close();
    return Status::failure(QStringLiteral("write to %1 failed: %2").arg(describe(), why));
}

}  // namespace platform
