// The live page's panel as the operator uses it: turned on and off, the port chosen, the
// address and its QR code shown, and both choices back at the next start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

#include "platform/time/SimulatedRuntime.h"
#include "veltaro/LivePanel.h"
#include "veltaro/PanelPlace.h"
#include "veltaro/SetupPanel.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro {
namespace {

// A free loopback port, for a panel that must serve on a known one.
quint16 freePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::Any, 0));
    return probe.serverPort();
}

class LivePanelTest : public ::testing::Test {
protected:
    // A panel over its own controls, as the window builds it, keeping its choices in
    // `settingsFile`.
    struct Window {
        explicit Window(platform::Runtime& runtime, display::DisplayFeed& feed,
                        const QString& settingsFile) {
            setupTicker = runtime.createTicker();
            setup = std::make_unique<SetupPanel>(setupButton, setupFrame, *setupTicker);
            place = std::make_unique<PanelPlace>(*setup);
            portChoice.setRange(1024, 65535);
            portChoice.setValue(LivePanel::kDefaultPort);
            qrCode.resize(160, 200);
            panel = std::make_unique<LivePanel>(
                LivePanel::Controls{button, frame, onBox, portChoice, addressLine, qrCode}, *place,
                feed, runtime, settingsFile);
            QObject::connect(&onBox, &QCheckBox::clicked, [this] { panel->onChanged(); });
            QObject::connect(&portChoice, &QSpinBox::valueChanged, [this] { panel->onChanged(); });
            panel->load();
        }
        QPushButton setupButton;
        QWidget setupFrame;
        std::unique_ptr<platform::Ticker> setupTicker;
        std::unique_ptr<SetupPanel> setup;
        std::unique_ptr<PanelPlace> place;
        QPushButton button;
        QWidget frame;
        QCheckBox onBox;
        QSpinBox portChoice;
        QLabel addressLine;
        QLabel qrCode;
        std::unique_ptr<LivePanel> panel;
    };

    QString settingsFile() const { return folder.filePath("settings.ini"); }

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

    const quint16 port = freePort();
    window.portChoice.setValue(port);
    window.onBox.click();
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

    window.onBox.click();
    EXPECT_FALSE(window.panel->server().isRunning());
    EXPECT_TRUE(window.qrCode.pixmap().isNull());
}

TEST_F(LivePanelTest, TheChoiceAndThePortAreBackAtTheNextStart) {
    const quint16 port = freePort();
    {
        Window first(runtime, feed, settingsFile());
        first.portChoice.setValue(port);
        first.onBox.click();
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
