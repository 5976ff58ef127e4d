#pragma once

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "veltaro/widgets/InLanguage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro {

class PanelPlace;

namespace display {
class DisplayFeed;
}
namespace live {
class LiveDisplayServer;
}
namespace contest {
class ContestStore;
}

// The live page's panel ("WEB"), opened in the set-up panel's place: the page served or
// not, its port, and where the pilots' phones find it, as the address and its QR code.
// The address is the likeliest of the machine's (the default route's network first); the
// others are listed for the operator to choose, and the list follows the network as it
// changes, every few seconds. The choice and the port are kept in the settings file and
// are back at the next start.
class LivePanel {
    Q_DECLARE_TR_FUNCTIONS(veltaro::LivePanel)

public:
    static constexpr int kDefaultPort = 8080;

    // The machine's addresses, the likeliest first (live::pageAddressesNow).
    using AddressSource = std::function<QList<QHostAddress>()>;

    // The button and the panel in `window`. settingsFile: an INI file holding the choice
    // and the port; empty keeps them for this run only.
    LivePanel(QWidget& window, PanelPlace& place, display::DisplayFeed& feed,
              platform::Runtime& runtime, QString settingsFile,
              AddressSource addresses = AddressSource());
    ~LivePanel();

    // Shows the saved choice and port, and serves the page when it is on.
    void load();

    const live::LiveDisplayServer& server() const { return *server_; }
    // The page's results view follows the contest of this store (null: none).
    void showResultsOf(const std::shared_ptr<contest::ContestStore>& store);

private:
    struct Controls {
        QCheckBox& onBox;          // the page is served
        QSpinBox& portChoice;      // the TCP port
        QComboBox& addressChoice;  // the machine's addresses, the likeliest first
        QLabel& addressLine;       // the address, or why the page is not served
        QLabel& qrCode;            // the address's QR code
    };
    static Controls createControls(QWidget& window, PanelPlace& place);

    // The operator turned the page on or off, or chose another port.
    void onChanged();
    // The operator chose another of the machine's addresses.
    void onAddressChosen();
    void apply();
    void save() const;
    QStringList addressesNow() const;
    // Lists the machine's addresses again when they have changed.
    void followNetwork();
    // Lists these, keeping the one chosen while it is there, and shows the one chosen.
    void listAddresses(const QStringList& addresses);
    void showChosenAddress();
    void showAddress(const QString& text, const QString& qrText);
    // What apply() showed last, shown again.
    void showState();

    Controls c_;
    QString settingsFile_;
    std::unique_ptr<live::LiveDisplayServer> server_;
    AddressSource addresses_;
    std::unique_ptr<platform::Ticker> networkWatch_;
    QString unavailable_;  // why the page could not be served, while it cannot
    LanguageFollowing addressInLanguage_;  // the address line shown again
};

}  // namespace veltaro
