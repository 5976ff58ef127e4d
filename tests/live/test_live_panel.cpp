// The live page's panel as the operator uses it: turned on and off, the port chosen, the
// address and its QR code shown, and both choices back at the next start.
#include <gtest/gtest.h>

#include <zbar.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "platform/time/SimulatedRuntime.h"
#include "veltaro/window/LivePanel.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro {
namespace {

// What a phone's camera reads from the code: the text of every QR code ZBar finds in it,
// one after another.
std::string decodedQrCodes(const QPixmap& code) {
    using namespace zbar;  // its C interface, which C++ sees in a namespace
    const QImage grey = code.toImage().convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    for (int y = 0; y < grey.height(); ++y) {
        pixels.append(reinterpret_cast<const char*>(grey.constScanLine(y)), grey.width());
    }
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(grey.width()), unsigned(grey.height()));
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    QStringList texts;
    if (zbar_scan_image(scanner, image) > 0) {
        for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol != nullptr;
             symbol = zbar_symbol_next(symbol)) {
            texts.append(QString::fromUtf8(zbar_symbol_get_data(symbol)));
        }
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return texts.join(QStringLiteral(" | ")).toStdString();
}

// A free loopback port, for a panel that must serve on a known one.
quint16 freePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::Any, 0));
    return probe.serverPort();
}

class LivePanelTest : public ::testing::Test {
protected:
    // The panel in a window of its own, as the main window builds it, keeping its choices
    // in `settingsFile`; its controls found by their names.
    struct Window {
        explicit Window(platform::Runtime& runtime, display::DisplayFeed& feed,
                        const QString& settingsFile,
                        LivePanel::AddressSource addresses = LivePanel::AddressSource())
            : panel(std::make_unique<LivePanel>(host, place, feed, runtime, settingsFile,
                                                std::move(addresses))) {
            panel->load();
        }
        template <typename Control>
        Control& find(const char* name) {
            Control* control = host.findChild<Control*>(name);
            EXPECT_NE(control, nullptr) << name;
            return *control;
        }
        QWidget host;
        PanelPlace place;
        std::unique_ptr<LivePanel> panel;
        QCheckBox& onBox = find<QCheckBox>("liveOnBox");
        QSpinBox& portChoice = find<QSpinBox>("livePortChoice");
        QComboBox& addressChoice = find<QComboBox>("liveAddressChoice");
        QLabel& addressLine = find<QLabel>("liveAddressLine");
        QLabel& qrCode = find<QLabel>("liveQrCode");
    };

    QString settingsFile() const { return folder.filePath("settings.ini"); }

    // Turns the page on at a port free a moment ago; one that another process has taken
    // since (tests run side by side) is passed over for another. The port served.
    static quint16 turnOnAtAFreePort(Window& window) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const quint16 port = freePort();
            window.portChoice.setValue(port);
            if (!window.onBox.isChecked()) {
                window.onBox.click();
            }
            if (window.panel->server().isRunning()) {
                return port;
            }
        }
        return 0;
    }

    QTemporaryDir folder;
    platform::SimulatedRuntime runtime;
    display::DisplayFeed feed;
};

TEST_F(LivePanelTest, OffByDefaultAndServingOnceTurnedOnWithTheAddressAndItsCode) {
    Window window(runtime, feed, settingsFile());
    EXPECT_FALSE(window.onBox.isChecked());
    EXPECT_FALSE(window.panel->server().isRunning());
    EXPECT_EQ(window.portChoice.value(), 8080);
    EXPECT_TRUE(window.qrCode.pixmap().isNull());

    const quint16 port = turnOnAtAFreePort(window);
    ASSERT_TRUE(window.panel->server().isRunning());
    const QString address = window.addressLine.text();
    EXPECT_TRUE(address.startsWith("http://")) << address.toStdString();
    EXPECT_TRUE(address.endsWith(QStringLiteral(":%1/").arg(port))) << address.toStdString();
    const QPixmap code = window.qrCode.pixmap();
    ASSERT_FALSE(code.isNull());
    EXPECT_EQ(code.width(), code.height());
    EXPECT_LE(code.width(), 160);
    // A QR code's shape: a white quiet zone, then in three corners the finder pattern, a
    // dark ring seven modules wide around a light ring and a dark centre.
    const QImage image = code.toImage();
    const auto dark = [&image](int x, int y) { return image.pixelColor(x, y) == Qt::black; };
    int edge = 0;
    while (edge < image.width() / 2 && !dark(edge, edge)) {
        ++edge;
    }
    int ring = 0;
    while (dark(edge + ring, edge)) {
        ++ring;
    }
    ASSERT_GT(edge, 0);
    const int module = ring / 7;
    ASSERT_EQ(ring, 7 * module);
    const int far = image.width() - edge - ring;  // where the right and bottom finders start
    for (const QPoint& corner : {QPoint(edge, edge), QPoint(far, edge), QPoint(edge, far)}) {
        EXPECT_TRUE(dark(corner.x(), corner.y()));
        EXPECT_FALSE(dark(corner.x() + module * 3 / 2, corner.y() + module * 3 / 2));
        EXPECT_TRUE(dark(corner.x() + module * 7 / 2, corner.y() + module * 7 / 2));
    }
    // And a phone reads the very address shown.
    EXPECT_EQ(decodedQrCodes(code), address.toStdString());

    window.onBox.click();
    EXPECT_FALSE(window.panel->server().isRunning());
    EXPECT_TRUE(window.qrCode.pixmap().isNull());
}

TEST_F(LivePanelTest, TheChoiceAndThePortAreBackAtTheNextStart) {
    quint16 port = 0;
    {
        Window first(runtime, feed, settingsFile());
        port = turnOnAtAFreePort(first);
        ASSERT_TRUE(first.panel->server().isRunning());
    }
    Window next(runtime, feed, settingsFile());
    EXPECT_TRUE(next.onBox.isChecked());
    EXPECT_EQ(next.portChoice.value(), port);
    EXPECT_TRUE(next.panel->server().isRunning());

    // A port the file holds out of range is the default again.
    QSettings(settingsFile(), QSettings::IniFormat).setValue("live/port", 80);
    next.onBox.click();  // off, and saved with the port shown
    QSettings(settingsFile(), QSettings::IniFormat).setValue("live/port", 80);
    Window third(runtime, feed, settingsFile());
    EXPECT_EQ(third.portChoice.value(), LivePanel::kDefaultPort);
    EXPECT_FALSE(third.panel->server().isRunning());
}

// The address of the default route's network is named first, the machine's others are
// offered for the operator to choose, and the code follows the choice; a network that
// changes is followed within seconds, the choice kept while it is there; with no network
// the panel says so and shows no code a phone could not open.
TEST_F(LivePanelTest, TheAddressIsChosenFromTheNetworkAndFollowsIt) {
    QList<QHostAddress> network{QHostAddress(QStringLiteral("172.20.10.4")),
                                QHostAddress(QStringLiteral("192.168.122.1"))};
    Window window(runtime, feed, {}, [&network] { return network; });
    const quint16 port = turnOnAtAFreePort(window);
    ASSERT_TRUE(window.panel->server().isRunning());
    const auto shows = [&](const QString& address) {
        const QString page = QStringLiteral("http://%1:%2/").arg(address).arg(port);
        EXPECT_EQ(window.addressLine.text(), page);
        EXPECT_EQ(decodedQrCodes(window.qrCode.pixmap()), page.toStdString());
    };
    EXPECT_EQ(window.addressChoice.count(), 2);
    EXPECT_TRUE(window.addressChoice.isEnabled());
    shows(QStringLiteral("172.20.10.4"));

    window.addressChoice.setCurrentIndex(1);
    emit window.addressChoice.activated(1);
    shows(QStringLiteral("192.168.122.1"));

    // A cable plugged in: a new likeliest address, the operator's choice kept.
    network.prepend(QHostAddress(QStringLiteral("10.0.0.7")));
    runtime.advance(3000);
    EXPECT_EQ(window.addressChoice.count(), 3);
    shows(QStringLiteral("192.168.122.1"));

    // The chosen one gone: the likeliest left.
    network = {QHostAddress(QStringLiteral("10.0.0.7"))};
    runtime.advance(3000);
    EXPECT_FALSE(window.addressChoice.isEnabled());
    shows(QStringLiteral("10.0.0.7"));

    network.clear();
    runtime.advance(3000);
    EXPECT_TRUE(window.addressLine.text().startsWith("Nessuna rete"))
        << window.addressLine.text().toStdString();
    EXPECT_TRUE(window.addressLine.text().contains(QStringLiteral("127.0.0.1:%1").arg(port)));
    EXPECT_TRUE(window.qrCode.pixmap().isNull());

    network = {QHostAddress(QStringLiteral("192.168.1.20"))};
    runtime.advance(3000);
    shows(QStringLiteral("192.168.1.20"));
}

TEST_F(LivePanelTest, APortInUseIsSaidInTheAddressLine) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    Window window(runtime, feed, {});
    window.portChoice.setValue(taken.serverPort());
    window.onBox.click();
    EXPECT_FALSE(window.panel->server().isRunning());
    EXPECT_TRUE(window.addressLine.text().contains("non disponibile"))
        << window.addressLine.text().toStdString();
    EXPECT_TRUE(window.qrCode.pixmap().isNull());
}

}  // namespace
}  // namespace veltaro
