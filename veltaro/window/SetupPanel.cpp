#include "veltaro/window/SetupPanel.h"

#include <QPushButton>

#include "platform/time/Runtime.h"

namespace veltaro {

namespace {
constexpr auto kClosedCaption = "SETUP";
constexpr auto kOpenCaption = "CLOSE";
}  // namespace

SetupPanel::SetupPanel(QPushButton& button, QWidget& panel, platform::Ticker& autoClose)
    : button_(button), panel_(panel), autoClose_(autoClose) {}

void SetupPanel::onSetupClicked() {
    autoClose_.setEnabled(true);
    if (button_.text() == kClosedCaption) {
        panel_.show();
        button_.setText(kOpenCaption);
    } else {
        button_.setText(kClosedCaption);
        panel_.hide();
    }
}

void SetupPanel::onAutoCloseTick() {
    close();
    autoClose_.setEnabled(false);
}

void SetupPanel::close() {
    button_.setText(kClosedCaption);
    panel_.hide();
}

bool SetupPanel::isOpen() const {
    return !panel_.isHidden();
}

}  // namespace veltaro
