#pragma once

// One Clock for a whole fuzzing run, created the way hosts create it: through the
// component host from the built library in a private registry, on virtual time with
// scripted message boxes. Inputs reuse the instance, so each must set what it relies on.

#include <QApplication>
#include <QTemporaryDir>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>

#include "BrokenRule.h"
#include "kronel/host/ClockProxy.h"
#include "platform/component/ComError.h"
#include "platform/component/ComponentHost.h"
#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"

#ifndef KRONEL_LIBRARY_PATH
#error "KRONEL_LIBRARY_PATH must name the built control library"
#endif

namespace kronel::fuzzing {

using platform::component::ComError;
using platform::component::DispId;

using ::fuzzing::fail;

struct FuzzClock {
    FuzzClock() : dialogs(&runtime) {
        const platform::Status registered = host.registerLibrary(KRONEL_LIBRARY_PATH);
        if (!registered.ok()) {
            fail("the control library registers", registered.reason());
        }
        ClockProxy::Options options;
        options.onPropertyChanged = [this](const QString& name) { notifications.append(name); };
        proxy = std::make_unique<ClockProxy>(host, runtime, dialogs, &parent, options);
    }

    QVariant get(DispId id) { return proxy->get(id); }
    // The error number a let raises, or nothing; the description goes to lastError.
    std::optional<int> put(DispId id, const QVariant& value) {
        try {
            proxy->put(id, value);
        } catch (const ComError& error) {
            lastError = error.description();
            return error.number();
        }
        return std::nullopt;
    }
    void call(DispId id) { proxy->call(id); }
    QString text(DispId id) { return get(id).toString(); }

    platform::SimulatedRuntime runtime;
    platform::ScriptedDialogs dialogs;
    platform::component::ComponentHost host;
    QWidget parent;
    std::unique_ptr<ClockProxy> proxy;
    QStringList notifications;
    QString lastError;
};

// The application and the Clock, made on the first input (after libFuzzer has parsed
// its own arguments) and kept for the run. The registry is private to the run.
inline FuzzClock& fuzzClock() {
    static int argc = 1;
    static char name[] = "kronel-fuzz";
    static char* argv[] = {name, nullptr};
    static QTemporaryDir registryDir;
    static FuzzClock* clock = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("COMPONENT_REGISTRY", registryDir.filePath("registry.ini").toLocal8Bit());
        new QApplication(argc, argv);
        return new FuzzClock();
    }();
    // Nothing of one input is kept for the next; what Qt posted (repaints, deferred
    // deletions) is handled as the event loop of a host would.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock->notifications.clear();
    clock->lastError.clear();
    return *clock;
}

}  // namespace kronel::fuzzing
