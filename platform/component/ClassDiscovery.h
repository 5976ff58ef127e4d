#pragma once

#include <QString>
#include <QStringList>

#include "platform/component/ComponentHost.h"

namespace platform::component {

// Where a host found the library of a class it needs.
enum class ClassSource {
    Registry,          // this machine's registry named one that serves the class
    RegisteredNow,     // a library that came with the host, registered now
    UnregisteredOnly,  // a library that came with the host, which the registry could not take
    Missing,           // none: creating the class raises ComError
};

// Makes the class creatable through host, as a program that ships the library does
// at start-up. The library the registry names is used when it serves the class;
// otherwise the first of candidateLibraries that exists is registered or, when it
// cannot be, used by this host alone: a full disk, a read-only home or a registry
// entry for a file that is not the control must not keep the program from its own
// library. Reaching the class loads its library.
ClassSource findClass(ComponentHost& host, const QString& progId, const QString& classId,
                      const QStringList& candidateLibraries);

}  // namespace platform::component
