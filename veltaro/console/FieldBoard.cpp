/*
 * Hosts a round view as the sole content of a window and keeps that window on a chosen screen. A
 * screen name is resolved in showOn() and handed to placeOn(), the same path the removal handler
 * takes, so both moves go through the same steps.
 */
#include "veltaro/console/FieldBoard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "veltaro/console/RoundView.h"

namespace veltaro::console {
namespace {

QScreen* screenNamed(const QString& name) {
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name) {
            return screen;
        }
    }
    return QGuiApplication::primaryScreen();
}

}  // namespace

FieldBoard::FieldBoard() : view_(new RoundView(this)) {
    setObjectName(QStringLiteral("fieldBoard"));
    setWindowTitle(tr("Veltaro - tabellone"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this,
            [this] { isFullScreen() ? showNormal() : showFullScreen(); });
    // Removed: the board on the screen that remains, full screen again.
    screenRemoved_ = connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* gone) {
        if (isVisible() && screen() == gone) {
            for (QScreen* remaining : QGuiApplication::screens()) {
                // The list may still hold the screen that is going, so it is passed over; with no
                // other one left the board stays as it is.
                if (remaining != gone) {
                    placeOn(remaining);
                    return;
                }
            }
        }
    });
}

FieldBoard::~FieldBoard() {
    // Cut before the members and the widget base are torn down, so a late signal cannot run the
    // handler on a half-destroyed board.
    disconnect(screenRemoved_);
}

void FieldBoard::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tr("Veltaro - tabellone"));
    }
}

void FieldBoard::showOn(const QString& screenName) {
    placeOn(screenNamed(screenName));
}

QString FieldBoard::screenName() const {
    return screen() ? screen()->name() : QString();
}

void FieldBoard::placeOn(QScreen* screen) {
    if (!screen) {
        return;
    }
    // Full screen is left first, so that the new geometry applies to an ordinary window and the
    // board opens full screen there.
    if (isFullScreen()) {
        showNormal();
    }
    setScreen(screen);
    setGeometry(screen->geometry());
    showFullScreen();
}

}  // namespace veltaro::console
