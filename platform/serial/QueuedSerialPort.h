#pragma once

#include <optional>

#include "platform/serial/SerialPort.h"
#include "platform/time/Runtime.h"

namespace platform {

// A serial port that belongs to another thread (the engine, which writes the displays'
// messages), operated from this one: each operation runs on the port's queue and returns
// its result. For the operator's rare choices (open, close, a port number), never for
// the messages themselves.
class QueuedSerialPort : public SerialPort {
public:
    QueuedSerialPort(SerialPort& port, WorkQueue& queue) : port_(port), queue_(queue) {}

private:
    template <typename Operation>
    auto on(Operation operation) const {
        std::optional<decltype(operation())> result;
        queue_.call([&] { result.emplace(operation()); });
        return *std::move(result);
    }

public:
    Status setPortNumber(int number) override {
        return on([&] { return port_.setPortNumber(number); });
    }
    int portNumber() const override {
        return on([&] { return port_.portNumber(); });
    }
    Status setSettings(const QString& settings) override {
        return on([&] { return port_.setSettings(settings); });
    }
    QString settings() const override {
        return on([&] { return port_.settings(); });
    }
    Status open() override {
        return on([&] { return port_.open(); });
    }
    Status close() override {
        return on([&] { return port_.close(); });
    }
    bool isOpen() const override {
        return on([&] { return port_.isOpen(); });
    }
    Status write(const QByteArray& bytes) override {
        return on([&] { return port_.write(bytes); });
    }

private:

    SerialPort& port_;
    WorkQueue& queue_;
};

}  // namespace platform
