#pragma once

#include <QHostAddress>
#include <QString>

namespace veltaro::live {

// The machine's IPv4 address on the local network, where the pilots' phones reach it:
// the first address of an interface that is up, running and not the loopback, private
// ranges before others; the loopback address when there is none.
QHostAddress lanAddress();

// "http://192.168.1.20:8080/"
QString pageAddress(const QHostAddress& address, quint16 port);

}  // namespace veltaro::live
