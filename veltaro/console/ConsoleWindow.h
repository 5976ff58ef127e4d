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
class SetStartLine;

// The contest console: the window a director runs the day from. It reads only the display
// feed and the contest store, and drives the day only through the commands it is given.
// Beside the round view: the day's plan with the projected end and the day's set start
// (SetStartLine), the tail of the signal log, the outputs' health; below, the day's controls, each with its key. The controls that
// change what pilots fly act on a second press within kConfirmMs, so that nothing ever
// asks in a box while a round runs; keys reach the day only while no text field has
// focus. Closed while a day is in progress, it asks on a line of its own, never in a box:
// the day runs on meanwhile, and closed it is only hidden, to come back where it was. Its
// geometry, screen, theme, language and the board's screen are kept in the
// settings file, group [console]; the language chosen here is the program's.
class ConsoleWindow : public QWidget {
    Q_OBJECT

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
    // A day begun and not yet over: a close asks first.
    bool dayInProgress() const;
    // What SORTEGGIO [F1] opens: the panel that changes the draw while the day runs.
    void setChangeDraw(std::function<void()> open);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A day's control with its key; confirmed ones act on the second press.
    struct Control {
        QPushButton* button = nullptr;
        const char* caption = nullptr;  // untranslated
        const char* heldCaption = nullptr;  // while the day is held, when it differs
        std::function<void()> command;
        bool confirmed = false;
        std::optional<quint32> armedAtTick;
    };
    void addControl(const char* name, const char* caption, Qt::Key key,
                    std::function<void()> command, bool confirmed);
    void press(Control& control);
    void disarmExpired();
    void showControl(const Control& control);
    void shown(const display::DisplayState& state);
    void showPlan();
    void showLog(const std::shared_ptr<contest::ContestStore>& store, qint64 nowMs);
    void showHealth(const std::shared_ptr<contest::ContestStore>& store);
    // The first count outputs' health on as few rows as show each whole.
    void arrangeHealth(int count);
    void applyTheme();
    // The texts set once, again in the language now spoken.
    void retranslate();
    void switchLanguage();
    void askBeforeClosing();
    void answerClose(bool close);
    void openBoard();
    void save() const;
    bool textFieldHasFocus() const;

    Commands commands_;
    std::function<void()> changeDraw_;
    Sources s_;
    ConsoleTheme theme_ = ConsoleTheme::light();
    RoundView* view_;
    QTableWidget* planTable_;
    ElidedLabel* endLine_;
    SetStartLine* setStart_;
    QListWidget* logTail_;
    QWidget* healthBar_;
    QList<ElidedLabel*> healthLabels_;
    int healthRows_ = 0;
    int healthArranged_ = 0;
    QComboBox* screenChoice_;
    QPushButton* boardButton_;
    QPushButton* themeButton_;
    QPushButton* languageButton_;
    // The close's question and its answers, shown while it waits.
    QWidget* closeQuestion_;
    ElidedLabel* closeQuestionText_;
    QPushButton* closeAnyway_;
    QPushButton* keepOpen_;
    bool closeConfirmed_ = false;
    QList<Control> controls_;
    std::unique_ptr<FieldBoard> board_;
    std::unique_ptr<platform::Ticker> ticker_;
    // The store is read at each refresh and never held: another can take its place.
    contest::Contest contest_;
    DayPlan plan_;
    QTime nextStart_;  // the next group's, from the plan
    std::optional<qint64> setStartShown_;  // the day's set start still to come, from the store
    display::DisplayState lastShown_;
    bool placed_ = false;  // a geometry of its own: restored, or given at the first open
    quint32 lastReadTick_ = 0;
    std::optional<qint64> storeFreeBytes_;  // read with the store
};

// The state's word in the plan.
QString slotStateWord(SlotState state);

}  // namespace veltaro::console
