#include "veltaro/console/ConsoleWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <tuple>
#include <utility>

#include "platform/time/Runtime.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/FieldBoard.h"
#include "veltaro/console/RoundView.h"
#include "veltaro/console/ScoresPages.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/fai/PhaseKind.h"

namespace veltaro::console {
namespace {

constexpr auto kGroup = "console";
constexpr int kMostProgressRows = 100000;
constexpr int kPointSize = 14;

QString hourMinute(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm"));
}

QString inkCss(const Ink& ink) {
    return QStringLiteral("color: %1; background: %2; padding: 2px 6px;")
        .arg(ink.text.name(QColor::HexRgb), ink.background.name(QColor::HexRgb));
}

void setPointSize(QWidget& widget, int points) {
    QFont font = widget.font();
    font.setPointSize(points);
    widget.setFont(font);
}

}  // namespace

QString slotStateWord(SlotState state) {
    switch (state) {
    case SlotState::Waiting:
        return QStringLiteral("IN PROGRAMMA");
    case SlotState::Next:
        return QStringLiteral("PROSSIMO");
    case SlotState::Preparation:
        return QStringLiteral("IN PREPARAZIONE");
    case SlotState::InAir:
        return QStringLiteral("IN VOLO");
    case SlotState::Flown:
        return QStringLiteral("VOLATO");
    case SlotState::Reflown:
        return QStringLiteral("RIPETUTO");
    case SlotState::Interrupted:
        return fai::kStoppedText.in(fai::Language::Italian);
    case SlotState::Skipped:
        return QStringLiteral("SALTATO");
    }
    return {};
}

ConsoleWindow::ConsoleWindow(Commands commands, Sources sources)
    : commands_(std::move(commands)),
      s_(std::move(sources)),
      view_(new RoundView(this)),
      planTable_(new QTableWidget(this)),
      endLine_(new ElidedLabel(this)),
      logTail_(new QListWidget(this)),
      healthBar_(new QWidget(this)),
      screenChoice_(new QComboBox(this)),
      boardButton_(new QPushButton(QStringLiteral("TABELLONE [F12]"), this)),
      themeButton_(new QPushButton(this)),
      ticker_(s_.runtime.createTicker()) {
    setObjectName(QStringLiteral("contestConsole"));
    setWindowTitle(QStringLiteral("Veltaro - console di gara"));
    setWindowFlag(Qt::Window);
    setPointSize(*this, kPointSize);
    endLine_->setObjectName(QStringLiteral("projectedEnd"));
    planTable_->setObjectName(QStringLiteral("dayPlan"));
    logTail_->setObjectName(QStringLiteral("signalLogTail"));
    planTable_->setColumnCount(3);
    planTable_->setHorizontalHeaderLabels(
        {QStringLiteral("GRUPPO"), QStringLiteral("STATO"), QStringLiteral("INIZIO")});
    planTable_->verticalHeader()->hide();
    // The state's words whole: the other columns as wide as their texts.
    planTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    planTable_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    planTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    planTable_->setSelectionMode(QAbstractItemView::NoSelection);
    planTable_->setFocusPolicy(Qt::NoFocus);
    logTail_->setFocusPolicy(Qt::NoFocus);
    logTail_->setSelectionMode(QAbstractItemView::NoSelection);
    setPointSize(*logTail_, 12);
    // Long lines wrap: the log's tail never scrolls sideways.
    logTail_->setWordWrap(true);
    logTail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    planTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set on each, as a platform theme may give buttons and tables a font of their own.
    for (QWidget* widget : std::initializer_list<QWidget*>{planTable_, endLine_, screenChoice_,
                                                          boardButton_, themeButton_}) {
        setPointSize(*widget, kPointSize);
    }

    auto* healthLayout = new QHBoxLayout(healthBar_);
    healthLayout->setContentsMargins(0, 0, 0, 0);
    healthLayout->setSpacing(6);

    auto* boardRow = new QHBoxLayout;
    boardRow->addWidget(screenChoice_, 1);
    boardRow->addWidget(boardButton_);
    boardRow->addWidget(themeButton_);
    auto* side = new QVBoxLayout;
    side->addWidget(planTable_, 3);
    side->addWidget(endLine_);
    side->addWidget(logTail_, 2);
    side->addLayout(boardRow);
    auto* middle = new QHBoxLayout;
    // The round's view on the first of the pages, the scores' on the others.
    const auto flownGroups = [this] {
        QList<std::pair<int, QString>> flown;
        for (const PlanRow& row : plan_.rows) {
            if (row.state == SlotState::Flown || row.state == SlotState::Reflown) {
                flown.append({row.slot.round, row.group});
            }
        }
        return flown;
    };
    middle->addWidget(new ScoresPages(*view_, {s_.runtime, s_.store, flownGroups, operatorName()}, this), 2);
    middle->addLayout(side, 1);

    auto* controlsRow = new QHBoxLayout;
    controlsRow->setSpacing(6);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(healthBar_);
    layout->addLayout(middle, 1);
    layout->addLayout(controlsRow);

    addControl(QStringLiteral("INIZIA"), Qt::Key_F5, commands_.start, false);
    addControl(QStringLiteral("PAUSA"), Qt::Key_F6, commands_.pauseOrProceed, false);
    addControl(QStringLiteral("FERMA"), Qt::Key_F7, commands_.interrupt, true);
    addControl(QStringLiteral("RIPETI"), Qt::Key_F8, commands_.refly, true);
    addControl(QStringLiteral("SALTA"), Qt::Key_F9, commands_.skip, true);
    addControl(QStringLiteral("INDIETRO"), Qt::Key_F10, commands_.back, true);
    for (const Control& control : controls_) {
        controlsRow->addWidget(control.button, 1);
    }

    for (QScreen* screen : QGuiApplication::screens()) {
        screenChoice_->addItem(screen->name());
    }
    screenChoice_->setObjectName(QStringLiteral("boardScreenChoice"));
    screenChoice_->setFocusPolicy(Qt::NoFocus);
    const auto toggleBoard = [this] { board_ && board_->isVisible() ? board_->hide() : openBoard(); };
    connect(boardButton_, &QPushButton::clicked, this, toggleBoard);
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
            toggleBoard);
    connect(themeButton_, &QPushButton::clicked, this, [this] {
        setTheme(theme_.kind == ConsoleTheme::Kind::Light ? ConsoleTheme::Kind::Dark
                                                          : ConsoleTheme::Kind::Light);
    });
    for (QPushButton* button : {boardButton_, themeButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this,
            [this] { isFullScreen() ? showNormal() : showFullScreen(); });

    if (!s_.settingsFile.isEmpty()) {
        QSettings settings(s_.settingsFile, QSettings::IniFormat);
        settings.beginGroup(kGroup);
        theme_ = ConsoleTheme::of(settings.value(QStringLiteral("theme")).toString() ==
                                          QLatin1String("dark")
                                      ? ConsoleTheme::Kind::Dark
                                      : ConsoleTheme::Kind::Light);
        placed_ = restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
        const int screen = screenChoice_->findText(settings.value(QStringLiteral("boardScreen")).toString());
        if (screen >= 0) {
            screenChoice_->setCurrentIndex(screen);
        }
    }
    applyTheme();

    // The feed outlives no subscriber's removal: it keeps the console only while it lives.
    s_.feed.subscribe([self = QPointer<ConsoleWindow>(this)](const display::DisplayState& state) {
        if (self) {
            self->shown(state);
        }
    });
    ticker_->setInterval(1000);
    // Each second the controls and the outputs; the plan and the log, which read the store,
    // every kReadEveryMs and whenever the feed moves to another group or phase.
    ticker_->setOnTick([this] {
        disarmExpired();
        if (s_.runtime.tickCount() - lastReadTick_ >= kReadEveryMs) {
            refresh();
        } else {
            showHealth(s_.store ? s_.store() : nullptr);
        }
    });
    ticker_->setEnabled(true);
    shown(s_.feed.current());
    refresh();
}

ConsoleWindow::~ConsoleWindow() {
    ticker_->setEnabled(false);
}

void ConsoleWindow::open() {
    if (!placed_) {
        // A first start: most of the screen, maximised.
        placed_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->availableGeometry());
        }
        showMaximized();
    }
    refresh();
    show();
    raise();
    activateWindow();
}

void ConsoleWindow::addControl(const QString& caption, Qt::Key key, std::function<void()> command,
                               bool confirmed) {
    Control control;
    control.button = new QPushButton(this);
    setPointSize(*control.button, kPointSize);
    control.button->setObjectName(caption.toLower() + QStringLiteral("Control"));
    control.button->setFocusPolicy(Qt::NoFocus);
    control.caption = caption;
    control.command = std::move(command);
    control.confirmed = confirmed;
    if (confirmed) {
        control.button->setToolTip(QStringLiteral("Premere due volte entro %1 s").arg(kConfirmMs / 1000));
    }
    const qsizetype index = controls_.size();
    controls_.append(control);
    showControl(controls_[index]);
    connect(control.button, &QPushButton::clicked, this, [this, index] { press(controls_[index]); });
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this, index] {
        // Typing in a text field never starts, stops or changes the day.
        if (!textFieldHasFocus()) {
            press(controls_[index]);
        }
    });
    controls_[index].button->setProperty("shortcutKey", QKeySequence(key).toString());
    showControl(controls_[index]);
}

bool ConsoleWindow::textFieldHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus) ||
           (qobject_cast<const QComboBox*>(focus) &&
            static_cast<const QComboBox*>(focus)->isEditable());
}

void ConsoleWindow::press(Control& control) {
    const quint32 now = s_.runtime.tickCount();
    // A second press after kConfirmMs is a first one again, whether or not the button
    // has been shown disarmed yet.
    if (control.confirmed && (!control.armedAtTick || now - *control.armedAtTick >= kConfirmMs)) {
        control.armedAtTick = now;
        showControl(control);
        return;
    }
    for (Control& other : controls_) {
        other.armedAtTick.reset();
        showControl(other);
    }
    if (control.command) {
        control.command();
    }
    refresh();
}

void ConsoleWindow::disarmExpired() {
    const quint32 now = s_.runtime.tickCount();
    for (Control& control : controls_) {
        if (control.armedAtTick && now - *control.armedAtTick >= kConfirmMs) {
            control.armedAtTick.reset();
            showControl(control);
        }
    }
}

void ConsoleWindow::showControl(const Control& control) {
    QString caption = control.caption;
    if (control.caption == QLatin1String("PAUSA") && plan_.paused) {
        caption = QStringLiteral("RIPRENDI");
    }
    const QString key = control.button->property("shortcutKey").toString();
    if (control.armedAtTick) {
        control.button->setText(QStringLiteral("%1? DI NUOVO [%2]").arg(caption, key));
        restyle(*control.button, inkCss(theme_.warning));
    } else {
        control.button->setText(control.confirmed ? QStringLiteral("%1 ×2 [%2]").arg(caption, key)
                                                  : QStringLiteral("%1 [%2]").arg(caption, key));
        restyle(*control.button, {});
    }
}

void ConsoleWindow::shown(const display::DisplayState& state) {
    const display::DisplayState before = std::exchange(lastShown_, state);
    view_->show(state);
    if (board_) {
        board_->view().show(state);
    }
    // A new group, phase or status changes the plan; a second does not.
    const auto identity = [](const display::GroupClock& clock) {
        return std::tuple(clock.roundNumber, clock.group, clock.round.status, clock.round.phase);
    };
    if (!plan_.rows.isEmpty() && identity(state.current) == identity(before.current) &&
        state.overlapping.has_value() == before.overlapping.has_value() &&
        identity(state.next) == identity(before.next)) {
        return;
    }
    refresh();
}

void ConsoleWindow::refresh() {
    const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
    const contest::Contest contest = store ? store->contest() : contest::Contest();
    if (contest != contest_) {
        contest_ = contest;
        view_->setPilots(contest_.pilots());
        if (board_) {
            board_->view().setPilots(contest_.pilots());
        }
    }
    const qint64 nowMs = s_.runtime.localNow().toMSecsSinceEpoch();
    lastReadTick_ = s_.runtime.tickCount();
    if (store) {
        const platform::Result<QList<contest::Progress>> progress =
            store->recentProgress(kMostProgressRows);
        plan_ = dayPlanOf(contest_, progress ? *progress : QList<contest::Progress>{},
                          s_.feed.current(), s_.settings ? s_.settings() : day::DaySettings{},
                          s_.profile, nowMs);
    } else {
        plan_ = {};
    }
    showPlan();
    showLog(store, nowMs);
    showHealth(store);
    for (const Control& control : controls_) {
        showControl(control);
    }
}

void ConsoleWindow::showPlan() {
    planTable_->setRowCount(int(plan_.rows.size()));
    std::optional<QTime> nextStart;
    for (int i = 0; i < plan_.rows.size(); ++i) {
        const PlanRow& row = plan_.rows[i];
        const QStringList cells{QStringLiteral("%1 %2 %3").arg(row.slot.round).arg(row.taskId, row.group),
                                slotStateWord(row.state),
                                row.startMs ? hourMinute(*row.startMs) : QStringLiteral("-")};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem* item = planTable_->item(i, column);
            if (!item) {
                item = new QTableWidgetItem;
                planTable_->setItem(i, column, item);
            }
            item->setText(cells[column]);
            QFont font = item->font();
            font.setBold(row.state == SlotState::InAir || row.state == SlotState::Preparation);
            item->setFont(font);
        }
        if (row.state == SlotState::Next && row.startMs) {
            nextStart = QDateTime::fromMSecsSinceEpoch(*row.startMs).time();
        }
    }
    nextStart_ = nextStart.value_or(QTime());
    view_->setNextStart(nextStart_);
    if (board_) {
        board_->view().setNextStart(nextStart_);
    }
    endLine_->setFullText(plan_.projectedEndMs
                              ? QStringLiteral("FINE PREVISTA %1").arg(hourMinute(*plan_.projectedEndMs))
                              : QStringLiteral("FINE PREVISTA -"));
}

void ConsoleWindow::showLog(const std::shared_ptr<contest::ContestStore>& store, qint64 nowMs) {
    if (!store) {
        logTail_->clear();
        return;
    }
    const platform::Result<QList<contest::Signal>> signalsRead =
        store->signalsBetween(nowMs - kLogTailMs, nowMs);
    if (!signalsRead) {
        return;
    }
    const QList<contest::Signal>& signalList = *signalsRead;
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(0, signalList.size() - kLogLines); i < signalList.size(); ++i) {
        lines.append(QDateTime::fromMSecsSinceEpoch(signalList[i].atMs).toString(QStringLiteral("HH:mm:ss ")) +
                     signalList[i].text);
    }
    logTail_->clear();
    logTail_->addItems(lines);
    logTail_->scrollToBottom();
}

void ConsoleWindow::showHealth(const std::shared_ptr<contest::ContestStore>& store) {
    const QList<OutputHealth> health = healthOf(s_.health, store);
    while (healthLabels_.size() < health.size()) {
        auto* label = new ElidedLabel(healthBar_);
        label->setObjectName(QStringLiteral("outputHealth"));
        label->setAlignment(Qt::AlignCenter);
        setPointSize(*label, kPointSize);
        healthBar_->layout()->addWidget(label);
        healthLabels_.append(label);
    }
    for (qsizetype i = 0; i < healthLabels_.size(); ++i) {
        ElidedLabel& label = *healthLabels_[i];
        label.setVisible(i < health.size());
        if (i >= health.size()) {
            continue;
        }
        const OutputHealth& output = health[i];
        label.setFullText(output.name + QLatin1Char(' ') + output.word);
        const Ink& ink = output.level == OutputHealth::Level::Ok        ? theme_.ok
                         : output.level == OutputHealth::Level::Warning ? theme_.warning
                                                                        : theme_.fault;
        restyle(label, inkCss(ink));
    }
    if (store) {
        const QString problem = store->writeState().problem;
        for (ElidedLabel* label : healthLabels_) {
            if (label->fullText().startsWith(QLatin1String("GARA "))) {
                label->setToolTip(problem);
            }
        }
    }
}

void ConsoleWindow::setTheme(ConsoleTheme::Kind kind) {
    theme_ = ConsoleTheme::of(kind);
    applyTheme();
    save();
}

void ConsoleWindow::applyTheme() {
    setStyleSheet(theme_.styleSheet());
    themeButton_->setText(theme_.kind == ConsoleTheme::Kind::Light ? QStringLiteral("TEMA SCURO")
                                                                   : QStringLiteral("TEMA CHIARO"));
    view_->setTheme(theme_);
    if (board_) {
        board_->setStyleSheet(theme_.styleSheet());
        board_->view().setTheme(theme_);
    }
    refresh();
}

void ConsoleWindow::openBoard() {
    if (!board_) {
        board_ = std::make_unique<FieldBoard>();
        board_->setStyleSheet(theme_.styleSheet());
        board_->view().setTheme(theme_);
        board_->view().setPilots(contest_.pilots());
        board_->view().setNextStart(nextStart_);
        board_->view().show(s_.feed.current());
    }
    board_->showOn(screenChoice_->currentText());
    save();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // Closing the console hides it: the day runs on, and GARA opens it again where it was.
    save();
    event->accept();
}

void ConsoleWindow::save() const {
    if (s_.settingsFile.isEmpty()) {
        return;
    }
    QSettings settings(s_.settingsFile, QSettings::IniFormat);
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("theme"), theme_.kind == ConsoleTheme::Kind::Dark
                                                   ? QStringLiteral("dark")
                                                   : QStringLiteral("light"));
    settings.setValue(QStringLiteral("boardScreen"), screenChoice_->currentText());
}

}  // namespace veltaro::console
