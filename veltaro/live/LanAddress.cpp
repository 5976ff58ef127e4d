#include "veltaro/live/LanAddress.h"

#include <QFile>
#include <QNetworkInterface>
#include <algorithm>
#include <limits>

namespace veltaro::live {

namespace {

// Which address the phones most likely share: a home or club router's 192.168.x.x first,
// then 10.x.x.x, then 172.16-31.x.x (also where container bridges live), then any other.
int rangePreference(const QHostAddress& address) {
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

bool reachableByPhones(const QHostAddress& address) {
    return address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback() &&
           !address.isInSubnet(QHostAddress(QStringLiteral("169.254.0.0")), 16);
}

constexpr quint32 kRouteUp = 0x1;  // RTF_UP

}  // namespace

QList<QHostAddress> pageAddresses(const QList<NetworkInterfaceInfo>& interfaces,
                                  const QString& defaultRouteInterface) {
    struct Ranked {
        QHostAddress address;
        bool onDefaultRoute;
        int range;
    };
    QList<Ranked> ranked;
    for (const NetworkInterfaceInfo& interface : interfaces) {
        if (!interface.up || !interface.running || interface.loopback) {
            continue;
        }
        for (const QHostAddress& address : interface.addresses) {
            if (reachableByPhones(address)) {
                ranked.append({address, interface.name == defaultRouteInterface,
                               rangePreference(address)});
            }
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        return std::pair(!a.onDefaultRoute, a.range) < std::pair(!b.onDefaultRoute, b.range);
    });
    QList<QHostAddress> addresses;
    for (const Ranked& r : std::as_const(ranked)) {
        if (!addresses.contains(r.address)) {
            addresses.append(r.address);
        }
    }
    return addresses;
}

QString defaultRouteInterface(const QByteArray& procNetRoute) {
    // "Iface Destination Gateway Flags RefCnt Use Metric Mask ...", in hexadecimal.
    QString best;
    quint64 bestMetric = std::numeric_limits<quint64>::max();
    const QList<QByteArray> lines = procNetRoute.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 8) {
            continue;
        }
        bool flagsRead = false;
        bool metricRead = false;
        const quint32 flags = fields[3].toUInt(&flagsRead, 16);
        const quint64 metric = fields[6].toULongLong(&metricRead, 10);
        if (fields[1] == "00000000" && fields[7] == "00000000" && flagsRead && metricRead &&
            (flags & kRouteUp) != 0 && metric < bestMetric) {
            best = QString::fromLatin1(fields[0]);
            bestMetric = metric;
        }
    }
    return best;
}

QList<QHostAddress> pageAddressesNow() {
    QList<NetworkInterfaceInfo> interfaces;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        NetworkInterfaceInfo info{interface.name(), flags.testFlag(QNetworkInterface::IsUp),
                                  flags.testFlag(QNetworkInterface::IsRunning),
                                  flags.testFlag(QNetworkInterface::IsLoopBack),
                                  {}};
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            info.addresses.append(entry.ip());
        }
        interfaces.append(info);
    }
    QFile routes(QStringLiteral("/proc/net/route"));
    const QByteArray table = routes.open(QIODevice::ReadOnly) ? routes.readAll() : QByteArray();
    return pageAddresses(interfaces, defaultRouteInterface(table));
}

QString pageAddress(const QHostAddress& address, quint16 port) {
    return QStringLiteral("http://%1:%2/").arg(address.toString()).arg(port);
}

}  // namespace veltaro::live
