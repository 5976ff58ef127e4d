/*
 * Checks what the application shows, sends and has running right after start-up, before the
 * operator touches anything. Most tests only read the fixture's window and its recorded serial,
 * sound and dialog traffic; a few advance the clock or click to show that nothing moves by itself
 * or that a control reacts as set up. The second fixture makes port 1 refuse to open, and its
 * tests show that the window and the round work without the display.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/veltaro/VeltaroFixture.h"

namespace veltaro::testing {
namespace {

using StartupTest = VeltaroFixture;

TEST_F(StartupTest, ShowsTheReadyStateAfterOk) {
    EXPECT_TRUE(mainWindow().isVisible());
    // The comparison is exact, trailing space included: start-up writes "READY " while a reset
    // writes "READY", which the last test of the file checks.
    EXPECT_EQ(statusLine()->text(), "READY ");
    EXPECT_EQ(bigDisplay()->text(), "00.00.30");
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.30");
    EXPECT_EQ(mainWindow().preparationClock().clockToString(), "00.00.30");
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), "00.10.00");
    EXPECT_TRUE(option("tenMinutesOption")->isChecked());
    EXPECT_EQ(portChoice()->currentText(), "1");
    EXPECT_EQ(mainWindow().windowTitle(), "Veltaro");
}

TEST_F(StartupTest, ShowsStartAloneAndKeepsThePanelAndTheRoundClockHidden) {
    // isVisible() is true only when the parents are shown as well, so these checks also depend on
    // the main window being up.
    EXPECT_TRUE(button("startButton")->isVisible());
    EXPECT_FALSE(button("stopButton")->isVisible());
    EXPECT_FALSE(button("resetButton")->isVisible());
    EXPECT_FALSE(button("landingButton")->isVisible());
    EXPECT_FALSE(control<QFrame>("setupPanelFrame")->isVisible());
    EXPECT_FALSE(mainWindow().roundClock().widget()->isVisible());
    EXPECT_TRUE(mainWindow().preparationClock().widget()->isVisible());
    EXPECT_TRUE(mainWindow().workingTimeClock().widget()->isVisible());
    EXPECT_EQ(button("setupButton")->text(), "SETUP");
    // START, STOP and RESET share one place.
    EXPECT_EQ(button("stopButton")->geometry(), button("startButton")->geometry());
    EXPECT_EQ(button("resetButton")->geometry(), button("startButton")->geometry());
}

TEST_F(StartupTest, SetsEveryCueSwitchButTheStartAnnouncement) {
    // The object name is streamed into each failure, since the loop would otherwise not tell which
    // box was wrong.
    for (QCheckBox* on :
         {checkBox("nineMinutesBox"), checkBox("eightMinutesBox"), checkBox("landingCallBox"),
          checkBox("sevenMinutesBox"), checkBox("sixMinutesBox"), checkBox("fiveMinutesBox"),
          checkBox("fourMinutesBox"), checkBox("threeMinutesBox"), checkBox("twoMinutesBox"),
          checkBox("oneMinuteBox"), checkBox("italianBox"), checkBox("englishBox"),
          checkBox("thirtySecondsBox"), checkBox("beepBox")}) {
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    }
    for (QCheckBox* off :
         {checkBox("startAnnouncementBox"), checkBox("keepOnTopBox"), checkBox("loopBox")}) {
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    }
    // Both language boxes are checked above yet disabled, so the operator cannot change them.
    EXPECT_FALSE(checkBox("italianBox")->isEnabled());
    EXPECT_FALSE(checkBox("englishBox")->isEnabled());
}

TEST_F(StartupTest, SendsOnlyTheZerosOfTheNewRoundClock) {
    // The large display takes the preparation time while the round clock still shows the
    // zeros of a new clock; the message is built from the round clock.
    ASSERT_EQ(serial.writes().size(), 1);
    EXPECT_EQ(serial.writes().front().bytes, QByteArray::fromHex("41303030300d"));
    EXPECT_TRUE(serial.isOpen());
    EXPECT_EQ(serial.portNumber(), 1);
    EXPECT_EQ(serial.settings(), "9600,n,8,1");

    // A minute passes without START; an unchanged count shows that no ticker writes to the port on
    // its own.
    advance(60'000);
    EXPECT_EQ(serial.writes().size(), 1) << "nothing runs until START";
}

TEST_F(StartupTest, StartsQuietWithEveryTickerOffAndNoCueSpent) {
    EXPECT_TRUE(sound.requests().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    const RoundTickers& round = mainWindow().roundTickers();
    // Borrowed pointers: the round's tickers stay owned by the window, so the list must not
    // outlive it.
    const std::vector<const platform::Ticker*> all{round.landing.get(),
                                                   round.preparation.get(),
                                                   round.workingTime.get(),
                                                   round.minuteBeep.get(),
                                                   round.cueFlagReset.get(),
                                                   round.zokPreparation.get(),
                                                   &mainWindow().setupAutoCloseTicker()};
    for (const platform::Ticker* ticker : all) {
        EXPECT_FALSE(ticker->isEnabled());
    }
    EXPECT_EQ(round.cueFlagReset->interval(), 1);
    EXPECT_EQ(mainWindow().setupAutoCloseTicker().interval(), 20000);
    // The flag reset ticker is left out of this list because its interval is 1, checked above.
    for (const auto* ticker :
         {round.landing.get(), round.preparation.get(), round.workingTime.get(),
          round.minuteBeep.get(), round.zokPreparation.get()}) {
        EXPECT_EQ(ticker->interval(), 10);
    }
}

TEST_F(StartupTest, RestoresEachClockFromItsSavedSet) {
    // Saved as countdowns of the control's fixed size; only the preparation and the
    // working time may be edited with the mouse.
    struct Expected {
        ClockClient* clock;
        const char* name;
        bool editable;
    };
    for (const Expected& e :
         {Expected{&mainWindow().roundClock(), "roundClock", false},
          Expected{&mainWindow().preparationClock(), "preparationClock", true},
          Expected{&mainWindow().workingTimeClock(), "workingTimeClock", true}}) {
        SCOPED_TRACE(e.name);
        QWidget* face = e.clock->widget();
        // The size matters for the click below, whose position is given in pixels of a face 112
        // wide.
        EXPECT_EQ(face->size(), QSize(112, 21));
        const QString before = e.clock->clockToString();
        // A right click on the units of the seconds steps that digit down.
        const QPoint at(100, face->height() / 2);
        // childAt() returns null where no child covers the point; the face itself then takes the
        // click. Otherwise mapFrom() turns the face's coordinates into the child's, since
        // mouseClick() expects a position within the widget it is given.
        QWidget* cell = face->childAt(at) ? face->childAt(at) : face;
        QTest::mouseClick(cell, Qt::RightButton, {}, cell->mapFrom(face, at));
        // Compares "the text changed" with "it may be edited", so one line covers both cases: the
        // round clock must keep its text and the other two must not.
        EXPECT_EQ(e.clock->clockToString() != before, e.editable) << before.toStdString();
    }
}

TEST_F(StartupTest, ClearCueFlagsClearsAllTwentySix) {
    // Pointers to members let one loop read and set each flag by turn. The list holds 17 calls and
    // counts and 9 minute beeps, 26 in all; a flag added to CueFlags has to be added here too, or
    // this test does not notice that clear() misses it.
    constexpr bool CueFlags::*flags[] = {
        &CueFlags::nineMinuteCall,   &CueFlags::eightMinuteCall, &CueFlags::sevenMinuteCall,
        &CueFlags::sixMinuteCall,    &CueFlags::fiveMinuteCall,  &CueFlags::fourMinuteCall,
        &CueFlags::threeMinuteCall,  &CueFlags::twoMinuteCall,   &CueFlags::oneMinuteCall,
        &CueFlags::thirtySecondCall, &CueFlags::fiveSecondCount, &CueFlags::fourSecondCount,
        &CueFlags::threeSecondCount, &CueFlags::twoSecondCount,  &CueFlags::oneSecondCount,
        &CueFlags::tenSecondCall,    &CueFlags::landingCall,     &CueFlags::nineMinuteBeep,
        &CueFlags::eightMinuteBeep,  &CueFlags::sevenMinuteBeep, &CueFlags::sixMinuteBeep,
        &CueFlags::fiveMinuteBeep,   &CueFlags::fourMinuteBeep,  &CueFlags::threeMinuteBeep,
        &CueFlags::twoMinuteBeep,    &CueFlags::oneMinuteBeep};
    // A copy, so spending the flags below leaves the window's own flags alone.
    CueFlags spent = mainWindow().cueFlags();
    for (bool CueFlags::*flag : flags) {
        EXPECT_FALSE(mainWindow().cueFlags().*flag);
        // Each flag is set first; clearing flags that were already false would prove nothing.
        spent.*flag = true;
    }
    spent.clear();
    for (bool CueFlags::*flag : flags) {
        EXPECT_FALSE(spent.*flag);
    }
}

// Port 1 missing at start-up: the load goes on without a message box, the notice line
// says the display is not connected (the status line reads "READY " as always), and the
// window works without it.
class StartupWithoutPortTest : public VeltaroFixture {
protected:
    // GoogleTest constructs the fixture before it calls SetUp(), so the refusal is in place before
    // anything SetUp() does.
    StartupWithoutPortTest() { serial.failOpenOf(1); }
};

TEST_F(StartupWithoutPortTest, RunsWithoutTheDisplayAndSaysSoInTheNoticeLine) {
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_FALSE(serial.isOpen());
    EXPECT_TRUE(serial.writes().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(findControl<QLabel>(&mainWindow(), "noticeLine")->text(), "COM1 NON DISPONIBILE");
    EXPECT_EQ(statusLine()->text(), "READY ");
}

// Goes through START, STOP and RESET with the port closed: the status line must follow the round
// although not a single byte is written.
TEST_F(StartupWithoutPortTest, TheRoundStartsAndWritesItsOwnStatusTexts) {
    button("startButton")->click();
    advance(1'000);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE");
    EXPECT_TRUE(serial.writes().isEmpty());

    button("stopButton")->click();
    button("resetButton")->click();
    EXPECT_EQ(statusLine()->text(), "READY");
}

}  // namespace
}  // namespace veltaro::testing
