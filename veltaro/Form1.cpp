#include "veltaro/Form1.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QScreen>

#include "platform/ui/Dialogs.h"
#include "veltaro/DesignUnits.h"
#include "veltaro/DisplayLink.h"
#include "veltaro/ProgramInfo.h"
#include "veltaro/RoundOptions.h"
#include "veltaro/SetupPanel.h"
#include "veltaro/frmAbout.h"
#include "veltaro/round/RoundSequencer.h"

namespace veltaro {

namespace {

const QSize kClientSize = twipsSize(10950, 8265);
const QColor kBackColor(0x00, 0xC0, 0xC0);  // &H00C0C000: blue-green
const QColor kPanelColor(0xE0, 0xE0, 0xE0);
const QColor kLineColor(0x40, 0x40, 0x40);
constexpr double kDefaultPoints = 8;
constexpr double kPanelPoints = 7.5;

// The picture behind the main window's controls: a light ellipse on grey.
QPixmap backgroundPicture(QSize size) {
    QPixmap picture(size);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ellipse(size.width() * 0.04, size.height() * 0.06, size.width() * 0.92,
                         size.height() * 0.88);
    QRadialGradient light(ellipse.center(), ellipse.width() / 2);
    light.setColorAt(0.0, QColor(0xFA, 0xFA, 0xF5));
    light.setColorAt(1.0, QColor(0xC8, 0xD2, 0xD2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(light);
    painter.drawEllipse(ellipse);
    return picture;
}

// The saved property set of a clock, stored as text with the window.
platform::component::PropertyBag savedClockProperties(const QString& clockName) {
    QFile file(QStringLiteral(":/veltaro/%1.properties").arg(clockName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return platform::component::PropertyBag::fromText(QString::fromUtf8(file.readAll()));
}

template <typename Control>
Control* placed(Control* control, const char* name, QRect geometry) {
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect geometry,
              const QFont& font) {
    auto* control = placed(new QLabel(text, parent), name, geometry);
    control->setFont(font);
    return control;
}

QPushButton* colouredButton(QWidget* parent, const char* name, const QString& text, QRect geometry,
                            const QColor& colour, const QFont& font) {
    auto* button = placed(new QPushButton(text, parent), name, geometry);
    button->setFont(font);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black;"
                                         " border: 2px outset %1; }"
                                         "QPushButton:pressed { border-style: inset; }"
                                         "QPushButton:focus { border-color: %2; }")
                              .arg(colour.name(), colour.darker(160).name()));
    return button;
}

// Check boxes and option buttons of the set-up panel are one standard row high.
constexpr int kRowHeightTwips = 255;

QCheckBox* checkBox(QWidget* panel, const char* name, const QString& caption, int left, int top,
                    int width, bool checked) {
    auto* box =
        placed(new QCheckBox(caption, panel), name, twipsRect(left, top, width, kRowHeightTwips));
    box->setChecked(checked);
    return box;
}

QRadioButton* optionButton(QWidget* panel, const char* name, const QString& caption, int left,
                           int top, int width) {
    return placed(new QRadioButton(caption, panel), name,
                  twipsRect(left, top, width, kRowHeightTwips));
}

// A straight line between two points, one pixel wide.
QFrame* line(QWidget* panel, const char* name, int x1, int y1, int x2, int y2) {
    const QRect ends = twipsRect(x1, y1, x2 - x1, y2 - y1);
    auto* control = placed(
        new QFrame(panel), name,
        QRect(ends.left(), ends.top(), std::max(ends.width(), 1), std::max(ends.height(), 1)));
    control->setAutoFillBackground(true);
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, kLineColor);
    control->setPalette(palette);
    return control;
}

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

}  // namespace

Form1::Form1(VeltaroServices services) : services_(services) {
    setObjectName("Form1");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(kClientSize);
    setWindowTitle(programTitle());
    setWindowIcon(programIcon());
    setFont(designFont(kDefaultPoints));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackColor);
    setPalette(palette);
    background_ = backgroundPicture(kClientSize);

    createControls();
    createSetupPanel();
    createTickers();

    displayLink_ =
        std::make_unique<DisplayLink>(services_.serial, services_.dialogs, *this, *Clock1, *Combo1);
    setupPanel_ = std::make_unique<SetupPanel>(*Command1, *Frame1, *Timer7);
    roundOptions_ = std::make_unique<RoundOptions>(
        RoundOptions::Controls{*Option1, *Option2, *Option3, *Option4, *Clock3, *Label4, *Check9,
                               *Check15},
        services_.dialogs, *this);
    sequencer_ = std::make_unique<RoundSequencer>(*this);

    connectHandlers();
}

Form1::~Form1() {
    // Unloading without the close prompt still releases the port.
    if (!ended_) {
        displayLink_->close();
    }
}

void Form1::createControls() {
    Label3 =
        label(this, "Label3", "PREPARAZIONE", twipsRect(2520, 1080, 1695, 255), designFont(10));
    Label1 =
        label(this, "Label1", "TEMPO OPERATIVO", twipsRect(6720, 1080, 1935, 255), designFont(10));

    struct ClockPlace {
        std::unique_ptr<ClockClient>& clock;
        const char* name;
        int left;
        int top;
    };
    for (const ClockPlace& place :
         {ClockPlace{Clock2, "Clock2", 2400, 1440}, ClockPlace{Clock3, "Clock3", 6840, 1440},
          ClockPlace{Clock1, "Clock1", 4440, 240}}) {
        const platform::component::PropertyBag saved = savedClockProperties(place.name);
        place.clock = std::make_unique<ClockClient>(services_.componentHost, services_.runtime,
                                                    services_.dialogs, this, saved);
        QWidget* widget = place.clock->widget();
        widget->setObjectName(place.name);
        widget->move(twipsToPixels(place.left), twipsToPixels(place.top));
        // The host keeps the size it saved with the window.
        widget->resize(himetricToPixels(saved.read("_ExtentX", 2963).toInt()),
                       himetricToPixels(saved.read("_ExtentY", 556).toInt()));
    }
    Clock1->widget()->hide();

    Label2 =
        placed(new NotifyingLabel("00.00.00", this), "Label2", twipsRect(2040, 2280, 6855, 1455));
    Label2->setFont(designFont(72, /*bold=*/false, /*italic=*/true));
    Label2->setAlignment(Qt::AlignCenter);
    Label4 = label(this, "Label4", "READY ", twipsRect(2040, 3720, 6615, 615), designFont(22));
    Label4->setAlignment(Qt::AlignCenter);

    const QFont roundButtonFont = designFont(24, /*bold=*/true);
    const QRect roundButtonPlace = twipsRect(3960, 7320, 2895, 615);
    Command5 = colouredButton(this, "Command5", "START", roundButtonPlace, QColor(0, 192, 0),
                              roundButtonFont);
    Command7 = colouredButton(this, "Command7", "STOP", roundButtonPlace, QColor(255, 0, 0),
                              roundButtonFont);
    Command7->hide();
    Command2 = colouredButton(this, "Command2", "RESET", roundButtonPlace, QColor(255, 255, 0),
                              roundButtonFont);
    Command2->hide();
    Command3 = colouredButton(this, "Command3", "ATTERRAGGIO", twipsRect(9240, 7320, 1455, 495),
                              QColor(255, 255, 0), designFont(kDefaultPoints, /*bold=*/true));
    Command3->hide();
    Command1 = colouredButton(this, "Command1", "SETUP", twipsRect(120, 7320, 1695, 495),
                              QColor(192, 192, 192), designFont(18));
}

void Form1::createSetupPanel() {
    // Created after the status line so that, when shown, it covers it.
    Frame1 = placed(new QFrame(this), "Frame1", twipsRect(1800, 3720, 7335, 3375));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setAutoFillBackground(true);
    QPalette palette = Frame1->palette();
    palette.setColor(QPalette::Window, kPanelColor);
    Frame1->setPalette(palette);
    // A little smaller than the window's own font, so the longest captions fit
    // the designed widths.
    Frame1->setFont(designFont(kPanelPoints));
    Frame1->hide();

    const QFont heading = designFont(kDefaultPoints, /*bold=*/true);
    Label5 = label(Frame1, "Label5", "VOCE", twipsRect(240, 120, 855, 255), heading);
    Check2 = checkBox(Frame1, "Check2", " PREPARAZIONE", 240, 480, 1695, false);
    Check4 = checkBox(Frame1, "Check4", " ATTERRAGGIO", 240, 840, 1575, true);
    Check1 = checkBox(Frame1, "Check1", "TO 9 MINUTI", 240, 1200, 1335, true);
    Check3 = checkBox(Frame1, "Check3", "TO 8 MINUTI", 240, 1560, 1335, true);
    Check5 = checkBox(Frame1, "Check5", "TO 7 MINUTI", 240, 1920, 1335, true);
    Check6 = checkBox(Frame1, "Check6", "TO 6 MINUTI", 240, 2280, 1335, true);
    Check7 = checkBox(Frame1, "Check7", "TO 5 MINUTI", 240, 2640, 1335, true);
    Check8 = checkBox(Frame1, "Check8", "TO 4 MINUTI", 2040, 480, 1335, true);
    Check9 = checkBox(Frame1, "Check9", "TO 3 MINUTI", 2040, 840, 1335, true);
    Check10 = checkBox(Frame1, "Check10", "TO 2 MINUTI", 2040, 1200, 1335, true);
    Check11 = checkBox(Frame1, "Check11", "TO 1 MINUTO", 2040, 1560, 1455, true);
    Check14 = checkBox(Frame1, "Check14", "TO 30 SECONDI", 2040, 1920, 1575, true);
    Check12 = checkBox(Frame1, "Check12", "ITALIANO", 2040, 2280, 1335, true);
    Check12->setEnabled(false);
    Check13 = checkBox(Frame1, "Check13", "INGLESE", 2040, 2640, 1335, true);
    Check13->setEnabled(false);
    Check16 = checkBox(Frame1, "Check16", "BEEP", 2040, 3000, 975, true);
    Line1 = line(Frame1, "Line1", 3720, 120, 3720, 3240);

    Label6 = label(Frame1, "Label6", "TASK", twipsRect(4200, 120, 735, 255), heading);
    Option2 = optionButton(Frame1, "Option2", "TO 10 MINUTI", 3840, 600, 1455);
    Option2->setChecked(true);
    Option1 = optionButton(Frame1, "Option1", "PROVA E", 3840, 960, 1335);
    Option3 = optionButton(Frame1, "Option3", "TO LIBERO", 3840, 1320, 1215);
    Option4 = optionButton(Frame1, "Option4", "ZOK", 3840, 1680, 855);
    Line2 = line(Frame1, "Line2", 3720, 2400, 6120, 2400);
    Check17 = checkBox(Frame1, "Check17", "Loop", 3840, 2520, 855, false);
    Check15 = checkBox(Frame1, "Check15", "TIMER IN PRIMO PIANO", 3840, 2880, 2175, false);
    Line3 = line(Frame1, "Line3", 6120, 120, 6120, 3360);

    Label10 = label(Frame1, "Label10", "COM", twipsRect(6240, 120, 495, 255), heading);
    Combo1 = placed(new QComboBox(Frame1), "Combo1", twipsRect(6240, 360, 615, 315));
    Combo1->setEditable(true);
    Combo1->addItems({"1", "2", "3", "4"});
    Combo1->setCurrentIndex(0);
    // Only a choice from the list selects a port: typing in the field, Enter or
    // leaving the field must not, so the field's own links to the list are cut.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setCompleter(nullptr);
    disconnect(Combo1->lineEdit(), nullptr, Combo1, nullptr);
}

void Form1::createTickers() {
    struct TickerDesign {
        std::unique_ptr<platform::Ticker>& ticker;
        int intervalMs;
    };
    for (const TickerDesign& design :
         {TickerDesign{Timer1, 10}, TickerDesign{Timer2, 10}, TickerDesign{Timer3, 10},
          TickerDesign{Timer4, 10}, TickerDesign{Timer5, 1}, TickerDesign{Timer6, 10},
          TickerDesign{Timer7, 20000}}) {
        design.ticker = services_.runtime.createTicker();
        design.ticker->setInterval(design.intervalMs);
        design.ticker->setEnabled(false);
    }
}

void Form1::connectHandlers() {
    RoundSequencer& round = *sequencer_;
    connect(Command5, &QPushButton::clicked, this, [&round] { round.command5Click(); });
    connect(Command7, &QPushButton::clicked, this, [&round] { round.command7Click(); });
    connect(Command2, &QPushButton::clicked, this, [&round] { round.command2Click(); });
    connect(Command3, &QPushButton::clicked, this, [&round] { round.command3Click(); });
    Clock2->setOnClick([&round] { round.clock2Click(); });
    Clock3->setOnClick([&round] { round.clock3Click(); });
    Timer1->setOnTick([&round] { round.timer1Tick(); });
    Timer2->setOnTick([&round] { round.timer2Tick(); });
    Timer3->setOnTick([&round] { round.timer3Tick(); });
    Timer4->setOnTick([&round] { round.timer4Tick(); });
    Timer5->setOnTick([&round] { round.timer5Tick(); });
    Timer6->setOnTick([&round] { round.timer6Tick(); });

    connect(Label2, &NotifyingLabel::textChanged, this, [this] { displayLink_->sendTime(); });
    connect(Combo1, &QComboBox::activated, this, [this] { displayLink_->choosePort(); });
    connect(Command1, &QPushButton::clicked, this, [this] { setupPanel_->buttonClicked(); });
    Timer7->setOnTick([this] { setupPanel_->autoCloseTick(); });

    for (QRadioButton* option : {Option1, Option2, Option3, Option4}) {
        connect(option, &QRadioButton::clicked, this,
                [this, option] { roundOptions_->optionClicked(*option); });
    }
    connect(Check15, &QCheckBox::clicked, this, [this] { roundOptions_->keepOnTopClicked(); });
}

void Form1::load() {
    const bool displayConnected = displayLink_->openAtStartup();
    Clock2->stringToClock("00.00.30");
    Clock3->stringToClock("00.10.00");
    // Sends the first display message, built from the round clock, which still
    // shows the zeros of a new clock at this point.
    Label2->setText(Clock2->clockToString());
    Clock1->stringToClock(Clock2->clockToString());
    Label4->setText("READY");
    clearCueFlags();

    Check1->setChecked(true);
    Check2->setChecked(false);
    for (QCheckBox* box : {Check3, Check4, Check5, Check6, Check7, Check8, Check9, Check10, Check11,
                           Check12, Check13, Check14}) {
        box->setChecked(true);
    }
    Check15->setChecked(false);
    Check16->setChecked(true);

    roundOptions_->select(*Option2);
    // Said once, after the load's own status texts; the round's texts replace it.
    if (!displayConnected) {
        Label4->setText(DisplayLink::kStartupPortMissing);
    }
    Command7->hide();
    Command2->hide();

    hide();
    m_About = new frmAbout(services_.dialogs, this);
    connect(m_About, &frmAbout::okPressed, this, [this] { showAfterAbout(); });
    m_About->show();
    centreOnScreen(*m_About);
}

void Form1::reportClockNotRegistered() {
    Label4->setText("Registrazione del controllo non riuscita");
}

frmAbout* Form1::aboutBox() const {
    return m_About.data();
}

void Form1::showAfterAbout() {
    show();
    centreOnScreen(*this);
}

void Form1::clearCueFlags() {
    for (quint8* flag :
         {&m_CueTo9,  &m_CueTo8,  &m_CueTo7,     &m_CueTo6,  &m_CueTo5,  &m_CueTo4,  &m_CueTo3,
          &m_CueTo2,  &m_CueTo1,  &m_CueTo30s,   &m_Cue5s,   &m_Cue4s,   &m_Cue3s,   &m_Cue2s,
          &m_Cue1s,   &m_Cue10s,  &m_CueLanding, &m_BeepTo9, &m_BeepTo8, &m_BeepTo7, &m_BeepTo6,
          &m_BeepTo5, &m_BeepTo4, &m_BeepTo3,    &m_BeepTo2, &m_BeepTo1}) {
        *flag = 0;
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    if (!ended_ && !closePromptOpen_) {
        askToEnd();
    }
    // Yes closes the window again once the program has ended, or has already ended it
    // when answered at once.
    event->setAccepted(ended_);
}

// While the prompt is open a running round goes on; No leaves it as if nothing happened.
void Form1::askToEnd() {
    closePromptOpen_ = true;
    services_.dialogs.openMessageBox(this, "Vuoi uscire da programma?", "Veltaro ",
                                     platform::MessageButtons::YesNo, platform::MessageIcon::None,
                                     [this](platform::MessageAnswer answer) {
                                         closePromptOpen_ = false;
                                         if (answer == platform::MessageAnswer::Yes) {
                                             endProgram();
                                             close();
                                         }
                                     });
}

void Form1::endProgram() {
    displayLink_->close();
    ended_ = true;
    // Nothing of the window may run once the operator has said Yes.
    for (platform::Ticker* ticker : {Timer1.get(), Timer2.get(), Timer3.get(), Timer4.get(),
                                     Timer5.get(), Timer6.get(), Timer7.get()}) {
        ticker->setEnabled(false);
    }
    emit programEnded();
}

void Form1::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace veltaro
