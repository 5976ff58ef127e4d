#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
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
                                    [&d] { d.skip(); }, [&d] { d.back(); }},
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
