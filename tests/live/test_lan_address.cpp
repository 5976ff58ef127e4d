// Which of the machine's addresses the live page's QR code names: the default route's
// network first, by a table of the interfaces a field laptop has.
#include <gtest/gtest.h>

#include "veltaro/live/LanAddress.h"

namespace veltaro::live {
namespace {

// Gives an interface that is up, running and not a loopback, which the cases then alter one flag
// at a time. The braces fill the members by position, so reordering the flags in
// NetworkInterfaceInfo would change every case here without a compile error.
NetworkInterfaceInfo up(const char* name, std::initializer_list<const char*> addresses) {
    NetworkInterfaceInfo info{QString::fromLatin1(name), true, true, false, {}};
    for (const char* address : addresses) {
        info.addresses.append(QHostAddress(QString::fromLatin1(address)));
    }
    return info;
}

// Works on its own copy and leaves `running` and the addresses as they were, so only the `up` flag
// can be what rules the interface out.
NetworkInterfaceInfo down(NetworkInterfaceInfo info) {
    info.up = false;
    return info;
}

// The counterpart of down(): `up` stays true, so the case shows that being up is not enough by
// itself.
NetworkInterfaceInfo notRunning(NetworkInterfaceInfo info) {
    info.running = false;
    return info;
}

TEST(LanAddress, TheDefaultRoutesNetworkFirstThenTheOthersAndNeverLoopbackOrLinkLocal) {
    NetworkInterfaceInfo loopback = up("lo", {"127.0.0.1", "::1"});
    // up() leaves this flag false, so it is set by hand.
    loopback.loopback = true;
    struct Case {
        const char* name;
        QList<NetworkInterfaceInfo> interfaces;
        const char* defaultRoute;
        QStringList expected;
    };
    const Case cases[] = {
        {"a phone's hotspot beside a virtual machines' bridge",
         {loopback, up("virbr0", {"192.168.122.1"}), up("wlan0", {"172.20.10.4", "fe80::1"})},
         "wlan0",
         {"172.20.10.4", "192.168.122.1"}},
        {"the club's router, with docker's bridge",
         {loopback, up("docker0", {"172.17.0.1"}), up("eth0", {"10.0.0.7"})},
         "eth0",
         {"10.0.0.7", "172.17.0.1"}},
        {"no default route: the private ranges' order",
         {loopback, up("docker0", {"172.17.0.1"}), up("eth0", {"10.1.2.3"}),
          up("wlan0", {"192.168.1.20"})},
         "",
         {"192.168.1.20", "10.1.2.3", "172.17.0.1"}},
        {"a default route over an interface with no IPv4 address",
         {loopback, up("wwan0", {"2001:db8::5"}), up("wlan0", {"192.168.4.2"})},
         "wwan0",
         {"192.168.4.2"}},
        {"interfaces down or not running, and a link-local address",
         {loopback, down(up("eth0", {"192.168.1.5"})), notRunning(up("wlan0", {"10.0.0.2"})),
          up("eth1", {"169.254.10.3"})},
         "eth0",
         {}},
        {"only the loopback", {loopback}, "", {}},
        {"an address on two interfaces is listed once",
         {up("br0", {"192.168.1.9"}), up("eth0", {"192.168.1.9"})},
         "eth0",
         {"192.168.1.9"}},
    };
    // Whole lists are compared, so a wrong order, an extra address or a missing one each fail,
    // under the case's name.
    for (const Case& c : cases) {
        QStringList chosen;
        for (const QHostAddress& address :
             pageAddresses(c.interfaces, QString::fromLatin1(c.defaultRoute))) {
            chosen.append(address.toString());
        }
        EXPECT_EQ(chosen, c.expected) << c.name;
    }
}

TEST(LanAddress, TheDefaultRouteIsReadFromTheKernelsTable) {
    // Columns are separated by tabs, and the two tabs after Mask put the later titles one field
    // out of step with the rows; Iface to Mask line up.
    const QByteArray header =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
    struct Case {
        const char* name;
        QByteArray table;
        const char* expected;
    };
    // A default route has destination and mask all zero. Metric 100 beats 600 although eth0's row
    // comes second, and flags 0002 lack the lowest bit of 0003, the one that marks a route as up.
    const Case cases[] = {
        {"one default route",
         header + "wlan0\t00000000\t010AA8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                  "wlan0\t000AA8C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
                  "virbr0\t007AA8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
         "wlan0"},
        {"two: the one of least metric",
         header + "wlan0\t00000000\t010AA8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
                  "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n",
         "eth0"},
        {"a default route that is not up",
         header + "eth0\t00000000\t0101A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n", ""},
        {"no default route",
         header + "virbr0\t007AA8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", ""},
        {"an empty table", header, ""},
        {"nothing readable", "", ""},
    };
    // No usable route gives an empty name, the same value the address cases pass for "no default
    // route".
    for (const Case& c : cases) {
        EXPECT_EQ(defaultRouteInterface(c.table), QString::fromLatin1(c.expected)) << c.name;
    }
}

}  // namespace
}  // namespace veltaro::live
