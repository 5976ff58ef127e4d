#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Inhibitor;
class Runtime;
class SerialPort;
class SoundPlayer;
}  // namespace platform

namespace veltaro::contest {
class ContestStore;
}
namespace veltaro::display {
class SerialDisplay;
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
    // The displays that write the ports: whether their line takes the messages.
    const display::SerialDisplay* firstDisplay = nullptr;
    const display::SerialDisplay* secondDisplay = nullptr;
    const platform::SoundPlayer* sound = nullptr;
    // The engine's scheduling.
    const platform::Runtime* runtime = nullptr;
    // The bytes free on the disk that holds the file; empty: the file system's own count.
    std::function<std::optional<qint64>(const QString& file)> freeBytes;
};

// Below these the disk that holds the store is low (a warning) or about to refuse its
// writes (a fault): a day writes a few megabytes, a backup a copy of the store.
inline constexpr qint64 kLowDiskBytes = 256LL << 20;
inline constexpr qint64 kFullDiskBytes = 32LL << 20;

// The bytes free for the store's file, as sources count them.
std::optional<qint64> freeBytesFor(const HealthSources& sources, const QString& file);

// What those parts expose now, the store's writing (NON SALVATO with the reason as its
// detail while it cannot write) and storeFreeBytes, the space left beside it.
QList<OutputHealth> healthOf(const HealthSources& sources,
                             const std::shared_ptr<contest::ContestStore>& store,
                             std::optional<qint64> storeFreeBytes);

}  // namespace veltaro::console
