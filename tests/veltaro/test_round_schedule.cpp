// The sounds and display messages of whole rounds, second by second, in virtual time.
#include <QLabel>

#include "test_round_support.h"

namespace veltaro::testing {
namespace {

using RoundScheduleTest = RoundTest;

TEST_F(RoundScheduleTest, DefaultRoundSoundsEachCueAndShowsEachSecondOnce) {
    // The expected timeline is built from the rules and compared at the end with what was
    // recorded. The default round ends at second 660: 30 of preparation, 600 of working time and
    // 30 of landing.
    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    ASSERT_EQ(end, 660);

    // What the operator sees, sampled in the middle of every second.
    std::vector<Due> dueScreen;
    std::vector<Seen> seenScreen;
    for (int second = 0; second <= end + 2; ++second) {
        advanceTo(t, second, 700);
        // Holds for the samples from second 660 on, when the display is loaded with the
        // preparation time again. The branches below count down to their phase's end: second 29
        // shows 1 second left, second 30 shows the full 600.
        QString phase = "READY | " + clockText(30) + " | START";
        if (second < 30) {
            phase = "PREPARAZIONE | " + clockText(30 - second) + " | STOP";
        } else if (second < 630) {
            phase = "TEMPO OPERATIVO | " + clockText(630 - second) + " | STOP";
        } else if (second < 660) {
            phase = "ATTERRAGGIO IN 30 SECONDI | " + clockText(660 - second) + " | STOP";
        }
        // Both entries take the same now(), so only the text can make the two lists differ.
        dueScreen.push_back({now(), phase});
        seenScreen.push_back(
            {now(), statusLine()->text() + " | " + bigDisplay()->text() + " | " + roundButton()});
        ASSERT_FALSE(button("landingButton")->isVisibleTo(&mainWindow())) << "second " << second;
    }

    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_TRUE(matchesTimeline(seenScreen, dueScreen));
}

// Rounds of three minutes: "PROVA E" and ZOK uncheck "TO 3 MINUTI", which the
// operator may check again to hear the beep at the working time's first second.
struct ThreeMinuteCase {
    const char* name;
    const char* option;
    bool threeMinuteSwitchAgain;
    // Counted from the start of the round, not of the working time; nullopt lets the working time
    // run out.
    std::optional<int> landingButtonAtSecond;
    // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ThreeMinuteCase& c, std::ostream* os) { *os << c.name; }
};

class ThreeMinuteRoundTest : public RoundTest,
                             public ::testing::WithParamInterface<ThreeMinuteCase> {};

TEST_P(ThreeMinuteRoundTest, FollowsItsSchedule) {
    const ThreeMinuteCase& c = GetParam();
    option(c.option)->click();
    ASSERT_EQ(mainWindow().workingTimeClock().clockToString(), "00.03.00");
    ASSERT_FALSE(checkBox("threeMinutesBox")->isChecked());
    if (c.threeMinuteSwitchAgain) {
        checkBox("threeMinutesBox")->setChecked(true);
    }
    // Comparing through string_view compares the characters; == on two const char* would compare
    // addresses.
    const bool zok = std::string_view(c.option) == "zokOption";

    RoundTimeline t = startRound();
    RoundRules rules{.working = 180, .zok = zok};
    if (!c.threeMinuteSwitchAgain) {
        // The option has unchecked the switch, so the cue for three minutes left, due at second 30
        // of a 180-second working time, is not expected.
        rules.silentMinutes = {3};
    }

    // Second 29 is the last of the preparation. The landing button may appear only with the
    // working time at second 30, and only in a ZOK round.
    advanceTo(t, 29);
    EXPECT_FALSE(button("landingButton")->isVisibleTo(&mainWindow()));
    advanceTo(t, 30);
    EXPECT_EQ(button("landingButton")->isVisibleTo(&mainWindow()), zok);
    if (c.landingButtonAtSecond) {
        // Another option chosen meanwhile changes neither the button nor this round.
        advanceTo(t, *c.landingButtonAtSecond - 10);
        option("tenMinutesOption")->click();
        advanceTo(t, *c.landingButtonAtSecond);
        // The schedule needs the moment of the press, because the landing window then starts there
        // instead of at second 210. With a press at 130, some 80 seconds of working time are cut.
        // appendRound therefore has to wait until after this block.
        rules.landingPressMs = now();
        press(button("landingButton"));
        EXPECT_EQ(bigDisplay()->text(), "00.00.30");
    }
    const int end = appendRound(t, 0, startedAtMs, rules);
    // Twenty seconds before the end lies inside the 30-second landing window, where the button
    // must be gone again, pressed or not.
    advanceTo(t, end - 20);
    EXPECT_FALSE(button("landingButton")->isVisibleTo(&mainWindow()));
    advanceTo(t, end + 3);

    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_EQ(roundButton(), "START");
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, ThreeMinuteRoundTest,
    ::testing::Values(
        ThreeMinuteCase{"ProvaE", "provaEOption", false, std::nullopt},
        ThreeMinuteCase{"ProvaEWithThreeMinuteBeep", "provaEOption", true, std::nullopt},
        ThreeMinuteCase{"ZokEndedByLandingButton", "zokOption", false, 130},
        ThreeMinuteCase{"ZokWithThreeMinuteBeepToTheEnd", "zokOption", true, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundScheduleTest, LoopRunsRoundsBackToBackOnWholeSeconds) {
    option("provaEOption")->click();  // three-minute rounds keep the test short
    checkBox("loopBox")->setChecked(true);
    checkBox("startAnnouncementBox")->setChecked(true);
    RoundTimeline t = startRound();
    const RoundRules rules{.working = 180, .startAnnouncement = true, .silentMinutes = {3}};
    const int second = appendRound(t, 0, startedAtMs, rules);
    // Each further round starts on the second the previous one ended: 240, then 480, as one round
    // takes 30 + 180 + 30 seconds.
    const int third = appendRound(t, second, t.msOf(second), rules);

    // Second 580 is in the third round's working time. Unchecking the loop there must let that
    // round finish and start no fourth; the 60 seconds waited after the end would reveal one.
    advanceTo(t, third + 100);
    checkBox("loopBox")->setChecked(false);
    const int end = appendRound(t, third, t.msOf(third), rules);
    ASSERT_EQ(end, 3 * 240);
    advanceTo(t, end + 60);

    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_EQ(roundButton(), "START");
    EXPECT_EQ(statusLine()->text(), "READY");

    // The START announcement cuts the end-of-landing announcement off at once.
    const auto sounds = soundsSince(startedAtMs);
    // Starts at 1 because the first round's announcement has no landing before it to cut off.
    for (size_t i = 1; i < sounds.size(); ++i) {
        if (sounds[i].what == "preparazione30secondi.wav") {
            EXPECT_EQ(sounds[i - 1].what, "FINE ATTERRAGGIO.wav");
            EXPECT_EQ(sounds[i - 1].atMs, sounds[i].atMs);
        }
    }
}

// The working time is read when the preparation ends, but the mode was fixed at START.
struct OptionDuringPreparationCase {
    const char* name;
    const char* option;
    friend void PrintTo(const OptionDuringPreparationCase& c, std::ostream* os) { *os << c.name; }
};

class OptionDuringPreparationTest
    : public RoundTest,
      public ::testing::WithParamInterface<OptionDuringPreparationCase> {};

TEST_P(OptionDuringPreparationTest, SetsThisRoundsWorkingTimeButNotItsMode) {
    RoundTimeline t = startRound();
    advanceTo(t, 10);
    // The click writes 00.03.00 to the clock and "READY " over the phase text, which the running
    // preparation puts back within 20 ms.
    option(GetParam().option)->click();
    EXPECT_EQ(statusLine()->text(), "READY ");
    advance(20);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE");

    // The rules leave zok unset even for the ZOK option, since the round was started without it.
    // Minute 3 is silent in both cases because either option unchecks that switch.
    const int end = appendRound(t, 0, startedAtMs, {.working = 180, .silentMinutes = {3}});
    advanceTo(t, 60);
    // A round started as ZOK would show the button by now, 30 seconds into the working time.
    EXPECT_FALSE(button("landingButton")->isVisibleTo(&mainWindow()));
    advanceTo(t, end + 3);
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
}

INSTANTIATE_TEST_SUITE_P(Options, OptionDuringPreparationTest,
                         ::testing::Values(OptionDuringPreparationCase{"ProvaE", "provaEOption"},
                                           OptionDuringPreparationCase{"Zok", "zokOption"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundScheduleTest, SwitchesSilenceOnlyTheCuesStillToComeWhileUnchecked) {
    RoundTimeline t = startRound();
    appendRound(t, 0, startedAtMs, RoundRules{});
    // Turns working time left into a second of the round, the working time ending at 630: 500
    // seconds left is second 130.
    const auto workingSecond = [](int remaining) { return 630 - remaining; };
    // Removes one expected sound, found by both time and file because a beep file can be due at
    // several seconds. If none is due there the test fails, so a wrong second cannot go unnoticed.
    const auto dropDue = [&t](int second, const QString& file) {
        const auto found = std::find_if(t.sounds.begin(), t.sounds.end(), [&](const Due& d) {
            return d.atMs == t.msOf(second) && d.what == file;
        });
        ASSERT_NE(found, t.sounds.end()) << file.toStdString();
        t.sounds.erase(found);
    };

    // "TO 8 MINUTI" off across its announcement, back on before its beep.
    advanceTo(t, workingSecond(500));
    checkBox("eightMinutesBox")->setChecked(false);
    advanceTo(t, workingSecond(483));
    checkBox("eightMinutesBox")->setChecked(true);
    // Only the announcement at 485 seconds left falls in the gap from 500 to 483. The beep stays
    // in the expected list.
    dropDue(workingSecond(485), "to8minuti.wav");

    // "BEEP" off across the 3-minute beep only.
    advanceTo(t, workingSecond(200));
    checkBox("beepBox")->setChecked(false);
    advanceTo(t, workingSecond(170));
    checkBox("beepBox")->setChecked(true);
    dropDue(workingSecond(180), "beepTo.wav");

    // "TO 30 SECONDI" off for a while, back on just before its trigger.
    advanceTo(t, workingSecond(40));
    // Nothing is dropped for this switch: being off earlier must not cost the announcement once it
    // is checked again in time.
    checkBox("thirtySecondsBox")->setChecked(false);
    advanceTo(t, workingSecond(34), 900);
    checkBox("thirtySecondsBox")->setChecked(true);

    // " ATTERRAGGIO" off before the landing window: the siren plays on.
    advanceTo(t, workingSecond(10));
    checkBox("landingCallBox")->setChecked(false);
    // Second 632 is two seconds into the landing window. The box stays unchecked to the end, so
    // only this call is taken out and the siren remains expected.
    dropDue(632, "atterraggio30secondi.wav");

    advanceTo(t, 665);
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
}

}  // namespace
}  // namespace veltaro::testing
