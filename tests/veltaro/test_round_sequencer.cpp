// The round buttons and the preparation-time check, in virtual time.
#include <QLabel>

#include "test_clock_cells.h"
#include "test_round_support.h"

namespace veltaro::testing {
namespace {

using platform::Ticker;

class RoundSequencerTest : public RoundTest {
protected:
    std::vector<Ticker*> roundTickers() {
        Form1& f = form();
        return {f.Timer1.get(), f.Timer2.get(), f.Timer3.get(),
                f.Timer4.get(), f.Timer5.get(), f.Timer6.get()};
    }
    bool anyRoundTickerEnabled() {
        const auto tickers = roundTickers();
        return std::any_of(tickers.begin(), tickers.end(),
                           [](Ticker* ticker) { return ticker->isEnabled(); });
    }
};

struct StopCase {
    const char* name;
    QRadioButton* Form1::*option;
    int stopAtSecond;
    const char* status;
    const char* workingTimeAfterReset;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopInPhaseTest : public RoundSequencerTest,
                        public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopInPhaseTest, HaltsEverythingUntilResetReturnsToReady) {
    const StopCase& c = GetParam();
    (form().*c.option)->click();
    RoundTimeline t = startRound();
    advanceTo(t, c.stopAtSecond);
    const bool landingButtonShown = form().Command3->isVisibleTo(&form());
    EXPECT_EQ(landingButtonShown,
              c.option == &Form1::Option4 && c.stopAtSecond > 30 && c.stopAtSecond < 210);
    const QString shown = form().Label2->text();
    const QString roundClock = form().Clock1->clockToString();

    press(form().Command7);
    const qint64 stoppedAt = now();
    EXPECT_EQ(roundButton(), "RESET");
    EXPECT_FALSE(form().Command3->isVisibleTo(&form()));
    advance(70'000);
    EXPECT_TRUE(soundsSince(stoppedAt).empty());
    EXPECT_TRUE(messagesSince(stoppedAt).empty());
    EXPECT_EQ(form().Label4->text(), c.status);
    EXPECT_EQ(form().Label2->text(), shown);
    EXPECT_EQ(form().Clock1->clockToString(), roundClock);
    // The minute beeps stop with everything else.
    EXPECT_FALSE(anyRoundTickerEnabled());

    form().Clock3->stringToClock("00.07.30");
    press(form().Command2);
    const qint64 resetAt = now();
    EXPECT_EQ(roundButton(), "START");
    EXPECT_EQ(form().Label4->text(), "READY");
    EXPECT_EQ(form().Label2->text(), "00.00.30");
    EXPECT_EQ(form().Clock1->clockToString(), "00.00.30");
    EXPECT_EQ(form().Clock3->clockToString(), c.workingTimeAfterReset);
    advance(70'000);
    EXPECT_TRUE(soundsSince(resetAt).empty());
    EXPECT_EQ(form().Label4->text(), "READY");
    EXPECT_FALSE(anyRoundTickerEnabled());
    const std::vector<Due> resetMessage{{resetAt, "A0030<CR>"}};
    EXPECT_TRUE(matchesTimeline(messagesSince(resetAt), resetMessage));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, StopInPhaseTest,
    ::testing::Values(
        StopCase{"Preparation", &Form1::Option2, 12, "PREPARAZIONE", "00.10.00"},
        StopCase{"ZokPreparation", &Form1::Option4, 12, "PREPARAZIONE", "00.03.00"},
        StopCase{"WorkingTime", &Form1::Option2, 100, "TEMPO OPERATIVO", "00.10.00"},
        StopCase{"ZokWorkingTime", &Form1::Option4, 100, "TEMPO OPERATIVO", "00.03.00"},
        StopCase{"LandingWindow", &Form1::Option1, 215, "ATTERRAGGIO IN 30 SECONDI", "00.03.00"},
        StopCase{"FreeWorkingTime", &Form1::Option3, 100, "TEMPO OPERATIVO", "00.07.30"}),
    [](const auto& info) { return std::string(info.param.name); });

// A STOP during the working time used to leave the minute beeps running into the
// next preparation, where pilots would take them for working-time signals.
TEST_F(RoundSequencerTest, NextPreparationAfterStopSoundsNoMinuteBeeps) {
    RoundTimeline first = startRound();
    advanceTo(first, 30 + 75);  // the working time reads 00.08.45
    press(form().Command7);
    press(form().Command2);
    form().Clock2->stringToClock("00.02.00");

    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, {.preparation = 120});
    advanceTo(t, end + 3);
    // The beeps belong to the working time again, and only there.
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_FALSE(form().Timer4->isEnabled());
}

TEST_F(RoundSequencerTest, PreparationTimeOfZeroIsRefusedWithAMessage) {
    // "00.00.30" down to "00.00.00" with three clicks on the tens of seconds.
    for (const char* expected : {"00.00.20", "00.00.10"}) {
        clickCell(*form().Clock2, 4);
        ASSERT_EQ(form().Clock2->clockToString(), expected);
        EXPECT_EQ(form().Clock1->clockToString(), expected);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());

    clickCell(*form().Clock2, 4);
    ASSERT_EQ(dialogs.shown().size(), 1);
    const auto& box = dialogs.shown().front();
    EXPECT_EQ(box.text, "Il valore non puo essere 00.00.00");
    EXPECT_EQ(box.title, "InfoMessage");
    EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
    EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(form().Clock2->clockToString(), "00.00.09");
    EXPECT_EQ(form().Clock1->clockToString(), "00.00.09");
    // The large display waits for the next phase tick or RESET.
    EXPECT_EQ(form().Label2->text(), "00.00.30");

    RoundTimeline t = startRound();
    advanceTo(t, 2);
    EXPECT_EQ(form().Label2->text(), "00.00.07");
}

TEST_F(RoundSequencerTest, EditingPreparationTimeDuringARoundLeavesTheRoundAlone) {
    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, 12);
    clickCell(*form().Clock2, 4);  // "00.00.20"
    // A click on a colon raises the click but edits nothing.
    clickCell(*form().Clock2, 7);
    EXPECT_EQ(form().Clock2->clockToString(), "00.00.20");
    EXPECT_EQ(form().Clock1->clockToString(), "00.00.20");
    advance(20);
    EXPECT_EQ(form().Clock1->clockToString(), "00.00.18");

    advanceTo(t, end + 1);
    // The next round is loaded with the edited preparation time.
    t.messages.back().what = "A0020<CR>";
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_EQ(form().Label2->text(), "00.00.20");
}

}  // namespace
}  // namespace veltaro::testing
