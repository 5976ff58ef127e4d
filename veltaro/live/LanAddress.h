#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

namespace veltaro::live {

// One network interface as the address choice sees it.
struct NetworkInterfaceInfo {
    QString name;  // "wlan0"
    bool up = false;
    bool running = false;
    bool loopback = false;
    QList<QHostAddress> addresses;
};

// The IPv4 addresses where the pilots' phones may reach the page, the likeliest first:
// those of the interface the default route leaves by (the network the machine is on,
// where a bridge for virtual machines or containers is not), then the others of the
// interfaces up and running, in the private ranges' order (192.168, 10, 172.16-31, any
// other); never a loopback or a link-local (169.254) one. Empty when there is no network.
QList<QHostAddress> pageAddresses(const QList<NetworkInterfaceInfo>& interfaces,
                                  const QString& defaultRouteInterface);

// The interface of the IPv4 default route in the kernel's routing table as
// /proc/net/route lists it (the one of least metric), or empty when there is none.
QString defaultRouteInterface(const QByteArray& procNetRoute);

// pageAddresses() of this machine's interfaces and default route now.
QList<QHostAddress> pageAddressesNow();

// "http://192.168.1.20:8080/"
QString pageAddress(const QHostAddress& address, quint16 port);

}  // namespace veltaro::live
