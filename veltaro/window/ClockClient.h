#pragma once

#include "kronel/host/ClockProxy.h"

namespace veltaro {

// One Clock control as this program uses it: created through the component host and
// restored from the property set saved with the window, every call by member id.
// Errors the control raises reach the caller as platform::component::ComError.
class ClockClient : public kronel::ClockProxy {
public:
    using ClockProxy::ClockProxy;
};

}  // namespace veltaro
