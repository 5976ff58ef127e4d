#pragma once

#include <QString>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace platform {
class Runtime;
}

namespace veltaro {

class PanelPlace;

namespace display {
class DisplayFeed;
}
namespace live {
class LiveDisplayServer;
}

// The live page's panel ("WEB"), opened in the set-up panel's place: the page served or
// not, its port, and where the pilots' phones find it, as the address and its QR code.
// The choice and the port are kept in the settings file and are back at the next start.
class LivePanel {
public:
    struct Controls {
        QPushButton& button;
        QWidget& frame;
        QCheckBox& onBox;      // the page is served
        QSpinBox& portChoice;  // the TCP port
        QLabel& addressLine;   // the address, or why the page is not served
        QLabel& qrCode;        // the address's QR code
    };

    static constexpr int kDefaultPort = 8080;

    // settingsFile: an INI file holding the choice and the port; empty keeps them for
    // this run only.
    LivePanel(Controls controls, PanelPlace& place, display::DisplayFeed& feed,
              platform::Runtime& runtime, QString settingsFile);
    ~LivePanel();

    // Shows the saved choice and port, and serves the page when it is on.
    void load();
    // The operator turned the page on or off, or chose another port.
    void onChanged();

    const live::LiveDisplayServer& server() const { return *server_; }

private:
    void apply();
    void save() const;
    void showAddress(const QString& text, const QString& qrText);

    Controls c_;
    QString settingsFile_;
    std::unique_ptr<live::LiveDisplayServer> server_;
};

}  // namespace veltaro
