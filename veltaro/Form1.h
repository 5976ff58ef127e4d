#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/time/Runtime.h"
#include "veltaro/ClockClient.h"
#include "veltaro/NotifyingLabel.h"
#include "veltaro/VeltaroServices.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace veltaro {

class DisplayLink;
class RoundOptions;
class RoundSequencer;
class SetupPanel;
class frmAbout;

// The operator's main window. Its controls are its settings: every handler reads
// the check boxes, the options and the label texts at the moment it needs them.
// Construction creates the window and its controls in their designed state;
// load() then runs the window's start-up and shows the about box.
class Form1 : public QWidget {
    Q_OBJECT
public:
    // Raises platform::component::ComError when the Clock controls cannot be created.
    explicit Form1(VeltaroServices services);
    ~Form1() override;

    // The window's load: opens the display link, sets the clocks, clears the cue
    // flags, selects "TO 10 MINUTI", and leaves the window hidden behind the about box.
    void load();

    platform::Runtime& runtime() { return services_.runtime; }
    platform::SoundPlayer& sound() { return services_.sound; }
    platform::Dialogs& dialogs() { return services_.dialogs; }
    platform::SerialPort& serialPort() { return services_.serial; }  // MSComm1
    // The directory of the cue WAV files; join names with QDir::filePath.
    const QString& soundFolder() const { return services_.soundFolder; }

    // Says in the status line, after load(), that the Clock control could not be
    // registered on this machine: the clocks run from the program's own library.
    void reportClockNotRegistered();

    // The about box while it is loaded (from load() until its OK), else null.
    frmAbout* aboutBox() const;

    // Sets all 26 one-shot cue flags to 0.
    void clearCueFlags();

    // What Yes in the close prompt does: closes the serial port, stops the tickers
    // and emits programEnded.
    void endProgram();

    const RoundOptions& roundOptions() const { return *roundOptions_; }

    // Outside the set-up panel.
    NotifyingLabel* Label2;               // the large time display; set it through this type
    QLabel* Label4;                       // status line
    QLabel* Label3;                       // "PREPARAZIONE", over Clock2
    QLabel* Label1;                       // "TEMPO OPERATIVO", over Clock3
    std::unique_ptr<ClockClient> Clock2;  // preparation time, editable
    std::unique_ptr<ClockClient> Clock3;  // working time, editable
    std::unique_ptr<ClockClient> Clock1;  // the round clock, hidden
    QPushButton* Command5;                // START
    QPushButton* Command7;                // STOP, in START's place
    QPushButton* Command2;                // RESET, in START's place
    QPushButton* Command3;                // ATTERRAGGIO
    QPushButton* Command1;                // SETUP / CLOSE
    QFrame* Frame1;                       // the set-up panel

    // Inside the set-up panel.
    QLabel* Label5;  // "VOCE"
    QCheckBox* Check2;
    QCheckBox* Check4;
    QCheckBox* Check1;
    QCheckBox* Check3;
    QCheckBox* Check5;
    QCheckBox* Check6;
    QCheckBox* Check7;
    QCheckBox* Check8;
    QCheckBox* Check9;
    QCheckBox* Check10;
    QCheckBox* Check11;
    QCheckBox* Check14;
    QCheckBox* Check12;  // "ITALIANO", disabled, read by nothing
    QCheckBox* Check13;  // "INGLESE", disabled, read by nothing
    QCheckBox* Check16;
    QFrame* Line1;
    QLabel* Label6;  // "TASK"
    QRadioButton* Option2;
    QRadioButton* Option1;
    QRadioButton* Option3;
    QRadioButton* Option4;
    QFrame* Line2;
    QCheckBox* Check17;  // "Loop"
    QCheckBox* Check15;  // "TIMER IN PRIMO PIANO"
    QFrame* Line3;
    QLabel* Label10;  // "COM"
    QComboBox* Combo1;

    // Tickers, all disabled at start-up.
    std::unique_ptr<platform::Ticker> Timer1;  // landing window, 10 ms
    std::unique_ptr<platform::Ticker> Timer2;  // preparation, 10 ms
    std::unique_ptr<platform::Ticker> Timer3;  // working time, 10 ms
    std::unique_ptr<platform::Ticker> Timer4;  // minute beeps, 10 ms
    std::unique_ptr<platform::Ticker> Timer5;  // one-shot cue flag reset, 1 ms
    std::unique_ptr<platform::Ticker> Timer6;  // ZOK preparation, 10 ms
    std::unique_ptr<platform::Ticker> Timer7;  // set-up panel auto-close, 20 s

    // One-shot cue flags: 1 once the cue has sounded in the current phase.
    quint8 m_CueTo9 = 0;
    quint8 m_CueTo8 = 0;
    quint8 m_CueTo7 = 0;
    quint8 m_CueTo6 = 0;
    quint8 m_CueTo5 = 0;
    quint8 m_CueTo4 = 0;
    quint8 m_CueTo3 = 0;
    quint8 m_CueTo2 = 0;
    quint8 m_CueTo1 = 0;
    quint8 m_CueTo30s = 0;
    quint8 m_Cue5s = 0;
    quint8 m_Cue4s = 0;
    quint8 m_Cue3s = 0;
    quint8 m_Cue2s = 0;
    quint8 m_Cue1s = 0;
    quint8 m_Cue10s = 0;
    quint8 m_CueLanding = 0;
    quint8 m_BeepTo9 = 0;
    quint8 m_BeepTo8 = 0;
    quint8 m_BeepTo7 = 0;
    quint8 m_BeepTo6 = 0;
    quint8 m_BeepTo5 = 0;
    quint8 m_BeepTo4 = 0;
    quint8 m_BeepTo3 = 0;
    quint8 m_BeepTo2 = 0;
    quint8 m_BeepTo1 = 0;

signals:
    // The operator confirmed the close prompt: the serial port is closed and the
    // program must end now.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void createSetupPanel();
    void createTickers();
    void connectHandlers();
    void showAfterAbout();
    void askToEnd();

    VeltaroServices services_;
    QPixmap background_;
    QPointer<frmAbout> m_About;
    bool ended_ = false;
    bool closePromptOpen_ = false;

    std::unique_ptr<DisplayLink> displayLink_;
    std::unique_ptr<SetupPanel> setupPanel_;
    std::unique_ptr<RoundOptions> roundOptions_;
    std::unique_ptr<RoundSequencer> sequencer_;
};

}  // namespace veltaro
