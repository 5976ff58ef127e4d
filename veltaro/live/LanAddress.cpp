#include "veltaro/live/LanAddress.h"

#include <QNetworkInterface>

namespace veltaro::live {

namespace {

// Which address the phones most likely share: a home or club router's 192.168.x.x first,
// then 10.x.x.x, then 172.16-31.x.x (also where container bridges live), then any other.
int preference(const QHostAddress& address) {
    if (address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16)) {
        return 0;
    }
    if (address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8)) {
        return 1;
    }
    if (address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12)) {
        return 2;
    }
    return 3;
}

}  // namespace

QHostAddress lanAddress() {
    QHostAddress best(QHostAddress::LocalHost);
    int bestPreference = 4;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol &&
                preference(address) < bestPreference) {
                best = address;
                bestPreference = preference(address);
            }
        }
    }
    return best;
}

QString pageAddress(const QHostAddress& address, quint16 port) {
    return QStringLiteral("http://%1:%2/").arg(address.toString()).arg(port);
}

}  // namespace veltaro::live
