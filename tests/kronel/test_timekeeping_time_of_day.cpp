// The time-of-day clock on virtual time: 24-hour and 12-hour faces, midnight, a wall
// clock that jumps, the hour offset, the alarm, and what the host sees inside a tick.
#include "test_timekeeping_fixture.h"

namespace kronel::testing {
namespace {

namespace m = member;

constexpr int kTickMs = 180;
constexpr int kNoIndicator = 0;
constexpr int kAm = 11;
constexpr int kPm = 14;

class TimeOfDayClock : public TimekeepingFixture {};

struct FaceCase {
    const char* name;
    Tipox mode;
    QTime local;
    QString text;
    int indicator;
};

void PrintTo(const FaceCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeOfDayFace : public TimeOfDayClock, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(TimeOfDayFace, ShowsTheHoursOfItsMode) {
    const FaceCase& c = GetParam();
    startTimeOfDay(c.mode, c.local);
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), c.text);
    EXPECT_EQ(shownDigits(), QString(c.text).remove('.'));
    EXPECT_EQ(glyph(8), c.indicator);
}

INSTANTIATE_TEST_SUITE_P(
    Hours, TimeOfDayFace,
    ::testing::Values(FaceCase{"Ora24HalfPastMidnight", Ora24, QTime(0, 30), "00.30.00", kAm},
                      FaceCase{"Ora24BeforeNoon", Ora24, QTime(11, 59, 59), "11.59.59", kAm},
                      // The afternoon starts at noon; the hours 12 keep their form.
                      FaceCase{"Ora24Noon", Ora24, QTime(12, 0), "12.00.00", kPm},
                      FaceCase{"Ora24HalfPastNoon", Ora24, QTime(12, 30), "12.30.00", kPm},
                      FaceCase{"Ora24FiveAfterOne", Ora24, QTime(13, 5), "01.05.00", kPm},
                      FaceCase{"Ora24BeforeMidnight", Ora24, QTime(23, 59, 59), "11.59.59", kPm},
                      FaceCase{"OraFiveAfterOne", ora, QTime(13, 5), "13.05.00", kNoIndicator},
                      FaceCase{"OraHalfPastMidnight", ora, QTime(0, 30), "00.30.00", kNoIndicator}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeOfDayClock, CountsThroughMidnightInBothModes) {
    startTimeOfDay(ora, QTime(23, 59, 59));
    EXPECT_EQ(textsOf(runRecording(3100)),
              (QStringList{"23.59.59", "00.00.00", "00.00.01", "00.00.02"}));

    startTimeOfDay(Ora24, QTime(23, 59, 59));
    runtime.advance(kTickMs);
    EXPECT_EQ(glyph(8), kPm);
    EXPECT_EQ(textsOf(runRecording(1000)), QStringList{"00.00.00"});
    EXPECT_EQ(glyph(8), kAm);
}

TEST_F(TimeOfDayClock, EveryTickRepaintsTheCells) {
    startTimeOfDay(ora, QTime(9, 15, 0));
    runtime.advance(kTickMs);
    call(m::Azzera);
    runtime.advance(kTickMs);
    EXPECT_EQ(shownDigits(), "091500");
    EXPECT_EQ(clockText(), "09.15.00");
}

struct JumpCase {
    const char* name;
    QTime from;
    int days;
    QTime to;
    QString text;
};

void PrintTo(const JumpCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeOfDayWallJump : public TimeOfDayClock, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(TimeOfDayWallJump, FollowsTheWallClockAndStaysWithinTheDay) {
    const JumpCase& c = GetParam();
    startTimeOfDay(ora, c.from);
    runtime.advance(kTickMs);
    runtime.setLocalNow(QDateTime(kDay.addDays(c.days), c.to));
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), c.text);
    EXPECT_EQ(shownDigits(), QString(c.text).remove('.'));
    // And the count goes on normally from there.
    runtime.advance(1000);
    EXPECT_EQ(clockText(), QTime::fromString(c.text, "hh.mm.ss").addSecs(1).toString("hh.mm.ss"));
}

INSTANTIATE_TEST_SUITE_P(
    Jumps, TimeOfDayWallJump,
    ::testing::Values(JumpCase{"BackWithinTheDay", QTime(10, 0), 0, QTime(9, 30), "09.30.00"},
                      JumpCase{"ForwardPastMidnight", QTime(23, 30), 1, QTime(0, 45), "00.45.00"},
                      JumpCase{"ForwardPastOneNextDay", QTime(23, 30), 1, QTime(2, 15), "02.15.00"},
                      JumpCase{"BackAcrossMidnight", QTime(0, 10), -1, QTime(23, 50), "23.50.00"},
                      JumpCase{"ForwardThreeDays", QTime(10, 0), 3, QTime(10, 0, 5), "10.00.05"}),
    [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
    const char* name;
    Tipox mode;
    int fusoOrario;
    QString text;
};

void PrintTo(const OffsetCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeOfDayOffset : public TimeOfDayClock, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(TimeOfDayOffset, MovesTheLocalTimeOfEightPm) {
    const OffsetCase& c = GetParam();
    startTimeOfDay(c.mode, QTime(20, 0), c.fusoOrario);
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, TimeOfDayOffset,
    ::testing::Values(OffsetCase{"Local", ora, 0, "20.00.00"},
                      OffsetCase{"OneAhead", ora, 1, "21.00.00"},
                      OffsetCase{"FourAheadPastMidnight", ora, 4, "00.00.00"},
                      OffsetCase{"TwelveAhead", ora, 12, "08.00.00"},
                      // 13 to 23 are OraAdd - 1 to OraAdd - 11: that many hours behind.
                      OffsetCase{"OneBehind", ora, 13, "19.00.00"},
                      OffsetCase{"FiveBehind", ora, 17, "15.00.00"},
                      OffsetCase{"ElevenBehind", ora, 23, "09.00.00"},
                      OffsetCase{"OneBehindOnTwelveHours", Ora24, 13, "07.00.00"},
                      // Outside the enumeration a value is added as hours.
                      OffsetCase{"TwentyFourAhead", ora, 24, "20.00.00"},
                      OffsetCase{"ThirtyAhead", ora, 30, "02.00.00"},
                      OffsetCase{"MinusThree", ora, -3, "17.00.00"},
                      OffsetCase{"HugeValue", ora, 2147483647, "03.00.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeOfDayClock, ANewOffsetWaitsForTheNextSwitchOn) {
    startTimeOfDay(ora, QTime(20, 0));
    runtime.advance(1000);
    put(m::FusoOrario, 2);
    EXPECT_EQ(notifications, QStringList{"FusoOrario"});
    runtime.advance(1000);
    EXPECT_EQ(clockText(), "20.00.01");
    put(m::EnableClock, true);
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), "22.00.02");
}

TEST_F(TimeOfDayClock, EnableClockFalseStopsTheClockAndKeepsTheLastTime) {
    startTimeOfDay(ora, QTime(8, 0));
    runtime.advance(1100);
    put(m::EnableClock, false);
    runtime.advance(5000);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(clockText(), "08.00.01");
    EXPECT_EQ(shownDigits(), "080001");
    // Switched on again it synchronises with the wall clock.
    put(m::EnableClock, true);
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), "08.00.06");
}

class TimeOfDayTipoChange : public TimeOfDayClock, public ::testing::WithParamInterface<Tipox> {};

TEST_P(TimeOfDayTipoChange, StopsTheClockOnZerosUntilEnableClock) {
    startTimeOfDay(ora, QTime(8, 0));
    runtime.advance(1000);
    put(m::Tipo, GetParam());
    runtime.advance(5000);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(shownDigits(), "000000");
    EXPECT_EQ(get(m::EnableClock).toBool(), true);
    put(m::EnableClock, true);
    runtime.advance(kTickMs);
    EXPECT_EQ(shownDigits(), "080006");
}

INSTANTIATE_TEST_SUITE_P(Modes, TimeOfDayTipoChange, ::testing::Values(ora, Ora24));

TEST_F(TimeOfDayClock, ACountingModeEndsTheClock) {
    startTimeOfDay(ora, QTime(8, 0));
    runtime.advance(1000);
    put(m::Tipo, Cronometro);
    put(m::EnableClock, true);
    runtime.advance(5000);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(get(m::EnableClock).toBool(), false);
    EXPECT_EQ(clockText(), "00.00.00");
}

// Started at 01:59:55, the clock shows the wall clock's reading the given seconds on.
struct DaylightSavingCase {
    const char* name;
    QDate day;
    int seconds;
    QString text;
};

void PrintTo(const DaylightSavingCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeOfDayDaylightSaving : public TimeOfDayClock,
                                public ::testing::WithParamInterface<DaylightSavingCase> {};

TEST_P(TimeOfDayDaylightSaving, FollowsTheWallClockAcrossTheChange) {
    const DaylightSavingCase& c = GetParam();
    createNew();
    put(m::Tipo, ora);
    runtime.setLocalNow(inRome(c.day, QTime(1, 59, 55)));
    put(m::EnableClock, true);
    put(m::ImpostaSveglia, c.text);
    runtime.advance(c.seconds * 1000 + 100);
    EXPECT_EQ(clockText(), c.text);
    EXPECT_EQ(shownDigits(), QString(c.text).remove('.'));
    const QList<RaisedEvent> alarms = eventsOf(event::Sveglia);
    ASSERT_FALSE(alarms.isEmpty());
    EXPECT_GE(alarms.last().atMs, c.seconds * 1000);
}

INSTANTIATE_TEST_SUITE_P(
    Rome, TimeOfDayDaylightSaving,
    ::testing::Values(DaylightSavingCase{"SpringForward", kSpringForward, 7, "03.00.02"},
                      // The second pass of 02:00, an hour after the first.
                      DaylightSavingCase{"FallBack", kFallBack, 3607, "02.00.02"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeOfDayClock, ARunningHostSwitchesTheAlarmOffWithTheUnsetText) {
    startTimeOfDay(ora, QTime(7, 29, 59));
    put(m::ImpostaSveglia, "07.30.00");
    EXPECT_EQ(putError(m::ImpostaSveglia, "hh.mm.ss"), 10003);
    EXPECT_EQ(get(m::ImpostaSveglia).toString(), "hh.mm.ss");
    runtime.advance(3000);
    ASSERT_EQ(clockText(), "07.30.01");
    EXPECT_TRUE(eventsOf(event::Sveglia).isEmpty());
}

struct AlarmCase {
    const char* name;
    Tipox mode;
    QString alarm;
    // The alarm's second begins one second after the start.
    QTime start;
    bool raised;
};

void PrintTo(const AlarmCase& c, std::ostream* out) {
    *out << c.name;
}

class TimeOfDayAlarm : public TimeOfDayClock, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(TimeOfDayAlarm, RaisesSvegliaOnEveryTickOfItsSecond) {
    const AlarmCase& c = GetParam();
    startTimeOfDay(c.mode, c.start);
    if (c.alarm != "hh.mm.ss") {
        put(m::ImpostaSveglia, c.alarm);
    }
    const qint64 switchedOn = runtime.elapsed();
    QStringList textsInHandler;
    onEvent = [&](int, QVariantList&) { textsInHandler.append(clockText()); };
    runtime.advance(3000);

    const QList<RaisedEvent> alarms = eventsOf(event::Sveglia);
    if (!c.raised) {
        EXPECT_TRUE(alarms.isEmpty());
        return;
    }
    // Not once: on each of the five or six ticks of that second.
    EXPECT_GE(alarms.size(), 5);
    EXPECT_LE(alarms.size(), 6);
    for (const RaisedEvent& alarm : alarms) {
        EXPECT_GE(alarm.atMs - switchedOn, 1000);
        EXPECT_LT(alarm.atMs - switchedOn, 2000);
    }
    EXPECT_EQ(textsInHandler, QStringList(alarms.size(), c.alarm));
}

INSTANTIATE_TEST_SUITE_P(
    Alarms, TimeOfDayAlarm,
    ::testing::Values(
        AlarmCase{"Morning", ora, "07.30.00", QTime(7, 29, 59), true},
        AlarmCase{"EveningIsNotTheMorning", ora, "07.30.00", QTime(19, 29, 59), false},
        AlarmCase{"TwelveHourMorning", Ora24, "07.30.00", QTime(7, 29, 59), true},
        // The 12-hour text of 19:30 is 07.30.00.
        AlarmCase{"TwelveHourEvening", Ora24, "07.30.00", QTime(19, 29, 59), true},
        AlarmCase{"TwelveHourNeverShowsNineteen", Ora24, "19.30.00", QTime(19, 29, 59), false},
        AlarmCase{"UnsetAlarm", ora, "hh.mm.ss", QTime(23, 59, 59), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeOfDayClock, AnAlarmSecondWithoutATickPassesSilently) {
    startTimeOfDay(ora, QTime(7, 29, 59));
    put(m::ImpostaSveglia, "07.30.00");
    runtime.advance(500);
    // The thread is busy for more than the alarm's second.
    runtime.sleep(1600);
    runtime.advance(2000);
    EXPECT_EQ(clockText(), "07.30.03");
    EXPECT_TRUE(eventsOf(event::Sveglia).isEmpty());
}

// A host ticker due with the time-of-day ticker runs inside that ticker's pending-event pass.
class TimeOfDayInsideATick : public TimeOfDayClock {
protected:
    void startHostTicker(std::function<void()> onTick) {
        hostTicker_ = runtime.createTicker();
        hostTicker_->setInterval(kTickMs);
        hostTicker_->setOnTick(std::move(onTick));
        hostTicker_->setEnabled(true);
    }

private:
    std::unique_ptr<platform::Ticker> hostTicker_;
};

TEST_F(TimeOfDayInsideATick, AHostSeesTheNewDigitsBeforeTheTextAndTheAlarm) {
    startTimeOfDay(ora, QTime(7, 29, 59));
    put(m::ImpostaSveglia, "07.30.00");
    QStringList seen;
    startHostTicker([&] {
        seen.append(QStringLiteral("%1 %2 %3")
                        .arg(shownDigits(), clockText())
                        .arg(eventsOf(event::Sveglia).size()));
    });
    runtime.advance(1300);
    ASSERT_GE(seen.size(), 7);
    EXPECT_EQ(seen.at(0), "072959 00.00.00 0");
    EXPECT_EQ(seen.at(1), "072959 07.29.59 0");
    EXPECT_TRUE(seen.contains("073000 07.29.59 0"));
    EXPECT_TRUE(seen.contains("073000 07.30.00 1"));
}

TEST_F(TimeOfDayInsideATick, AFaceResetInsideTheTickStaysOnTheCellsUntilTheNextTick) {
    startTimeOfDay(ora, QTime(7, 0));
    int reading = 0;
    startHostTicker([&] {
        if (++reading == 3) {
            call(m::Azzera);
        }
    });
    runtime.advance(3 * kTickMs + 10);
    EXPECT_EQ(clockText(), "07.00.00");
    EXPECT_EQ(shownDigits(), "000000");
    runtime.advance(kTickMs);
    EXPECT_EQ(clockText(), "07.00.00");
    EXPECT_EQ(shownDigits(), "070000");
}

TEST_F(TimeOfDayInsideATick, TheAlarmRingsWhileAHostWritesTheTextOnEveryTick) {
    startTimeOfDay(ora, QTime(7, 29, 59));
    put(m::ImpostaSveglia, "07.30.00");
    startHostTicker([&] { put(m::StringToClock, "12.00.00"); });
    runtime.advance(2000);
    // Every tick of the alarm's second, as without the host's writes.
    const QList<RaisedEvent> alarms = eventsOf(event::Sveglia);
    EXPECT_GE(alarms.size(), 5);
    EXPECT_LE(alarms.size(), 6);
    EXPECT_EQ(clockText(), "07.30.00");
}

TEST_F(TimeOfDayInsideATick, ATipoChangeInsideTheTickLeavesZerosAndTheClockStopped) {
    startTimeOfDay(ora, QTime(7, 0));
    int reading = 0;
    startHostTicker([&] {
        if (++reading == 3) {
            put(m::Tipo, Ora24);
        }
    });
    runtime.advance(2000);
    EXPECT_FALSE(timeOfDayTickerEnabled());
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(shownDigits(), "000000");
}

}  // namespace
}  // namespace kronel::testing
