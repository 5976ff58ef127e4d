// Whole rounds on the runner in virtual time: every cue and every published second.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <set>

#include "platform/sound/RecordingSoundPlayer.h"
#include "platform/time/SimulatedRuntime.h"
#include "round_expectations.h"
#include "tests/platform/test_sound_files.h"
#include "tests/support/TestFiles.h"
#include "veltaro/fai/RoundRunner.h"

namespace veltaro::fai::testing {
namespace {

// Names no real folder: most tests here only read back which file was asked for and when, and need
// no audio.
const QString kVoices = QStringLiteral("/no/such/voices");

// Flattens a state to one line, so whole rounds compare as lists of strings and a failure prints
// readably. A state without a phase shows -1.
std::string stateLine(qint64 atMs, const RoundState& s) {
    // Indexed by the number behind RoundStatus, so the words must follow the enum's order, and a
    // new status needs a new word.
    static const char* const statuses[] = {"idle", "running", "stopped", "finished"};
    QString line = QStringLiteral("%1 %2 %3 %4 %5 %6/%7 %8")
                       .arg(atMs)
                       .arg(statuses[int(s.status)])
                       .arg(s.taskId)
                       .arg(s.phase ? int(*s.phase) : -1)
                       .arg(s.timeLeft())
                       .arg(s.attempt)
                       .arg(s.attempts)
                       .arg(s.colour);
    return line.toStdString();
}

// Goes through stateLine like the recorded states do, so a change of the line's format can't by
// itself make the two sides differ.
std::string runningLine(qint64 atMs, const QString& task, const ExpectedPhase& p, int secondsLeft,
                        int attempts) {
    RoundState s{RoundStatus::Running, task,      p.kind,  expectedColour(p.kind),
                 secondsLeft,          p.attempt, attempts};
    return stateLine(atMs, s);
}

// Each second of every phase, the last phase's 0 at its end, then the finished round.
std::vector<std::string> expectedSeconds(const ExpectedRound& r, const QString& task,
                                         int attempts) {
    std::vector<std::string> lines;
    for (const ExpectedPhase& p : r.phases) {
        // Stops at 1 second left, because a phase's 0 is the moment the next phase begins and
        // shows its full time. A 45 s window gives 45 down to 1, at k = 0 to 44.
        for (int k = 0; k < p.seconds; ++k) {
            lines.push_back(runningLine(p.startMs + k * 1000LL, task, p, p.seconds - k, attempts));
        }
    }
    lines.push_back(runningLine(r.endMs, task, r.phases.back(), 0, attempts));
    // Published at the same millisecond as the last 0. The finished state keeps the task and its
    // number of attempts; phase, colour, time left and current attempt are back at their defaults.
    RoundState finished;
    finished.status = RoundStatus::Finished;
    finished.taskId = task;
    finished.attempts = attempts;
    lines.push_back(stateLine(r.endMs, finished));
    return lines;
}

// Runs a real RoundRunner on simulated time and records what it publishes and what it asks the
// player for. Each test calls start(), moves the clock with advanceTo(), then compares states_ and
// sounds(), both counted from startMs_.
class RoundRunnerTest : public ::testing::Test {
protected:
    explicit RoundRunnerTest(quint32 tickStart = 5000, QString voices = kVoices)
        : runtime_(QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)), tickStart),
          runner_(runtime_, player_, VoicePack(std::move(voices))) {
        runner_.setListener([this](const RoundState& s) {
            // Recorded before onState_ runs, so when that hook stops the runner, the state that
            // led to it still comes first in the list.
            states_.push_back(stateLine(runtime_.elapsed() - startMs_, s));
            if (onState_) {
                onState_(s);
            }
        });
    }

    // Starts off a second boundary, so the round's times are its own.
    void start(const QString& taskId, PlanOptions options = {}) {
        runtime_.advance(1234);
        // Read after the advance, since the plan below starts at this very moment and all recorded
        // times are counted from it.
        startMs_ = runtime_.elapsed();
        // Drops the sounds of an earlier round but leaves states_ alone: a test that runs several
        // rounds and compares whole lists clears states_ itself.
        player_.clear();
        const Task* task = TaskCatalogue::find(taskId);
        ASSERT_NE(task, nullptr) << taskId.toStdString();
        runner_.start(plan(*task, CueProfile::standard(), runtime_.localNow(), options));
    }
    // Takes a moment counted from the round's start, not a duration, so calls can follow each
    // other with growing values. With startMs_ at 1234, advanceTo(1500) leaves the clock at 2734.
    // The moment must not lie behind the clock.
    void advanceTo(qint64 msFromStart) {
        runtime_.advance(startMs_ + msFromStart - runtime_.elapsed());
    }

    // "<ms from the start> <cue>", the cue named by its file.
    std::vector<std::string> sounds() const {
        std::vector<std::string> lines;
        for (const auto& r : player_.requests()) {
            // atMs is the moment the sound is due, not the earlier moment at which the runner
            // handed it over.
            lines.push_back(std::to_string(r.atMs - startMs_) + " " +
                            QFileInfo(r.fileName).completeBaseName().toStdString());
        }
        return lines;
    }

    // Declared before player_ and runner_, which both read its clock: members are built in this
    // order and destroyed in reverse.
    platform::SimulatedRuntime runtime_;
    platform::RecordingSoundPlayer player_{[this] { return runtime_.elapsed(); },
                                           [this] { return runtime_.tickCount(); }};
    RoundRunner runner_;
    // The value of runtime_.elapsed() that counts as the round's 0; a test that joins a round
    // partway sets it back into the past.
    qint64 startMs_ = 0;
    std::vector<std::string> states_;
    // Optional hook for a test that acts from inside the listener; empty by default, hence the
    // check before the call.
    std::function<void(const RoundState&)> onState_;
};

struct TaskRound {
    const char* id;
    int workingMinutes;
    int attempts;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EveryTaskRound : public RoundRunnerTest, public ::testing::WithParamInterface<TaskRound> {};

TEST_P(EveryTaskRound, SoundsEachCueAndPublishesEachSecondAtItsMillisecond) {
    const TaskRound t = GetParam();
    const ExpectedRound expected = expectedRound(300, t.workingMinutes, t.attempts);
    start(t.id);
    // Ten seconds past the end, so that a cue or state that came after the finish would show up as
    // an extra line.
    advanceTo(expected.endMs + 10000);

    EXPECT_EQ(sounds(), expected.cues);
    EXPECT_EQ(states_, expectedSeconds(expected, t.id, t.attempts));
    // sounds() keeps only the base name of each file, so the folder is checked here.
    for (const auto& request : player_.requests()) {
        EXPECT_TRUE(request.fileName.startsWith(kVoices + "/")) << request.fileName.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, EveryTaskRound,
    ::testing::Values(TaskRound{"A7", 7, 0}, TaskRound{"A10", 10, 0}, TaskRound{"B7", 7, 0},
                      TaskRound{"B10", 10, 0}, TaskRound{"C3", 0, 3}, TaskRound{"C4", 0, 4},
                      TaskRound{"C5", 0, 5}, TaskRound{"D10", 10, 0}, TaskRound{"E10", 10, 0},
                      TaskRound{"E15", 15, 0}, TaskRound{"F10", 10, 0}, TaskRound{"G10", 10, 0},
                      TaskRound{"H10", 10, 0}, TaskRound{"I10", 10, 0}, TaskRound{"J10", 10, 0},
                      TaskRound{"K10", 10, 0}, TaskRound{"L7", 7, 0}, TaskRound{"L10", 10, 0},
                      TaskRound{"M15", 15, 0}, TaskRound{"N10", 10, 0}),
    [](const auto& info) { return std::string(info.param.id); });

// Cues started early by the audio lead and a longer preparation; the tick counter wraps
// around during the round.
class LeadAndWrapTest : public RoundRunnerTest {
protected:
    // The counter passes its 32-bit limit 200001 ms after the fixture is built. start() uses up
    // 1234 ms first, which puts the wrap 198767 ms into the first round, within its preparation.
    LeadAndWrapTest() : RoundRunnerTest(0xFFFFFFFFu - 200000) {}
};

TEST_F(LeadAndWrapTest, EachCueIsRequestedExactlyTheLeadEarlyAndTheSecondsStayOnTime) {
    // No lead, the smallest, values on both sides of a whole second, and one longer than a second,
    // where a cue is requested before the previous second has even been published.
    for (const int lead : {0, 1, 250, 999, 1000, 1800}) {
        SCOPED_TRACE(lead);
        states_.clear();
        ExpectedRound expected = expectedRound(420, 15, 0);
        start("E15", {.preparationSeconds = 420, .audioLeadMs = lead});
        advanceTo(expected.endMs + 5000);

        std::vector<std::string> early;
        for (const std::string& line : expected.cues) {
            const auto space = line.find(' ');
            // Moves only the number before the space: with a lead of 250 ms "420000 horn" becomes
            // "419750 horn". The published seconds are compared unshifted further down.
            early.push_back(std::to_string(std::stoll(line.substr(0, space)) - lead) +
                            line.substr(space));
        }
        EXPECT_EQ(sounds(), early);
        EXPECT_EQ(states_, expectedSeconds(expected, "E15", 0));
    }
}

// Where each case stops the round: 1.5 s into a phase.
struct StopPoint {
    const char* task;
    int workingMinutes;
    int attempts;
    PhaseKind kind;
    // Together with kind it picks out one phase, since launches, windows and landings recur with
    // each attempt. 0 for tasks without attempts.
    int attempt;
};

class StopAndReset : public RoundRunnerTest, public ::testing::WithParamInterface<StopPoint> {
protected:
    // Starts the round and stops the clock 1.5 s into the phase that p names, which must be one of
    // the round's phases. The phase is returned so that callers can work out the time left.
    ExpectedPhase runTo(const ExpectedRound& r, const StopPoint& p) {
        const auto phase = std::find_if(r.phases.begin(), r.phases.end(), [&](const auto& e) {
            return e.kind == p.kind && e.attempt == p.attempt;
        });
        EXPECT_NE(phase, r.phases.end());
        start(p.task);
        // Halfway between two published seconds and inside even the 3 s launch. A cue on the next
        // whole second would be handed over at 1.6 s, so none is waiting in the player yet.
        advanceTo(phase->startMs + 1500);
        return *phase;
    }
    // Nothing sounds and nothing is published for the rest of the round.
    void expectSilenceUntil(qint64 endMs) {
        // Counts are compared, not contents: after a stop or reset neither list may grow.
        const auto sounded = player_.requests().size();
        const auto published = states_.size();
        advanceTo(endMs + 10000);
        EXPECT_EQ(player_.requests().size(), sounded);
        EXPECT_EQ(states_.size(), published);
    }
};

TEST_P(StopAndReset, StopFreezesThePhaseAndSilencesTheRestThenResetGoesIdle) {
    const StopPoint p = GetParam();
    const ExpectedRound expected = expectedRound(300, p.workingMinutes, p.attempts);
    const ExpectedPhase phase = runTo(expected, p);
    const qint64 stopMs = phase.startMs + 1500;

    runner_.stop();
    // Stopping keeps the task, phase and attempt on show but turns the colour grey. The time left
    // stays at the second last published: a 45 s test window stopped after 1.5 s shows 44.
    RoundState stopped{RoundStatus::Stopped, p.task,    p.kind,    "grey",
                       phase.seconds - 1,    p.attempt, p.attempts};
    ASSERT_FALSE(states_.empty());
    EXPECT_EQ(states_.back(), stateLine(stopMs, stopped));
    expectSilenceUntil(expected.endMs);

    runner_.reset();
    // Equal to a default state, so no trace of the stopped task, phase or attempt may remain.
    EXPECT_EQ(runner_.state(), RoundState{});
    expectSilenceUntil(expected.endMs);
}

TEST_P(StopAndReset, ResetWhileRunningGoesIdleAndSilent) {
    const StopPoint p = GetParam();
    const ExpectedRound expected = expectedRound(300, p.workingMinutes, p.attempts);
    const ExpectedPhase phase = runTo(expected, p);

    runner_.reset();
    // The idle state is published at the moment of the reset itself, without waiting for the next
    // second.
    EXPECT_EQ(states_.back(), stateLine(phase.startMs + 1500, RoundState{}));
    expectSilenceUntil(expected.endMs);
}

TEST_P(StopAndReset, ANewRoundAfterStopRunsWholeFromItsOwnStart) {
    const StopPoint p = GetParam();
    runTo(expectedRound(300, p.workingMinutes, p.attempts), p);
    runner_.stop();

    const ExpectedRound again = expectedRound(300, p.workingMinutes, p.attempts);
    // From here on only the new round may show: anything left over from the stopped one would
    // appear as an extra line in the lists below.
    states_.clear();
    start(p.task);
    advanceTo(again.endMs + 5000);
    EXPECT_EQ(sounds(), again.cues);
    EXPECT_EQ(states_, expectedSeconds(again, p.task, p.attempts));
}

INSTANTIATE_TEST_SUITE_P(Phases, StopAndReset,
                         ::testing::Values(StopPoint{"A10", 10, 0, PhaseKind::Preparation, 0},
                                           StopPoint{"A10", 10, 0, PhaseKind::TestWindow, 0},
                                           StopPoint{"A10", 10, 0, PhaseKind::NoFly, 0},
                                           StopPoint{"A10", 10, 0, PhaseKind::WorkingTime, 0},
                                           StopPoint{"A10", 10, 0, PhaseKind::LandingWindow, 0},
                                           StopPoint{"C3", 0, 3, PhaseKind::NoFly, 1},
                                           StopPoint{"C3", 0, 3, PhaseKind::Launch, 1},
                                           StopPoint{"C3", 0, 3, PhaseKind::AttemptWindow, 1},
                                           StopPoint{"C3", 0, 3, PhaseKind::LandingWindow, 1},
                                           StopPoint{"C3", 0, 3, PhaseKind::AttemptPreparation, 2},
                                           StopPoint{"C3", 0, 3, PhaseKind::Launch, 3},
                                           StopPoint{"C3", 0, 3, PhaseKind::LandingWindow, 3}),
                         [](const auto& info) {
                             // The task alone would not do as a name, since A10 and C3 each appear
                             // several times and test names must be unique.
                             return std::string(info.param.task) + "_phase" +
                                    std::to_string(int(info.param.kind)) + "_attempt" +
                                    std::to_string(info.param.attempt);
                         });

// A round taken up partway, as after the program stopped: from that moment on it is the
// round started that long before.
TEST_F(RoundRunnerTest, StartedPartwayItGoesOnAsTheRoundStartedThatLongBefore) {
    const ExpectedRound expected = expectedRound(300, 7, 0);
    const std::vector<std::string> whole = expectedSeconds(expected, "A7", 0);
    // The very start, just after it, the last half second before the working time, exactly on its
    // horn, and a quarter of a second into a later second.
    for (const qint64 into : {0LL, 1LL, 299'500LL, 300'000LL, 600'250LL}) {
        SCOPED_TRACE(into);
        states_.clear();
        player_.clear();
        runtime_.advance(777);
        // Puts the round's 0 in the past: at this moment elapsed() - startMs_ equals into, so the
        // times line up with those of a whole round.
        startMs_ = runtime_.elapsed() - into;
        runner_.startAt(
            plan(*TaskCatalogue::find(u"A7"), CueProfile::standard(), runtime_.localNow()), into);
        advanceTo(expected.endMs + 1000);

        std::vector<std::string> cues;
        // stoll reads the number and stops at the space. A cue exactly at the joining moment
        // counts as still to come, so joining at 300000 ms must sound the horn.
        std::copy_if(expected.cues.begin(), expected.cues.end(), std::back_inserter(cues),
                     [into](const std::string& cue) { return std::stoll(cue) >= into; });
        EXPECT_EQ(sounds(), cues);
        // The second it starts in, shown at once, then each second after it as a whole round.
        const qint64 second = into / 1000;
        ASSERT_FALSE(states_.empty());
        // Compared without its time, which is the joining moment and not the start of the second.
        // Joining at 600250 ms gives the text of whole[600], published 250 ms later than there.
        EXPECT_EQ(states_.front().substr(states_.front().find(' ')),
                  whole[second].substr(whole[second].find(' ')));
        EXPECT_EQ(std::vector<std::string>(states_.begin() + 1, states_.end()),
                  std::vector<std::string>(whole.begin() + second + 1, whole.end()));
    }
}

TEST_F(RoundRunnerTest, AListenerThatStopsTheRoundEndsItAtOnce) {
    // The stopped state still names the phase, so publishing it leads to stop() again. That second
    // call must publish nothing, or the two would go on calling each other.
    onState_ = [this](const RoundState& s) {
        if (s.phase == PhaseKind::WorkingTime) {
            runner_.stop();
        }
    };
    start("A7");
    advanceTo(1000000);

    const ExpectedRound expected = expectedRound(300, 7, 0);
    const auto horn = std::find(expected.cues.begin(), expected.cues.end(), "300000 horn");
    ASSERT_NE(horn, expected.cues.end());
    // The horn itself is kept: it was handed over ahead of time and its moment has come when the
    // listener stops the round, so stop() no longer takes it back.
    EXPECT_EQ(sounds(), std::vector<std::string>(expected.cues.begin(), horn + 1));
    EXPECT_EQ(runner_.state().status, RoundStatus::Stopped);
}

// The runtime as the runner sees it, noting the moment of every tick it gets.
class WakeLog : public platform::Runtime {
public:
    explicit WakeLog(platform::SimulatedRuntime& inner) : inner_(inner) {}

    QDateTime localNow() const override { return inner_.localNow(); }
    quint32 tickCount() const override { return inner_.tickCount(); }
    void sleep(int ms) override { inner_.sleep(ms); }
    platform::Status setLocalTimeOfDay(const QTime& t) override {
        return inner_.setLocalTimeOfDay(t);
    }
    void processPendingEvents() override { inner_.processPendingEvents(); }
    // The runner gets its ticker from here, so wrapping it is enough to see each of its wakes; the
    // other calls pass straight through.
    std::unique_ptr<platform::Ticker> createTicker() override {
        return std::make_unique<LoggedTicker>(inner_.createTicker(), *this);
    }

    std::set<qint64> wakes;

private:
    class LoggedTicker : public platform::Ticker {
    public:
        LoggedTicker(std::unique_ptr<platform::Ticker> inner, WakeLog& log)
            : inner_(std::move(inner)), log_(log) {}
        void setInterval(int ms) override { inner_->setInterval(ms); }
        int interval() const override { return inner_->interval(); }
        void setEnabled(bool enabled) override { inner_->setEnabled(enabled); }
        bool isEnabled() const override { return inner_->isEnabled(); }
        void setOnTick(std::function<void()> onTick) override {
            // Notes the moment before passing the tick on. insert() reports false when the moment
            // is already in the set, which means two ticks within one millisecond.
            inner_->setOnTick([this, onTick = std::move(onTick)] {
                EXPECT_TRUE(log_.wakes.insert(log_.inner_.elapsed()).second) << "woke twice";
                onTick();
            });
        }

    private:
        std::unique_ptr<platform::Ticker> inner_;
        // The log must outlive the ticker, so the test declares it before the runner.
        WakeLog& log_;
    };

    platform::SimulatedRuntime& inner_;
};

TEST(RoundRunnerWakes, OnlyAtTheSecondsAndTheCuesHandOverMoments) {
    for (const int lead : {0, 400}) {
        SCOPED_TRACE(lead);
        platform::SimulatedRuntime runtime;
        WakeLog log(runtime);
        platform::RecordingSoundPlayer player([&] { return runtime.elapsed(); },
                                              [&] { return runtime.tickCount(); });
        RoundRunner runner(log, player, VoicePack(kVoices));
        const RoundPlan round = plan(*TaskCatalogue::find(u"C3"), CueProfile::standard(),
                                     runtime.localNow(), {.audioLeadMs = lead});
        runner.start(round);
        // An hour, far beyond the end of a C3 round at 1059 s, so a ticker left running after the
        // finish would add moments to the log.
        runtime.advance(3600000);

        // The start itself is no tick: the runner begins at once.
        const ExpectedRound expected = expectedRound(300, 0, 3);
        // A set, because only the moments count. Whole seconds publish states; each cue adds one
        // wake ahead of the moment it is played.
        std::set<qint64> moments;
        for (qint64 ms = 1000; ms <= expected.endMs; ms += 1000) {
            moments.insert(ms);
        }
        for (const std::string& line : expected.cues) {
            // Lead and hand-over add up: a cue to be heard at 195000 ms wakes the runner at 194600
            // without a lead and at 194200 with a lead of 400.
            moments.insert(std::stoll(line) - lead - RoundRunner::kCueHandOverMs);
        }
        EXPECT_EQ(log.wakes, moments);
    }
}

// Something else holds the event loop for 2.5 s during the count before the working
// time: the runner wakes late, sounds only the newest of the cues that fell due meanwhile,
// publishes the second it is in, and goes on on time.
TEST_F(RoundRunnerTest, ALateWakeSoundsOnlyTheNewestDueCueAndCatchesUp) {
    start("A7");
    const std::unique_ptr<platform::Ticker> stall = runtime_.createTicker();
    // Sleeping inside a tick holds up the runner's own ticker as well. The stall lasts from 296500
    // to 299000 ms and then switches itself off, so it happens once.
    stall->setOnTick([&] {
        runtime_.sleep(2500);
        stall->setEnabled(false);
    });
    stall->setInterval(296500);
    stall->setEnabled(true);
    const ExpectedRound expected = expectedRound(300, 7, 0);
    advanceTo(expected.endMs + 5000);

    std::vector<std::string> cues = expected.cues;
    // The cues at 297 s and 298 s were both to be handed over during the stall and are overtaken
    // by the one due at 299 s, which is exactly on time at the wake.
    std::erase(cues, "297000 count_3");
    std::erase(cues, "298000 count_2");
    EXPECT_EQ(sounds(), cues);

    std::vector<std::string> seconds = expectedSeconds(expected, "A7", 0);
    const std::string resumed =
        stateLine(299000, {RoundStatus::Running, "A7", PhaseKind::NoFly, "red", 1, 0, 0});
    const auto at297 = std::find(
        seconds.begin(), seconds.end(),
        stateLine(297000, {RoundStatus::Running, "A7", PhaseKind::NoFly, "red", 3, 0, 0}));
    ASSERT_NE(at297, seconds.end());
    // Makes sure the two lines removed next are those for 297 s and 298 s, with the second of the
    // wake right behind them.
    ASSERT_EQ(*(at297 + 2), resumed);
    seconds.erase(at297, at297 + 2);
    EXPECT_EQ(states_, seconds);
}

// The cue handed over 400 ms ahead is taken back by whatever ends the round before its
// moment: nothing of it is heard, and the cue before it is left as it was.
TEST(RoundRunnerTakesBack, TheCueHandedOverWhenTheRoundEndsBeforeItsMoment) {
    // Each ending gets the unique_ptr itself, not the runner, so that the last one can destroy it.
    const std::pair<const char*, std::function<void(std::unique_ptr<RoundRunner>&)>> endings[] = {
        {"stop", [](auto& runner) { runner->stop(); }},
        {"reset", [](auto& runner) { runner->reset(); }},
        {"a new start", [](auto& runner) { runner->start({}); }},
        {"the runner destroyed", [](auto& runner) { runner.reset(); }},
    };
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        platform::SimulatedRuntime runtime(QDateTime(QDate(2026, 6, 1), QTime(10, 0, 0)), 7000);
        platform::RecordingSoundPlayer player([&] { return runtime.elapsed(); },
                                              [&] { return runtime.tickCount(); });
        auto runner = std::make_unique<RoundRunner>(runtime, player, VoicePack(kVoices));
        runner->start(plan(*TaskCatalogue::find(u"A7"), CueProfile::standard(),
                           runtime.localNow()));
        // The test window's start signal at 195 s, handed over at 194.6 s.
        runtime.advance(194'700);
        ASSERT_EQ(player.requests().size(), 1);
        // Still 300 ms ahead of the clock, which stands between the hand-over and the moment the
        // cue is due.
        EXPECT_EQ(player.requests()[0].atMs, 195'000);
        EXPECT_EQ(player.requests()[0].handedAtMs, 194'600);
        // A copy, because the cancelled cue leaves requests() and has to be compared afterwards.
        const platform::RecordingSoundPlayer::Request handed = player.requests()[0];

        end(runner);
        runtime.advance(10'000);
        EXPECT_TRUE(player.requests().isEmpty());
        // Exactly this one cue is taken back, and only once.
        EXPECT_EQ(player.cancelled(), QList{handed});
    }
}

// The program stopped (SIGSTOP, a frozen laptop) from stallAtMs for stallMs: a cue handed
// over before the stall sounds at its moment; of those whose hand-over came in the stall,
// one still ahead at the wake sounds at its moment, and the newest one that fell due
// sounds only if its moment is at most a second past; every other cue due meanwhile is
// reported not played, and the round goes on.
struct Stall {
    // Also the source of the test's name, so the texts must still differ once their punctuation is
    // replaced.
    const char* what;
    qint64 stallAtMs;  // from the round's start; A7's working time ends at 720 s
    qint64 stallMs;
    bool noneDue = false;  // every cue handed over before the stall or due after it
    // GoogleTest finds this by argument-dependent lookup and prints the description in place of
    // the struct's raw bytes.
    friend void PrintTo(const Stall& s, std::ostream* os) { *os << s.what; }
};

class StalledRound : public RoundRunnerTest, public ::testing::WithParamInterface<Stall> {};

TEST_P(StalledRound, PlaysTheNewestDueCueOnlyWithinASecondOfItsMoment) {
    const Stall& c = GetParam();
    std::vector<std::string> missed;
    // Each report becomes "<ms of the report> <cue> <ms late>", with " superseded" added when a
    // newer cue had fallen due as well.
    runner_.setOnCueMissed([&](const RoundRunner::MissedCue& cue) {
        missed.push_back(std::to_string(runtime_.elapsed() - startMs_) + " " +
                         cue.name.toStdString() + " " + std::to_string(cue.lateMs) +
                         (cue.superseded ? " superseded" : ""));
    });
    start("A7");
    const std::unique_ptr<platform::Ticker> stall = runtime_.createTicker();
    stall->setOnTick([&] {
        runtime_.sleep(int(c.stallMs));
        stall->setEnabled(false);
    });
    stall->setInterval(int(c.stallAtMs));
    stall->setEnabled(true);
    const ExpectedRound expected = expectedRound(300, 7, 0);
    advanceTo(expected.endMs + 5000);

    const qint64 wakeMs = c.stallAtMs + c.stallMs;
    std::vector<std::string> heard;
    std::vector<std::string> notHeard;
    std::vector<std::string> dueMeanwhile;
    for (const std::string& line : expected.cues) {
        const qint64 at = std::stoll(line.substr(0, line.find(' ')));
        // The horn at 720000 ms is handed over at 719600. A stall from 719700 comes after that and
        // leaves the horn on its moment, while one from 719500 swallows the hand-over.
        const bool handedInTheStall = at - RoundRunner::kCueHandOverMs > c.stallAtMs;
        (handedInTheStall && at <= wakeMs ? dueMeanwhile : heard).push_back(line);
    }
    ASSERT_EQ(dueMeanwhile.empty(), c.noneDue);
    for (const std::string& line : dueMeanwhile) {
        const qint64 at = std::stoll(line.substr(0, line.find(' ')));
        const std::string name = line.substr(line.find(' ') + 1);
        // Compares addresses, not texts; this works because line refers to the element inside
        // dueMeanwhile.
        const bool newest = &line == &dueMeanwhile.back();
        // The limit is inclusive. Waking at 721000 ms, the horn of 720000 is 1000 ms late and
        // sounds at the wake; waking at 721001 it is reported as missed.
        if (newest && wakeMs - at <= 1000) {
            heard.push_back(std::to_string(wakeMs) + " " + name);
        } else {
            notHeard.push_back(std::to_string(wakeMs) + " " + name + " " +
                               std::to_string(wakeMs - at) + (newest ? "" : " superseded"));
        }
    }
    // The late cue was appended behind cues that come after the wake, so the list has to be put
    // back in order of time.
    std::sort(heard.begin(), heard.end(), [](const std::string& a, const std::string& b) {
        return std::stoll(a) < std::stoll(b);
    });
    EXPECT_EQ(sounds(), heard);
    EXPECT_EQ(missed, notHeard);
    // The seconds go on from the wake.
    ASSERT_FALSE(states_.empty());
    // Only the last state's time is compared: the round must still end on its planned millisecond,
    // however long the stall was.
    EXPECT_EQ(states_.back().substr(0, states_.back().find(' ')), std::to_string(expected.endMs));
}

INSTANTIATE_TEST_SUITE_P(
    Stalls, StalledRound,
    ::testing::Values(Stall{"the end horn handed over before: on its moment", 719'700, 1100, true},
                      Stall{"the end horn a second late sounds", 719'500, 1500},
                      Stall{"the end horn a millisecond more is left out", 719'500, 1501},
                      Stall{"twenty seconds over the end: nothing sounds late", 715'500, 20'000},
                      Stall{"a count missed, the newest on time", 716'500, 1500}),
    [](const auto& info) {
        std::string name;
        for (const char* c = info.param.what; *c != '\0'; ++c) {
            // Test names may hold only letters, digits and underscores. The cast is needed because
            // isalnum is undefined for negative char values.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

// A voice folder that holds only the horn: every other cue still asks the player for
// its file, whose absence the player answers with its alert tone, and the round goes on.
class MissingCueFileTest : public RoundRunnerTest {
protected:
    MissingCueFileTest() : RoundRunnerTest(5000, folder_.path()) {}
    // Runs after the constructor, so the VoicePack is made while the folder is still empty, and
    // horn.wav must be found all the same.
    void SetUp() override {
        writeTestFile(QDir(folder_.path()).filePath("horn.wav"),
                      platform::testwav::toneWav(440, 100));
    }
    // Built before the base class reads its path.
    static inline QTemporaryDir folder_;
};

TEST_F(MissingCueFileTest, EveryCueIsRequestedAndOnlyTheMissingOnesSoundTheAlert) {
    const ExpectedRound expected = expectedRound(300, 7, 0);
    start("A7");
    advanceTo(expected.endMs + 5000);

    // A missing file changes neither the cue asked for nor its moment.
    EXPECT_EQ(sounds(), expected.cues);
    for (const auto& request : player_.requests()) {
        EXPECT_EQ(request.fileName.startsWith(folder_.path() + "/"), true);
        // Checks both ways: the alert for each missing file, and no alert for the horn.
        EXPECT_EQ(request.alert, !request.fileName.endsWith("/horn.wav"))
            << request.fileName.toStdString();
    }
    EXPECT_EQ(runner_.state().status, RoundStatus::Finished);
}

}  // namespace
}  // namespace veltaro::fai::testing
