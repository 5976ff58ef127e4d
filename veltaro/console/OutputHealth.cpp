/*
 * Turns the state of the program's outputs into a list of words, levels and reasons for the
 * console to show. healthOf() walks the sources in a fixed order and adds a line for those that
 * are present, while small helpers judge a port and the disk. The free space is measured apart, by
 * freeBytesFor(), and passed in by the caller, so building the list does not itself query the
 * disk.
 */
#include "veltaro/console/OutputHealth.h"

#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include "platform/power/Inhibitor.h"
#include "platform/serial/SerialPort.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/time/Runtime.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro::console {
namespace {

using Level = OutputHealth::Level;

OutputHealth health(const QString& name, const QString& word, Level level, const QString& detail = {}) {
    return {name, word, level, detail};
}

// closedLevel: port 1 feeds the main board; port 2 is often left unused. An open port
// whose line refuses the messages shows nothing on its board: a fault on either.
OutputHealth portHealth(const QString& name, const platform::SerialPort& port,
                        const display::SerialDisplay* display, Level closedLevel) {
    if (!port.isOpen()) {
        return health(name, OutputHealth::tr("CHIUSA"), closedLevel);
    }
    // The display is optional: without one there is nobody to say that the line is stuck, and an
    // open port counts as Ok.
    if (display && display->lineStuck()) {
        return health(name, OutputHealth::tr("BLOCCATA"), Level::Fault,
                      OutputHealth::tr("la linea non accetta i messaggi"));
    }
    return health(name, OutputHealth::tr("APERTA"), Level::Ok);
}

OutputHealth diskHealth(qint64 freeBytes, const QString& folder) {
    const QString name = OutputHealth::tr("DISCO");
    // The C locale writes the figure the same way in whatever language the program speaks. The
    // traditional format divides by 1024 but writes MB, so 104857600 bytes read "100.0 MB".
    const QString left = QLocale::c().formattedDataSize(freeBytes, 1, QLocale::DataSizeTraditionalFormat);
    // The lower limit is tested first, since a nearly full disk is below both. With 100 MB free
    // the first test (32) fails and the second (256) holds, a Warning; exactly 256 MB is already
    // Ok.
    const Level level = freeBytes < kFullDiskBytes  ? Level::Fault
                        : freeBytes < kLowDiskBytes ? Level::Warning
                                                    : Level::Ok;
    return health(name, left, level, OutputHealth::tr("liberi in %1").arg(folder));
}

}  // namespace

// A counter supplied in the sources wins, and its answer is passed on even when empty; the file
// system is asked only without one. An empty result means the space is unknown, which is not the
// same as zero.
std::optional<qint64> freeBytesFor(const HealthSources& sources, const QString& file) {
    if (sources.freeBytes) {
        return sources.freeBytes(file);
    }
    // The folder is asked about, not the file, so the count does not depend on the file existing
    // yet.
    const QStorageInfo disk(QFileInfo(file).absolutePath());
    return disk.isValid() && disk.isReady() ? std::optional<qint64>(disk.bytesAvailable()) : std::nullopt;
}

QList<OutputHealth> healthOf(const HealthSources& sources,
                             const std::shared_ptr<contest::ContestStore>& store,
                             std::optional<qint64> storeFreeBytes) {
    QList<OutputHealth> all;
    if (sources.firstPort) {
        all.append(portHealth(OutputHealth::tr("PORTA 1"), *sources.firstPort, sources.firstDisplay,
                              Level::Fault));
    }
    if (sources.secondPort) {
        all.append(portHealth(OutputHealth::tr("PORTA 2"), *sources.secondPort, sources.secondDisplay,
                              Level::Warning));
    }
    if (sources.sound) {
        const QString sound = OutputHealth::tr("AUDIO");
        const std::optional<bool> reachable = sources.sound->serverReachable();
        // Three answers, not two: an empty one means the sound server has not been tried yet, a
        // Warning, while false is a Fault because the signals will not be heard.
        all.append(!reachable  ? health(sound, OutputHealth::tr("NON PROVATO"), Level::Warning)
                   : *reachable ? health(sound, OutputHealth::tr("PRONTO"), Level::Ok)
                                : health(sound, OutputHealth::tr("ASSENTE"), Level::Fault,
                                         OutputHealth::tr("il server del suono non risponde: i segnali non suonano")));
    }
    if (sources.runtime) {
        // Here an empty answer adds no line at all, unlike the sound above.
        if (const std::optional<bool> realtime = sources.runtime->engineRealtime()) {
            const QString priority = OutputHealth::tr("PRIORITÀ");
            all.append(*realtime ? health(priority, OutputHealth::tr("ALTA"), Level::Ok,
                                          sources.runtime->scheduling())
                                 : health(priority, OutputHealth::tr("NORMALE"), Level::Warning,
                                          sources.runtime->scheduling()));
        }
    }
    if (sources.livePage) {
        const QString page = OutputHealth::tr("PAGINA");
        all.append(sources.livePage->isRunning()
                       ? health(page, OutputHealth::tr("%1 CLIENT").arg(sources.livePage->clientCount()),
                                Level::Ok)
                       : health(page, OutputHealth::tr("SPENTA"), Level::Warning));
    }
    // This line is there whatever the sources hold, as having no contest open is itself worth a
    // Warning.
    const QString contest = OutputHealth::tr("GARA");
    if (store) {
        const contest::ContestStore::WriteState writing = store->writeState();
        all.append(writing.problem.isEmpty()
                       ? health(contest, OutputHealth::tr("SALVATA"), Level::Ok)
                       : health(contest, OutputHealth::tr("NON SALVATO"), Level::Fault, writing.problem));
        // The disk line needs both an open store and a known count; an unknown count leaves it out
        // instead of showing zero, which would read as a Fault.
        if (storeFreeBytes) {
            all.append(diskHealth(*storeFreeBytes, QFileInfo(store->path()).absolutePath()));
        }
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
