// The countdown on virtual time: whole seconds of the wall clock against the end
// moment, its end and EndContDown, late ticks, a moved wall clock, the display hold,
// Azzera and CronoStart while it runs.
#include <QRegularExpression>

#include "test_timekeeping_fixture.h"

namespace kronel::testing {
namespace {

namespace m = member;

class Countdown : public TimekeepingFixture {};

// Started f ms past a whole second of the wall clock.
class CountdownStartedPastASecond : public Countdown, public ::testing::WithParamInterface<int> {};

TEST_P(CountdownStartedPastASecond, CountsEveryWallSecondAndEndsOnceAtZero) {
    const int f = GetParam();
    createCountdown("00.00.30");
    put(m::StringToClock, "00.10.00");
    runtime.advance(f);
    QStringList textsInHandler;
    QList<bool> cronoInHandler;
    onEvent = [&](int, QVariantList&) {
        textsInHandler.append(clockText());
        cronoInHandler.append(countingTickerEnabled());
    };

    call(m::CronoStart);
    // Until the first tick the host's text and digits stay.
    EXPECT_EQ(clockText(), "00.10.00");
    EXPECT_EQ(shownDigits(), "001000");

    const QList<TextChange> changes = runRecording(31000);
    EXPECT_EQ(textsOf(changes), countdownTexts(30));
    // The first second is short: it ends at the next whole second of the wall clock.
    ASSERT_GE(changes.size(), 2);
    EXPECT_GE(changes.at(1).atMs, 1000);
    EXPECT_LT(changes.at(1).atMs, 1010);

    const QList<RaisedEvent> ends = eventsOf(event::EndContDown);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_GE(ends.front().atMs, 30000);
    EXPECT_LT(ends.front().atMs, 30012);
    EXPECT_EQ(textsInHandler, QStringList{"00.00.00"});
    EXPECT_EQ(cronoInHandler, QList<bool>{false});
    EXPECT_EQ(shownDigits(), "000000");
    EXPECT_FALSE(countingTickerEnabled());
}

INSTANTIATE_TEST_SUITE_P(Offsets, CountdownStartedPastASecond, ::testing::Values(0, 250, 990));

TEST_F(Countdown, AHandlerOfTheEndCanStartTheNextCount) {
    createCountdown("00.00.02");
    int restarts = 0;
    onEvent = [&](int id, QVariantList&) {
        if (id == event::EndContDown && restarts++ == 0) {
            call(m::CronoStart);
        }
    };
    call(m::CronoStart);

    const QList<TextChange> changes = runRecording(6000);
    EXPECT_EQ(textsOf(changes), (QStringList{"00.00.02", "00.00.01", "00.00.00", "00.00.02",
                                             "00.00.01", "00.00.00"}));
    const QList<RaisedEvent> ends = eventsOf(event::EndContDown);
    ASSERT_EQ(ends.size(), 2);
    // The new count starts a few ms into a wall second, so it ends at the next but one.
    EXPECT_GE(ends.at(1).atMs, 4000);
    EXPECT_LT(ends.at(1).atMs, 4012);
    EXPECT_FALSE(countingTickerEnabled());
}

TEST_F(Countdown, APresetOfZeroEndsAtTheFirstTick) {
    createCountdown("00.00.00");
    put(m::StringToClock, "00.00.05");
    call(m::CronoStart);
    runtime.advance(1);
    EXPECT_EQ(eventIds(), QList<int>{event::EndContDown});
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(shownDigits(), "000000");
    EXPECT_FALSE(countingTickerEnabled());
}

TEST_F(Countdown, APresetFromASavedSetIsReadFieldByField) {
    // Saved sets are not checked: "00:00:03" counts three seconds, and a field that is
    // no number counts as zero.
    createFromSaved(savedSet("Tipo = 4\nImpostaCountReverse = \"00:00:03\"\n"));
    call(m::CronoStart);
    EXPECT_EQ(textsOf(runRecording(4000)), countdownTexts(3));

    createFromSaved(savedSet("Tipo = 4\nImpostaCountReverse = \"ab.cd.02\"\n"));
    call(m::CronoStart);
    EXPECT_EQ(textsOf(runRecording(3000)), countdownTexts(2));
}

struct EndCase {
    const char* name;
    bool held;
    // How far past the end moment the ending tick comes.
    int lateMs;
    QString digitsAfter;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

class CountdownEnd : public Countdown, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CountdownEnd, EndsOnceWithTheZeroTextWhateverTheDisplayShows) {
    const EndCase& c = GetParam();
    createCountdown("00.00.03");
    call(m::CronoStart);
    runtime.advance(1500);
    ASSERT_EQ(shownDigits(), "000002");
    if (c.held) {
        call(m::CronoPause);
    }
    // The thread is busy: no tick comes until the end moment is this far behind.
    runtime.sleep(1500 + c.lateMs);
    const QStringList texts = textsOf(runRecording(3000));

    EXPECT_EQ(eventIds(), QList<int>{event::EndContDown});
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(shownDigits(), c.digitsAfter);
    // No negative time is ever stored.
    for (const QString& text : texts) {
        EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d\\.\\d\\d$").match(text).hasMatch())
            << text.toStdString();
    }
    EXPECT_FALSE(countingTickerEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountdownEnd,
    ::testing::Values(EndCase{"OnTime", false, 0, "000000"},
                      EndCase{"LateBySeconds", false, 2500, "000000"},
                      // At exactly zero a held display keeps its digits.
                      EndCase{"HeldOnTime", true, 0, "000002"},
                      // Below zero the end paints zeros even on a held display.
                      EndCase{"HeldLate", true, 1200, "000000"}),
    [](const auto& info) { return std::string(info.param.name); });

struct WallMove {
    const char* name;
    int bySeconds;
    // When the count ends, in virtual ms after its start (to the tick).
    int endsAtMs;
};

void PrintTo(const WallMove& c, std::ostream* out) {
    *out << c.name;
}

class CountdownWallClock : public Countdown, public ::testing::WithParamInterface<WallMove> {};

TEST_P(CountdownWallClock, FollowsTheWallClockMovedDuringTheCount) {
    const WallMove& move = GetParam();
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(3000);
    runtime.setLocalNow(runtime.localNow().addSecs(move.bySeconds));

    const QList<TextChange> changes = runRecording(20000);
    const QList<RaisedEvent> ends = eventsOf(event::EndContDown);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_GE(ends.front().atMs, move.endsAtMs);
    EXPECT_LT(ends.front().atMs, move.endsAtMs + 12);
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.back().text, "00.00.00");
    EXPECT_EQ(shownDigits(), "000000");
}

INSTANTIATE_TEST_SUITE_P(Moves, CountdownWallClock,
                         ::testing::Values(WallMove{"BackFiveSeconds", -5, 15000},
                                           WallMove{"ForwardFourSeconds", 4, 6000},
                                           WallMove{"ForwardPastTheEnd", 60, 3000}),
                         [](const auto& info) { return std::string(info.param.name); });

class CountdownDaylightSaving : public Countdown, public ::testing::WithParamInterface<QDate> {};

TEST_P(CountdownDaylightSaving, KeepsItsTrueDurationAcrossTheChange) {
    createCountdown("00.00.10");
    // Five seconds before the change, which is at 01:00 UTC.
    const QDateTime change(GetParam(), QTime(1, 0), Qt::UTC);
    runtime.setLocalNow(change.addSecs(-5).toTimeZone(QTimeZone("Europe/Rome")));
    call(m::CronoStart);
    EXPECT_EQ(textsOf(runRecording(11000)), countdownTexts(10));
    const QList<RaisedEvent> ends = eventsOf(event::EndContDown);
    ASSERT_EQ(ends.size(), 1);
    EXPECT_GE(ends.front().atMs, 10000);
    EXPECT_LT(ends.front().atMs, 10012);
}

INSTANTIATE_TEST_SUITE_P(Rome, CountdownDaylightSaving,
                         ::testing::Values(kSpringForward, kFallBack));

TEST_F(Countdown, ABackwardWallClockCanShowMoreThanThePreset) {
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(3000);
    runtime.setLocalNow(runtime.localNow().addSecs(-3600));
    runtime.advance(1);
    EXPECT_EQ(clockText(), "01.00.07");
    EXPECT_EQ(shownDigits(), "010007");
}

TEST_F(Countdown, ARemainderOfAHundredHoursShowsTheLargestTwoDigitTime) {
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(1);
    runtime.setLocalNow(runtime.localNow().addSecs(-100 * 3600));
    runtime.advance(1000);
    EXPECT_EQ(clockText(), "99.59.59");
    EXPECT_EQ(shownDigits(), "995959");
    EXPECT_TRUE(countingTickerEnabled());
}

TEST_F(Countdown, TheHeldDisplayFreezesWhileTheTextCounts) {
    createCountdown("00.00.05");
    call(m::CronoStart);
    runtime.advance(1500);
    call(m::CronoPause);
    runtime.advance(2000);
    EXPECT_EQ(clockText(), "00.00.02");
    EXPECT_EQ(shownDigits(), "000004");
    // Releasing the hold shows the count as it stands; the held time is not subtracted.
    call(m::CronoPause);
    runtime.advance(10);
    EXPECT_EQ(shownDigits(), "000002");
}

TEST_F(Countdown, AHoldLeftOnFromBeforeTheStartHoldsTheNewCount) {
    createCountdown("00.00.05");
    call(m::CronoPause);
    call(m::CronoStart);
    runtime.advance(2500);
    EXPECT_EQ(clockText(), "00.00.03");
    EXPECT_EQ(shownDigits(), "000000");
    // CronoStop clears the hold and catches the display up.
    call(m::CronoStop);
    EXPECT_EQ(shownDigits(), "000003");
    call(m::CronoStart);
    runtime.advance(10);
    EXPECT_EQ(shownDigits(), "000005");
}

class CountdownAzzera : public Countdown, public ::testing::WithParamInterface<bool> {};

TEST_P(CountdownAzzera, ShowsZerosUntilTheNextTickWithoutRestarting) {
    const bool held = GetParam();
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(2500);
    if (held) {
        call(m::CronoPause);
    }
    call(m::Azzera);
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(shownDigits(), "000000");

    runtime.advance(600);
    EXPECT_EQ(clockText(), "00.00.07");
    EXPECT_EQ(shownDigits(), held ? "000000" : "000007");
    EXPECT_TRUE(countingTickerEnabled());
    EXPECT_TRUE(events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Hold, CountdownAzzera, ::testing::Bool());

TEST_F(Countdown, CronoStartWhileRunningChangesNothingEvenWithANewPreset) {
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(2500);
    put(m::ImpostaCountReverse, "00.01.00");
    call(m::CronoStart);
    runtime.advance(600);
    EXPECT_EQ(clockText(), "00.00.07");
    runtime.advance(7100);
    EXPECT_EQ(eventIds(), QList<int>{event::EndContDown});
}

TEST_F(Countdown, CronoStopThenCronoStartBeginsFromTheFullPreset) {
    createCountdown("00.00.10");
    call(m::CronoStart);
    runtime.advance(4500);
    call(m::CronoStop);
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.06");
    runtime.advance(3000);
    EXPECT_EQ(clockText(), "00.00.06");
    call(m::CronoStart);
    runtime.advance(10);
    EXPECT_EQ(clockText(), "00.00.10");
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(Countdown, SettingTipoStopsTheCountWithoutAnEvent) {
    createCountdown("00.00.05");
    call(m::CronoStart);
    runtime.advance(1500);
    put(m::Tipo, CountDown);
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.00");
    runtime.advance(10000);
    EXPECT_EQ(eventIds(), QList<int>{});
    EXPECT_EQ(shownDigits(), "000000");
}

class CronoStartInAClockMode : public Countdown, public ::testing::WithParamInterface<Tipox> {};

TEST_P(CronoStartInAClockMode, DoesNothing) {
    createNew();
    put(m::Tipo, GetParam());
    put(m::ImpostaCountReverse, "00.00.05");
    call(m::CronoStart);
    EXPECT_FALSE(countingTickerEnabled());
    runtime.advance(6000);
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_TRUE(events.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, CronoStartInAClockMode, ::testing::Values(ora, Ora24));

TEST_F(Countdown, HostTickersRunInsideEachTickAndSeeItFinished) {
    createCountdown("00.00.03");
    // A host ticker like the round sequencer's, reading the clock every 10 ms.
    auto hostTicker = runtime.createTicker();
    QStringList seenInside;
    hostTicker->setInterval(10);
    hostTicker->setOnTick([&] {
        seenInside.append(clockText() + QLatin1Char('/') + shownDigits());
        if (clockText() == "00.00.01") {
            call(m::CronoStop);
        }
    });
    hostTicker->setEnabled(true);
    call(m::CronoStart);
    runtime.advance(5000);

    ASSERT_FALSE(seenInside.isEmpty());
    // Text and digits agree at every reading, and the stop from inside a tick holds.
    for (const QString& seen : seenInside) {
        const QString text = seen.section('/', 0, 0);
        EXPECT_EQ(text.left(2) + text.mid(3, 2) + text.mid(6, 2), seen.section('/', 1, 1));
    }
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.01");
    EXPECT_TRUE(events.isEmpty());
}

}  // namespace
}  // namespace kronel::testing
