#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QScreen>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <memory>

#include "tests/day/DayFixture.h"
#include "veltaro/console/ConsoleWindow.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/FieldBoard.h"
#include "veltaro/console/RoundView.h"

namespace {

using day_testing::DayFixture;
using veltaro::console::ConsoleWindow;
using veltaro::console::DayPlan;
using veltaro::console::ElidedLabel;
using veltaro::console::RoundView;
using veltaro::console::SlotState;
using veltaro::contest::ContestStore;
using veltaro::day::ContestDay;
using veltaro::day::DaySettings;

// The fixture's day (four rounds of three groups) run from a console whose commands go
// straight to the day, as the program's glue sends them.
class ConsoleDayTest : public DayFixture {
public:
    void SetUp() override {
        DayFixture::SetUp();
        ContestDay& d = makeDay(settings);
        console = std::make_unique<ConsoleWindow>(
            ConsoleWindow::Commands{[&d] { d.start(); },
                                    [&d] { d.paused() ? d.proceed() : d.pause(); },
                                    [&d] { d.interrupt(); }, [&d] { d.refly(); },
                                    [&d] { d.skip(); }, [&d] { d.back(); },
                                    // Kept in the store and handed to the day, as the program does.
                                    [this, &d](std::optional<qint64> atMs) {
                                        const platform::Status kept = store->setDayStart(atMs);
                                        if (kept) {
                                            atMs ? d.startAt(*atMs) : d.cancelStart();
                                        }
                                        return kept.reason();
                                    }},
            ConsoleWindow::Sources{feed, runtime, [this] { return store; },
                                   [this] { return settings; },
                                   veltaro::fai::CueProfile::standard(), {}, {}});
        console->resize(1366, 768);
        console->show();
        QApplication::setActiveWindow(console.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(console.get()));
    }

    void key(Qt::Key key) {
        QTest::keyClick(console.get(), key);
        console->refresh();
    }
    void advanceMs(qint64 ms) {
        runtime.advance(ms);
        console->refresh();
    }
    // The day's start typed as a director does: Shift+F5, the field cleared, the time, F5
    // (which stays in the field, never the day's INIZIA), Enter.
    void typeSetStart(const QString& text) {
        QTest::keyClick(console.get(), Qt::Key_F5, Qt::ShiftModifier);
        QWidget* field = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit*>(field));
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        const veltaro::day::DayStatus before = day->status();
        QTest::keyClick(field, Qt::Key_F5);
        EXPECT_EQ(day->status(), before);
        QTest::keyClick(field, Qt::Key_Return);
        console->refresh();
    }
    qint64 nowMs() const { return runtime.localNow().toMSecsSinceEpoch(); }
    QList<SlotState> states(int count) const {
        QList<SlotState> out;
        for (int i = 0; i < count; ++i) {
            out.append(console->plan().rows[i].state);
        }
        return out;
    }

    DaySettings settings;
    std::unique_ptr<ConsoleWindow> console;
};

TEST_F(ConsoleDayTest, ThePlanFollowsTheDayFromItsKeys) {
    const DayPlan before = console->plan();
    ASSERT_EQ(before.rows.size(), 12);
    EXPECT_EQ(before.rows[0].startMs, nowMs());
    for (int i = 1; i < before.rows.size(); ++i) {
        EXPECT_GT(*before.rows[i].startMs, *before.rows[i - 1].startMs) << i;
    }
    ASSERT_TRUE(before.projectedEndMs);
    // Twelve groups of at least seven minutes' working time, each with its preparation.
    EXPECT_GT(*before.projectedEndMs, nowMs() + 12 * 12 * 60'000LL);

    key(Qt::Key_F5);
    const qint64 startedMs = nowMs();
    EXPECT_EQ(states(3), (QList{SlotState::Preparation, SlotState::Next, SlotState::Waiting}));
    EXPECT_EQ(console->plan().rows[0].startMs, startedMs);

    advanceMs(310'000);  // into the working time
    EXPECT_EQ(states(2), (QList{SlotState::InAir, SlotState::Next}));

    // One press only arms FERMA; the second within the confirmation's time stops the round.
    key(Qt::Key_F7);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
    advanceMs(ConsoleWindow::kConfirmMs - 100);
    key(Qt::Key_F7);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Interrupted);
    EXPECT_EQ(states(1), (QList{SlotState::Interrupted}));

    // Skipped to B: A is passed over; then back to A, which flies again.
    key(Qt::Key_F9);
    key(Qt::Key_F9);
    EXPECT_EQ(states(3), (QList{SlotState::Skipped, SlotState::Preparation, SlotState::Next}));
    key(Qt::Key_F10);
    key(Qt::Key_F10);
    EXPECT_EQ(states(2), (QList{SlotState::Preparation, SlotState::Next}));
    // A's whole round (5 + 7 minutes and its landing window) and into the gap after it.
    advanceMs(13 * 60'000);
    EXPECT_EQ(states(2), (QList{SlotState::Reflown, SlotState::Next}));

    // Held between groups, the day's end moves on with the clock.
    key(Qt::Key_F6);
    ASSERT_TRUE(console->plan().paused);
    const qint64 heldEnd = *console->plan().projectedEndMs;
    advanceMs(10 * 60'000);
    EXPECT_EQ(*console->plan().projectedEndMs - heldEnd, 10 * 60'000);
}

// The day set to start at 10:30 from the keyboard (Shift+F5, the time typed, Enter): F5
// typed meanwhile stays in the field; the plan, the projected end and the board count down
// to it, and at 10:30 to the millisecond the first group's preparation starts by itself. A
// time already past is refused with its reason, the start set stays; set again it moves, and
// cancelled (the field left empty) the day stays ready.
TEST_F(ConsoleDayTest, ADayStartSetFromTheKeyboardStartsTheDayByItselfThen) {
    const qint64 at1030 = wallStartMs + 30 * 60'000;
    const auto answer = [&] { return console->findChild<ElidedLabel*>(QStringLiteral("setStartAnswer"))->fullText(); };
    const auto endLine = [&] { return console->findChild<ElidedLabel*>(QStringLiteral("projectedEnd"))->fullText(); };
    key(Qt::Key_F12);
    ASSERT_NE(console->board(), nullptr);

    typeSetStart(QStringLiteral("10:20"));
    typeSetStart(QStringLiteral("10:30"));  // moved
    EXPECT_EQ(day->setStart(), at1030);
    EXPECT_EQ(store->dayStart(), at1030);
    EXPECT_EQ(answer(), QStringLiteral("INIZIO ALLE 10:30"));
    EXPECT_FALSE(qobject_cast<QLineEdit*>(QApplication::focusWidget()));  // the keys are the day's again
    EXPECT_TRUE(endLine().startsWith(QStringLiteral("INIZIO ALLE 10:30 · FINE PREVISTA"))) << endLine().toStdString();
    EXPECT_EQ(console->plan().rows[0].state, SlotState::Next);
    EXPECT_EQ(console->plan().rows[0].startMs, at1030);

    advanceMs(10 * 60'000);  // 10:10
    typeSetStart(QStringLiteral("9:00"));
    EXPECT_TRUE(answer().startsWith(QStringLiteral("Rifiutato: le 09:00 sono passate (ora 10:10)")))
        << answer().toStdString();
    EXPECT_EQ(day->setStart(), at1030);
    EXPECT_EQ(console->board()->view().timeLabel().text(), QStringLiteral("20:00"));
    EXPECT_EQ(console->view().timeLabel().text(), QStringLiteral("20:00"));
    EXPECT_EQ(console->findChild<ElidedLabel*>(QStringLiteral("setStartAnswer"))->shownText(), answer());

    advanceMs(20 * 60'000 - 1);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Ready);
    EXPECT_EQ(console->board()->view().timeLabel().text(), QStringLiteral("00:01"));
    advanceMs(1);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
    EXPECT_EQ(console->plan().rows[0].state, SlotState::Preparation);
    EXPECT_EQ(console->plan().rows[0].startMs, at1030);
    EXPECT_FALSE(day->setStart());
    // Begun, the day keeps no set start on the console.
    EXPECT_TRUE(endLine().startsWith(QStringLiteral("FINE PREVISTA"))) << endLine().toStdString();
}

TEST_F(ConsoleDayTest, ADayStartCancelledLeavesTheDayReady) {
    typeSetStart(QStringLiteral("10:05"));
    ASSERT_TRUE(day->setStart());
    typeSetStart(QString());
    EXPECT_FALSE(day->setStart());
    EXPECT_FALSE(store->dayStart());
    EXPECT_EQ(console->findChild<ElidedLabel*>(QStringLiteral("setStartAnswer"))->fullText(),
              QStringLiteral("Inizio fissato annullato"));
    advanceMs(10 * 60'000);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Ready);
    EXPECT_TRUE(player.requests().empty());
}

// A second press after the confirmation's time has passed only arms again, even before
// the button has been shown disarmed; a key typed into a text field never reaches the day.
TEST_F(ConsoleDayTest, ConfirmationExpiresAndTextFieldsKeepTheirKeys) {
    key(Qt::Key_F5);
    // Between two of the console's seconds, so that the second press comes before the
    // console's own second has shown the button disarmed.
    advanceMs(310'500);
    key(Qt::Key_F7);
    advanceMs(ConsoleWindow::kConfirmMs + 100);
    key(Qt::Key_F7);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);

    auto* field = new QLineEdit(console.get());
    field->show();
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);
    for (const Qt::Key pressed : {Qt::Key_F8, Qt::Key_F8, Qt::Key_F7, Qt::Key_F7}) {
        QTest::keyClick(field, pressed);
    }
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
    EXPECT_EQ(console->plan().rows[0].state, SlotState::InAir);
}

// Closed during a day (the window manager's close), the console asks on a line of its own
// and waits: half a minute of the day goes on meanwhile, each second on the feed and on the
// console itself. Kept open it stays; closed it is only hidden, the day flying on, and it
// comes back where it was.
TEST_F(ConsoleDayTest, ClosedDuringTheDayItAsksWithoutHoldingTheDay) {
    key(Qt::Key_F5);
    advanceMs(310'500);
    ASSERT_TRUE(console->dayInProgress());
    const QRect placed = console->geometry();
    auto* question = console->findChild<QWidget*>("closeQuestion");
    ASSERT_NE(question, nullptr);
    ASSERT_FALSE(question->isVisible());

    const auto holdQuestionOpen = [&](int seconds) {
        int shown = feed.current().current.round.secondsLeft;
        for (int second = 1; second <= seconds; ++second) {
            runtime.advance(1000);
            QApplication::processEvents();
            const int now = feed.current().current.round.secondsLeft;
            EXPECT_EQ(now, shown - 1) << "second " << second;
            EXPECT_EQ(console->view().timeLabel().text(), feed.current().current.round.timeLeft());
            EXPECT_TRUE(question->isVisible());
            shown = now;
        }
    };
    console->windowHandle()->close();
    EXPECT_TRUE(console->isVisible());
    EXPECT_TRUE(question->isVisible());
    holdQuestionOpen(30);
    QTest::mouseClick(console->findChild<QPushButton*>("keepOpen"), Qt::LeftButton);
    EXPECT_FALSE(question->isVisible());
    EXPECT_TRUE(console->isVisible());

    console->windowHandle()->close();
    holdQuestionOpen(5);
    QTest::mouseClick(console->findChild<QPushButton*>("closeAnyway"), Qt::LeftButton);
    EXPECT_FALSE(console->isVisible());
    advanceMs(60'000);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
    console->open();
    QApplication::processEvents();
    EXPECT_TRUE(console->isVisible());
    EXPECT_FALSE(question->isVisible());
    EXPECT_EQ(console->geometry(), placed);
}

// The TV's cable pulled under the board: it moves, full screen, to the screen that remains,
// and goes on showing each second of the day, which never noticed. Needs two screens: the
// offscreen platform given tests/console/two-screens.json (a laptop and a TV beside it);
// the removal told as the platform tells it, while the board is still on the TV.
TEST_F(ConsoleDayTest, AScreenUnpluggedUnderTheBoardMovesItToTheOneThatRemains) {
    QScreen* tv = nullptr;
    QScreen* laptop = nullptr;
    for (QScreen* screen : QGuiApplication::screens()) {
        (screen->name() == "HDMI-1" ? tv : laptop) = screen;
    }
    if (!tv || !laptop) {
        GTEST_SKIP() << "one screen: the two-screen run (two-screens.json) has this test";
    }
    console->findChild<QComboBox*>("boardScreenChoice")->setCurrentText("HDMI-1");
    key(Qt::Key_F5);
    advanceMs(310'500);
    key(Qt::Key_F12);
    veltaro::console::FieldBoard* board = console->board();
    ASSERT_NE(board, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(board->screenName(), "HDMI-1");

    emit qApp->screenRemoved(tv);
    QApplication::processEvents();
    EXPECT_EQ(board->screenName(), "laptop");
    EXPECT_TRUE(board->isVisible());
    EXPECT_TRUE(board->isFullScreen());
    EXPECT_EQ(board->geometry(), laptop->geometry());
    int shown = feed.current().current.round.secondsLeft;
    for (int second = 1; second <= 5; ++second) {
        runtime.advance(1000);
        QApplication::processEvents();
        EXPECT_EQ(feed.current().current.round.secondsLeft, shown - 1) << "second " << second;
        shown = feed.current().current.round.secondsLeft;
        EXPECT_EQ(board->view().timeLabel().text(), feed.current().current.round.timeLeft());
    }
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
}

// The score sheet opened and typed into while a group flies: the day goes on beneath it,
// its keys stay with the sheet's fields, Escape gives them back and F2 the round's view.
TEST_F(ConsoleDayTest, TheScoreSheetIsOneKeyAwayAndTheDayRunsOnBeneathIt) {
    key(Qt::Key_F5);
    key(Qt::Key_F3);
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->objectName(), QStringLiteral("box-1-1"));
    EXPECT_FALSE(console->view().isVisible());
    QTest::keyClicks(field, QStringLiteral("83.4"));
    for (const Qt::Key pressed : {Qt::Key_F7, Qt::Key_F7, Qt::Key_F9, Qt::Key_F9}) {
        QTest::keyClick(field, pressed);
    }
    EXPECT_EQ(field->text(), QStringLiteral("83.4"));
    advanceMs(310'500);
    EXPECT_EQ(day->status(), veltaro::day::DayStatus::Flying);
    EXPECT_EQ(console->plan().rows[0].state, SlotState::InAir);

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    key(Qt::Key_F2);
    EXPECT_TRUE(console->view().isVisible());
    EXPECT_EQ(console->view().timeLabel().text(),
              QStringLiteral("%1:%2").arg(feed.current().current.round.secondsLeft / 60, 2, 10, QLatin1Char('0'))
                  .arg(feed.current().current.round.secondsLeft % 60, 2, 10, QLatin1Char('0')));
    key(Qt::Key_F7);
    key(Qt::Key_F7);
    EXPECT_EQ(console->plan().rows[0].state, SlotState::Interrupted);
}

}  // namespace
