#pragma once

#include <QCoreApplication>
#include <functional>
#include <memory>

#include "veltaro/round/CueSchedule.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro {

// The set-up panel and its SETUP button: the classic round's voice switches, its task
// options and the port of the program's display. The panel's controls are the classic
// round's settings, read as they stand when the round needs them (settings()).
//
// SETUP opens and closes the panel, which closes by itself 20 s after the press that
// started the auto-close ticker. Presses while that ticker runs toggle the panel without
// restarting it, so a panel opened late may close sooner than 20 s after it was opened.
class SetupPanel {
    Q_DECLARE_TR_FUNCTIONS(veltaro::SetupPanel)

public:
    struct Settings {
        QCheckBox& startAnnouncementBox;  // " PREPARAZIONE"
        QCheckBox& loopBox;
        CueSwitches cueSwitches;
        QRadioButton& tenMinutesOption;
        QRadioButton& provaEOption;
        QRadioButton& freeTimeOption;  // "TO LIBERO"
        QRadioButton& zokOption;
        QCheckBox& keepOnTopBox;  // "TIMER IN PRIMO PIANO"
        QComboBox& portChoice;    // "COM"
    };

    // The button and the panel in `window`, the panel closed.
    SetupPanel(QWidget& window, platform::Runtime& runtime);
    ~SetupPanel();

    // The switches as the window's load sets them.
    void load();

    const Settings& settings() const { return *settings_; }
    // Called when SETUP has opened the panel.
    void setOnOpened(std::function<void()> onOpened);

    // Closes the panel as its button would; the auto-close ticker runs on.
    void close();
    bool isOpen() const;
    const platform::Ticker& autoCloseTicker() const { return *autoClose_; }
    // The program is ending: the panel no longer closes by itself.
    void stopAutoClose();

private:
    void onSetupClicked();
    void onAutoCloseTick();

    QPushButton* button_;
    QFrame* frame_;
    std::unique_ptr<platform::Ticker> autoClose_;  // 20 s
    std::unique_ptr<Settings> settings_;
    QCheckBox* italianBox_;  // disabled, read by nothing
    QCheckBox* englishBox_;  // disabled, read by nothing
    std::function<void()> onOpened_;
};

}  // namespace veltaro
