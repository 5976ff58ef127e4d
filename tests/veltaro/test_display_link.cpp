/*
 * Checks the six bytes sent to the display (an A, two digits of minutes, two of seconds, a
 * carriage return) and the serial port they leave by. A change of the large display's text
 * triggers a message, while its digits are read from the round clock. The later tests pick ports
 * from the list and compare the port's recorded events and the message boxes. Both recordings pile
 * up until cleared, so a test clears them just before the action it measures.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "tests/veltaro/VeltaroFixture.h"
#include "veltaro/window/DisplayLink.h"
#include "veltaro/display/SerialFormats.h"

namespace veltaro::testing {
namespace {

using platform::MessageIcon;
using platform::RecordingSerialPort;
using EventKind = RecordingSerialPort::Event::Kind;

struct MessageCase {
    const char* clockText;
    // Lower case, since it is compared with the output of toHex(): 41303933350d is A, 0935 and the
    // carriage return.
    const char* bytesHex;
};

// Minutes stand at positions 3 and 4 of the text and seconds at 6 and 7, counted from 0, so the
// ",345" of a stopwatch text shifts nothing.
TEST(DisplayMessageTest, CarriesMinutesAndSecondsOfTheClockText) {
    const MessageCase cases[] = {
        {"00.09.35", "41303933350d"},
        {"00.00.00", "41303030300d"},
        {"00.10.00", "41313030300d"},
        {"01.00.00", "41303030300d"},  // the hours are not sent
        {"23.59.59", "41353935390d"},
        {"00.01.02,345", "41303130320d"},  // a stopwatch text: the same positions
        {"", "41303030300d"},              // no digits read as zeros
        {"hh.mm.ss", "41303030300d"},
    };
    for (const MessageCase& c : cases) {
        const QString text = c.clockText;
        EXPECT_EQ(display::classicMessage([&] { return text; }).toHex(), QByteArray(c.bytesHex))
            << c.clockText;
    }
}

TEST(DisplayMessageTest, ReadsTheClockAfreshForEachDigitSecondsFirst) {
    // Each read returns the next text, as a clock that ticks between the reads would.
    const QStringList reads = {"00.00.01", "00.00.20", "00.03.00", "00.40.00"};
    int next = 0;
    const QByteArray message = display::classicMessage([&] { return reads.at(next++); });
    EXPECT_EQ(next, 4);
    // The first read gives the seconds' units (1), the second their tens (2), the third the
    // minutes' units (3) and the last their tens (4), so the message holds them in reverse order
    // of reading.
    EXPECT_EQ(message, QByteArray("A4321\r"));
}

using DisplayLinkTest = VeltaroFixture;

TEST_F(DisplayLinkTest, EveryChangeOfTheLargeDisplaySendsTheRoundClock) {
    serial.clear();
    mainWindow().roundClock().stringToClock("00.09.35");
    EXPECT_TRUE(serial.writes().isEmpty()) << "the clock alone sends nothing";

    bigDisplay()->setText("00.09.35");
    bigDisplay()->setText("00.09.35");  // the same text is no change
    bigDisplay()->setText("12.34.56");  // digits come from the clock, not the label
    ASSERT_EQ(serial.writes().size(), 2);
    EXPECT_EQ(serial.writes().at(0).bytes, QByteArray::fromHex("41303933350d"));
    // The clock still stands at 00.09.35, so the label's 12.34.56 sends 0935 a second time.
    EXPECT_EQ(serial.writes().at(1).bytes, QByteArray::fromHex("41303933350d"));
}

TEST_F(DisplayLinkTest, OtherEventsSendNothing) {
    serial.clear();
    statusLine()->setText("PREPARAZIONE");
    mainWindow().workingTimeClock().stringToClock("00.05.00");
    option("provaEOption")->click();
    button("setupButton")->click();
    advance(25'000);
    EXPECT_TRUE(serial.writes().isEmpty());
}

// With the line gone the display's messages are dropped, not held: the port is not tried
// again on the round's path, no box stands in front of the round, and when the port is
// back only the messages from then on go out.
TEST_F(DisplayLinkTest, AMessageWhileThePortIsClosedIsDroppedQuietly) {
    serial.unplug();
    serial.clear();
    bigDisplay()->setText("00.00.29");
    // Gives a delayed retry, if there were one, a second to show up among the events.
    advance(1'000);
    bigDisplay()->setText("00.00.28");
    for (const auto& event : serial.events()) {
        EXPECT_EQ(event.kind, EventKind::WriteFailed) << "only a refused write, no open or close";
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(bigDisplay()->text(), "00.00.28");

    serial.replug();
    const int portOne = portChoice()->findText("1");
    portChoice()->setCurrentIndex(portOne);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex alone would not
    // stand for the operator's pick.
    emit portChoice()->activated(portOne);
    // Drops the events of the reopening, so that the count below covers only the message for
    // 00.00.27.
    serial.clear();
    mainWindow().roundClock().stringToClock("00.00.27");
    bigDisplay()->setText("00.00.27");
    ASSERT_EQ(serial.writes().size(), 1) << "the dropped messages are not sent late";
    EXPECT_EQ(serial.writes().at(0).bytes, QByteArray("A0027\r"));
}

class PortChoiceTest : public VeltaroFixture {
protected:
    void choose(const QString& item) {
        serial.clear();
        dialogs.clear();
        const int index = portChoice()->findText(item);
        // findText gives -1 for a missing item. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        ASSERT_GE(index, 0);
        portChoice()->setCurrentIndex(index);
        emit portChoice()->activated(index);
    }

    // The position counts the boxes since the last clear, in the order shown.
    void expectBox(int at, const QString& text, MessageIcon icon) {
        ASSERT_GT(dialogs.shown().size(), at);
        const auto& box = dialogs.shown().at(at);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, "InfoPort");
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(box.icon, icon);
    }

    // The port the next display message goes to, or 0 when it is dropped.
    int portOfNextMessage() {
        // Clears the port's events, so checks on earlier ones must come before this call.
        serial.clear();
        mainWindow().roundClock().stringToClock("00.00.07");
        // Switches between two texts because an unchanged one sends nothing; letters will do, as
        // the digits come from the clock.
        bigDisplay()->setText(bigDisplay()->text() == "x" ? "y" : "x");
        for (const auto& event : serial.events()) {
            if (event.kind == EventKind::Wrote) {
                return event.portNumber;
            }
        }
        return 0;
    }
};

TEST_F(PortChoiceTest, AnAvailablePortIsConfirmed) {
    choose("3");
    ASSERT_EQ(dialogs.shown().size(), 1);
    expectBox(0, QString::fromUtf8("La porta selezionata è la COM3"), MessageIcon::Information);
    ASSERT_EQ(serial.events().size(), 2);
    // The old port is closed before the new one is opened.
    EXPECT_EQ(serial.events().at(0).kind, EventKind::Closed);
    EXPECT_EQ(serial.events().at(0).portNumber, 1);
    EXPECT_EQ(serial.events().at(1).kind, EventKind::Opened);
    EXPECT_EQ(serial.events().at(1).portNumber, 3);
    EXPECT_EQ(serial.settings(), "9600,n,8,1");
    EXPECT_EQ(portOfNextMessage(), 3);
}

TEST_F(PortChoiceTest, AMissingPortFallsBackToPortOne) {
    serial.failOpenOf(2);
    choose("2");
    ASSERT_EQ(dialogs.shown().size(), 2);
    // The error comes first, then the confirmation names the port actually opened, COM1 and not
    // the chosen COM2.
    expectBox(0, QString::fromUtf8("La porta non è disponibile"), MessageIcon::Critical);
    expectBox(1, QString::fromUtf8("La porta selezionata è la COM1"), MessageIcon::Information);
    EXPECT_EQ(portChoice()->currentText(), "1");
    EXPECT_TRUE(serial.isOpen());
    EXPECT_EQ(serial.portNumber(), 1);
    EXPECT_EQ(portOfNextMessage(), 1);
}

TEST_F(PortChoiceTest, WhenPortOneFailsTooTheErrorShowsOnceAndThePortStaysClosed) {
    serial.failOpenOf(2);
    serial.failOpenOf(1);
    choose("2");
    // Two opens fail but one box appears: the failed fall back adds neither a second error nor a
    // confirmation.
    ASSERT_EQ(dialogs.shown().size(), 1);
    expectBox(0, QString::fromUtf8("La porta non è disponibile"), MessageIcon::Critical);
    // The list shows 1 although no port is open, so its text does not tell whether the port works.
    EXPECT_EQ(portChoice()->currentText(), "1");
    EXPECT_FALSE(serial.isOpen());

    // portOfNextMessage leaves the boxes alone, so the earlier error has to be cleared before
    // checking that a dropped message shows none.
    dialogs.clear();
    EXPECT_EQ(portOfNextMessage(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(PortChoiceTest, ThePortReturnsWhenChosenAgainAfterAFailedFallBack) {
    serial.unplug();
    choose("4");
    EXPECT_FALSE(serial.isOpen());
    serial.replug();
    // After the failed fall back the list already stands at 1, so the index does not change here
    // and the reopening rests on activated alone.
    choose("1");
    expectBox(0, QString::fromUtf8("La porta selezionata è la COM1"), MessageIcon::Information);
    EXPECT_EQ(portOfNextMessage(), 1);
}

TEST_F(PortChoiceTest, TypingInTheFieldChangesNothing) {
    serial.clear();
    QLineEdit* field = portChoice()->lineEdit();
    // lineEdit() is null when a combo box is not editable.
    ASSERT_NE(field, nullptr);
    field->selectAll();
    // 3 is also an item of the list, so the typed text matches a real port and still must not
    // select it.
    QTest::keyClicks(field, "3");
    QTest::keyClick(field, Qt::Key_Return);
    emit field->editingFinished();  // as when the field loses the focus
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(serial.events().isEmpty());
    EXPECT_EQ(serial.portNumber(), 1);
    EXPECT_EQ(portChoice()->count(), 4) << "typed text is not added to the list";
}

}  // namespace
}  // namespace veltaro::testing
