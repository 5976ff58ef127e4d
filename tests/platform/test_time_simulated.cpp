#include <gtest/gtest.h>

#include <QStringList>
#include <limits>

#include "platform/time/SimulatedRuntime.h"

namespace platform {
namespace {

// Records "name@ms" for every tick of the tickers it makes.
class TickLog {
public:
    explicit TickLog(SimulatedRuntime& runtime) : runtime_(runtime) {}

    std::unique_ptr<Ticker> make(const QString& name, int interval,
                                 std::function<void()> alsoDo = nullptr) {
        auto ticker = runtime_.createTicker();
        ticker->setInterval(interval);
        ticker->setOnTick([this, name, alsoDo] {
            ticks << QStringLiteral("%1@%2").arg(name).arg(runtime_.elapsed());
            if (alsoDo) {
                alsoDo();
            }
        });
        return ticker;
    }

    QStringList ticks;

private:
    SimulatedRuntime& runtime_;
};

TEST(SimulatedScheduler, RunsTickersInDueOrderWithTiesByCreation) {
    SimulatedRuntime rt;
    TickLog log(rt);
    auto a = log.make("A", 3);
    auto b = log.make("B", 5);
    auto c = log.make("C", 5);
    a->setEnabled(true);
    c->setEnabled(true);  // enabled before B, but created after it
    b->setEnabled(true);
    rt.advance(15);
    EXPECT_EQ(log.ticks, QStringList({"A@3", "B@5", "C@5", "A@6", "A@9", "B@10", "C@10", "A@12",
                                      "A@15", "B@15", "C@15"}));
    EXPECT_EQ(rt.elapsed(), 15);
}

TEST(SimulatedScheduler, EnablingAndIntervalChangesFollowTickerRules) {
    struct Case {
        const char* name;
        std::function<void(Ticker&)> at7ms;
        QStringList expected;  // over the first 30 ms, interval 10 enabled at 0
    };
    const Case cases[] = {
        {"enabling again keeps the phase",
         [](Ticker& t) { t.setEnabled(true); },
         {"T@10", "T@20", "T@30"}},
        {"disable then enable restarts",
         [](Ticker& t) {
             t.setEnabled(false);
             t.setEnabled(true);
         },
         {"T@17", "T@27"}},
        {"new interval restarts",
         [](Ticker& t) { t.setInterval(5); },
         {"T@12", "T@17", "T@22", "T@27"}},
        {"same interval also restarts", [](Ticker& t) { t.setInterval(10); }, {"T@17", "T@27"}},
        {"interval 0 never ticks", [](Ticker& t) { t.setInterval(0); }, {}},
        {"disabled stays silent", [](Ticker& t) { t.setEnabled(false); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedRuntime rt;
        TickLog log(rt);
        auto t = log.make("T", 10);
        t->setEnabled(true);
        rt.advance(7);
        c.at7ms(*t);
        rt.advance(23);
        EXPECT_EQ(log.ticks, c.expected);
    }
}

TEST(SimulatedScheduler, SleepMovesAllClocksWithoutRunningTickers) {
    SimulatedRuntime rt(QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)), 1000);
    TickLog log(rt);
    auto t = log.make("T", 1);
    t->setEnabled(true);
    rt.sleep(2500);
    EXPECT_TRUE(log.ticks.isEmpty());
    EXPECT_EQ(rt.elapsed(), 2500);
    EXPECT_EQ(rt.tickCount(), 3500u);
    EXPECT_EQ(rt.localNow(), QDateTime(QDate(2026, 6, 1), QTime(10, 0, 2)));
    // The overdue ticker ticks once, not 2500 times to catch up.
    rt.processPendingEvents();
    EXPECT_EQ(log.ticks, QStringList({"T@2500"}));
}

TEST(SimulatedScheduler, AdvanceStopsAtTheEndOfVirtualTimeInsteadOfWrapping) {
    SimulatedRuntime rt;
    rt.advance(100);
    rt.advance(std::numeric_limits<qint64>::max());
    EXPECT_EQ(rt.elapsed(), std::numeric_limits<qint64>::max());
}

TEST(SimulatedScheduler, TickThatSleepsIsNextDueOneIntervalAfterItEnds) {
    SimulatedRuntime rt;
    TickLog log(rt);
    std::unique_ptr<Ticker> t = log.make("T", 1, [&] { rt.sleep(5); });
    t->setEnabled(true);
    rt.advance(20);
    EXPECT_EQ(log.ticks, QStringList({"T@1", "T@7", "T@13", "T@19"}));
    // The last tick slept past the target; time never goes back.
    EXPECT_EQ(rt.elapsed(), 24);
}

// The shape of a Clock's counting tick: sleep, then let the host's events run once.
TEST(SimulatedScheduler, PendingEventsRunOtherTickersButNeverReenterTheRunningOne) {
    SimulatedRuntime rt;
    TickLog log(rt);
    int depth = 0;
    int deepest = 0;
    auto countingTicker = log.make("C", 1, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        rt.sleep(5);
        rt.processPendingEvents();
        --depth;
    });
    bool phaseTickInsideCrono = false;
    auto phase =
        log.make("P", 10, [&] { phaseTickInsideCrono = phaseTickInsideCrono || depth > 0; });
    countingTicker->setEnabled(true);
    phase->setEnabled(true);
    rt.advance(30);
    EXPECT_EQ(deepest, 1);
    EXPECT_TRUE(phaseTickInsideCrono);
    // C@1 sleeps to 6; C@7 sleeps to 12 and runs P (due 10) in its pass; and so on.
    EXPECT_EQ(log.ticks,
              QStringList({"C@1", "C@7", "P@12", "C@13", "C@19", "P@24", "C@25", "P@30"}));
}

TEST(SimulatedScheduler, PendingPassRunsOnlyTickersDueAtItsStart) {
    SimulatedRuntime rt;
    TickLog log(rt);
    auto b = log.make("B", 5, [&] { rt.sleep(10); });
    auto c = log.make("C", 8);
    b->setEnabled(true);
    c->setEnabled(true);
    rt.sleep(5);
    rt.processPendingEvents();  // B was due; C falls due only while B sleeps
    EXPECT_EQ(log.ticks, QStringList({"B@5"}));
    rt.processPendingEvents();
    EXPECT_EQ(log.ticks, QStringList({"B@5", "C@15"}));
}

TEST(SimulatedScheduler, NestedPendingPassesRunEachDueTickerOnce) {
    SimulatedRuntime rt;
    TickLog log(rt);
    auto outer = log.make("O", 10, [&] { rt.processPendingEvents(); });
    auto inner = log.make("I", 10, [&] { rt.processPendingEvents(); });
    auto last = log.make("L", 10);
    outer->setEnabled(true);
    inner->setEnabled(true);
    last->setEnabled(true);
    rt.sleep(10);
    rt.processPendingEvents();
    EXPECT_EQ(log.ticks, QStringList({"O@10", "I@10", "L@10"}));
}

// A click posted between two passes lands inside the next tick that lets events run,
// before the tickers due in that pass; input it posts itself waits for the pass after.
TEST(SimulatedScheduler, PostedInputRunsInTheNextPendingPassBeforeItsTickers) {
    SimulatedRuntime rt;
    TickLog log(rt);
    auto countingTicker = log.make("C", 1, [&] {
        rt.sleep(5);
        rt.processPendingEvents();
    });
    auto phase = log.make("P", 10);
    countingTicker->setEnabled(true);
    phase->setEnabled(true);
    rt.advance(3);
    rt.postInput([&] {
        log.ticks << QStringLiteral("click@%1").arg(rt.elapsed());
        rt.postInput([&] { log.ticks << QStringLiteral("again@%1").arg(rt.elapsed()); });
    });
    EXPECT_EQ(log.ticks, QStringList({"C@1"})) << "input waits for a pass";
    rt.advance(10);
    EXPECT_EQ(log.ticks,
              QStringList({"C@1", "C@7", "click@12", "P@12", "C@13", "again@18"}));
}

TEST(SimulatedScheduler, TickerStoppedOrDestroyedInsideAnotherTickNeverRunsAfterwards) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "disabled");
        SimulatedRuntime rt;
        TickLog log(rt);
        std::unique_ptr<Ticker> victim;
        auto killer = log.make("K", 10, [&] {
            if (destroy) {
                victim.reset();
            } else {
                victim->setEnabled(false);
            }
        });
        victim = log.make("V", 10);
        killer->setEnabled(true);
        victim->setEnabled(true);
        rt.advance(10);
        rt.processPendingEvents();
        rt.advance(30);
        EXPECT_EQ(log.ticks, QStringList({"K@10", "K@20", "K@30", "K@40"}));
    }
}

TEST(SimulatedScheduler, TickerMayDestroyItselfAndOutliveTheRuntime) {
    auto rt = std::make_unique<SimulatedRuntime>();
    TickLog log(*rt);
    std::unique_ptr<Ticker> self;
    self = log.make("S", 5, [&] { self.reset(); });
    self->setEnabled(true);
    rt->advance(20);
    EXPECT_EQ(log.ticks, QStringList({"S@5"}));
    EXPECT_EQ(self, nullptr);

    auto survivor = rt->createTicker();
    rt.reset();
    survivor->setInterval(3);
    survivor->setEnabled(true);
    EXPECT_TRUE(survivor->isEnabled());
    survivor.reset();
}

TEST(SimulatedScheduler, TickCallbackReplacedDuringItsTickTakesEffectNextTime) {
    SimulatedRuntime rt;
    QStringList calls;
    auto t = rt.createTicker();
    t->setInterval(10);
    t->setOnTick([&] {
        calls << "first";
        t->setOnTick([&] { calls << "second"; });
    });
    t->setEnabled(true);
    rt.advance(20);
    EXPECT_EQ(calls, QStringList({"first", "second"}));
}

TEST(SimulatedClocks, WallClockCountsWholeSecondsFromWhenItWasSet) {
    const QDate day(2026, 6, 1);
    SimulatedRuntime rt(QDateTime(day, QTime(10, 0, 0)));
    rt.advance(999);
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(10, 0, 0)));
    rt.advance(1);
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(10, 0, 1)));

    rt.advance(500);  // 1.5 s: setting the wall now starts its second afresh
    rt.setLocalNow(QDateTime(day, QTime(9, 0, 0, 700)));
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(9, 0, 0)));
    rt.advance(999);
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(9, 0, 0)));
    rt.advance(1);
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(9, 0, 1)));
}

TEST(SimulatedClocks, WallClockJumpsLeaveTickCounterAndElapsedAlone) {
    const QDate day(2026, 6, 1);
    SimulatedRuntime rt(QDateTime(day, QTime(10, 0, 0)), 100);
    rt.advance(1234);
    for (const QDateTime& wall :
         {QDateTime(day, QTime(8, 0, 0)), QDateTime(day.addDays(3), QTime(23, 59, 59))}) {
        rt.setLocalNow(wall);
        EXPECT_EQ(rt.localNow(), wall);
        EXPECT_EQ(rt.elapsed(), 1234);
        EXPECT_EQ(rt.tickCount(), 1334u);
    }
}

TEST(SimulatedClocks, TickCounterWrapsAtTwoToThe32) {
    SimulatedRuntime rt(QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)), 0xFFFFF000u);
    const quint32 start = rt.tickCount();
    rt.advance(0x1000 + 5);
    EXPECT_EQ(rt.tickCount(), 5u);
    EXPECT_EQ(rt.tickCount() - start, 0x1005u);

    rt.setTickCount(0xFFFFFFFFu);
    rt.sleep(2);
    EXPECT_EQ(rt.tickCount(), 1u);
    EXPECT_EQ(rt.elapsed(), 0x1005 + 2);
}

TEST(SimulatedClocks, SettingTimeOfDayNeedsPermissionAndKeepsTheDate) {
    const QDate day(2026, 6, 1);
    SimulatedRuntime rt(QDateTime(day, QTime(10, 0, 0)));
    rt.advance(300);

    const Status denied = rt.setLocalTimeOfDay(QTime(23, 59, 15));
    EXPECT_FALSE(denied.ok());
    EXPECT_FALSE(denied.reason().isEmpty());
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(10, 0, 0)));

    rt.setClockSettingAllowed(true);
    EXPECT_FALSE(rt.setLocalTimeOfDay(QTime()).ok());
    ASSERT_TRUE(rt.setLocalTimeOfDay(QTime(23, 59, 15)).ok());
    EXPECT_EQ(rt.localNow(), QDateTime(day, QTime(23, 59, 15)));
    EXPECT_EQ(rt.tickCount(), 300u);
    rt.advance(45000);
    EXPECT_EQ(rt.localNow(), QDateTime(day.addDays(1), QTime(0, 0, 0)));
}

}  // namespace
}  // namespace platform
