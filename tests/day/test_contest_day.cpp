#include "DayFixture.h"

namespace day_testing {
namespace {

using veltaro::contest::Progress;
using veltaro::contest::SignalKind;
using veltaro::day::DayStatus;

// "<ms> <what>" shifted by byMs.
std::string shifted(const std::string& timed, qint64 byMs) {
    const auto space = timed.find(' ');
    return std::to_string(std::stoll(timed.substr(0, space)) + byMs) + timed.substr(space);
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

class ContestDayTest : public DayFixture {
protected:
    // Each group's preparation start without overlap: its landing window's end and the gap
    // after the group before.
    static std::vector<qint64> startsOneAfterAnother() {
        std::vector<qint64> starts{0};
        for (int slot = 0; slot < 11; ++slot) {
            starts.push_back(starts.back() + roundOf(slot / 3 + 1).endMs + kGapMs);
        }
        return starts;
    }

    // The local time of day at virtual ms, to the minute, as the displays show it.
    QTime minuteAt(qint64 ms) const {
        const QTime wall = QDateTime::fromMSecsSinceEpoch(wallStartMs + ms).time();
        return QTime(wall.hour(), wall.minute());
    }
};

TEST_F(ContestDayTest, AWholeDayCallsEachGroupAndSoundsEachCueOnItsSecond) {
    makeDay().start();
    const std::vector<qint64> starts = startsOneAfterAnother();
    const qint64 dayEnd = starts[11] + roundOf(4).endMs;
    runtime.advance(dayEnd + 60'000);

    std::vector<std::string> expected;
    QList<Progress> progress;
    for (int slot = 0; slot < 12; ++slot) {
        const int round = slot / 3 + 1;
        const ExpectedRound r = roundOf(round);
        expectCallUp(expected, starts[slot], round, slot % 3 + 1);
        for (const std::string& cue : r.cues) {
            expected.push_back(shifted(cue, starts[slot]));
        }
        if (slot < 11) {
            // The next group warned two and a half minutes before the working time ends.
            expectCallUp(expected, starts[slot] + workingEndMs(r) - 150'000, (slot + 1) / 3 + 1,
                         (slot + 1) % 3 + 1);
        }
        for (const auto& phase : r.phases) {
            progress.append({round, QString(QChar('A' + slot % 3)), phase.kind,
                             wallStartMs + starts[slot] + phase.startMs});
        }
    }
    EXPECT_EQ(sorted(sounds()), sorted(expected));
    EXPECT_EQ(valueOf(store->recentProgress(1000)), progress);
    EXPECT_EQ(day->status(), DayStatus::Over);

    // What the displays show at each group's preparation, test window and after its landing
    // (the time of day, between groups only).
    for (int slot = 0; slot < 12; ++slot) {
        SCOPED_TRACE(slot);
        const int round = slot / 3 + 1;
        const auto& atStart = shownAt(starts[slot]);
        EXPECT_EQ(atStart.current.roundNumber, round);
        EXPECT_EQ(atStart.current.group, QString(QChar('A' + slot % 3)));
        EXPECT_EQ(atStart.current.pilots.size(), 4);
        EXPECT_EQ(atStart.current.round.phase, PhaseKind::Preparation);
        EXPECT_EQ(atStart.current.round.secondsLeft, 195);
        EXPECT_FALSE(atStart.overlapping);
        EXPECT_FALSE(atStart.timeOfDay.isValid());
        EXPECT_EQ(atStart.next.roundNumber, slot < 11 ? (slot + 1) / 3 + 1 : 0);
        EXPECT_EQ(shownAt(starts[slot] + 195'000).current.round.phase, PhaseKind::TestWindow);
        EXPECT_EQ(shownAt(starts[slot] + 195'000).current.round.secondsLeft, 45);
        const auto& landed = shownAt(starts[slot] + roundOf(round).endMs + 1000);
        EXPECT_EQ(landed.current.round.status, veltaro::fai::RoundStatus::Finished);
        EXPECT_EQ(landed.current.group, QString(QChar('A' + slot % 3)));
        // The landing's 00:00 held a second, then the count to the next preparation on the
        // clock every display follows.
        EXPECT_EQ(shownAt(starts[slot] + roundOf(round).endMs + 999).current.round.secondsLeft, 0);
        EXPECT_EQ(landed.current.round.secondsLeft, slot < 11 ? 119 : 0);
        EXPECT_EQ(landed.timeOfDay, minuteAt(starts[slot] + roundOf(round).endMs + 1000));
    }
    // The day over, it publishes nothing more, not even a new minute: the window has the
    // displays back.
    EXPECT_EQ(feed.current().timeOfDay, minuteAt(dayEnd));
    EXPECT_NE(minuteAt(runtime.elapsed()), minuteAt(dayEnd));

    // The name not rendered: the alert tone in its place, said so in the log.
    const auto otto = std::find_if(player.requests().begin(), player.requests().end(),
                                   [&](const auto& r) { return what(r) == kUnrendered; });
    ASSERT_NE(otto, player.requests().end());
    EXPECT_TRUE(otto->alert);

    // The log: each sound played under its name at its moment, a display text each second.
    const QList<veltaro::contest::Signal> logged = valueOf(store->signalsBetween(0, INT64_MAX));
    std::vector<std::string> cuesLogged;
    std::set<qint64> secondsShown;
    for (const auto& signal : logged) {
        if (signal.kind == SignalKind::Cue) {
            const QString text =
                QString(signal.text).remove("call-up: ").remove(" (not rendered: alert tone)");
            cuesLogged.push_back(std::to_string(signal.atMs - wallStartMs) + " " +
                                 text.toStdString());
        } else {
            secondsShown.insert((signal.atMs - wallStartMs) / 1000);
        }
    }
    EXPECT_EQ(cuesLogged, sounds());
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const auto& signal) {
        return signal.text == "call-up: Otto (not rendered: alert tone)";
    }));
    for (qint64 second = 0; second * 1000 < dayEnd; ++second) {
        ASSERT_TRUE(secondsShown.count(second)) << second;
    }
}

TEST_F(ContestDayTest, WithOverlapNoSoundMasksAnotherAndTheGroupInTheAirKeepsItsCues) {
    DaySettings settings;
    settings.overlap = true;
    // The next test window's signal then falls on the landing count of the group in the air.
    settings.gapSeconds = 100;
    makeDay(settings).start();

    // The next preparation three minutes before the working time ends (task C: at its last
    // attempt's launch signal, 213 s before its landing window's end), its working time
    // the gap after the landing window.
    std::vector<qint64> starts{0};
    std::vector<ExpectedRound> rounds{roundOf(1)};
    for (int slot = 1; slot < 12; ++slot) {
        const ExpectedRound& air = rounds.back();
        const bool airIsC = kTasks[(slot - 1) / 3].attempts > 0;
        const qint64 airEnd = starts.back() + air.endMs;
        const qint64 at = airEnd - (airIsC ? 213'000 : 210'000);
        const int preparation = int(std::max<qint64>(300, (airEnd + 100'000 - at) / 1000));
        const RoundTask& task = kTasks[slot / 3];
        starts.push_back(at);
        rounds.push_back(
            veltaro::fai::testing::expectedRound(preparation, task.minutes, task.attempts));
    }
    runtime.advance(starts[11] + rounds[11].endMs + 60'000);

    const auto& requests = player.requests();
    for (qsizetype i = 1; i < requests.size(); ++i) {
        EXPECT_GE(requests[i].atMs, requests[i - 1].atMs + lengthOf(requests[i - 1]))
            << what(requests[i - 1]).toStdString() << " cut off by "
            << what(requests[i]).toStdString();
    }
    const std::vector<std::string> heard = sounds();
    const std::set<std::string> heardSet(heard.begin(), heard.end());
    for (int slot = 0; slot < 12; ++slot) {
        SCOPED_TRACE(slot);
        // From the landing of the group before it, the group is the one in the air.
        const qint64 inAirFrom = slot == 0 ? 0 : starts[slot - 1] + rounds[slot - 1].endMs;
        for (const std::string& cue : rounds[slot].cues) {
            const std::string at = shifted(cue, starts[slot]);
            if (std::stoll(at) >= inAirFrom) {
                EXPECT_TRUE(heardSet.count(at)) << at;
            }
        }
        // The call-up, at its preparation or as soon after as it masks nothing.
        const std::string heading =
            "Round " + std::to_string(slot / 3 + 1) + ", gruppo " + std::to_string(slot % 3 + 1);
        const auto call = std::find_if(heard.begin(), heard.end(), [&](const std::string& s) {
            return s.substr(s.find(' ') + 1) == heading;
        });
        ASSERT_NE(call, heard.end());
        EXPECT_GE(std::stoll(*call), starts[slot]);
        EXPECT_LT(std::stoll(*call), starts[slot] + 10'000);
        if (slot > 0) {
            const auto& during = shownAt(starts[slot] + 1000);
            ASSERT_TRUE(during.overlapping);
            EXPECT_EQ(during.overlapping->roundNumber, slot / 3 + 1);
            EXPECT_EQ(during.overlapping->round.phase, PhaseKind::Preparation);
            EXPECT_EQ(during.current.roundNumber, (slot - 1) / 3 + 1);
            EXPECT_EQ(during.next.roundNumber, slot < 11 ? (slot + 1) / 3 + 1 : 0);
            EXPECT_FALSE(shownAt(inAirFrom + 1000).overlapping);
        }
    }
    // One display text a second, with both clocks' seconds, though each round wakes apart;
    // only a round's end shows more at once: its landing window's 0, then what follows.
    std::vector<veltaro::contest::Signal> shown;
    for (const auto& signal : valueOf(store->signalsBetween(0, INT64_MAX))) {
        if (signal.kind == SignalKind::DisplayMessage) {
            shown.push_back(signal);
        }
    }
    for (size_t first = 0, i = 1; i < shown.size(); ++i) {
        if (shown[i].atMs != shown[i - 1].atMs) {
            first = i;
        } else {
            EXPECT_TRUE(shown[first].text.contains("00:00"))
                << shown[first].text.toStdString() << " then " << shown[i].text.toStdString();
        }
    }
    // The test window's signal of the second group would have fallen on a landing count.
    EXPECT_FALSE(heardSet.count(shifted(rounds[1].cues.front(), starts[1])));
}

TEST_F(ContestDayTest, ADayMadeBeforeItStartsIsOnTheWallClockToTheWatchInterval) {
    runtime.advance(300);  // 10:00:00.300, and the wall clock reads 10:00:00
    ContestDay& d = makeDay();
    EXPECT_FALSE(d.clockSet());
    runtime.advance(1000);
    EXPECT_TRUE(d.clockSet());

    d.start();
    const qint64 startedAtMs = wallStartMs + runtime.elapsed();
    runtime.advance(1000);
    const QList<Progress> rows = valueOf(store->recentProgress(1));
    ASSERT_EQ(rows.size(), 1);
    // The README's promise, written out: on the wall clock to 10 ms.
    constexpr qint64 kPromisedMs = 10;
    EXPECT_LE(std::abs(rows.front().startedAtMs - startedAtMs), kPromisedMs);
}

TEST_F(ContestDayTest, CallUpsArePlayedTheAudioLeadEarlyAsTheCuesAre) {
    DaySettings settings;
    settings.audioLeadMs = 250;
    makeDay(settings).start();
    runtime.advance(900'000);

    const std::vector<std::string> heard = sounds();
    // The first group is called at once when the day starts; the second is warned at 570 s
    // and called at 870 s, heard from those moments like the first test window's signal.
    for (const char* expected : {"0 Round 1, gruppo 1", "194750 test_window_start",
                                 "569750 Round 1, gruppo 2", "869750 Round 1, gruppo 2"}) {
        EXPECT_NE(std::find(heard.begin(), heard.end(), expected), heard.end()) << expected;
    }
}

TEST_F(ContestDayTest, ANameRenderedAfterItsCallUpWasFittedLeavesTheCallUpAsFitted) {
    // Slot 4 (round 2, group B: task C) flies first; the warning and the call-up of the
    // next group (Marta, Nadia, Otto, Anna) are fitted as it starts, Otto not rendered.
    makeDay().start(4);
    runtime.advance(1000);
    names->renderAll(veltaro::fai::Language::Italian, {kUnrendered});
    processes.renderLast(int(kNameMs));
    const ExpectedRound flying = roundOf(2);
    const qint64 warningAt = workingEndMs(flying) - 150'000;
    const qint64 calledAt = flying.endMs + kGapMs;
    runtime.advance(calledAt + 10'000);

    // Each name where it was fitted, Otto taking the alert tone's length.
    std::vector<std::string> expected;
    expectCallUp(expected, warningAt, 2, 3);
    expectCallUp(expected, calledAt, 2, 3);
    const std::vector<std::string> heard = sounds();
    for (const std::string& part : expected) {
        EXPECT_NE(std::find(heard.begin(), heard.end(), part), heard.end()) << part;
    }
    // Logged as what was heard: Otto's own voice.
    for (const auto& signal : valueOf(store->signalsBetween(0, INT64_MAX))) {
        EXPECT_FALSE(signal.text.contains("not rendered")) << signal.text.toStdString();
    }
}

// A group is what the draw names it, whatever its place: with group B drawn before group
// A (and one named by neither a letter nor a number, known by its place), B is called
// "gruppo 2", shown as B with its number 2 (the boards' G02), and recorded as B.
TEST_F(ContestDayTest, AGroupIsItsNameAndNumberWhateverItsPlaceInTheDraw) {
    Contest contest("Ordine");
    for (int i = 0; i < 12; ++i) {
        ASSERT_TRUE(contest.addPilot({i + 1, kPilots[i], {}}));
    }
    ASSERT_TRUE(contest.addRound("A7"));
    ASSERT_TRUE(contest.addGroup(1, {"B", {1, 2, 3, 4}}));
    ASSERT_TRUE(contest.addGroup(1, {"A", {5, 6, 7, 8}}));
    ASSERT_TRUE(contest.addGroup(1, {"Verdi", {9, 10, 11, 12}}));
    auto created = ContestStore::create(dir.filePath("order.veltaro"), contest);
    ASSERT_TRUE(created);
    store = *created;
    EXPECT_EQ(ContestDay::callUpTexts(contest, veltaro::fai::Language::Italian).mid(0, 3),
              (QStringList{"Round 1, gruppo 2", "Round 1, gruppo 1", "Round 1, gruppo 3"}));

    makeDay().start();
    runtime.advance(1000);
    const auto heard = sounds(0, 0);
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.front(), "0 Round 1, gruppo 2");
    EXPECT_EQ(feed.current().current.group, "B");
    EXPECT_EQ(feed.current().current.groupNumber, 2);
    EXPECT_EQ(feed.current().next.group, "A");
    EXPECT_EQ(feed.current().next.groupNumber, 1);
    const auto progress = valueOf(store->recentProgress(10));
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first().group, "B");
    day->skip();
    day->skip();
    EXPECT_EQ(feed.current().current.group, "Verdi");
    EXPECT_EQ(feed.current().current.groupNumber, 3);
}

// Held between groups the count to the next preparation stands, and the time of day goes
// on: the first group (A7) lands at 750 s (10:12:30), the minutes begin at 780 s and 840 s.
TEST_F(ContestDayTest, HeldBetweenGroupsTheDisplaysShowEachNewMinute) {
    ContestDay& d = makeDay();
    d.start();
    runtime.advance(100'000);
    d.pause();
    runtime.advance(900'000 - runtime.elapsed());
    EXPECT_FALSE(shownAt(749'000).timeOfDay.isValid());
    EXPECT_EQ(shownAt(779'999).timeOfDay, QTime(10, 12));
    EXPECT_EQ(shownAt(780'000).timeOfDay, QTime(10, 13));
    EXPECT_EQ(shownAt(840'000).timeOfDay, QTime(10, 14));
    EXPECT_EQ(shownAt(840'000).current.round.status, veltaro::fai::RoundStatus::Finished);
}

// The program stopped for 20 s (SIGSTOP, a frozen laptop) across the first group's end
// horn (A7: 720 s): nothing due meanwhile sounds late, the log says what was not played,
// and the day goes on on its seconds.
TEST_F(ContestDayTest, ACueOverdueByMoreThanASecondIsNotPlayedAndTheLogSaysSo) {
    makeDay().start();
    const qint64 stallAt = 719'500;
    const qint64 wakeAt = stallAt + 20'000;
    const std::unique_ptr<platform::Ticker> stall = runtime.createTicker();
    stall->setOnTick([&] {
        runtime.sleep(int(wakeAt - stallAt));
        stall->setEnabled(false);
    });
    stall->setInterval(int(stallAt));
    stall->setEnabled(true);
    runtime.advance(roundOf(1).endMs + 60'000);

    std::vector<std::string> notPlayed;
    std::vector<std::string> played;  // after the wake, to the round's end
    for (const std::string& line : roundOf(1).cues) {
        const qint64 at = std::stoll(line.substr(0, line.find(' ')));
        if (at > wakeAt) {
            played.push_back(line);
        } else if (at > stallAt) {
            notPlayed.push_back(
                "cue not played: " + line.substr(line.find(' ') + 1) + " (" +
                QString::number(double(wakeAt - at) / 1000.0, 'f', 1).toStdString() + " s late)");
        }
    }
    ASSERT_FALSE(notPlayed.empty());
    EXPECT_EQ(sounds(stallAt + 1, roundOf(1).endMs), played);
    std::vector<std::string> noticed;
    for (const auto& signal : valueOf(store->signalsBetween(0, INT64_MAX))) {
        if (signal.kind == SignalKind::Notice) {
            EXPECT_EQ(signal.atMs, wallStartMs + wakeAt) << signal.text.toStdString();
            noticed.push_back(signal.text.toStdString());
        }
    }
    EXPECT_EQ(noticed, notPlayed);
    // The seconds after the wake are the round's own.
    EXPECT_EQ(shownAt(wakeAt).current.round.secondsLeft,
              int((roundOf(1).endMs - wakeAt + 999) / 1000));
}

struct LongCallUpCase {
    const char* what;
    veltaro::day::CallUpShortening shortening;
    int preparationMinutes;
    // The first group's (R1 A: Anna, Bruno, Carla, Dario; 1 to 4) texts, as rendered.
    qint64 headingMs;
    qint64 nameMs;
    qint64 numberMs;
    std::vector<std::string> heard;  // the first group's call-up
    const char* logged;
    const char* told;
    friend void PrintTo(const LongCallUpCase& c, std::ostream* os) { *os << c.what; }
};

// The first group's call-up does not fit whole before the first cue of its 2-minute
// preparation (the test window's, at 15 s) nor in any later gap before its working time: it is
// shortened as the operator chose, to the heading when the numbers do not fit either, and left out
// only when not even the heading does; the operator is told and the log says so.
class LongCallUps : public ContestDayTest, public ::testing::WithParamInterface<LongCallUpCase> {
protected:
    LongCallUps() {
        const LongCallUpCase& c = GetParam();
        renderedMs.insert("Round 1, gruppo 1", c.headingMs);
        for (const char* name : {"Anna", "Bruno", "Carla", "Dario"}) {
            renderedMs.insert(name, c.nameMs);
        }
        for (const char* number : {"1", "2", "3", "4"}) {
            renderedMs.insert(number, c.numberMs);
        }
    }
};

TEST_P(LongCallUps, AreShortenedAsTheOperatorChoseAndSaidSo) {
    const LongCallUpCase& c = GetParam();
    DaySettings settings;
    settings.shortening = c.shortening;
    settings.preparationSeconds = c.preparationMinutes * 60;
    ContestDay& d = makeDay(settings);
    QStringList told;
    d.setOnNotice([&](const QString& text) { told.append(text); });
    d.start();
    runtime.advance(c.preparationMinutes * 60'000);

    std::vector<std::string> heard;
    for (const auto& request : player.requests()) {
        if (said.contains(request.fileName)) {
            heard.push_back(std::to_string(request.atMs) + " " + what(request).toStdString());
        }
    }
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(told, QStringList{c.told});
    QStringList noticed;
    for (const auto& signal : valueOf(store->signalsBetween(0, INT64_MAX))) {
        if (signal.kind == SignalKind::Notice) {
            noticed.append(signal.text);
        }
    }
    EXPECT_EQ(noticed, QStringList{c.logged});
}

using veltaro::day::CallUpShortening;
// A part lasts its sound and the pause of 300 ms after it.
INSTANTIATE_TEST_SUITE_P(
    Table, LongCallUps,
    ::testing::Values(
        LongCallUpCase{"names too long: the numbers",
                       CallUpShortening::Numbers,
                       2,
                       kHeadingMs,
                       20'000,
                       kNameMs,
                       {"0 Round 1, gruppo 1", "1500 1", "2500 2", "3500 3", "4500 4"},
                       "call-up shortened to the pilots' numbers: R1 A (82.7 s whole; no room "
                       "for it)",
                       "CHIAMATA R1 A: SOLO NUMERI"},
        LongCallUpCase{"names too long: the heading as chosen",
                       CallUpShortening::Heading,
                       2,
                       kHeadingMs,
                       20'000,
                       kNameMs,
                       {"0 Round 1, gruppo 1"},
                       "call-up shortened to its heading: R1 A (82.7 s whole; no room for it)",
                       "CHIAMATA R1 A: SOLO INTESTAZIONE"},
        LongCallUpCase{"numbers too long: the heading",
                       CallUpShortening::Numbers,
                       2,
                       kHeadingMs,
                       20'000,
                       20'000,
                       {"0 Round 1, gruppo 1"},
                       "call-up shortened to its heading: R1 A (82.7 s whole; no room for it)",
                       "CHIAMATA R1 A: SOLO INTESTAZIONE"},
        LongCallUpCase{"even the heading too long: left out",
                       CallUpShortening::Numbers,
                       2,
                       58'000,
                       20'000,
                       20'000,
                       {},
                       "call-up left out: R1 A (139.5 s whole; no room even for its heading)",
                       "CHIAMATA R1 A OMESSA: TROPPO LUNGA"}),
    [](const auto& info) { return caseName(info); });

struct OperatorCase {
    const char* what;
    std::vector<std::pair<qint64, Action>> actions;
    // A call-up heard at that moment, and nothing at all in the quiet stretches.
    qint64 headingAtMs;
    const char* heading;
    std::vector<std::pair<qint64, qint64>> quiet;
    // After the last action.
    int slot;
    DayStatus status;
};

class OperatorActions : public ContestDayTest,
                        public ::testing::WithParamInterface<OperatorCase> {};

// The first group (A7) flies 0..750 s, its working time from 300 s; the second is warned
// at 570 s and starts at 870 s.
TEST_P(OperatorActions, TakeTheDayWhereTheOperatorSays) {
    const OperatorCase& c = GetParam();
    ContestDay& d = makeDay();
    d.start();
    for (const auto& [atMs, action] : c.actions) {
        runtime.advance(atMs - runtime.elapsed());
        act(d, action);
    }
    qint64 until = c.headingAtMs;
    for (const auto& [from, to] : c.quiet) {
        until = std::max(until, to);
    }
    runtime.advance(until + 10'000 - runtime.elapsed());

    const std::vector<std::string> heard = sounds();
    EXPECT_NE(
        std::find(heard.begin(), heard.end(), std::to_string(c.headingAtMs) + " " + c.heading),
        heard.end());
    for (const auto& [from, to] : c.quiet) {
        EXPECT_EQ(sounds(from, to), std::vector<std::string>{}) << from;
    }
    EXPECT_EQ(d.currentSlot(), c.slot);
    EXPECT_EQ(d.status(), c.status);
    if (c.status == DayStatus::Interrupted) {
        // Where it stood: the working time, 100 s into it.
        const auto& stopped = feed.current().current.round;
        EXPECT_EQ(stopped.status, veltaro::fai::RoundStatus::Stopped);
        EXPECT_EQ(stopped.phase, PhaseKind::WorkingTime);
        EXPECT_EQ(stopped.secondsLeft, 320);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, OperatorActions,
    ::testing::Values(
        // Held: the round in the air lands, no warning, no next group until let go.
        OperatorCase{"pause",
                     {{100'000, Action::Pause}, {900'000, Action::Proceed}},
                     900'000,
                     "Round 1, gruppo 2",
                     {{560'000, 599'999}, {752'000, 899'999}},
                     1,
                     DayStatus::Flying},
        // Let go before the next group's moment: it keeps its moment.
        OperatorCase{"pause between groups",
                     {{760'000, Action::Pause}, {800'000, Action::Proceed}},
                     870'000,
                     "Round 1, gruppo 2",
                     {{752'000, 869'999}},
                     1,
                     DayStatus::Flying},
        OperatorCase{"interrupt",
                     {{400'000, Action::Interrupt}},
                     0,
                     "Round 1, gruppo 1",
                     {{400'001, 1'000'000}},
                     0,
                     DayStatus::Interrupted},
        OperatorCase{"refly",
                     {{400'000, Action::Interrupt}, {460'000, Action::Refly}},
                     460'000,
                     "Round 1, gruppo 1",
                     {{400'001, 459'999}},
                     0,
                     DayStatus::Flying},
        OperatorCase{"skip",
                     {{400'000, Action::Skip}},
                     400'000,
                     "Round 1, gruppo 2",
                     {},
                     1,
                     DayStatus::Flying},
        OperatorCase{"back",
                     {{400'000, Action::Skip}, {500'000, Action::Back}},
                     500'000,
                     "Round 1, gruppo 1",
                     {},
                     0,
                     DayStatus::Flying},
        OperatorCase{"back at the first group",
                     {{100'000, Action::Back}},
                     100'000,
                     "Round 1, gruppo 1",
                     {},
                     0,
                     DayStatus::Flying},
        // Held through a skip: the group skipped to flies, the one after it waits.
        OperatorCase{"skip while held",
                     {{100'000, Action::Pause}, {200'000, Action::Skip}},
                     200'000,
                     "Round 1, gruppo 2",
                     {{952'000, 1'200'000}},
                     1,
                     DayStatus::Between}),
    [](const auto& info) { return caseName(info); });

}  // namespace
}  // namespace day_testing
