// The stopwatch on virtual time: the twelve-character text with the user's decimal
// separator, counts across a wrap of the tick counter, the display hold and CronoStop,
// and a count past what the cells can show.
#include <QLocale>

#include "test_timekeeping_fixture.h"

namespace kronel::testing {
namespace {

namespace m = member;

class Stopwatch : public TimekeepingFixture {
protected:
    ~Stopwatch() override { QLocale::setDefault(originalLocale_); }

    // The next tick reads the tick counter elapsedMs after the start: the thread was
    // busy past the tick's due time, and the tick runs at once.
    void nextTickReads(quint32 startTicks, quint32 elapsedMs) {
        runtime.sleep(kLongestTickGapMs);
        runtime.setTickCount(startTicks + elapsedMs);
        runtime.advance(0);
    }

    // The digits of the six time cells and the three thousandths cells.
    QString allDigits() const {
        QString digits = shownDigits();
        for (int cell = 9; cell <= 11; ++cell) {
            digits += QChar('0' + glyph(cell) - 1);
        }
        return digits;
    }

private:
    // A tick sleeps 5 ms and the next is due 1 ms later.
    static constexpr int kLongestTickGapMs = 6;

    const QLocale originalLocale_;
};

struct SeparatorCase {
    const char* name;
    QLocale::Language language;
    QString text;
};

void PrintTo(const SeparatorCase& c, std::ostream* out) {
    *out << c.name;
}

class StopwatchText : public Stopwatch, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(StopwatchText, AfterOneMinuteFiveSecondsAnd123Ms) {
    QLocale::setDefault(QLocale(GetParam().language));
    createStopwatch();
    const quint32 start = runtime.tickCount();
    call(m::CronoStart);
    nextTickReads(start, 65123);
    EXPECT_EQ(clockText(), GetParam().text);
    EXPECT_EQ(allDigits(), "000105123");
}

INSTANTIATE_TEST_SUITE_P(Locales, StopwatchText,
                         ::testing::Values(SeparatorCase{"C", QLocale::C, "00.01.05.123"},
                                           SeparatorCase{"Italian", QLocale::Italian,
                                                         "00.01.05,123"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    quint32 startTicks;
};

void PrintTo(const WrapCase& c, std::ostream* out) {
    *out << c.name;
}

class StopwatchAcrossAWrap : public Stopwatch, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(StopwatchAcrossAWrap, KeepsTheElapsedTimeRight) {
    createStopwatch();
    runtime.setTickCount(GetParam().startTicks);
    call(m::CronoStart);
    // The counter wraps a second into the count.
    nextTickReads(GetParam().startTicks, 2500);
    EXPECT_EQ(clockText(), "00.00.02.500");
    nextTickReads(GetParam().startTicks, 3 * 3600000 + 4 * 60000 + 5006);
    EXPECT_EQ(clockText(), "03.04.05.006");
}

INSTANTIATE_TEST_SUITE_P(Counters, StopwatchAcrossAWrap,
                         ::testing::Values(WrapCase{"Unsigned", 0xFFFFFFFFu - 999},
                                           WrapCase{"Sign", 0x7FFFFFFFu - 999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stopwatch, CountsOnEveryTickAndHoursGoPastADay) {
    createStopwatch();
    const quint32 start = runtime.tickCount();
    call(m::CronoStart);
    const QList<TextChange> changes = runRecording(50);
    ASSERT_GE(changes.size(), 5);
    EXPECT_EQ(changes.front().text, "00.00.00.001");
    for (const TextChange& change : changes) {
        EXPECT_EQ(change.text.size(), 12);
    }
    nextTickReads(start, 30 * 3600000 + 59 * 60000 + 59999);
    EXPECT_EQ(clockText(), "30.59.59.999");
    EXPECT_EQ(allDigits(), "305959999");
}

TEST_F(Stopwatch, PastNinetyNineHoursItStaysAtTheLargestReadingAndRuns) {
    createStopwatch();
    const quint32 start = runtime.tickCount();
    call(m::CronoStart);
    nextTickReads(start, 99 * 3600000 + 59 * 60000 + 59998);
    EXPECT_EQ(clockText(), "99.59.59.998");
    nextTickReads(start, 100 * 3600000 + 1234);
    EXPECT_EQ(clockText(), "99.59.59.999");
    EXPECT_EQ(allDigits(), "995959999");
    nextTickReads(start, 1000u * 3600000u);
    EXPECT_EQ(clockText(), "99.59.59.999");
    EXPECT_TRUE(countingTickerEnabled());

    call(m::CronoStop);
    EXPECT_EQ(allDigits(), "995959999");
    call(m::CronoStart);
    runtime.advance(10);
    EXPECT_TRUE(clockText().startsWith("00.00.00"));
}

TEST_F(Stopwatch, CronoStopRepaintsAllNineCellsOfAHeldDisplay) {
    createStopwatch();
    const quint32 start = runtime.tickCount();
    call(m::CronoPause);
    call(m::CronoStart);
    nextTickReads(start, 12 * 60000 + 34567);
    EXPECT_EQ(clockText(), "00.12.34.567");
    EXPECT_EQ(allDigits(), "000000000");

    call(m::CronoStop);
    EXPECT_FALSE(countingTickerEnabled());
    EXPECT_EQ(allDigits(), "001234567");
    EXPECT_EQ(clockText(), "00.12.34.567");
    runtime.advance(1000);
    EXPECT_EQ(clockText(), "00.12.34.567");

    // The hold is gone: a new count starts from zero and shows itself.
    call(m::CronoStart);
    const quint32 restart = runtime.tickCount();
    nextTickReads(restart, 2042);
    EXPECT_EQ(clockText(), "00.00.02.042");
    EXPECT_EQ(allDigits(), "000002042");
}

TEST_F(Stopwatch, AzzeraShowsZerosUntilTheNextTick) {
    createStopwatch();
    const quint32 start = runtime.tickCount();
    call(m::CronoStart);
    nextTickReads(start, 7250);
    call(m::Azzera);
    EXPECT_EQ(clockText(), "00.00.00");
    EXPECT_EQ(allDigits(), "000000000");
    nextTickReads(start, 7500);
    EXPECT_EQ(clockText(), "00.00.07.500");
    EXPECT_EQ(allDigits(), "000007500");
}

}  // namespace
}  // namespace kronel::testing
