#include "veltaro/console/OutputHealth.h"

#include "platform/power/Inhibitor.h"
#include "platform/serial/SerialPort.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro::console {
namespace {

using Level = OutputHealth::Level;

// closedLevel: port 1 feeds the main board; port 2 is often left unused.
OutputHealth portHealth(const QString& name, const platform::SerialPort& port, Level closedLevel) {
    return port.isOpen() ? OutputHealth{name, QStringLiteral("APERTA"), Level::Ok}
                         : OutputHealth{name, QStringLiteral("CHIUSA"), closedLevel};
}

}  // namespace

QList<OutputHealth> healthOf(const HealthSources& sources,
                             const std::shared_ptr<contest::ContestStore>& store) {
    QList<OutputHealth> health;
    if (sources.firstPort) {
        health.append(portHealth(QStringLiteral("PORTA 1"), *sources.firstPort, Level::Fault));
    }
    if (sources.secondPort) {
        health.append(portHealth(QStringLiteral("PORTA 2"), *sources.secondPort, Level::Warning));
    }
    if (sources.livePage) {
        health.append(sources.livePage->isRunning()
                          ? OutputHealth{QStringLiteral("PAGINA"),
                                         QStringLiteral("%1 CLIENT").arg(sources.livePage->clientCount()),
                                         Level::Ok}
                          : OutputHealth{QStringLiteral("PAGINA"), QStringLiteral("SPENTA"),
                                         Level::Warning});
    }
    if (store) {
        const contest::ContestStore::WriteState writing = store->writeState();
        health.append(writing.problem.isEmpty()
                          ? OutputHealth{QStringLiteral("GARA"), QStringLiteral("SALVATA"), Level::Ok}
                          : OutputHealth{QStringLiteral("GARA"), QStringLiteral("NON SALVATO"),
                                         Level::Fault});
    } else {
        health.append({QStringLiteral("GARA"), QStringLiteral("NESSUNA"), Level::Warning});
    }
    if (sources.keepAwake) {
        health.append(sources.keepAwake->isInhibited()
                          ? OutputHealth{QStringLiteral("VEGLIA"), QStringLiteral("ATTIVA"), Level::Ok}
                          : OutputHealth{QStringLiteral("VEGLIA"), QStringLiteral("NO"),
                                         Level::Warning});
    }
    return health;
}

}  // namespace veltaro::console
