#pragma once

#include "platform/component/TypeLibrary.h"

namespace kronel {

// What a host learns about the Clock class without creating one: the _Clock members,
// the __Clock events and the enumerations Tipox and Fuso.
const platform::component::TypeLibrary& clockTypeLibrary();

}  // namespace kronel
