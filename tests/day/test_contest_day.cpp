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

    // What the displays show at each group's preparation, test window and after its landing.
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
        EXPECT_EQ(atStart.next.roundNumber, slot < 11 ? (slot + 1) / 3 + 1 : 0);
        EXPECT_EQ(shownAt(starts[slot] + 195'000).current.round.phase, PhaseKind::TestWindow);
        EXPECT_EQ(shownAt(starts[slot] + 195'000).current.round.secondsLeft, 45);
        const auto& landed = shownAt(starts[slot] + roundOf(round).endMs + 1000);
        EXPECT_EQ(landed.current.round.status, veltaro::fai::RoundStatus::Finished);
        EXPECT_EQ(landed.current.group, QString(QChar('A' + slot % 3)));
        EXPECT_EQ(landed.next.round.secondsLeft, slot < 11 ? 119 : 0);
    }

    // The log: each sound played under its name at its moment, a display text each second.
    const QList<veltaro::contest::Signal> logged = valueOf(store->signalsBetween(0, INT64_MAX));
    std::vector<std::string> cuesLogged;
    std::set<qint64> secondsShown;
    for (const auto& signal : logged) {
        if (signal.kind == SignalKind::Cue) {
            const QString text = QString(signal.text).remove("call-up: ");
            cuesLogged.push_back(std::to_string(signal.atMs - wallStartMs) + " " +
                                 text.toStdString());
        } else {
            secondsShown.insert((signal.atMs - wallStartMs) / 1000);
        }
    }
    EXPECT_EQ(cuesLogged, sounds());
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
    // The test window's signal of the second group would have fallen on a landing count.
    EXPECT_FALSE(heardSet.count(shifted(rounds[1].cues.front(), starts[1])));
}

}  // namespace
}  // namespace day_testing
