#pragma once

#include <QList>
#include <QString>
#include <QTime>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "veltaro/console/ConsoleTheme.h"
#include "veltaro/console/DayPlan.h"
#include "veltaro/console/OutputHealth.h"
#include "veltaro/day/DayCommands.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/fai/CueProfile.h"

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::console {

class ElidedLabel;
class FieldBoard;
class RoundView;

// The contest console: the window a director runs the day from. It reads only the display
// feed and the contest store, and drives the day only through the commands it is given.
// Beside the round view: the day's plan with the projected end, the tail of the signal
// log, the outputs' health; below, the day's controls, each with its key. The controls that
// change what pilots fly act on a second press within kConfirmMs, so that nothing ever
// asks in a box while a round runs; keys reach the day only while no text field has
// focus. Its geometry, screen, theme and the board's screen are kept in the settings file,
// group [console].
class ConsoleWindow : public QWidget {
public:
    using Commands = day::DayCommands;
    struct Sources {
        display::DisplayFeed& feed;
        platform::Runtime& runtime;
        std::function<std::shared_ptr<contest::ContestStore>()> store;
        // The settings the day runs (or will run) with.
        std::function<day::DaySettings()> settings;
        fai::CueProfile profile;
        HealthSources health;
        QString settingsFile;  // empty keeps nothing
    };

    static constexpr quint32 kConfirmMs = 4000;
    // How far back the signal log's tail reaches, and how many of its lines it shows.
    static constexpr qint64 kLogTailMs = 10 * 60 * 1000;
    static constexpr int kLogLines = 12;
    static constexpr quint32 kReadEveryMs = 5000;

    ConsoleWindow(Commands commands, Sources sources);
    ~ConsoleWindow() override;

    // Shown where it was last, maximised if it was.
    void open();
    void setTheme(ConsoleTheme::Kind kind);
    const ConsoleTheme& theme() const { return theme_; }

    RoundView& view() { return *view_; }
    FieldBoard* board() { return board_.get(); }
    const DayPlan& plan() const { return plan_; }
    // Reads the store again: plan, log, health.
    void refresh();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A day's control with its key; confirmed ones act on the second press.
    struct Control {
        QPushButton* button = nullptr;
        QString caption;
        std::function<void()> command;
        bool confirmed = false;
        std::optional<quint32> armedAtTick;
    };
    void addControl(const QString& caption, Qt::Key key, std::function<void()> command,
                    bool confirmed);
    void press(Control& control);
    void disarmExpired();
    void showControl(const Control& control);
    void shown(const display::DisplayState& state);
    void showPlan();
    void showLog(const std::shared_ptr<contest::ContestStore>& store, qint64 nowMs);
    void showHealth(const std::shared_ptr<contest::ContestStore>& store);
    void applyTheme();
    void openBoard();
    void save() const;
    bool textFieldHasFocus() const;

    Commands commands_;
    Sources s_;
    ConsoleTheme theme_ = ConsoleTheme::light();
    RoundView* view_;
    QTableWidget* planTable_;
    ElidedLabel* endLine_;
    QListWidget* logTail_;
    QWidget* healthBar_;
    QList<ElidedLabel*> healthLabels_;
    QComboBox* screenChoice_;
    QPushButton* boardButton_;
    QPushButton* themeButton_;
    QList<Control> controls_;
    std::unique_ptr<FieldBoard> board_;
    std::unique_ptr<platform::Ticker> ticker_;
    // The store is read at each refresh and never held: another can take its place.
    contest::Contest contest_;
    DayPlan plan_;
    QTime nextStart_;  // the next group's, from the plan
    display::DisplayState lastShown_;
    bool placed_ = false;  // a geometry of its own: restored, or given at the first open
    quint32 lastReadTick_ = 0;
};

// The state's word in the plan.
QString slotStateWord(SlotState state);

}  // namespace veltaro::console
