/*
 * Serves the live page from this machine and shows where to find it, as text and as a QR code.
 * apply() is the centre: from the check box and the port it stops or starts the server, and leaves
 * behind either a list of addresses or a reason in unavailable_. showState() redraws from what
 * apply() left, as when the language changes. While the page is served, a ticker compares the
 * machine's addresses with those listed. The constructor serves nothing, so load() has to be
 * called for the saved state to take effect.
 */
#include "veltaro/window/LivePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "platform/time/Runtime.h"
#include "veltaro/widgets/DesignControls.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/widgets/PanelPlace.h"
#include "veltaro/window/StoredNumber.h"
#include "veltaro/live/LanAddress.h"
#include "veltaro/live/LiveDisplayServer.h"
#include "veltaro/qr/QrCode.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

namespace {

constexpr auto kOnKey = "live/on";
constexpr auto kPortKey = "live/port";
// How often the machine's addresses are read again, while the page is served.
constexpr int kNetworkWatchMs = 3000;

}  // namespace

// Static and called from the initialiser list because Controls consists of references, which have
// to be bound before the constructor's body runs.
LivePanel::Controls LivePanel::createControls(QWidget& window, PanelPlace& place) {
    QPushButton* button = panelOpener(&window, "liveButton", "WEB", 5520);
    QFrame* panel = panelFrame(&window, "livePanelFrame");
    inLanguage(designLabel(panel, "liveHeading", {}, twipsRect(240, 120, 2400, 255),
                           designFont(kDefaultPoints, /*bold=*/true)),
               tr, QT_TR_NOOP("PAGINA LIVE"));
    QCheckBox* onBox = inLanguage(designCheckBox(panel, "liveOnBox", {}, 240, 480, 1695, false), tr,
                                  QT_TR_NOOP("ATTIVA"));
    inLanguage(designLabel(panel, "livePortLabel", {}, twipsRect(240, 990, 1095, 255), panel->font()),
               tr, QT_TR_NOOP("PORTA"));
    auto* portChoice =
        placed(new QSpinBox(panel), "livePortChoice", twipsRect(1440, 960, 1200, 315));
    // Unix-like systems usually reserve the ports below 1024 for privileged programs. 65535 is the
    // largest quint16, so the casts of this value lose nothing.
    portChoice->setRange(1024, 65535);
    portChoice->setValue(kDefaultPort);
    inLanguage(designLabel(panel, "liveAddressLabel", {}, twipsRect(240, 1410, 1095, 255),
                           panel->font()),
               tr, QT_TR_NOOP("INDIRIZZO"));
    auto* addressChoice =
        placed(new QComboBox(panel), "liveAddressChoice", twipsRect(1440, 1380, 3240, 315));
    QLabel* addressLine = designLabel(panel, "liveAddressLine", {}, twipsRect(240, 1860, 4440, 765),
                                      designFont(kDefaultPoints, /*bold=*/true));
    addressLine->setWordWrap(true);
    addressLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QLabel* qrCode =
        designLabel(panel, "liveQrCode", {}, twipsRect(4800, 180, 2400, 3000), panel->font());
    qrCode->setAlignment(Qt::AlignCenter);
    place.add(*button, *panel);
    return {*onBox, *portChoice, *addressChoice, *addressLine, *qrCode};
}

// addressInLanguage_ is declared last in the class because its function, showState(), reads the
// controls and unavailable_: they are built before it and destroyed after it. An empty address
// source is replaced by live::pageAddressesNow, so addresses_ can be called without a test.
LivePanel::LivePanel(QWidget& window, PanelPlace& place, display::DisplayFeed& feed,
                     platform::Runtime& runtime, QString settingsFile, AddressSource addresses)
    : c_(createControls(window, place)),
      settingsFile_(std::move(settingsFile)),
      server_(std::make_unique<live::LiveDisplayServer>(feed, runtime)),
      addresses_(addresses ? std::move(addresses) : AddressSource(live::pageAddressesNow)),
      addressInLanguage_(c_.addressLine, [this] { showState(); }) {
    // The port is taken when its editing ends, not at each digit typed.
    c_.portChoice.setKeyboardTracking(false);
    networkWatch_ = runtime.createTicker();
    networkWatch_->setInterval(kNetworkWatchMs);
    networkWatch_->setOnTick([this] { followNetwork(); });
    // clicked comes from the operator and not from setChecked(), whereas valueChanged also follows
    // a setValue() in the program that alters the port.
    QObject::connect(&c_.onBox, &QCheckBox::clicked, &c_.onBox, [this] { onChanged(); });
    QObject::connect(&c_.portChoice, &QSpinBox::valueChanged, &c_.portChoice,
                     [this] { onChanged(); });
    QObject::connect(&c_.addressChoice, &QComboBox::activated, &c_.addressChoice,
                     [this] { onAddressChosen(); });
}

LivePanel::~LivePanel() = default;

void LivePanel::load() {
    if (!settingsFile_.isEmpty()) {
        const QSettings settings(settingsFile_, QSettings::IniFormat);
        // Must come before the port is set. A stored port other than the one shown makes
        // setValue() run onChanged(), which saves both controls; with the box not yet restored,
        // that would write the page as off.
        c_.onBox.setChecked(settings.value(kOnKey, false).toBool());
        c_.portChoice.setValue(
            storedNumber(settings, kPortKey, c_.portChoice.minimum(), c_.portChoice.maximum())
                .value_or(kDefaultPort));
    }
    apply();
}

void LivePanel::onChanged() {
    // Saved before it is tried, so a port that cannot be served is still the one kept for the next
    // start.
    save();
    apply();
}

void LivePanel::onAddressChosen() {
    showChosenAddress();
}

void LivePanel::showResultsOf(const std::shared_ptr<contest::ContestStore>& store) {
    server_->showResultsOf(store);
}

// Begins by wiping the outcome of the last call, so that each way out leaves only its own.
// Clearing the list also forgets the address chosen, so after a change of port the first one is
// selected again.
void LivePanel::apply() {
    networkWatch_->setEnabled(false);
    c_.addressChoice.clear();
    c_.addressChoice.setEnabled(false);
    unavailable_.clear();
    if (!c_.onBox.isChecked()) {
        server_->stop();
        showState();
        return;
    }
    const platform::Result<quint16> served = server_->start(quint16(c_.portChoice.value()));
    if (!served) {
        // Kept as well as shown, because showState() has to word it again in another language.
        unavailable_ = served.reason();
        showState();
        return;
    }
    listAddresses(addressesNow());
    // Enabled only once the page is served, since followNetwork() fills the list without checking
    // that.
    networkWatch_->setEnabled(true);
}

// Reads the controls and unavailable_ but does not touch the server, so a redraw cannot restart
// it.
void LivePanel::showState() {
    if (!c_.onBox.isChecked()) {
        showAddress(texts::translated(texts::kLivePageOff), {});
    } else if (!unavailable_.isEmpty()) {
        showAddress(texts::livePageUnavailable(unavailable_), {});
    } else {
        showChosenAddress();
    }
}

QStringList LivePanel::addressesNow() const {
    QStringList listed;
    for (const QHostAddress& address : addresses_()) {
        listed.append(address.toString());
    }
    return listed;
}

void LivePanel::followNetwork() {
    const QStringList listed = addressesNow();
    QStringList shown;
    for (int i = 0; i < c_.addressChoice.count(); ++i) {
        shown.append(c_.addressChoice.itemText(i));
    }
    // The order counts too: the same addresses with another one in front are listed again. When
    // nothing differs the list is left alone, so a tick does not disturb an operator who has it
    // open.
    if (listed != shown) {
        listAddresses(listed);
    }
}

void LivePanel::listAddresses(const QStringList& addresses) {
    // Taken before clear() empties it. Filling the empty list selects its first item, which stays
    // unless the old choice is still present: with B chosen, a new list of C and B keeps B, while
    // C and D gives C.
    const QString chosen = c_.addressChoice.currentText();
    c_.addressChoice.clear();
    c_.addressChoice.addItems(addresses);
    c_.addressChoice.setEnabled(addresses.size() > 1);
    if (addresses.contains(chosen)) {
        c_.addressChoice.setCurrentText(chosen);
    }
    showChosenAddress();
}

void LivePanel::showChosenAddress() {
    const quint16 port = quint16(c_.portChoice.value());
    if (c_.addressChoice.count() == 0) {
        // No network: a phone cannot reach the page, so no code is shown to scan.
        showAddress(texts::livePageNoNetwork(live::pageAddress(QHostAddress(QHostAddress::LocalHost), port)),
                    {});
        return;
    }
    // The list holds plain text, so the address is parsed back before the page's address is built.
    // One string feeds both the line and the code, so they cannot differ.
    const QString address =
        live::pageAddress(QHostAddress(c_.addressChoice.currentText()), port);
    showAddress(address, address);
}

// The chosen address is not stored, so a new run begins with the first one listed.
void LivePanel::save() const {
    if (settingsFile_.isEmpty()) {
        return;
    }
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kOnKey, c_.onBox.isChecked());
    settings.setValue(kPortKey, c_.portChoice.value());
}

// An empty qrText means there is nothing to scan and removes the code shown before.
void LivePanel::showAddress(const QString& text, const QString& qrText) {
    c_.addressLine.setText(text);
    if (qrText.isEmpty()) {
        c_.qrCode.clear();
        return;
    }
    // The largest whole module that fits the label: a QR code scaled by a fraction of a
    // pixel blurs its modules' edges.
    const QImage unit = qr::qrCode(qrText, 1);
    const int side = std::min(c_.qrCode.width(), c_.qrCode.height());
    // Drawn at one pixel a module, the image's width is its size in modules. A side of 160 with a
    // width of 33 gives 160 / 33 = 4, a picture of 132 pixels. A code wider than the label still
    // gets 1, and a null image gives 0, which shows an empty pixmap and avoids dividing by zero.
    const int moduleSize = unit.isNull() ? 0 : std::max(1, side / unit.width());
    c_.qrCode.setPixmap(moduleSize > 0 ? QPixmap::fromImage(qr::qrCode(qrText, moduleSize))
                                       : QPixmap());
}

}  // namespace veltaro
