#include "CallUpFixture.h"
#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/RecordingSoundPlayer.h"
#include "veltaro/callup/CallUp.h"

namespace callup_testing {
namespace {

using veltaro::callup::CallUp;
using veltaro::callup::CallUpGroup;
using Request = platform::RecordingSoundPlayer::Request;

const qint64 kAlertMs = platform::PulseSoundPlayer::alertTone().durationMs();

class CallUpTest : public CallUpFixture {
protected:
    platform::RecordingSoundPlayer player{[this] { return runtime.elapsed(); }};
    CallUp callUp{runtime, player, voices};
    int finished = 0;

    void SetUp() override {
        CallUpFixture::SetUp();
        callUp.setOnFinished([this] { ++finished; });
    }

    QString fileOf(Language language, const QString& text) const {
        return voices.cachePath(language, text);
    }
};

TEST_F(CallUpTest, TheHeadingIsSaidInTheGroupsLanguage) {
    EXPECT_EQ(CallUp::headingText(Language::Italian, 2, 3), "Round 2, gruppo 3");
    EXPECT_EQ(CallUp::headingText(Language::English, 12, 1), "Round 12, group 1");
    EXPECT_EQ(CallUp::textsOf({Language::English, 4, 2, {"Anna", "Bruno"}}),
              QStringList({"Round 4, group 2", "Anna", "Bruno"}));
}

TEST_F(CallUpTest, EachPartStartsWhenTheOneBeforeHasEndedAndAPauseHasPassed) {
    const CallUpGroup group{Language::Italian, 2, 3, {"Anna Rossi", "Niccolò Bàrberi"}};
    renderNow(Language::Italian, "Round 2, gruppo 3", 1200);
    renderNow(Language::Italian, "Anna Rossi", 700);
    renderNow(Language::Italian, "Niccolò Bàrberi", 900);

    callUp.start(group);
    runtime.advance(10000);

    const auto it = Language::Italian;
    const int pause = CallUp::kPauseMs;
    EXPECT_EQ(player.requests(),
              QList<Request>({{0, fileOf(it, "Round 2, gruppo 3"), false},
                              {1200 + pause, fileOf(it, "Anna Rossi"), false},
                              {1200 + 700 + 2 * pause, fileOf(it, "Niccolò Bàrberi"), false}}));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(callUp.isRunning());
}

TEST_F(CallUpTest, ANameNotRenderedSoundsTheAlertInItsPlaceAndTheCallUpGoesOn) {
    const auto en = Language::English;
    renderNow(en, "Round 1, group 1", 1000);
    renderNow(en, "Carla", 500);
    voices.renderAll(en, {"Bruno"});
    processes.finishLast(false, {}, "espeak-ng: failed");

    callUp.start({en, 1, 1, {"Bruno", "Carla"}});
    runtime.advance(10000);

    const qint64 carlaAt = 1000 + CallUp::kPauseMs + kAlertMs + CallUp::kPauseMs;
    EXPECT_EQ(player.requests(),
              QList<Request>({{0, fileOf(en, "Round 1, group 1"), false},
                              {1000 + CallUp::kPauseMs, fileOf(en, "Bruno"), true},
                              {carlaAt, fileOf(en, "Carla"), false}}));
    EXPECT_EQ(finished, 1);
}

TEST_F(CallUpTest, ItEndsAfterTheLastPartAndItsPause) {
    renderNow(Language::English, "Round 3, group 2", 800);
    callUp.start({Language::English, 3, 2, {}});

    runtime.advance(800 + CallUp::kPauseMs - 1);
    EXPECT_TRUE(callUp.isRunning());
    EXPECT_EQ(finished, 0);
    runtime.advance(1);
    EXPECT_FALSE(callUp.isRunning());
    EXPECT_EQ(finished, 1);
}

TEST_F(CallUpTest, StopEndsItBeforeTheNextPart) {
    renderNow(Language::English, "Round 1, group 2", 800);
    renderNow(Language::English, "Dario", 800);
    callUp.start({Language::English, 1, 2, {"Dario"}});

    runtime.advance(500);
    callUp.stop();
    runtime.advance(5000);

    EXPECT_EQ(player.requests().size(), 1);
    EXPECT_FALSE(callUp.isRunning());
    EXPECT_EQ(finished, 0);
}

TEST_F(CallUpTest, StartingAgainCallsTheNewGroupFromItsHeading) {
    const auto en = Language::English;
    renderNow(en, "Round 1, group 1", 800);
    renderNow(en, "Round 1, group 2", 600);
    renderNow(en, "Elena", 400);
    callUp.start({en, 1, 1, {"Elena"}});

    runtime.advance(500);
    callUp.start({en, 1, 2, {"Elena"}});
    runtime.advance(5000);

    EXPECT_EQ(player.requests(),
              QList<Request>({{0, fileOf(en, "Round 1, group 1"), false},
                              {500, fileOf(en, "Round 1, group 2"), false},
                              {500 + 600 + CallUp::kPauseMs, fileOf(en, "Elena"), false}}));
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace callup_testing
