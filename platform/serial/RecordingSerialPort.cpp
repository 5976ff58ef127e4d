#include "platform/serial/RecordingSerialPort.h"

namespace platform {

RecordingSerialPort::RecordingSerialPort(std::function<qint64()> clock)
    : clock_(std::move(clock)) {}

void RecordingSerialPort::record(Event::Kind kind, const QByteArray& bytes) {
    events_.append({clock_(), kind, portNumber_, bytes});
}

Status RecordingSerialPort::setPortNumber(int number) {
    if (number < 1 || number > kMaxPortNumber) {
        return Status::failure(QStringLiteral("port number %1 is not between 1 and %2")
                                   .arg(number)
                                   .arg(kMaxPortNumber));
    }
    if (open_) {
        return Status::failure(QStringLiteral("COM%1 is open; close it first").arg(portNumber_));
    }
    portNumber_ = number;
    return Status::success();
}

Status RecordingSerialPort::setSettings(const QString& settings) {
    SerialSettings parsed;
    if (Status status = SerialSettings::parse(settings, &parsed); !status) {
        return status;
    }
    settingsText_ = settings;
    return Status::success();
}

Status RecordingSerialPort::open() {
    QString why;
    if (open_) {
        why = QStringLiteral("already open");
    } else if (unplugged_ || refusedPorts_.contains(portNumber_)) {
        why = QStringLiteral("no such device");
    }
    if (!why.isEmpty()) {
        record(Event::Kind::OpenFailed);
        return Status::failure(QStringLiteral("cannot open COM%1: %2").arg(portNumber_).arg(why));
    }
    open_ = true;
    record(Event::Kind::Opened);
    return Status::success();
}

Status RecordingSerialPort::close() {
    if (open_) {
        open_ = false;
        record(Event::Kind::Closed);
    }
    return Status::success();
}

Status RecordingSerialPort::write(const QByteArray& bytes) {
    if (!open_) {
        record(Event::Kind::WriteFailed, bytes);
        return Status::failure(QStringLiteral("COM%1 is not open").arg(portNumber_));
    }
    if (lineHeld_) {
        record(Event::Kind::WriteFailed, bytes);
        return Status::failure(QStringLiteral("COM%1 is not taking bytes").arg(portNumber_));
    }
    writes_.append({clock_(), bytes});
    record(Event::Kind::Wrote, bytes);
    return Status::success();
}

void RecordingSerialPort::clear() {
    writes_.clear();
    events_.clear();
}

void RecordingSerialPort::failOpenOf(int portNumber) {
    refusedPorts_.insert(portNumber);
}

void RecordingSerialPort::unplug() {
    unplugged_ = true;
    if (open_) {
        open_ = false;
        record(Event::Kind::Lost);
    }
}

void RecordingSerialPort::replug() {
    unplugged_ = false;
}

}  // namespace platform
