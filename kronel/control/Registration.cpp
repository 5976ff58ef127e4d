// The self-registration entry points of the library and the Clock's class object.
#include "kronel/control/Clock.h"
#include "kronel/core/ClockMembers.h"
#include "kronel/core/ClockTypeLibrary.h"
#include "platform/component/ComponentHost.h"

#define KRONEL_EXPORT extern "C" __attribute__((visibility("default")))

namespace kronel {

namespace {

using namespace platform::component;

// The results a host understands (see Control.h), in the platform's customary values.
constexpr int kOk = 0;
constexpr int kFalse = 1;
constexpr int kClassNotAvailable = static_cast<int>(0x80040111);
constexpr int kRegistrationFailed = static_cast<int>(0x80040201);

class ClockFactory : public ClassFactory {
public:
    const TypeLibrary& typeLibrary() const override { return clockTypeLibrary(); }
    std::unique_ptr<Control> createInstance(Site& site, QWidget* parent) override {
        return std::make_unique<Clock>(site, parent);
    }
};

ClockFactory& clockFactory() {
    static ClockFactory factory;
    return factory;
}

}  // namespace

}  // namespace kronel

KRONEL_EXPORT int DllRegisterServer() {
    using namespace platform::component;
    const QString library = libraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    if (library.isEmpty()) {
        return kronel::kRegistrationFailed;
    }
    const platform::Status registered =
        ComponentRegistry().registerClass({QString::fromLatin1(kronel::kClockProgId),
                                           QString::fromLatin1(kronel::kClockClassId), library});
    return registered.ok() ? kronel::kOk : kronel::kRegistrationFailed;
}

KRONEL_EXPORT int DllUnregisterServer() {
    const platform::Status removed = platform::component::ComponentRegistry().unregisterClass(
        QString::fromLatin1(kronel::kClockProgId));
    return removed.ok() ? kronel::kOk : kronel::kRegistrationFailed;
}

KRONEL_EXPORT int DllGetClassObject(const char* classId,
                                    platform::component::ClassFactory** factory) {
    if (factory == nullptr) {
        return kronel::kClassNotAvailable;
    }
    *factory = nullptr;
    if (classId == nullptr || QString::fromUtf8(classId).compare(
                                  QLatin1String(kronel::kClockClassId), Qt::CaseInsensitive) != 0) {
        return kronel::kClassNotAvailable;
    }
    *factory = &kronel::clockFactory();
    return kronel::kOk;
}

KRONEL_EXPORT int DllCanUnloadNow() {
    return kronel::Clock::liveInstances() == 0 ? kronel::kOk : kronel::kFalse;
}

KRONEL_EXPORT const platform::component::VersionInfo* DllGetVersionInfo() {
    static const platform::component::VersionInfo info{
        QStringLiteral(KRONEL_VERSION),
        QStringLiteral("OCX per funzioni orario,cronometro,countdown,sveglia"), true};
    return &info;
}
