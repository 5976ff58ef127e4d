// Message boxes opened by the operator during a round, by input that the window system
// hands to the program inside a tick of the round clock (where nearly all input lands
// while a round runs): the round goes on beneath the box, second by second.
#include <QComboBox>

#include "test_clock_cells.h"
#include "test_round_support.h"

namespace veltaro::testing {
namespace {

using platform::MessageAnswer;

constexpr int kOpenedInSecond = 26;  // four seconds before the working time starts
constexpr qint64 kHeldOpenMs = 6'000;

class BoxDuringRoundTest;

struct BoxKind {
    const char* name;
    void (BoxDuringRoundTest::*open)();  // the operator's input that opens the box
    MessageAnswer answer;
    bool lineOpenUnderTheBox;
    int preparationAfter;  // what the round clock is reset to at the end
};

struct BoxCase {
    BoxKind kind;
    qint64 offsetMs;  // into the second the box opens in
    friend void PrintTo(const BoxCase& c, std::ostream* os) {
        *os << c.kind.name << " at +" << c.offsetMs << " ms";
    }
};

class BoxDuringRoundTest : public RoundTest, public ::testing::WithParamInterface<BoxCase> {
public:
    void requestClose() { mainWindow().close(); }
    void choosePort(const QString& item) {
        const int index = portChoice()->findText(item);
        portChoice()->setCurrentIndex(index);
        emit portChoice()->activated(index);
    }
    void chooseAnotherPort() { choosePort("3"); }
    void chooseAMissingPort() {
        serial.failOpenOf(2);
        choosePort("2");
    }
    // The last ten seconds of the preparation time stepped down to zero.
    void clickPreparationDownToZero() { clickCell(mainWindow().preparationClock(), 4); }

protected:
    void SetUp() override {
        RoundTest::SetUp();
        option("provaEOption")->click();  // three-minute rounds keep the test short
    }

    // Posts the opening input at `atMs`, keeps the box open for kHeldOpenMs while the
    // world runs on, then answers it: the answer is input too, delivered the same way.
    void openAndHold(const BoxKind& kind, qint64 atMs) {
        advance(atMs - now());
        dialogs.holdOpen();
        runtime.postInput([this, &kind] { (this->*kind.open)(); });
        advance(kHeldOpenMs);
        ASSERT_TRUE(dialogs.hasOpenBox());
        runtime.postInput([this, &kind] { dialogs.answerOpenBox(kind.answer); });
        advance(kMaxLagMs);
        ASSERT_FALSE(dialogs.hasOpenBox());
    }
};

TEST_P(BoxDuringRoundTest, TheRoundGoesOnSecondBySecondBeneathTheBox) {
    const BoxCase& c = GetParam();
    RoundTimeline t = startRound();
    const RoundRules rules{.working = 180, .silentMinutes = {3}};
    const int end = appendRound(t, 0, startedAtMs, rules);
    t.messages.back() = {t.msOf(end), displayMessage(c.kind.preparationAfter)};
    // The preparation time a click steps down to zero; the round clock is reset to it
    // at the end of the round.
    mainWindow().preparationClock().stringToClock("00.00.10");

    const qint64 openedMs = t.msOf(kOpenedInSecond) + c.offsetMs;
    openAndHold(c.kind, openedMs);
    advanceTo(t, end + 2);

    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_GE(dialogs.shown().front().atMs, openedMs);
    EXPECT_LT(dialogs.shown().front().atMs, openedMs + kMaxLagMs);
    const qint64 answeredMs = openedMs + kHeldOpenMs;
    std::vector<Due> sent;
    for (const Due& due : t.messages) {
        if (c.kind.lineOpenUnderTheBox || due.atMs <= openedMs || due.atMs >= answeredMs) {
            sent.push_back(due);
        }
    }
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), sent));
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_EQ(statusLine()->text(), "READY");
    EXPECT_EQ(roundButton(), "START");
}

const BoxKind kBoxKinds[] = {
    {"ClosePromptAnsweredNo", &BoxDuringRoundTest::requestClose, MessageAnswer::No, true, 10},
    {"PortConfirmation", &BoxDuringRoundTest::chooseAnotherPort, MessageAnswer::Ok, true, 10},
    {"PortNotAvailable", &BoxDuringRoundTest::chooseAMissingPort, MessageAnswer::Ok, false, 10},
    {"ZeroPreparation", &BoxDuringRoundTest::clickPreparationDownToZero, MessageAnswer::Ok, true,
     9},
};

std::vector<BoxCase> boxCases() {
    std::vector<BoxCase> cases;
    for (const BoxKind& kind : kBoxKinds) {
        for (const qint64 offsetMs : {0, 250, 730}) {
            cases.push_back({kind, offsetMs});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(OpenedInsideTheRoundClockTick, BoxDuringRoundTest,
                         ::testing::ValuesIn(boxCases()), [](const auto& info) {
                             return std::string(info.param.kind.name) + "At" +
                                    std::to_string(info.param.offsetMs) + "ms";
                         });

}  // namespace
}  // namespace veltaro::testing
