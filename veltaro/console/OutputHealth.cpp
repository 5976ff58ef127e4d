#include "veltaro/console/OutputHealth.h"

#include "platform/power/Inhibitor.h"
#include "platform/serial/SerialPort.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro::console {
namespace {

using Level = OutputHealth::Level;

OutputHealth health(const QString& name, const QString& word, Level level, const QString& detail = {}) {
    return {name, word, level, detail};
}

// closedLevel: port 1 feeds the main board; port 2 is often left unused.
OutputHealth portHealth(const QString& name, const platform::SerialPort& port, Level closedLevel) {
    return port.isOpen() ? health(name, OutputHealth::tr("APERTA"), Level::Ok)
                         : health(name, OutputHealth::tr("CHIUSA"), closedLevel);
}

}  // namespace

QList<OutputHealth> healthOf(const HealthSources& sources,
                             const std::shared_ptr<contest::ContestStore>& store) {
    QList<OutputHealth> all;
    if (sources.firstPort) {
        all.append(portHealth(OutputHealth::tr("PORTA 1"), *sources.firstPort, Level::Fault));
    }
    if (sources.secondPort) {
        all.append(portHealth(OutputHealth::tr("PORTA 2"), *sources.secondPort, Level::Warning));
    }
    if (sources.livePage) {
        const QString page = OutputHealth::tr("PAGINA");
        all.append(sources.livePage->isRunning()
                       ? health(page, OutputHealth::tr("%1 CLIENT").arg(sources.livePage->clientCount()),
                                Level::Ok)
                       : health(page, OutputHealth::tr("SPENTA"), Level::Warning));
    }
    const QString contest = OutputHealth::tr("GARA");
    if (store) {
        const contest::ContestStore::WriteState writing = store->writeState();
        all.append(writing.problem.isEmpty()
                       ? health(contest, OutputHealth::tr("SALVATA"), Level::Ok)
                       : health(contest, OutputHealth::tr("NON SALVATO"), Level::Fault, writing.problem));
    } else {
        all.append(health(contest, OutputHealth::tr("NESSUNA"), Level::Warning));
    }
    if (sources.keepAwake) {
        const QString keepAwake = OutputHealth::tr("VEGLIA");
        all.append(sources.keepAwake->isInhibited() ? health(keepAwake, OutputHealth::tr("ATTIVA"), Level::Ok)
                                                    : health(keepAwake, OutputHealth::tr("NO"), Level::Warning));
    }
    return all;
}

}  // namespace veltaro::console
