#include "veltaro/live/LanAddress.h"

#include <QNetworkInterface>

namespace veltaro::live {

namespace {

bool isPrivate(const QHostAddress& address) {
    return address.isInSubnet(QHostAddress(QStringLiteral("10.0.0.0")), 8) ||
           address.isInSubnet(QHostAddress(QStringLiteral("172.16.0.0")), 12) ||
           address.isInSubnet(QHostAddress(QStringLiteral("192.168.0.0")), 16);
}

}  // namespace

QHostAddress lanAddress() {
    QHostAddress other;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) ||
            !flags.testFlag(QNetworkInterface::IsRunning) ||
            flags.testFlag(QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol) {
                continue;
            }
            if (isPrivate(address)) {
                return address;
            }
            if (other.isNull()) {
                other = address;
            }
        }
    }
    return other.isNull() ? QHostAddress(QHostAddress::LocalHost) : other;
}

QString pageAddress(const QHostAddress& address, quint16 port) {
    return QStringLiteral("http://%1:%2/").arg(address.toString()).arg(port);
}

}  // namespace veltaro::live
