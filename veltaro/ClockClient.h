#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

#include "platform/component/ComponentHost.h"

class QWidget;

namespace veltaro {

// One Clock control as this program uses it. The control is created through the
// component host by its programmatic identifier and restored from the property
// set saved with the window; every call goes by member id, the way a host
// compiled against the control's type information binds to it. Errors the
// control raises reach the caller as platform::component::ComError.
class ClockClient {
public:
    static constexpr const char* kProgId = "Kronel.Clock";
    static constexpr const char* kClassId = "{8C4B2E61-3F0A-4D7B-9E15-6A2C1D0F4B37}";

    // Raises ComError when the class is not registered or cannot be created.
    ClockClient(platform::component::ComponentHost& host, platform::Runtime& runtime,
                platform::Dialogs& dialogs, QWidget* parent,
                const platform::component::PropertyBag& saved);
    ~ClockClient();

    ClockClient(const ClockClient&) = delete;
    ClockClient& operator=(const ClockClient&) = delete;

    QWidget* widget() const;

    void stringToClock(const QString& clockText);
    QString clockToString() const;
    void setImpostaCountReverse(const QString& clockText);
    void cronoStart();
    void cronoStop();

    // Called when the operator clicks one of the clock's cells (its Click event),
    // after any edit of the digit under the mouse.
    void setOnClick(std::function<void()> onClick);

private:
    QVariant invoke(platform::component::DispId member, platform::component::InvokeKind kind,
                    QVariantList arguments = {}) const;

    platform::component::HostSite site_;
    std::function<void()> onClick_;
    std::unique_ptr<platform::component::Control> control_;
};

}  // namespace veltaro
