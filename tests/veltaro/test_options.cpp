/*
 * Clicks the option buttons and check boxes of the main window and reads back what changed: the
 * working-time clock, the status line, the three-minute switch and the recorded serial, sound and
 * dialog calls. No round is started here, so the checks follow the clicks directly and do not wait
 * for virtual time to pass.
 */
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include "tests/veltaro/VeltaroFixture.h"

namespace veltaro::testing {
namespace {

using RoundOptionsTest = VeltaroFixture;

struct OptionCase {
    const char* option;
    const char* name;
    const char* workingTime;  // after the click, from "00.07.00" set by the operator
    bool threeMinuteCues;
};

TEST_F(RoundOptionsTest, EachOptionWritesItsWorkingTimeReadyTextAndThreeMinuteSwitch) {
    const OptionCase cases[] = {
        {"provaEOption", "PROVA E", "00.03.00", false},
        {"tenMinutesOption", "TO 10 MINUTI", "00.10.00", true},
        {"freeTimeOption", "TO LIBERO", "00.07.00", true},  // the operator's time stays
        {"zokOption", "ZOK", "00.03.00", false},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock, the status text without its trailing space and the inverted switch are set
        // again for each case, so nothing left by the previous option can satisfy the checks
        // below.
        mainWindow().workingTimeClock().stringToClock("00.07.00");
        statusLine()->setText("READY");
        checkBox("threeMinutesBox")->setChecked(!c.threeMinuteCues);

        QRadioButton* clicked = option(c.option);
        EXPECT_EQ(clicked->text(), c.name);
        // A radio button reacts only within its indicator and label, so the click goes near the
        // left edge instead of the centre of a possibly wider widget.
        QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(6, clicked->height() / 2));

        EXPECT_TRUE(clicked->isChecked());
        EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), c.workingTime);
        EXPECT_EQ(statusLine()->text(), "READY ");
        EXPECT_EQ(checkBox("threeMinutesBox")->isChecked(), c.threeMinuteCues);
    }
}

TEST_F(RoundOptionsTest, ChoosingTheSelectedOptionAgainWritesItsTimeAgain) {
    // Clicking a radio button that is already checked emits clicked but not toggled, so the write
    // of 00.10.00 must not depend on the checked state changing.
    mainWindow().workingTimeClock().stringToClock("00.04.00");
    option("tenMinutesOption")->click();
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), "00.10.00");
}

TEST_F(RoundOptionsTest, ProvaEThenTenMinutesTurnsTheThreeMinuteCuesBackOn) {
    option("provaEOption")->click();
    EXPECT_FALSE(checkBox("threeMinutesBox")->isChecked());
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), "00.03.00");
    option("tenMinutesOption")->click();
    EXPECT_TRUE(checkBox("threeMinutesBox")->isChecked());
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), "00.10.00");
}

TEST_F(RoundOptionsTest, OptionsTouchNothingElse) {
    // Drops earlier writes so that the check below sees only those the click causes.
    serial.clear();
    option("zokOption")->click();
    EXPECT_EQ(bigDisplay()->text(), "00.00.30");
    EXPECT_EQ(mainWindow().roundClock().clockToString(), "00.00.30");
    EXPECT_EQ(mainWindow().preparationClock().clockToString(), "00.00.30");
    EXPECT_TRUE(serial.writes().isEmpty());
    EXPECT_TRUE(sound.requests().isEmpty());
    EXPECT_TRUE(button("startButton")->isVisible());
}

TEST_F(RoundOptionsTest, TimerInPrimoPianoKeepsTheWindowOnTopAndBack) {
    const QRect before = mainWindow().geometry();
    checkBox("keepOnTopBox")->click();
    checkBox("keepOnTopBox")->click();
    // Stops the test here unless both calls were recorded, since at(0) and at(1) need them.
    ASSERT_EQ(dialogs.keepOnTopCalls().size(), 2);
    EXPECT_EQ(dialogs.keepOnTopCalls().at(0).window, &mainWindow());
    EXPECT_TRUE(dialogs.keepOnTopCalls().at(0).onTop);
    EXPECT_EQ(dialogs.keepOnTopCalls().at(1).window, &mainWindow());
    EXPECT_FALSE(dialogs.keepOnTopCalls().at(1).onTop);
    EXPECT_EQ(mainWindow().geometry(), before);
}

TEST_F(RoundOptionsTest, ItalianoAndIngleseCannotBeChanged) {
    for (QCheckBox* box : {checkBox("italianBox"), checkBox("englishBox")}) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    }
    EXPECT_TRUE(dialogs.keepOnTopCalls().isEmpty());
}

}  // namespace
}  // namespace veltaro::testing
