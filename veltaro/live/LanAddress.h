#pragma once

#include <QHostAddress>
#include <QString>

namespace veltaro::live {

// The machine's IPv4 address on the local network, where the pilots' phones reach it:
// of the interfaces that are up, running and not the loopback, the address in the most
// likely private range (192.168, then 10, then 172.16-31, then any); the loopback
// address when there is none.
QHostAddress lanAddress();

// "http://192.168.1.20:8080/"
QString pageAddress(const QHostAddress& address, quint16 port);

}  // namespace veltaro::live
