#pragma once

#include <QList>
#include <QSet>
#include <functional>

#include "platform/serial/SerialPort.h"
#include "platform/serial/SerialSettings.h"

namespace platform {

// A serial port for tests: logs what the program does with it, with the time, and
// can be told to refuse an open or to lose its device.
class RecordingSerialPort : public SerialPort {
public:
    struct Write {
        qint64 atMs;
        QByteArray bytes;

        bool operator==(const Write&) const = default;
    };

    struct Event {
        enum class Kind {
            Opened,       // open() succeeded
            OpenFailed,   // open() was refused
            Closed,       // close() closed an open port
            Wrote,        // write() delivered bytes
            WriteFailed,  // write() was refused; bytes holds what was offered
            Lost,         // the device vanished under an open port, which closed it
        };
        qint64 atMs;
        Kind kind;
        int portNumber;
        QByteArray bytes;

        bool operator==(const Event&) const = default;
    };

    explicit RecordingSerialPort(std::function<qint64()> clock);

    Status setPortNumber(int number) override;
    int portNumber() const override { return portNumber_; }
    Status setSettings(const QString& settings) override;
    QString settings() const override { return settingsText_; }
    Status open() override;
    Status close() override;
    bool isOpen() const override { return open_; }
    Status write(const QByteArray& bytes) override;

    // Successful writes only.
    const QList<Write>& writes() const { return writes_; }
    // Everything, in order.
    const QList<Event>& events() const { return events_; }
    void clear();

    // From now on, opening that port number fails, as for a port that is missing.
    void failOpenOf(int portNumber);
    // The device goes away: an open port is closed (a Lost event), writes fail and
    // opens fail until replug().
    void unplug();
    void replug();
    // The line takes no bytes (the far end stopped reading): writes fail while the port
    // stays open, as a real port's do then; until held is false.
    void holdLine(bool held) { lineHeld_ = held; }

private:
    void record(Event::Kind kind, const QByteArray& bytes = {});

    std::function<qint64()> clock_;
    int portNumber_ = 1;
    QString settingsText_ = QStringLiteral("9600,n,8,1");
    bool open_ = false;
    bool unplugged_ = false;
    bool lineHeld_ = false;
    QSet<int> refusedPorts_;
    QList<Write> writes_;
    QList<Event> events_;
};

}  // namespace platform
