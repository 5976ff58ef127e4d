/*
 * Checks what follows when the operator asks to close the main window: No leaves the round
 * running, Yes closes the serial port before the program's end is signalled. Time is virtual, so
 * the cases move it on with advance() and compare messages, sounds and display before and after.
 * An answer is either queued before close(), which then returns the outcome, or given later to a
 * box held open, when close() has already returned false.
 */
#include <QPushButton>
#include <QSignalSpy>

#include "tests/veltaro/VeltaroFixture.h"

namespace veltaro::testing {
namespace {

using platform::MessageAnswer;
using EventKind = platform::RecordingSerialPort::Event::Kind;

class ClosePromptTest : public VeltaroFixture {
protected:
    void expectPrompt() {
        ASSERT_EQ(dialogs.shown().size(), 1);
        const auto& box = dialogs.shown().front();
        EXPECT_EQ(box.text, "Vuoi uscire da programma?");
        EXPECT_EQ(box.title, "Veltaro ");
        EXPECT_EQ(box.buttons, platform::MessageButtons::YesNo);
        EXPECT_EQ(box.icon, platform::MessageIcon::None);
    }
};

TEST_F(ClosePromptTest, NoLeavesTheRunningRoundGoingUnchanged) {
    QSignalSpy ended(&mainWindow(), &MainWindow::programEnded);
    button("startButton")->click();
    advance(3'000);
    const qsizetype messagesBefore = serial.writes().size();
    const QString shownBefore = bigDisplay()->text();

    // Queued first, because the box opens and is answered inside close().
    dialogs.queueAnswer(MessageAnswer::No);
    EXPECT_FALSE(mainWindow().close());
    expectPrompt();
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_TRUE(serial.isOpen());
    EXPECT_EQ(ended.count(), 0);

    advance(3'000);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE");
    EXPECT_NE(bigDisplay()->text(), shownBefore) << "the countdown goes on";
    EXPECT_GT(serial.writes().size(), messagesBefore);
}

TEST_F(ClosePromptTest, YesClosesThePortThenEndsAndNothingRunsAfter) {
    QSignalSpy ended(&mainWindow(), &MainWindow::programEnded);
    bool portClosedWhenEnded = false;
    // Reads the port's state at the moment of the signal; checked after close(), it could not show
    // which came first.
    QObject::connect(&mainWindow(), &MainWindow::programEnded,
                     [&] { portClosedWhenEnded = !serial.isOpen(); });
    button("startButton")->click();
    button("setupButton")->click();
    advance(2'000);
    // Drops the events of the start and the first two seconds, so that the closing of the port
    // must be the only one left.
    serial.clear();
    const qsizetype soundsBefore = sound.requests().size();

    dialogs.queueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(mainWindow().close());
    expectPrompt();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_TRUE(portClosedWhenEnded);
    ASSERT_EQ(serial.events().size(), 1);
    EXPECT_EQ(serial.events().front().kind, EventKind::Closed);

    const QString label2 = bigDisplay()->text();
    // Long enough for a countdown, a sound or a message still running to show itself.
    advance(40'000);
    EXPECT_EQ(bigDisplay()->text(), label2);
    EXPECT_EQ(button("setupButton")->text(), "CLOSE") << "the panel's auto-close does not run";
    EXPECT_EQ(serial.events().size(), 1);
    EXPECT_EQ(sound.requests().size(), soundsBefore);
}

// The prompt stays open while the operator thinks: more close requests open no second
// prompt, and Yes given later still closes the port, ends the program and the window.
TEST_F(ClosePromptTest, PromptLeftOpenTakesNoSecondRequestAndYesEndsLater) {
    QSignalSpy ended(&mainWindow(), &MainWindow::programEnded);
    button("startButton")->click();
    dialogs.holdOpen();
    EXPECT_FALSE(mainWindow().close());
    advance(2'000);
    // The first box is still open: this request is refused as well, and expectPrompt() then finds
    // one box, not two.
    EXPECT_FALSE(mainWindow().close());
    expectPrompt();
    EXPECT_TRUE(mainWindow().isVisible());

    // No further close() is called: the answer itself must end the program and hide the window.
    dialogs.answerOpenBox(MessageAnswer::Yes);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(serial.isOpen());
    EXPECT_FALSE(mainWindow().isVisible());
}

}  // namespace
}  // namespace veltaro::testing
