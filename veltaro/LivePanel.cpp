#include "veltaro/LivePanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>

#include "veltaro/PanelPlace.h"
#include "veltaro/StoredNumber.h"
#include "veltaro/live/LanAddress.h"
#include "veltaro/live/LiveDisplayServer.h"
#include "veltaro/qr/QrCode.h"

namespace veltaro {

namespace {

constexpr auto kOnKey = "live/on";
constexpr auto kPortKey = "live/port";

}  // namespace

LivePanel::LivePanel(Controls controls, PanelPlace& place, display::DisplayFeed& feed,
                     platform::Runtime& runtime, QString settingsFile)
    : c_(controls),
      settingsFile_(std::move(settingsFile)),
      server_(std::make_unique<live::LiveDisplayServer>(feed, runtime)) {
    place.add(c_.button, c_.frame);
    // The port is taken when its editing ends, not at each digit typed.
    c_.portChoice.setKeyboardTracking(false);
}

LivePanel::~LivePanel() = default;

void LivePanel::load() {
    if (!settingsFile_.isEmpty()) {
        const QSettings settings(settingsFile_, QSettings::IniFormat);
        c_.onBox.setChecked(settings.value(kOnKey, false).toBool());
        c_.portChoice.setValue(
            storedNumber(settings, kPortKey, c_.portChoice.minimum(), c_.portChoice.maximum())
                .value_or(kDefaultPort));
    }
    apply();
}

void LivePanel::onChanged() {
    save();
    apply();
}

void LivePanel::apply() {
    if (!c_.onBox.isChecked()) {
        server_->stop();
        showAddress(QStringLiteral("Pagina live spenta"), {});
        return;
    }
    const platform::Result<quint16> served = server_->start(quint16(c_.portChoice.value()));
    if (!served) {
        showAddress(QStringLiteral("Pagina live non disponibile, ") + served.reason(), {});
        return;
    }
    const QString address = live::pageAddress(live::lanAddress(), *served);
    showAddress(address, address);
}

void LivePanel::save() const {
    if (settingsFile_.isEmpty()) {
        return;
    }
    QSettings settings(settingsFile_, QSettings::IniFormat);
    settings.setValue(kOnKey, c_.onBox.isChecked());
    settings.setValue(kPortKey, c_.portChoice.value());
}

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
    const int moduleSize = unit.isNull() ? 0 : std::max(1, side / unit.width());
    c_.qrCode.setPixmap(moduleSize > 0 ? QPixmap::fromImage(qr::qrCode(qrText, moduleSize))
                                       : QPixmap());
}

}  // namespace veltaro
