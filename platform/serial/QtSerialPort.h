#pragma once

#include <QSerialPort>

#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialSettings.h"

namespace platform {

// A serial port on QSerialPort, write-only (nothing is ever read back).
//
// Port number n (1 to kMaxPortNumber) names the device in
// the environment variable VELTARO_COM<n> when it is set, and /dev/ttyS<n-1> otherwise:
// COM1 is /dev/ttyS0, the first on-board port, as under Windows. A USB adapter
// (/dev/ttyUSB0) or a pseudo-terminal is chosen through the variable.
class QtSerialPort : public SerialPort {
public:
    // The device that port number n opens.
    static QString devicePathFor(int portNumber);

    Status setPortNumber(int number) override;
    int portNumber() const override { return portNumber_; }
    Status setSettings(const QString& settings) override;
    QString settings() const override { return settingsText_; }
    Status open() override;
    Status close() override;
    bool isOpen() const override { return port_.isOpen(); }
    // Hands the bytes to the device without waiting. A line that is not taking bytes
    // (the far end stopped reading, or flow control holds it) fails the write and drops
    // the message, so that no backlog of stale messages builds up; the port stays open.
    // A device that has gone away fails the write and closes the port, so that a later
    // open can work.
    Status write(const QByteArray& bytes) override;

private:
    QString describe() const;
    Status apply(const SerialSettings& settings);
    // Writes what the device takes now and removes it from the front of bytes.
    Status writeWithoutWaiting(QByteArray& bytes);

    QSerialPort port_;
    int portNumber_ = 1;
    QString settingsText_ = QStringLiteral("9600,n,8,1");
    SerialSettings settings_;  // the defaults are those of settingsText_
    // The tail of the last message, when the line took only its head.
    QByteArray unsent_;
};

}  // namespace platform
