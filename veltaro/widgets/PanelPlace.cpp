#include "veltaro/widgets/PanelPlace.h"

#include <QPushButton>
#include <QWidget>

#include "veltaro/window/SetupPanel.h"

namespace veltaro {

PanelPlace::PanelPlace(SetupPanel& setupPanel) : setupPanel_(setupPanel) {}

void PanelPlace::add(QPushButton& button, QWidget& frame) {
    frame.hide();
    frames_.append(&frame);
    QObject::connect(&button, &QPushButton::clicked, &frame, [this, &frame] { toggle(frame); });
}

void PanelPlace::toggle(QWidget& frame) {
    if (!frame.isHidden()) {
        frame.hide();
        return;
    }
    setupPanel_.close();
    closeAll();
    frame.show();
    frame.raise();
}

void PanelPlace::setupPanelOpened() {
    closeAll();
}

void PanelPlace::closeAll() {
    for (QWidget* frame : frames_) {
        frame->hide();
    }
}

}  // namespace veltaro
