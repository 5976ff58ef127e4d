/*
 * Drives the setup button against the fixture's clock to pin down how opening, closing by hand and
 * closing by timeout interact. Each check reads the panel's visibility together with the button's
 * caption, so the two cannot disagree unnoticed. Time stops 1 ms before the limit and then exactly
 * on it.
 */
#include <QFrame>
#include <QPushButton>

#include "tests/veltaro/VeltaroFixture.h"

namespace veltaro::testing {
namespace {

class SetupPanelTest : public VeltaroFixture {
protected:
    QFrame* panel() { return control<QFrame>("setupPanelFrame"); }
    void press() { button("setupButton")->click(); }
    void expectOpen(bool open) {
        EXPECT_EQ(panel()->isVisible(), open);
        EXPECT_EQ(button("setupButton")->text(), open ? "CLOSE" : "SETUP");
    }
};

TEST_F(SetupPanelTest, OpensCoveringTheStatusLineAndClosesByItselfAfterTwentySeconds) {
    press();
    expectOpen(true);
    EXPECT_TRUE(panel()->geometry().contains(statusLine()->geometry().center()));
    EXPECT_TRUE(panel()->isVisibleTo(&mainWindow()));
    advance(19'999);
    expectOpen(true);
    advance(1);
    expectOpen(false);
    EXPECT_FALSE(mainWindow().setupAutoCloseTicker().isEnabled());

    press();  // the next press opens it again at once
    expectOpen(true);
}

TEST_F(SetupPanelTest, PressesInBetweenDoNotRestartTheTwentySeconds) {
    press();
    advance(5'000);
    press();
    expectOpen(false);
    advance(10'000);
    press();
    expectOpen(true);
    // 5'000 + 10'000 + 4'999 ms makes 19'999 ms since the first press, so the panel must still be
    // open here.
    advance(4'999);
    expectOpen(true);
    advance(1);  // 20 s after the first press, 5 s after the last
    expectOpen(false);
    EXPECT_FALSE(mainWindow().setupAutoCloseTicker().isEnabled());

    // After an expiry the next press gets a full twenty seconds again.
    press();
    advance(19'999);
    expectOpen(true);
    advance(1);
    expectOpen(false);
}

TEST_F(SetupPanelTest, ClosingByHandLeavesTheAutoCloseTickerRunning) {
    press();
    press();
    expectOpen(false);
    // Closing hides the panel only; the ticker switches off when it expires.
    EXPECT_TRUE(mainWindow().setupAutoCloseTicker().isEnabled());
    advance(20'000);
    expectOpen(false);
    EXPECT_FALSE(mainWindow().setupAutoCloseTicker().isEnabled());
}

}  // namespace
}  // namespace veltaro::testing
