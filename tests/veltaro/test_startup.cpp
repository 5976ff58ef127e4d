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
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(form().Label4->text(), "READY ");
    EXPECT_EQ(form().Label2->text(), "00.00.30");
    EXPECT_EQ(form().Clock1->clockToString(), "00.00.30");
    EXPECT_EQ(form().Clock2->clockToString(), "00.00.30");
    EXPECT_EQ(form().Clock3->clockToString(), "00.10.00");
    EXPECT_TRUE(form().Option2->isChecked());
    EXPECT_EQ(form().Combo1->currentText(), "1");
    EXPECT_EQ(form().windowTitle(), "Veltaro");
}

TEST_F(StartupTest, ShowsStartAloneAndKeepsThePanelAndTheRoundClockHidden) {
    EXPECT_TRUE(form().Command5->isVisible());
    EXPECT_FALSE(form().Command7->isVisible());
    EXPECT_FALSE(form().Command2->isVisible());
    EXPECT_FALSE(form().Command3->isVisible());
    EXPECT_FALSE(form().Frame1->isVisible());
    EXPECT_FALSE(form().Clock1->widget()->isVisible());
    EXPECT_TRUE(form().Clock2->widget()->isVisible());
    EXPECT_TRUE(form().Clock3->widget()->isVisible());
    EXPECT_EQ(form().Command1->text(), "SETUP");
    // START, STOP and RESET share one place.
    EXPECT_EQ(form().Command7->geometry(), form().Command5->geometry());
    EXPECT_EQ(form().Command2->geometry(), form().Command5->geometry());
}

TEST_F(StartupTest, SetsEveryCueSwitchButTheStartAnnouncement) {
    for (QCheckBox* on :
         {form().Check1, form().Check3, form().Check4, form().Check5, form().Check6, form().Check7,
          form().Check8, form().Check9, form().Check10, form().Check11, form().Check12,
          form().Check13, form().Check14, form().Check16}) {
        EXPECT_TRUE(on->isChecked()) << on->objectName().toStdString();
    }
    for (QCheckBox* off : {form().Check2, form().Check15, form().Check17}) {
        EXPECT_FALSE(off->isChecked()) << off->objectName().toStdString();
    }
    EXPECT_FALSE(form().Check12->isEnabled());
    EXPECT_FALSE(form().Check13->isEnabled());
}

TEST_F(StartupTest, SendsOnlyTheZerosOfTheNewRoundClock) {
    // Label2 takes the preparation time while the round clock still shows the
    // zeros of a new clock; the message is built from the round clock.
    ASSERT_EQ(serial.writes().size(), 1);
    EXPECT_EQ(serial.writes().front().bytes, QByteArray::fromHex("41303030300d"));
    EXPECT_TRUE(serial.isOpen());
    EXPECT_EQ(serial.portNumber(), 1);
    EXPECT_EQ(serial.settings(), "9600,n,8,1");

    advance(60'000);
    EXPECT_EQ(serial.writes().size(), 1) << "nothing runs until START";
}

TEST_F(StartupTest, StartsQuietWithEveryTickerOffAndNoCueSpent) {
    EXPECT_TRUE(sound.requests().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    for (const auto* ticker :
         {form().Timer1.get(), form().Timer2.get(), form().Timer3.get(), form().Timer4.get(),
          form().Timer5.get(), form().Timer6.get(), form().Timer7.get()}) {
        EXPECT_FALSE(ticker->isEnabled());
    }
    EXPECT_EQ(form().Timer5->interval(), 1);
    EXPECT_EQ(form().Timer7->interval(), 20000);
    for (const auto* ticker : {form().Timer1.get(), form().Timer2.get(), form().Timer3.get(),
                               form().Timer4.get(), form().Timer6.get()}) {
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
    for (const Expected& e : {Expected{form().Clock1.get(), "Clock1", false},
                              Expected{form().Clock2.get(), "Clock2", true},
                              Expected{form().Clock3.get(), "Clock3", true}}) {
        SCOPED_TRACE(e.name);
        QWidget* face = e.clock->widget();
        EXPECT_EQ(face->size(), QSize(112, 21));
        const QString before = e.clock->clockToString();
        // A right click on the units of the seconds steps that digit down.
        const QPoint at(100, face->height() / 2);
        QWidget* cell = face->childAt(at) ? face->childAt(at) : face;
        QTest::mouseClick(cell, Qt::RightButton, {}, cell->mapFrom(face, at));
        EXPECT_EQ(e.clock->clockToString() != before, e.editable) << before.toStdString();
    }
}

TEST_F(StartupTest, ClearCueFlagsClearsAllTwentySix) {
    Form1& f = form();
    quint8* flags[] = {&f.m_CueTo9,  &f.m_CueTo8,     &f.m_CueTo7,  &f.m_CueTo6,  &f.m_CueTo5,
                       &f.m_CueTo4,  &f.m_CueTo3,     &f.m_CueTo2,  &f.m_CueTo1,  &f.m_CueTo30s,
                       &f.m_Cue5s,   &f.m_Cue4s,      &f.m_Cue3s,   &f.m_Cue2s,   &f.m_Cue1s,
                       &f.m_Cue10s,  &f.m_CueLanding, &f.m_BeepTo9, &f.m_BeepTo8, &f.m_BeepTo7,
                       &f.m_BeepTo6, &f.m_BeepTo5,    &f.m_BeepTo4, &f.m_BeepTo3, &f.m_BeepTo2,
                       &f.m_BeepTo1};
    for (quint8* flag : flags) {
        EXPECT_EQ(*flag, 0);
        *flag = 1;
    }
    f.clearCueFlags();
    for (quint8* flag : flags) {
        EXPECT_EQ(*flag, 0);
    }
}

// Port 1 missing at start-up: the load goes on without a message box, the status
// line says the display is not connected, and the window works without it.
class StartupWithoutPortTest : public VeltaroFixture {
protected:
    StartupWithoutPortTest() { serial.failOpenOf(1); }
};

TEST_F(StartupWithoutPortTest, RunsWithoutTheDisplayAndSaysSoInTheStatusLine) {
    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(serial.isOpen());
    EXPECT_TRUE(serial.writes().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(form().Label4->text(), "COM1 NON DISPONIBILE");
}

TEST_F(StartupWithoutPortTest, TheRoundStartsAndWritesItsOwnStatusTexts) {
    form().Command5->click();
    advance(1'000);
    EXPECT_EQ(form().Label4->text(), "PREPARAZIONE");
    EXPECT_TRUE(serial.writes().isEmpty());

    form().Command7->click();
    form().Command2->click();
    EXPECT_EQ(form().Label4->text(), "READY");
}

}  // namespace
}  // namespace veltaro::testing
