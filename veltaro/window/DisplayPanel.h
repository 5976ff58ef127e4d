#pragma once

#include <QCoreApplication>

class QComboBox;
class QPushButton;
class QWidget;

namespace platform {
class Dialogs;
class SerialPort;
}  // namespace platform

namespace veltaro {

namespace display {
class SerialDisplay;
}

class PanelPlace;

// The DISPLAY panel, opened and closed by its button in the set-up panel's place: the
// format of port 1 (whose port is chosen under COM in the set-up panel), and the port,
// the format and the clock of port 2. Every choice takes effect at once.
class DisplayPanel {
    Q_DECLARE_TR_FUNCTIONS(veltaro::DisplayPanel)

public:
    struct Port {
        platform::SerialPort* serial;     // null: the port is not offered
        display::SerialDisplay* display;  // null with it
    };

    // The button and the panel in `window`; the answers to the operator's choices go to
    // boxes over it.
    DisplayPanel(QWidget& window, PanelPlace& place, display::SerialDisplay& first, Port second,
                 platform::Dialogs& dialogs);

private:
    void chooseFirstFormat();
    void chooseSecondPort();
    void chooseSecondFormat();
    void chooseSecondClock();

    QComboBox* firstFormatChoice_;   // in the order of display::serialFormats()
    QComboBox* secondPortChoice_;    // "-" (none), then 1 to 4
    QComboBox* secondFormatChoice_;  // as the first
    QComboBox* secondClockChoice_;   // in the order of display::FollowedClock
    display::SerialDisplay& first_;
    Port second_;
    platform::Dialogs& dialogs_;
    QWidget& window_;
};

}  // namespace veltaro
