#pragma once

#include <QWidget>

namespace veltaro::console {

class RoundView;

// The field board: the console's round view alone, full screen on a screen of its own (a
// TV, a projector), without controls. A screen unplugged under it moves it to the one
// that remains; F11 takes it out of full screen and back.
class FieldBoard : public QWidget {
    Q_OBJECT

public:
    FieldBoard();
    ~FieldBoard() override;

    RoundView& view() { return *view_; }
    // Full screen on the screen named (QScreen::name()), or on the primary one when no
    // such screen is plugged in.
    void showOn(const QString& screenName);
    QString screenName() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeOn(QScreen* screen);

    RoundView* view_;
    QMetaObject::Connection screenRemoved_;
};

}  // namespace veltaro::console
