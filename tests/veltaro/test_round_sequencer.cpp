// The round buttons and the preparation-time check, in virtual time.
#include <QGuiApplication>
#include <QLabel>
#include <QStyleHints>
#include <QTest>

#include "test_clock_cells.h"
#include "test_round_support.h"

namespace veltaro::testing {
namespace {

using platform::Ticker;

class RoundSequencerTest : public RoundTest {
protected:
    std::vector<Ticker*> roundTickers() {
        const RoundTickers& round = mainWindow().roundTickers();
        return {round.landing.get(),    round.preparation.get(),  round.workingTime.get(),
                round.minuteBeep.get(), round.cueFlagReset.get(), round.zokPreparation.get()};
    }
    bool anyRoundTickerEnabled() {
        const auto tickers = roundTickers();
        return std::any_of(tickers.begin(), tickers.end(),
                           [](Ticker* ticker) { return ticker->isEnabled(); });
    }

    // The operator's clicks, one at each tick of a 1 ms ticker of their own: most of
    // them land inside a tick of the round clock, after its count and before the phase
    // ticker's tick of the same pass, as clicks do in the running program.
    void clickInsideRoundClockTicks(ClockClient& clock, const std::vector<int>& cells) {
        std::unique_ptr<Ticker> hand = runtime.createTicker();
        size_t next = 0;
        hand->setOnTick([&] {
            if (next < cells.size()) {
                clickCell(clock, cells[next++]);
            }
        });
        hand->setInterval(1);
        hand->setEnabled(true);
        while (next < cells.size()) {
            advance(1);
        }
    }

    // The one message box so far: the refusal of a clock time of zero.
    void expectZeroTimeRefused() {
        ASSERT_EQ(dialogs.shown().size(), 1);
        const auto& box = dialogs.shown().front();
        EXPECT_EQ(box.text, "Il valore non puo essere 00.00.00");
        EXPECT_EQ(box.title, "InfoMessage");
        EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    }

    // The one of START, STOP and RESET the window shows in their shared place: where a
    // press on the place goes.
    QPushButton* buttonInPlace() {
        for (QPushButton* candidate :
             {button("startButton"), button("stopButton"), button("resetButton")}) {
            if (candidate->isVisibleTo(&mainWindow())) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no button in the place of START, STOP and RESET";
        return button("startButton");
    }
    void clickPlace() { QTest::mouseClick(buttonInPlace(), Qt::LeftButton); }
    void doubleClickPlace() {
        clickPlace();
        QTest::mouseDClick(buttonInPlace(), Qt::LeftButton);
        QTest::mouseRelease(buttonInPlace(), Qt::LeftButton);
    }
};

struct StopCase {
    const char* name;
    const char* option;
    int stopAtSecond;
    const char* status;
    const char* workingTimeAfterReset;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopInPhaseTest : public RoundSequencerTest,
                        public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInPhaseTest, HaltsEverythingUntilResetReturnsToReady) {
    const StopCase& c = GetParam();
    option(c.option)->click();
    RoundTimeline t = startRound();
    advanceTo(t, c.stopAtSecond);
    const bool landingButtonShown = button("landingButton")->isVisibleTo(&mainWindow());
    EXPECT_EQ(landingButtonShown, std::string_view(c.option) == "zokOption" &&
                                      c.stopAtSecond > 30 && c.stopAtSecond < 210);
    const QString shown = bigDisplay()->text();
    const QString roundClock = mainWindow().roundClock().clockToString();

    press(button("stopButton"));
    const qint64 stoppedAt = now();
    EXPECT_EQ(roundButton(), "RESET");
    EXPECT_FALSE(button("landingButton")->isVisibleTo(&mainWindow()));
    advance(70'000);
    EXPECT_TRUE(soundsSince(stoppedAt).empty());
    EXPECT_TRUE(messagesSince(stoppedAt).empty());
    EXPECT_EQ(statusLine()->text(), c.status);
    EXPECT_EQ(bigDisplay()->text(), shown);
    EXPECT_EQ(mainWindow().roundClock().clockToString(), roundClock);
    // The minute beeps stop with everything else.
    EXPECT_FALSE(anyRoundTickerEnabled());

    mainWindow().workingTimeClock().stringToClock("00.07.30");
    press(button("resetButton"));
    const qint64 resetAt = now();
    EXPECT_EQ(roundButton(), "START");
    EXPECT_EQ(statusLine()->text(), "READY");
    EXPECT_EQ(bigDisplay()->text(), "00.00.30");
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.30");
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), c.workingTimeAfterReset);
    advance(70'000);
    EXPECT_TRUE(soundsSince(resetAt).empty());
    EXPECT_EQ(statusLine()->text(), "READY");
    EXPECT_FALSE(anyRoundTickerEnabled());
    const std::vector<Due> resetMessage{{resetAt, "A0030<CR>"}};
    EXPECT_TRUE(matchesTimeline(messagesSince(resetAt), resetMessage));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopInPhaseTest,
    ::testing::Values(
        StopCase{"Preparation", "tenMinutesOption", 12, "PREPARAZIONE", "00.10.00"},
        StopCase{"ZokPreparation", "zokOption", 12, "PREPARAZIONE", "00.03.00"},
        StopCase{"WorkingTime", "tenMinutesOption", 100, "TEMPO OPERATIVO", "00.10.00"},
        StopCase{"ZokWorkingTime", "zokOption", 100, "TEMPO OPERATIVO", "00.03.00"},
        StopCase{"LandingWindow", "provaEOption", 215, "ATTERRAGGIO IN 30 SECONDI", "00.03.00"},
        StopCase{"FreeWorkingTime", "freeTimeOption", 100, "TEMPO OPERATIVO", "00.07.30"}),
    [](const auto& info) { return std::string(info.param.name); });

// A STOP during the working time used to leave the minute beeps running into the
// next preparation, where pilots would take them for working-time signals.
TEST_F(RoundSequencerTest, NextPreparationAfterStopSoundsNoMinuteBeeps) {
    RoundTimeline first = startRound();
    advanceTo(first, 30 + 75);  // the working time reads 00.08.45
    press(button("stopButton"));
    press(button("resetButton"));
    mainWindow().preparationClock().stringToClock("00.02.00");

    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, {.preparation = 120});
    advanceTo(t, end + 3);
    // The beeps belong to the working time again, and only there.
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_FALSE(mainWindow().roundTickers().minuteBeep->isEnabled());
}

TEST_F(RoundSequencerTest, PreparationTimeOfZeroIsRefusedWithAMessage) {
    // "00.00.30" down to "00.00.00" with three clicks on the tens of seconds.
    for (const char* expected : {"00.00.20", "00.00.10"}) {
        clickCell(mainWindow().preparationClock(), 4);
        ASSERT_EQ(mainWindow().preparationClock().clockToString(), expected);
        EXPECT_EQ(mainWindow().roundClock().clockToString(), expected);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());

    clickCell(mainWindow().preparationClock(), 4);
    expectZeroTimeRefused();
    EXPECT_EQ(mainWindow().preparationClock().clockToString(), "00.00.09");
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.09");
    // The large display waits for the next phase tick or RESET.
    EXPECT_EQ(bigDisplay()->text(), "00.00.30");

    RoundTimeline t = startRound();
    advanceTo(t, 2);
    EXPECT_EQ(bigDisplay()->text(), "00.00.07");
}

TEST_F(RoundSequencerTest, EditingPreparationTimeDuringARoundLeavesTheRoundAlone) {
    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, 12);
    clickCell(mainWindow().preparationClock(), 4);  // "00.00.20"
    // A click on a colon raises the click but edits nothing.
    clickCell(mainWindow().preparationClock(), 7);
    EXPECT_EQ(mainWindow().preparationClock().clockToString(), "00.00.20");
    // The round clock goes on counting the preparation it started with.
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.18");
    advance(20);
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.18");

    advanceTo(t, end + 1);
    // The next round is loaded with the edited preparation time.
    t.messages.back().what = "A0020<CR>";
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_EQ(bigDisplay()->text(), "00.00.20");
}

struct EditDuringRoundCase {
    const char* name;
    int atSecond;
    friend void PrintTo(const EditDuringRoundCase& c, std::ostream* os) { *os << c.name; }
};

class EditPreparationTimeDuringRoundTest
    : public RoundSequencerTest,
      public ::testing::WithParamInterface<EditDuringRoundCase> {};

// Clicks inside the round clock's ticks used to put the edited preparation time on
// both displays until the count's next tick, and to sound the cue of that text at
// the click instead of at its second.
TEST_P(EditPreparationTimeDuringRoundTest, ChangesOnlyTheNextRound) {
    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, GetParam().atSecond, 100);
    // Down to "00.00.10", the text of a preparation and a landing cue; then clicks
    // on a colon, which raise the clock's Click and edit nothing.
    std::vector<int> cells{4, 4};
    cells.insert(cells.end(), 30, 7);
    clickInsideRoundClockTicks(mainWindow().preparationClock(), cells);
    ASSERT_EQ(mainWindow().preparationClock().clockToString(), "00.00.10");

    advanceTo(t, end + 1);
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    // The end of the round loads the round clock with the edited time.
    t.messages.back().what = "A0010<CR>";
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
}

INSTANTIATE_TEST_SUITE_P(Phases, EditPreparationTimeDuringRoundTest,
                         ::testing::Values(EditDuringRoundCase{"Preparation", 12},
                                           EditDuringRoundCase{"WorkingTime", 100},
                                           EditDuringRoundCase{"LandingWindow", 640}),
                         [](const auto& info) { return std::string(info.param.name); });

// START, STOP and RESET share one place: a press brings the next button right under
// the mouse, where the second press of a double-click used to work it too.
TEST_F(RoundSequencerTest, DoubleClickOnTheRoundButtonsDoesOneThing) {
    doubleClickPlace();
    EXPECT_EQ(roundButton(), "STOP");
    advance(5'000);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE");

    doubleClickPlace();
    EXPECT_EQ(roundButton(), "RESET");
    advance(5'000);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE") << "stopped, not reset";

    doubleClickPlace();
    EXPECT_EQ(roundButton(), "START");
    advance(5'000);
    EXPECT_EQ(statusLine()->text(), "READY");
}

TEST_F(RoundSequencerTest, SecondPressCountsOnceTheDoubleClickIntervalHasPassed) {
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    ASSERT_GT(interval, 1);
    struct Case {
        int gapMs;
        const char* shownAfter;
    };
    // RESET to START: in a stopped round nothing ticks, so virtual time moves by
    // exactly the gap.
    for (const Case& c : {Case{interval - 1, "START"}, Case{interval, "STOP"}}) {
        SCOPED_TRACE(c.gapMs);
        ASSERT_EQ(roundButton(), "START");
        button("startButton")->click();
        button("stopButton")->click();
        advance(5'000);
        clickPlace();
        ASSERT_EQ(roundButton(), "START");
        advance(c.gapMs);
        clickPlace();
        EXPECT_EQ(roundButton(), c.shownAfter);
    }
}

struct ZeroWorkingTimeCase {
    const char* name;
    // A double-click down from "00.20.00", whose second step raises no Click, instead
    // of a click down from "00.10.00".
    bool doubleClick;
    friend void PrintTo(const ZeroWorkingTimeCase& c, std::ostream* os) { *os << c.name; }
};

class ZeroWorkingTimeTest : public RoundSequencerTest,
                            public ::testing::WithParamInterface<ZeroWorkingTimeCase> {};

// Under "TO LIBERO" a working time of zero used to end at once: the preparation went
// straight into the landing window with two sirens.
TEST_P(ZeroWorkingTimeTest, IsRefusedAndBecomesTheShortestWorkingTime) {
    const bool doubleClick = GetParam().doubleClick;
    option("freeTimeOption")->click();
    ClockClient& workingTime = mainWindow().workingTimeClock();
    ASSERT_EQ(workingTime.clockToString(), "00.10.00");
    // On the tens of minutes.
    if (doubleClick) {
        clickCell(workingTime, 2, Qt::LeftButton);
        doubleClickCell(workingTime, 2);
    } else {
        clickCell(workingTime, 2);
    }
    // Refused at once when the edit raised the Click, else when the working time starts.
    EXPECT_EQ(workingTime.clockToString(), doubleClick ? "00.00.00" : "00.01.00");
    EXPECT_EQ(dialogs.shown().size(), doubleClick ? 0 : 1);

    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, {.working = 60});
    advanceTo(t, end + 1);
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_EQ(workingTime.clockToString(), "00.01.00");
    expectZeroTimeRefused();
}

INSTANTIATE_TEST_SUITE_P(Edits, ZeroWorkingTimeTest,
                         ::testing::Values(ZeroWorkingTimeCase{"Click", false},
                                           ZeroWorkingTimeCase{"SecondStepOfADoubleClick", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltaro::testing
