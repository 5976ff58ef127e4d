/*
 * Runs the operator's window over a contest day: it draws the plan, the log and the outputs'
 * health, and sends key presses and clicks on to the commands it was given. refresh is the centre:
 * it reads the store, rebuilds plan_ and redraws what depends on it. It runs on a timer, after
 * each command, and when the feed moves to another group or phase. Between those reads, the feed
 * drives the round's view and a one-second tick updates health and expired confirmations. The
 * field board is made on first use and from then on gets the same updates as the window.
 */
#include "veltaro/console/ConsoleWindow.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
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
#include <algorithm>
#include <tuple>
#include <utility>

#include "platform/time/Runtime.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/FieldBoard.h"
#include "veltaro/console/RoundView.h"
#include "veltaro/console/ScoresPages.h"
#include "veltaro/console/SetStartLine.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/fai/PhaseKind.h"
#include "veltaro/texts/OperatorTexts.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::console {
namespace {

// The settings group that both the constructor and save use; they have to agree, or nothing saved
// is found again.
constexpr auto kGroup = "console";
constexpr int kMostProgressRows = 100000;
constexpr int kPointSize = 14;
// Between two outputs' health, and each one's padding (its style's) with a little room.
constexpr int kHealthSpacing = 6;
// Also taken twice from the window's width in arrangeHealth, so layout and calculation stay in
// step.
constexpr int kMargin = 6;
// Of these 16 px, 12 are the 6 px that inkCss puts on each side, which leaves 4 spare. More
// padding there needs a larger value here.
constexpr int kHealthPadding = 16;
constexpr int kMostHealthRows = 3;

QString hourMinute(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm"));
}

// Declarations without a selector, which in a Qt style sheet apply to the widget and to its
// children as well.
QString inkCss(const Ink& ink) {
    return QStringLiteral("color: %1; background: %2; padding: 2px 6px;")
        .arg(ink.text.name(QColor::HexRgb), ink.background.name(QColor::HexRgb));
}

// Works on a copy of the widget's own font, so family and weight stay as they are.
void setPointSize(QWidget& widget, int points) {
    QFont font = widget.font();
    font.setPointSize(points);
    widget.setFont(font);
}

}  // namespace

// Uses ConsoleWindow::tr, as a free function has no translation context of its own. The switch has
// no default, so a compiler can warn when a new state lacks its word.
QString slotStateWord(SlotState state) {
    switch (state) {
    case SlotState::Waiting:
        return ConsoleWindow::tr("IN PROGRAMMA");
    case SlotState::Next:
        return ConsoleWindow::tr("PROSSIMO");
    case SlotState::Preparation:
        return ConsoleWindow::tr("IN PREPARAZIONE");
    case SlotState::InAir:
        return ConsoleWindow::tr("IN VOLO");
    case SlotState::Flown:
        return ConsoleWindow::tr("VOLATO");
    case SlotState::Reflown:
        return ConsoleWindow::tr("RIPETUTO");
    case SlotState::Interrupted:
        // Taken from the shared texts by language, not through tr.
        return fai::kStoppedText.in(texts::programLanguage());
    case SlotState::Skipped:
        return ConsoleWindow::tr("SALTATO");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

ConsoleWindow::ConsoleWindow(Commands commands, Sources sources)
    : commands_(std::move(commands)),
      s_(std::move(sources)),
      view_(new RoundView(this)),
      planTable_(new QTableWidget(this)),
      endLine_(new ElidedLabel(this)),
      setStart_(new SetStartLine(s_.runtime,
                                 [this](std::optional<qint64> atMs) {
                                     // The line shows what this returns, so without a startAt
                                     // command it still gets a text to answer with.
                                     return commands_.startAt ? commands_.startAt(atMs)
                                                              : texts::translated(texts::kChangeNoContest);
                                 },
                                 this)),
      logTail_(new QListWidget(this)),
      healthBar_(new QWidget(this)),
      screenChoice_(new QComboBox(this)),
      boardButton_(new QPushButton(this)),
      themeButton_(new QPushButton(this)),
      languageButton_(new QPushButton(this)),
      closeQuestion_(new QWidget(this)),
      closeQuestionText_(new ElidedLabel(closeQuestion_)),
      closeAnyway_(new QPushButton(closeQuestion_)),
      keepOpen_(new QPushButton(closeQuestion_)),
      ticker_(s_.runtime.createTicker()) {
    setObjectName(QStringLiteral("contestConsole"));
    setWindowFlag(Qt::Window);
    setPointSize(*this, kPointSize);
    endLine_->setObjectName(QStringLiteral("projectedEnd"));
    planTable_->setObjectName(QStringLiteral("dayPlan"));
    logTail_->setObjectName(QStringLiteral("signalLogTail"));
    planTable_->setColumnCount(3);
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
    for (QWidget* widget : std::initializer_list<QWidget*>{planTable_, endLine_, setStart_, screenChoice_,
                                                          boardButton_, themeButton_,
                                                          languageButton_}) {
        setPointSize(*widget, kPointSize);
    }
    // The line's inner widgets are sized one by one too, for the same reason as above.
    for (QWidget* part : setStart_->findChildren<QWidget*>()) {
        setPointSize(*part, kPointSize);
    }
    connect(new QShortcut(QKeySequence(SetStartLine::kFocusKey), this), &QShortcut::activated, this, [this] {
        setStart_->field().setFocus(Qt::ShortcutFocusReason);
        setStart_->field().selectAll();
    });

    closeQuestion_->setObjectName(QStringLiteral("closeQuestion"));
    closeAnyway_->setObjectName(QStringLiteral("closeAnyway"));
    keepOpen_->setObjectName(QStringLiteral("keepOpen"));
    auto* questionLayout = new QHBoxLayout(closeQuestion_);
    questionLayout->setContentsMargins(0, 0, 0, 0);
    questionLayout->addWidget(closeQuestionText_, 1);
    questionLayout->addWidget(closeAnyway_);
    questionLayout->addWidget(keepOpen_);
    for (QWidget* widget : std::initializer_list<QWidget*>{closeQuestionText_, closeAnyway_, keepOpen_}) {
        setPointSize(*widget, kPointSize);
        widget->setFocusPolicy(Qt::NoFocus);
    }
    connect(closeAnyway_, &QPushButton::clicked, this, [this] { answerClose(true); });
    connect(keepOpen_, &QPushButton::clicked, this, [this] { answerClose(false); });
    closeQuestion_->hide();

    auto* healthLayout = new QGridLayout(healthBar_);
    healthLayout->setContentsMargins(0, 0, 0, 0);
    healthLayout->setSpacing(kHealthSpacing);

    auto* boardRow = new QHBoxLayout;
    boardRow->addWidget(screenChoice_, 1);
    boardRow->addWidget(boardButton_);
    boardRow->addWidget(themeButton_);
    boardRow->addWidget(languageButton_);
    auto* side = new QVBoxLayout;
    side->addWidget(planTable_, 3);
    side->addWidget(endLine_);
    side->addWidget(setStart_);
    side->addWidget(logTail_, 2);
    side->addLayout(boardRow);
    auto* middle = new QHBoxLayout;
    // The round's view on the first of the pages, the scores' on the others.
    const auto flownGroups = [this] {
        // Built from plan_ at the moment of the call, so it follows each refresh. A reflown group
        // counts as flown; interrupted and skipped ones do not.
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
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(closeQuestion_);
    layout->addWidget(healthBar_);
    layout->addLayout(middle, 1);
    layout->addLayout(controlsRow);

    addControl("startControl", QT_TR_NOOP("INIZIA"), Qt::Key_F5, commands_.start, false);
    addControl("pauseControl", QT_TR_NOOP("PAUSA"), Qt::Key_F6, commands_.pauseOrProceed, false);
    // Set after addControl has already drawn the button; the refresh at the end of the constructor
    // draws it again with both captions known.
    controls_.back().heldCaption = QT_TR_NOOP("RIPRENDI");
    addControl("interruptControl", QT_TR_NOOP("FERMA"), Qt::Key_F7, commands_.interrupt, true);
    addControl("reflyControl", QT_TR_NOOP("RIPETI"), Qt::Key_F8, commands_.refly, true);
    addControl("skipControl", QT_TR_NOOP("SALTA"), Qt::Key_F9, commands_.skip, true);
    addControl("backControl", QT_TR_NOOP("INDIETRO"), Qt::Key_F10, commands_.back, true);
    // Looks changeDraw_ up on each press instead of copying it, because setChangeDraw can only be
    // called once the window exists. Until then the key does nothing.
    addControl("changeDrawControl", QT_TR_NOOP("SORTEGGIO"), Qt::Key_F1, [this] {
        if (changeDraw_) {
            changeDraw_();
        }
    }, false);
    for (const Control& control : controls_) {
        controlsRow->addWidget(control.button, 1);
    }

    for (QScreen* screen : QGuiApplication::screens()) {
        screenChoice_->addItem(screen->name());
    }
    screenChoice_->setObjectName(QStringLiteral("boardScreenChoice"));
    languageButton_->setObjectName(QStringLiteral("languageChoice"));
    screenChoice_->setFocusPolicy(Qt::NoFocus);
    // Hiding keeps the board object, so showing it again needs no rebuilding.
    const auto toggleBoard = [this] { board_ && board_->isVisible() ? board_->hide() : openBoard(); };
    connect(boardButton_, &QPushButton::clicked, this, toggleBoard);
    connect(new QShortcut(QKeySequence(Qt::Key_F12), this), &QShortcut::activated, this,
            toggleBoard);
    connect(themeButton_, &QPushButton::clicked, this, [this] {
        setTheme(theme_.kind == ConsoleTheme::Kind::Light ? ConsoleTheme::Kind::Dark
                                                          : ConsoleTheme::Kind::Light);
    });
    connect(languageButton_, &QPushButton::clicked, this, [this] { switchLanguage(); });
    for (QPushButton* button : {boardButton_, themeButton_, languageButton_}) {
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* fullScreen = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreen, &QShortcut::activated, this,
            [this] { isFullScreen() ? showNormal() : showFullScreen(); });

    // Without a settings file nothing is restored here and nothing is written by save; the theme
    // stays at its default.
    if (!s_.settingsFile.isEmpty()) {
        QSettings settings(s_.settingsFile, QSettings::IniFormat);
        settings.beginGroup(kGroup);
        theme_ = ConsoleTheme::of(settings.value(QStringLiteral("theme")).toString() ==
                                          QLatin1String("dark")
                                      ? ConsoleTheme::Kind::Dark
                                      : ConsoleTheme::Kind::Light);
        // False for missing or unreadable geometry, which leaves placed_ false and makes open
        // treat this as a first start.
        placed_ = restoreGeometry(settings.value(QStringLiteral("geometry")).toByteArray());
        // The board's screen is remembered by name. If it is not attached now, findText gives -1
        // and the list keeps its own first choice.
        const int screen = screenChoice_->findText(settings.value(QStringLiteral("boardScreen")).toString());
        if (screen >= 0) {
            screenChoice_->setCurrentIndex(screen);
        }
    }
    // Texts before colours; applyTheme ends in refresh, which fills in the captions that
    // retranslate leaves out.
    retranslate();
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
            // Between reads the health line reuses the free space measured by the last refresh.
            showHealth(s_.store ? s_.store() : nullptr);
        }
    });
    ticker_->setEnabled(true);
    // Draws the feed's present state at once, without waiting for its next change.
    shown(s_.feed.current());
    refresh();
}

ConsoleWindow::~ConsoleWindow() {
    // Stops the ticks first, since their callback uses members that are about to be destroyed.
    ticker_->setEnabled(false);
}

void ConsoleWindow::open() {
    // Shown before (a close only hid it): where it was.
    placed_ = placed_ || testAttribute(Qt::WA_WState_ExplicitShowHide);
    if (!placed_) {
        // A first start: most of the screen, maximised.
        placed_ = true;
        // Sets the normal geometry before maximising, so the window has a size to return to when
        // it is restored.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            setGeometry(screen->availableGeometry());
        }
        showMaximized();
    }
    // Refreshed before it is shown, as the last read may be up to kReadEveryMs old.
    refresh();
    show();
    raise();
    activateWindow();
}

void ConsoleWindow::setChangeDraw(std::function<void()> open) {
    // Replaces the earlier function, if any; the SORTEGGIO control picks up the new one at its
    // next press.
    changeDraw_ = std::move(open);
}

// Makes one control with its button and key, both leading to press. The caption comes in
// untranslated and is translated at each drawing, so a language switch needs no new controls.
void ConsoleWindow::addControl(const char* name, const char* caption, Qt::Key key,
                               std::function<void()> command, bool confirmed) {
    Control control;
    control.button = new QPushButton(this);
    setPointSize(*control.button, kPointSize);
    control.button->setObjectName(QLatin1String(name));
    // Without focus a button cannot be pressed by Space, and clicking it leaves the focus where it
    // was.
    control.button->setFocusPolicy(Qt::NoFocus);
    control.caption = caption;
    control.command = std::move(command);
    control.confirmed = confirmed;
    const qsizetype index = controls_.size();
    controls_.append(control);
    showControl(controls_[index]);
    // Both handlers keep the index, not a reference: later additions may move the list's elements
    // in memory.
    connect(control.button, &QPushButton::clicked, this, [this, index] { press(controls_[index]); });
    auto* shortcut = new QShortcut(QKeySequence(key), this);
    connect(shortcut, &QShortcut::activated, this, [this, index] {
        // Typing in a text field never starts, stops or changes the day.
        if (!textFieldHasFocus()) {
            press(controls_[index]);
        }
    });
    // showControl reads the key's name from this property, hence the second drawing below.
    controls_[index].button->setProperty("shortcutKey", QKeySequence(key).toString());
    showControl(controls_[index]);
}

// Asks for the whole application's focus, not just this window's. With no focus at all the casts
// give null and the answer is false. A combo box counts only when it can be typed in.
bool ConsoleWindow::textFieldHasFocus() const {
    const QWidget* focus = QApplication::focusWidget();
    return qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
           qobject_cast<const QPlainTextEdit*>(focus) ||
           qobject_cast<const QAbstractSpinBox*>(focus) ||
           (qobject_cast<const QComboBox*>(focus) &&
            static_cast<const QComboBox*>(focus)->isEditable());
}

// Runs a control's command, or only arms it on the first press if it needs confirming. For
// example, F7 shows the question and a second F7 within kConfirmMs interrupts; INIZIA on F5 acts
// at the first press.
void ConsoleWindow::press(Control& control) {
    const quint32 now = s_.runtime.tickCount();
    // A second press after kConfirmMs is a first one again, whether or not the button
    // has been shown disarmed yet.
    if (control.confirmed && (!control.armedAtTick || now - *control.armedAtTick >= kConfirmMs)) {
        control.armedAtTick = now;
        showControl(control);
        return;
    }
    // Every control is disarmed before the command runs, this one included. So F7, then F5, then
    // F7 only arms the interruption again, even within kConfirmMs.
    for (Control& other : controls_) {
        other.armedAtTick.reset();
        showControl(other);
    }
    if (control.command) {
        control.command();
    }
    // Shows the command's effect at once; the tick might read the store only kReadEveryMs later.
    refresh();
}

// Takes back confirmations that ran out. It runs on the one-second tick, so a button can look
// armed a little too long; press therefore checks the time itself.
void ConsoleWindow::disarmExpired() {
    const quint32 now = s_.runtime.tickCount();
    for (Control& control : controls_) {
        if (control.armedAtTick && now - *control.armedAtTick >= kConfirmMs) {
            control.armedAtTick.reset();
            showControl(control);
        }
    }
}

// Three forms: "INIZIA [F5]" for a plain control, "FERMA ×2 [F7]" for one that needs confirming
// and "FERMA? DI NUOVO [F7]" while it is armed. The held caption replaces the usual one while the
// plan is paused.
void ConsoleWindow::showControl(const Control& control) {
    const QString caption = tr(control.heldCaption && plan_.paused ? control.heldCaption : control.caption);
    const QString key = control.button->property("shortcutKey").toString();
    if (control.armedAtTick) {
        control.button->setText(tr("%1? DI NUOVO [%2]").arg(caption, key));
        restyle(*control.button, inkCss(theme_.warning));
    } else {
        control.button->setText(control.confirmed ? tr("%1 ×2 [%2]").arg(caption, key)
                                                  : QStringLiteral("%1 [%2]").arg(caption, key));
        restyle(*control.button, {});
    }
}

// Takes each state of the feed. The views get all of them, but the store is read again only if the
// comparison below finds a change.
void ConsoleWindow::shown(const display::DisplayState& state) {
    // Stores the new state and keeps the old one for the comparison in one step.
    const display::DisplayState before = std::exchange(lastShown_, state);
    view_->show(state);
    if (board_) {
        board_->view().show(state);
    }
    // A new group, phase or status changes the plan; a second does not.
    const auto identity = [](const display::GroupClock& clock) {
        return std::tuple(clock.roundNumber, clock.group, clock.round.status, clock.round.phase);
    };
    // A clock going from 9:59 to 9:58 in the same phase returns here, while a step to the next
    // phase goes on to refresh. Of the overlapping group only its coming or going counts. An empty
    // plan is read again at every state.
    if (!plan_.rows.isEmpty() && identity(state.current) == identity(before.current) &&
        state.overlapping.has_value() == before.overlapping.has_value() &&
        identity(state.next) == identity(before.next)) {
        return;
    }
    refresh();
}

// Without a store it works with an empty contest and an empty plan, so the window clears instead
// of keeping the last day.
void ConsoleWindow::refresh() {
    const std::shared_ptr<contest::ContestStore> store = s_.store ? s_.store() : nullptr;
    const contest::Contest contest = store ? store->contest() : contest::Contest();
    // The pilots go to the views only when the contest has changed, not at every read.
    if (contest != contest_) {
        contest_ = contest;
        view_->setPilots(contest_.pilots());
        if (board_) {
            board_->view().setPilots(contest_.pilots());
        }
    }
    // One instant for the whole pass, so plan, set start and log agree on what is past.
    const qint64 nowMs = s_.runtime.localNow().toMSecsSinceEpoch();
    // Restarts the wait for the next timed read, whatever caused this one.
    lastReadTick_ = s_.runtime.tickCount();
    // Kept in a member because the ticks in between show health without measuring again.
    storeFreeBytes_ = store ? freeBytesFor(s_.health, store->path()) : std::nullopt;
    if (store) {
        const platform::Result<QList<contest::Progress>> progress =
            store->recentProgress(kMostProgressRows);
        plan_ = dayPlanOf(contest_, progress ? *progress : QList<contest::Progress>{},
                          s_.feed.current(), s_.settings ? s_.settings() : day::DaySettings{},
                          s_.profile, nowMs);
    } else {
        plan_ = {};
    }
    // The set start kept, while it is still to come.
    const std::optional<qint64> kept = store ? store->dayStart() : std::nullopt;
    // A start at or before the present moment is dropped. This comes before showPlan, which puts
    // the set start into the end line.
    setStartShown_ = kept && *kept > nowMs ? kept : std::nullopt;
    setStart_->showSet(setStartShown_);
    showPlan();
    showLog(store, nowMs);
    showHealth(store);
    // Drawn after plan_ is rebuilt, since the pause control's caption depends on it.
    for (const Control& control : controls_) {
        showControl(control);
    }
}

void ConsoleWindow::showPlan() {
    planTable_->setRowCount(int(plan_.rows.size()));
    std::optional<QTime> nextStart;
    for (int i = 0; i < plan_.rows.size(); ++i) {
        const PlanRow& row = plan_.rows[i];
        // The round fills %1 first; task and group then go in together, so a "%3" inside a task's
        // name would stay plain text.
        const QStringList cells{QStringLiteral("%1 %2 %3").arg(row.slot.round).arg(row.taskId, row.group),
                                slotStateWord(row.state),
                                row.startMs ? hourMinute(*row.startMs) : QStringLiteral("-")};
        for (int column = 0; column < cells.size(); ++column) {
            QTableWidgetItem* item = planTable_->item(i, column);
            // Cells are made once and reused at later refreshes, only their text and font being
            // set again.
            if (!item) {
                item = new QTableWidgetItem;
                planTable_->setItem(i, column, item);
            }
            item->setText(cells[column]);
            QFont font = item->font();
            // Set both ways each time, because a reused cell may have been bold for a group that
            // has since landed.
            font.setBold(row.state == SlotState::InAir || row.state == SlotState::Preparation);
            item->setFont(font);
        }
        if (row.state == SlotState::Next && row.startMs) {
            nextStart = QDateTime::fromMSecsSinceEpoch(*row.startMs).time();
        }
    }
    // An invalid time when no row is next or the next one has no start. It is kept for a board
    // that is opened later.
    nextStart_ = nextStart.value_or(QTime());
    view_->setNextStart(nextStart_);
    if (board_) {
        board_->view().setNextStart(nextStart_);
    }
    const QString end = tr("FINE PREVISTA %1")
                            .arg(plan_.projectedEndMs ? hourMinute(*plan_.projectedEndMs) : QStringLiteral("-"));
    endLine_->setFullText(setStartShown_ ? texts::daySetToStart(QDateTime::fromMSecsSinceEpoch(*setStartShown_).time()) +
                                               QStringLiteral(" · ") + end
                                         : end);
}

// Shows at most the last kLogLines signals of the past kLogTailMs. Without a store the list is
// emptied; when the read fails the lines already there stay.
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
    // The lower bound of 0 covers a list shorter than kLogLines, where the difference would be
    // negative.
    for (qsizetype i = std::max<qsizetype>(0, signalList.size() - kLogLines); i < signalList.size(); ++i) {
        lines.append(QDateTime::fromMSecsSinceEpoch(signalList[i].atMs).toString(QStringLiteral("HH:mm:ss ")) +
                     signalList[i].text);
    }
    logTail_->clear();
    logTail_->addItems(lines);
    logTail_->scrollToBottom();
}

// Runs at every tick as well as at every refresh, so it takes the free space from storeFreeBytes_.
void ConsoleWindow::showHealth(const std::shared_ptr<contest::ContestStore>& store) {
    const QList<OutputHealth> health = healthOf(s_.health, store, storeFreeBytes_);
    // Labels are added as outputs appear and are not removed again; the loop below hides those
    // left over when there are fewer outputs.
    while (healthLabels_.size() < health.size()) {
        auto* label = new ElidedLabel(healthBar_);
        label->setObjectName(QStringLiteral("outputHealth"));
        label->setAlignment(Qt::AlignCenter);
        setPointSize(*label, kPointSize);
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
        label.setToolTip(output.detail);
        const Ink& ink = output.level == OutputHealth::Level::Ok        ? theme_.ok
                         : output.level == OutputHealth::Level::Warning ? theme_.warning
                                                                        : theme_.fault;
        restyle(label, inkCss(ink));
    }
    arrangeHealth(int(health.size()));
}

// For example, 7 outputs whose widest needs 150 px, in a window 800 px wide: the room is 788. One
// row needs 7 × 156 = 1092, too much; two rows need 4 columns, 4 × 156 = 624, which fits.
void ConsoleWindow::arrangeHealth(int count) {
    // In columns of one width, on as few rows as show the longest whole: one row, or more
    // on a narrow window.
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const ElidedLabel& label = *healthLabels_[i];
        widest = std::max(widest, label.fontMetrics().horizontalAdvance(label.fullText()) + kHealthPadding);
    }
    const int room = width() - 2 * kMargin;
    int rows = 1;
    // (count + rows - 1) / rows rounds up, so a last row may be partly empty. At kMostHealthRows
    // the search ends even if the longest text does not fit.
    while (rows < kMostHealthRows && (count + rows - 1) / rows * (widest + kHealthSpacing) > room) {
        ++rows;
    }
    const int columns = std::max((count + rows - 1) / rows, 1);
    // Called every second and at each resize, so an unchanged arrangement leaves the layout alone.
    if (rows == healthRows_ && count == healthArranged_) {
        return;
    }
    healthRows_ = rows;
    healthArranged_ = count;
    auto* grid = static_cast<QGridLayout*>(healthBar_->layout());
    // Only takes the labels out of the grid; they stay children of the health bar and are placed
    // again below.
    for (ElidedLabel* label : healthLabels_) {
        grid->removeWidget(label);
    }
    // A grid layout does not give up columns it once had. Going from 7 to 4, the last three would
    // otherwise keep their stretch and take up width while empty.
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setColumnStretch(column, 0);
    }
    for (int i = 0; i < count; ++i) {
        grid->addWidget(healthLabels_[i], i / columns, i % columns);
    }
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
}

void ConsoleWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The count is unchanged by a resize; only the number of rows can differ.
    arrangeHealth(healthArranged_);
}

void ConsoleWindow::setTheme(ConsoleTheme::Kind kind) {
    theme_ = ConsoleTheme::of(kind);
    applyTheme();
    save();
}

void ConsoleWindow::applyTheme() {
    setStyleSheet(theme_.styleSheet());
    themeButton_->setText(theme_.kind == ConsoleTheme::Kind::Light ? tr("TEMA SCURO") : tr("TEMA CHIARO"));
    view_->setTheme(theme_);
    if (board_) {
        // The board is a window without a parent, so it does not inherit this window's style
        // sheet.
        board_->setStyleSheet(theme_.styleSheet());
        board_->view().setTheme(theme_);
    }
    // Health labels and armed buttons carry inks of their own taken from theme_, and refresh sets
    // them anew.
    refresh();
}

// Covers the fixed texts only. Control captions, states, health and the end line are written by
// refresh, so a language change needs both calls.
void ConsoleWindow::retranslate() {
    setWindowTitle(tr("Veltaro - console di gara"));
    planTable_->setHorizontalHeaderLabels({tr("GRUPPO"), tr("STATO"), tr("INIZIO")});
    boardButton_->setText(tr("TABELLONE [F12]"));
    closeQuestionText_->setFullText(tr("La giornata è in corso: chiudere la console? La giornata continua."));
    closeAnyway_->setText(tr("CHIUDI"));
    keepOpen_->setText(tr("RESTA APERTA"));
    themeButton_->setText(theme_.kind == ConsoleTheme::Kind::Light ? tr("TEMA SCURO") : tr("TEMA CHIARO"));
    // The other language, named in its own words.
    languageButton_->setText(texts::programLanguage() == fai::Language::English ? QStringLiteral("ITALIANO")
                                                                               : QStringLiteral("ENGLISH"));
    for (const Control& control : controls_) {
        control.button->setToolTip(control.confirmed ? tr("Premere due volte entro %1 s").arg(kConfirmMs / 1000)
                                                     : QString());
    }
}

void ConsoleWindow::switchLanguage() {
    const fai::Language other = texts::programLanguage() == fai::Language::English ? fai::Language::Italian
                                                                                   : fai::Language::English;
    texts::rememberLanguage(s_.settingsFile, other);
    // Every window is told, this one included (changeEvent).
    texts::useLanguage(other);
}

void ConsoleWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The words in the table and on the controls were translated when drawn, so they have to
        // be drawn again.
        refresh();
    }
}

// A new board is first given everything the window already knows, as the updates before this point
// had no board to go to.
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
    // Keeps the screen chosen for the board for the next start.
    save();
}

void ConsoleWindow::closeEvent(QCloseEvent* event) {
    // During a day, asked first; closed, the console is only hidden: the day runs on, and
    // CONSOLE opens it again where it was.
    if (dayInProgress() && !closeConfirmed_) {
        event->ignore();
        askBeforeClosing();
        return;
    }
    closeQuestion_->hide();
    save();
    event->accept();
}

// True once a group has started and while another is still to fly or flying. One flown and one
// waiting: yes; all waiting, or all flown or skipped: no. It judges by plan_ as of the last
// refresh.
bool ConsoleWindow::dayInProgress() const {
    const auto begun = [](const PlanRow& row) { return row.started; };
    const auto toFly = [](const PlanRow& row) {
        return row.state == SlotState::Waiting || row.state == SlotState::Next ||
               row.state == SlotState::Preparation || row.state == SlotState::InAir;
    };
    return std::any_of(plan_.rows.begin(), plan_.rows.end(), begun) &&
           std::any_of(plan_.rows.begin(), plan_.rows.end(), toFly);
}

void ConsoleWindow::askBeforeClosing() {
    restyle(*closeQuestion_, inkCss(theme_.warning));
    closeQuestion_->show();
}

void ConsoleWindow::answerClose(bool close) {
    closeQuestion_->hide();
    if (close) {
        // Set just around close, which runs closeEvent before it returns. Cleared afterwards, so
        // closing a reopened console during the day asks again.
        closeConfirmed_ = true;
        this->close();
        closeConfirmed_ = false;
    }
}

// Writes all three values together, whichever of them changed; the constructor reads the same
// keys.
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
