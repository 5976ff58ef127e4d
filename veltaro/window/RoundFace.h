#pragma once

#include <QCoreApplication>
#include <memory>

class QLabel;
class QPushButton;
class QWidget;

namespace veltaro {

class ClockClient;
class NotifyingLabel;
struct VeltaroServices;

// What the window shows of the round, outside the panels: the classic round's
// preparation and working-time clocks with their headings, the hidden round clock, the big
// display, the status line, the notice line and the round buttons. Every round and the
// contest day show themselves here; the notice line is the operator's (Notices).
class RoundFace {
    Q_DECLARE_TR_FUNCTIONS(veltaro::RoundFace)

public:
    // The controls in `window`, each named by its object name, in their designed state.
    // Raises platform::component::ComError when the Clock controls cannot be created.
    RoundFace(QWidget& window, const VeltaroServices& services);
    ~RoundFace();

    ClockClient& preparationClock() const { return *preparationClock_; }  // editable
    ClockClient& workingTimeClock() const { return *workingTimeClock_; }  // editable
    ClockClient& roundClock() const { return *roundClock_; }              // hidden
    NotifyingLabel& bigDisplay() const { return *bigDisplay_; }  // set it through this type
    QLabel& statusLine() const { return *statusLine_; }
    QLabel& noticeLine() const { return *noticeLine_; }
    QPushButton& startButton() const { return *startButton_; }
    QPushButton& stopButton() const { return *stopButton_; }    // in START's place
    QPushButton& resetButton() const { return *resetButton_; }  // in START's place
    QPushButton& landingButton() const { return *landingButton_; }

    // The small clocks hold the classic round's preparation and working time, which an
    // F3K round or a contest day does not run by: hidden, with their headings, while one
    // does.
    void showClassicSettings(bool shown);

private:
    QLabel* preparationHeading_;
    QLabel* workingTimeHeading_;
    std::unique_ptr<ClockClient> preparationClock_;
    std::unique_ptr<ClockClient> workingTimeClock_;
    std::unique_ptr<ClockClient> roundClock_;
    NotifyingLabel* bigDisplay_;
    QLabel* statusLine_;
    QLabel* noticeLine_;
    QPushButton* startButton_;
    QPushButton* stopButton_;
    QPushButton* resetButton_;
    QPushButton* landingButton_;
};

}  // namespace veltaro
