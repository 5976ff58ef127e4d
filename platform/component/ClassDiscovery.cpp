#include "platform/component/ClassDiscovery.h"

#include <QFileInfo>

namespace platform::component {

ClassSource findClass(ComponentHost& host, const QString& progId, const QString& classId,
                      const QStringList& candidateLibraries) {
    if (host.typeLibrary(progId).ok()) {
        return ClassSource::Registry;
    }
    for (const QString& candidate : candidateLibraries) {
        const QFileInfo library(candidate);
        if (!library.isFile()) {
            continue;
        }
        // Tried before it is registered: a file of that name need not be the control.
        host.useUnregistered({progId, classId, library.canonicalFilePath()});
        if (!host.typeLibrary(progId).ok()) {
            continue;
        }
        return host.registerLibrary(library.canonicalFilePath()).ok()
                   ? ClassSource::RegisteredNow
                   : ClassSource::UnregisteredOnly;
    }
    return ClassSource::Missing;
}

}  // namespace platform::component
