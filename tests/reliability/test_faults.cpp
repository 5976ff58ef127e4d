// Faults in the field during a round: the display line vanishing, the wall clock set
// back or forward, a message box left open. (Every round test already plays from a
// sound folder that does not exist; corrupt files are the sound player's own tests.)
#include <QComboBox>
#include <QRegularExpression>

#include "test_round_support.h"

namespace veltaro::testing {
namespace {

using platform::MessageAnswer;

QStringList noCues(int) {
    return {};
}

class FaultTest : public RoundTest {
protected:
    // The operator picks a port in the COM list.
    void choosePort(const QString& item) {
        const int index = portChoice()->findText(item);
        ASSERT_GE(index, 0);
        portChoice()->setCurrentIndex(index);
        emit portChoice()->activated(index);
    }

    // Every display message is "A", four digits and a carriage return: no negative or
    // broken time ever reaches the display.
    ::testing::AssertionResult allMessagesWellFormed() const {
        static const QRegularExpression wellFormed(QStringLiteral("^A[0-9]{4}\r$"));
        for (const auto& write : serial.writes()) {
            if (!wellFormed.match(QString::fromLatin1(write.bytes)).hasMatch()) {
                return ::testing::AssertionFailure()
                       << "at " << write.atMs << " ms: " << write.bytes.toHex().toStdString();
            }
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(FaultTest, TheRoundGoesOnWithoutTheDisplayLineAndItsMessagesResumeOnThePortChosenAgain) {
    RoundTimeline t = startRound();
    appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, 100);  // 8 minutes 50 seconds of the working time to go
    const qint64 unpluggedMs = now();
    serial.unplug();

    advanceTo(t, 200);
    EXPECT_EQ(statusLine()->text(), "TEMPO OPERATIVO");
    EXPECT_EQ(bigDisplay()->text(), "00.07.10");
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "a lost line is not the operator's business";

    serial.replug();
    choosePort("1");
    const qint64 chosenMs = now();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().text, QString::fromUtf8("La porta selezionata è la COM1"));
    advanceTo(t, 663);

    std::vector<Due> reachable;
    for (const Due& due : t.messages) {
        if (due.atMs < unpluggedMs || due.atMs > chosenMs) {
            reachable.push_back(due);
        }
    }
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), reachable));
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_EQ(roundButton(), "START");
}

// The wall clock set at a whole second, 100 s into the round (70 s into the working
// time, 530 s of it left), as an operator or a time service might.
TEST_F(FaultTest, TheWallClockSetBackTenMinutesLengthensTheWorkingTimeByAsMuch) {
    RoundTimeline t = startRound();
    t.countDown(0, 30, noCues);
    t.message(t.msOf(30), 600);
    t.countDown(30, 600, noCues, 100);
    t.message(t.msOf(100), 530 + 600);
    t.countDown(100, 530 + 600, noCues);
    t.message(t.msOf(1230), 30);
    t.countDown(1230, 30, noCues);
    t.message(t.msOf(1260), 30);

    advanceTo(t, 100, 0);
    runtime.setLocalNow(runtime.localNow().addSecs(-600));
    advanceTo(t, 101);
    EXPECT_EQ(bigDisplay()->text(), "00.18.49");
    advanceTo(t, 1229);
    EXPECT_EQ(statusLine()->text(), "TEMPO OPERATIVO");
    advanceTo(t, 1230);
    EXPECT_EQ(statusLine()->text(), "ATTERRAGGIO IN 30 SECONDI");
    advanceTo(t, 1262);

    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_TRUE(allMessagesWellFormed());
    EXPECT_EQ(soundsSince(startedAtMs).back().what, "FINE ATTERRAGGIO.wav");
    EXPECT_EQ(statusLine()->text(), "READY");
    EXPECT_EQ(roundButton(), "START");
}

TEST_F(FaultTest, TheWallClockSetForwardTenMinutesEndsTheWorkingTimeAtOnce) {
    RoundTimeline t = startRound();
    // The same as a landing button pressed at that moment.
    const int end = appendRound(t, 0, startedAtMs, RoundRules{.landingPressMs = t.msOf(100)});
    ASSERT_EQ(end, 130);

    advanceTo(t, 100, 0);
    runtime.setLocalNow(runtime.localNow().addSecs(600));
    advance(100);
    EXPECT_EQ(statusLine()->text(), "ATTERRAGGIO IN 30 SECONDI");
    EXPECT_EQ(bigDisplay()->text(), "00.00.30");
    advanceTo(t, end + 2);

    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(allMessagesWellFormed());
    EXPECT_EQ(statusLine()->text(), "READY");
}

// A box the operator leaves open for longer than a round: the tickers go on beneath it.
class OpenBoxTest;

struct OpenBoxCase {
    const char* name;
    void (OpenBoxTest::*open)();  // makes the program show its box
    MessageAnswer answer;
    bool lineOpenUnderTheBox;
    friend void PrintTo(const OpenBoxCase& c, std::ostream* os) { *os << c.name; }
};

class OpenBoxTest : public FaultTest, public ::testing::WithParamInterface<OpenBoxCase> {
public:
    // The line is closed while the port is changed, so the display waits.
    void chooseAMissingPort() {
        serial.failOpenOf(2);
        choosePort("2");
    }
    void requestClose() { mainWindow().close(); }
};

TEST_P(OpenBoxTest, TheRoundRunsToItsEndBeneathTheBox) {
    const OpenBoxCase& c = GetParam();
    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, 5);
    const qint64 openedMs = now();
    dialogs.holdOpen();
    (this->*c.open)();
    ASSERT_TRUE(dialogs.hasOpenBox());
    advanceTo(t, end + 5);
    dialogs.answerOpenBox(c.answer);
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.shown().front().atMs, openedMs);

    std::vector<Due> sent;
    for (const Due& due : t.messages) {
        if (c.lineOpenUnderTheBox || due.atMs < openedMs) {
            sent.push_back(due);
        }
    }
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), sent));
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_EQ(statusLine()->text(), "READY");
    EXPECT_EQ(roundButton(), "START");
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, OpenBoxTest,
    ::testing::Values(
        OpenBoxCase{"PortNotAvailable", &OpenBoxTest::chooseAMissingPort, MessageAnswer::Ok, false},
        OpenBoxCase{"ClosePromptAnsweredNo", &OpenBoxTest::requestClose, MessageAnswer::No, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltaro::testing
