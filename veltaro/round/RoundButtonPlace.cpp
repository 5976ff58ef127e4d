#include "veltaro/round/RoundButtonPlace.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>

#include "platform/time/Runtime.h"

namespace veltaro {

RoundButtonPlace::RoundButtonPlace(std::vector<QPushButton*> buttons, platform::Runtime& runtime)
    : buttons_(std::move(buttons)), runtime_(runtime) {
    for (QPushButton* button : buttons_) {
        button->installEventFilter(this);
    }
}

void RoundButtonPlace::show(QPushButton* button) {
    for (QPushButton* candidate : buttons_) {
        candidate->setVisible(candidate == button);
    }
}

bool RoundButtonPlace::eventFilter(QObject* watched, QEvent* event) {
    // A widget takes the double-click event as a second press.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) {
        return false;
    }
    const quint32 now = runtime_.tickCount();
    // Only one button is shown at a time: one other than the last pressed has taken
    // the place since that press. The difference stays right across the counter's wrap.
    const auto interval =
        static_cast<quint32>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    if (lastPressed_ && watched != lastPressed_ && now - lastPressTicks_ < interval) {
        return true;
    }
    lastPressed_ = watched;
    lastPressTicks_ = now;
    return false;
}

}  // namespace veltaro
