#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <memory>

namespace platform {
class Inhibitor;
class SerialPort;
}  // namespace platform

namespace veltaro::contest {
class ContestStore;
}
namespace veltaro::live {
class LiveDisplayServer;
}

namespace veltaro::console {

// How one output of the program stands, as a word and a level that gives it its colour.
struct OutputHealth {
    enum class Level { Ok, Warning, Fault };
    QString name;    // "PORTA 1"
    QString word;    // "APERTA"
    Level level = Level::Ok;
    QString detail;  // the reason, for the tooltip
    bool operator==(const OutputHealth&) const = default;

    Q_DECLARE_TR_FUNCTIONS(veltaro::console::OutputHealth)
};

// The parts whose state the console shows; any may be absent.
struct HealthSources {
    const platform::SerialPort* firstPort = nullptr;
    const platform::SerialPort* secondPort = nullptr;
    const live::LiveDisplayServer* livePage = nullptr;
    const platform::Inhibitor* keepAwake = nullptr;
};

// What those parts expose now, and the store's writing: NON SALVATO with the reason as its
// detail while it cannot write.
QList<OutputHealth> healthOf(const HealthSources& sources,
                             const std::shared_ptr<contest::ContestStore>& store);

}  // namespace veltaro::console
