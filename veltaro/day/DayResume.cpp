#include "veltaro/day/DayResume.h"

#include <algorithm>

namespace veltaro::day {

namespace {

// Far beyond any preparation a contest sets.
constexpr qint64 kMostPreparationSeconds = 24 * 3600;

// The rows of one group's round, from its preparation on, in the order recorded.
struct RecordedRound {
    int slot;
    QList<contest::Progress> rows;
    // Started by the operator (refly, skip, back): alone, whatever flew then.
    bool byOperator = false;
};

// What the rows say: the groups' rounds, and how the operator left the day.
struct Recorded {
    QList<RecordedRound> rounds;
    qint64 lastAtMs = 0;  // the program ran until then at least
    bool paused = false;
    std::optional<qint64> interruptedAtMs;
};

// A group's round as the day would run it.
struct PlacedRound {
    GroupStart start;
    fai::RoundPlan plan;
};

qint64 msOf(const QDateTime& moment) {
    return moment.toMSecsSinceEpoch();
}

// How many of the round's phases began by atMs.
qsizetype phasesBegunBy(const fai::RoundPlan& plan, qint64 atMs) {
    return std::count_if(plan.phases.cbegin(), plan.phases.cend(),
                         [atMs](const auto& p) { return msOf(p.start) <= atMs; });
}

// The preparation the rows show: its test window begins 105 s before its end.
std::optional<int> recordedPreparation(const RecordedRound& round) {
    if (round.rows.size() < 2) {
        return std::nullopt;
    }
    const qint64 toTestWindowMs = round.rows[1].startedAtMs - round.rows[0].startedAtMs;
    // Rows that make no sense (a store edited by hand) still make a round of the rules.
    const qint64 seconds =
        std::clamp<qint64>((toTestWindowMs + 500) / 1000, 0, kMostPreparationSeconds);
    return int(seconds) + fai::rules::kTestWindowSeconds + fai::rules::kNoFlySeconds;
}

// The rows read in order; none when one names a group the contest does not have.
std::optional<Recorded> read(const contest::Contest& contest, const QList<DaySlot>& daySlots,
                             const QList<contest::Progress>& recent) {
    const auto slotOf = [&](const contest::Progress& row) {
        for (qsizetype i = 0; i < daySlots.size(); ++i) {
            const DaySlot& slot = daySlots[i];
            if (slot.round == row.round &&
                contest.rounds()[slot.round - 1].groups[slot.group].name == row.group) {
                return int(i);
            }
        }
        return -1;
    };
    Recorded recorded;
    bool operatorStart = false;
    for (const contest::Progress& row : recent) {
        recorded.lastAtMs = std::max(recorded.lastAtMs, row.startedAtMs);
        if (row.action) {
            switch (*row.action) {
                case contest::OperatorAction::Pause:
                    recorded.paused = true;
                    break;
                case contest::OperatorAction::Proceed:
                    recorded.paused = false;
                    break;
                case contest::OperatorAction::Interrupt:
                    recorded.interruptedAtMs = row.startedAtMs;
                    break;
                case contest::OperatorAction::Refly:
                case contest::OperatorAction::Skip:
                case contest::OperatorAction::Back:
                    // Its preparation's row comes next.
                    recorded.interruptedAtMs.reset();
                    operatorStart = true;
                    break;
            }
            continue;
        }
        const int slot = slotOf(row);
        if (slot < 0) {
            return std::nullopt;
        }
        if (row.phase == fai::PhaseKind::Preparation) {
            recorded.rounds.append({slot, {row}, operatorStart});
            operatorStart = false;
            continue;
        }
        // A row whose preparation is older than the rows read is passed over.
        const auto own = std::find_if(recorded.rounds.rbegin(), recorded.rounds.rend(),
                                      [slot](const RecordedRound& r) { return r.slot == slot; });
        if (own != recorded.rounds.rend()) {
            own->rows.append(row);
        }
    }
    return recorded;
}

// Where the day is at nowMs from the rounds recorded, the program having run until
// recorded.lastAtMs.
DayPosition place(const contest::Contest& contest, const QList<DaySlot>& daySlots,
                  const Recorded& recorded, const DaySettings& settings, qint64 nowMs) {
    const qint64 lastAtMs = recorded.lastAtMs;
    const auto placed = [&](int slot, qint64 atMs, int preparation) {
        const GroupStart start{slot, atMs, preparation};
        return PlacedRound{start, planOf(contest, daySlots, start, {}, settings)};
    };
    // Every phase begun while the program ran has its row: a round that misses one was cut
    // off by the operator.
    const auto ranOn = [&](const RecordedRound& round, const PlacedRound& placedRound) {
        return round.rows.size() == phasesBegunBy(placedRound.plan, lastAtMs) &&
               lastAtMs < msOf(placedRound.plan.end);
    };

    QList<PlacedRound> running;
    const RecordedRound& latest = recorded.rounds.constLast();
    const qint64 latestAtMs = latest.rows.constFirst().startedAtMs;
    std::optional<int> preparation = recordedPreparation(latest);
    if (recorded.rounds.size() >= 2 && settings.overlap && !latest.byOperator) {
        const RecordedRound& before = recorded.rounds[recorded.rounds.size() - 2];
        const PlacedRound inAir =
            placed(before.slot, before.rows.constFirst().startedAtMs,
                   recordedPreparation(before).value_or(alonePreparationSeconds(settings)));
        const qint64 overlapAtMs = followingStart(inAir.plan, latest.slot, settings).atMs;
        if (latest.slot == before.slot + 1 && ranOn(before, inAir) &&
            latestAtMs >= overlapAtMs - 1000) {
            running.append(inAir);
            if (!preparation) {
                preparation = followingStartAt(inAir.plan, latest.slot, latestAtMs, settings)
                                  .preparationSeconds;
            }
        }
    }
    running.append(
        placed(latest.slot, latestAtMs, preparation.value_or(alonePreparationSeconds(settings))));

    // The day on by itself from the latest round, unless held.
    std::optional<GroupStart> waiting;
    for (;;) {
        const PlacedRound& last = running.constLast();
        const int next = last.start.slot + 1;
        if (next >= daySlots.size()) {
            break;
        }
        const GroupStart start = followingStart(last.plan, next, settings);
        if (recorded.paused) {
            waiting = start;
            break;
        }
        if (start.atMs <= lastAtMs) {
            // Its moment came while the day was held (rows that record no hold): it starts
            // now.
            const GroupStart now = followingStartAt(last.plan, next, nowMs, settings);
            running.append(placed(next, now.atMs, now.preparationSeconds));
            break;
        }
        if (start.atMs > nowMs) {
            waiting = start;
            break;
        }
        PlacedRound following = placed(next, start.atMs, start.preparationSeconds);
        if (nowMs >= workingStartMs(following.plan)) {
            // Never called, and its working time would have begun: from its preparation now.
            running.append(placed(next, nowMs, alonePreparationSeconds(settings)));
            break;
        }
        running.append(following);
    }

    DayPosition position;
    const int lastSlot = running.constLast().start.slot;
    for (const PlacedRound& round : running) {
        if (nowMs < msOf(round.plan.end)) {
            position.running.append(round.start);
        }
    }
    if (position.running.isEmpty()) {
        position.waiting = waiting;
        position.lastFlown = lastSlot;
    }
    position.paused = recorded.paused;
    return position;
}

}  // namespace

std::optional<DayPosition> resumePosition(const contest::Contest& contest,
                                          const QList<contest::Progress>& recent,
                                          const DaySettings& settings, qint64 nowMs) {
    const QList<DaySlot> daySlots = slotsOf(contest);
    std::optional<Recorded> recorded = read(contest, daySlots, recent);
    if (!recorded || recorded->rounds.isEmpty()) {
        return std::nullopt;
    }
    if (const std::optional<qint64> stoppedAtMs = recorded->interruptedAtMs) {
        // The rounds stopped where they stood: the day as it was then.
        Recorded untilStopped = *recorded;
        untilStopped.lastAtMs = *stoppedAtMs;
        const DayPosition then = place(contest, daySlots, untilStopped, settings, *stoppedAtMs);
        if (!then.running.isEmpty()) {
            DayPosition position;
            position.interrupted = then.running;
            position.interruptedAtMs = *stoppedAtMs;
            position.paused = recorded->paused;
            return position;
        }
    }
    return place(contest, daySlots, *recorded, settings, nowMs);
}

}  // namespace veltaro::day
