#pragma once

class QPushButton;
class QWidget;

namespace platform {
class Ticker;
}

namespace veltaro {

// Opens and closes the set-up panel with its button, and closes it by itself 20 s
// after the press that started the auto-close ticker. Presses while that ticker
// runs toggle the panel without restarting it, so a panel opened late may close
// sooner than 20 s after it was opened.
class SetupPanel {
public:
    SetupPanel(QPushButton& button, QWidget& panel, platform::Ticker& autoClose);

    void onSetupClicked();
    void onAutoCloseTick();

    // Closes the panel as its button would; the auto-close ticker runs on.
    void close();
    bool isOpen() const;

private:
    QPushButton& button_;
    QWidget& panel_;
    platform::Ticker& autoClose_;
};

}  // namespace veltaro
