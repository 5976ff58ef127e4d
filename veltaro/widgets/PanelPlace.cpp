/*
 * Keeps at most one panel open by hiding all the others before showing one. It holds plain
 * pointers to the frames, which remain owned elsewhere.
 */
#include "veltaro/widgets/PanelPlace.h"

#include <QPushButton>
#include <QWidget>

namespace veltaro {

PanelPlace::PanelPlace(std::function<void()> closeSetupPanel)
    : closeSetupPanel_(std::move(closeSetupPanel)) {}

void PanelPlace::add(QPushButton& button, QWidget& frame) {
    frame.hide();
    frames_.append(&frame);
    QObject::connect(&button, &QPushButton::clicked, &frame, [this, &frame] { toggle(frame); });
}

void PanelPlace::toggle(QWidget& frame) {
    // isHidden() reads the frame's own state, so the answer holds even while the window itself is
    // not shown.
    if (!frame.isHidden()) {
        frame.hide();
        return;
    }
    if (closeSetupPanel_) {
        closeSetupPanel_();
    }
    closeAll();
    frame.show();
    frame.raise();
}

void PanelPlace::closeAll() {
    for (QWidget* frame : frames_) {
        frame->hide();
    }
}

}  // namespace veltaro
