#pragma once

#include <QObject>
#include <vector>

class QPushButton;

namespace platform {
class Runtime;
}

namespace veltaro {

// The one place of the main window that START, STOP and RESET share: exactly one of
// them is shown there.
//
// A press on the place's button brings the next one right under the mouse, so the
// second press of a double-click would work that one too (STOP and RESET at once).
// The button a press has brought into the place therefore ignores mouse presses
// within the system's double-click interval of that press. The interval is measured
// on the runtime's tick counter; the program's own clicks pass untouched.
class RoundButtonPlace : public QObject {
public:
    RoundButtonPlace(std::vector<QPushButton*> buttons, platform::Runtime& runtime);

    void show(QPushButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPushButton*> buttons_;
    platform::Runtime& runtime_;
    // The last mouse press on the place that was let through, and when.
    QObject* lastPressed_ = nullptr;
    quint32 lastPressTicks_ = 0;
};

}  // namespace veltaro
