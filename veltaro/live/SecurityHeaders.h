#pragma once

#include <QByteArray>
#include <QList>
#include <utility>

namespace veltaro::live {

// The headers every answer of the live page carries, the page and its assets as much as
// a 404, a 431 or a 503: nothing kept by a cache or a proxy, no type guessed, nothing
// loaded or framed from elsewhere, nothing told of where a phone came from. The page's
// inline start-up script (the one that reloads a page whose script or style did not
// come) is allowed by its hash alone.
QList<std::pair<QByteArray, QByteArray>> securityHeaders();

}  // namespace veltaro::live
