// Creates a Clock through the installed proxy from the installed library and reads
// and writes it by member id. Prints what it read; exits non-zero on any mismatch.
#include <QApplication>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>

#include "kronel/host/ClockProxy.h"
#include "platform/component/ComError.h"
#include "platform/component/ComponentHost.h"
#include "platform/time/QtRuntime.h"
#include "platform/ui/QtDialogs.h"

namespace {

int failures = 0;

void expect(const char* what, const QVariant& actual, const QVariant& expected) {
    const bool same = actual == expected;
    std::printf("%s %s = %s\n", same ? "ok" : "MISMATCH", what, qPrintable(actual.toString()));
    failures += same ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    platform::QtRuntime runtime;
    platform::QtDialogs dialogs;
    platform::component::ComponentHost host;

    // The Clock is registered on first use, from the library the package names.
    const platform::Status registered = host.registerLibrary(KRONEL_CONTROL_LIBRARY);
    if (!registered.ok()) {
        std::printf("cannot register %s: %s\n", KRONEL_CONTROL_LIBRARY,
                    qPrintable(registered.reason()));
        return 1;
    }
    const auto entry =
        platform::component::ComponentRegistry().find(QString::fromLatin1(kronel::kClockProgId));
    expect("registered library", entry ? QFileInfo(entry->libraryPath).canonicalFilePath() : "",
           QFileInfo(KRONEL_CONTROL_LIBRARY).canonicalFilePath());

    QWidget window;
    try {
        kronel::ClockProxy clock(host, runtime, dialogs, &window);
        expect("Tipo", clock.get(kronel::member::Tipo), 1);
        clock.setImpostaCountReverse(QStringLiteral("00.10.00"));
        expect("ImpostaCountReverse", clock.get(kronel::member::ImpostaCountReverse),
               QStringLiteral("00.10.00"));
        expect("ClockToString", clock.clockToString(), QStringLiteral("00.00.00"));
    } catch (const platform::component::ComError& error) {
        std::printf("error %d: %s\n", error.number(), qPrintable(error.description()));
        return 1;
    }
    return failures == 0 ? 0 : 1;
}
