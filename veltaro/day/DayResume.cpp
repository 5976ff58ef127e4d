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

}  // namespace

std::optional<DayPosition> resumePosition(const contest::Contest& contest,
                                          const QList<contest::Progress>& recent,
                                          const DaySettings& settings, qint64 nowMs) {
    const QList<DaySlot> daySlots = slotsOf(contest);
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
    QList<RecordedRound> rounds;
    qint64 lastAtMs = 0;
    for (const contest::Progress& row : recent) {
        const int slot = slotOf(row);
        if (slot < 0) {
            return std::nullopt;
        }
        lastAtMs = std::max(lastAtMs, row.startedAtMs);
        if (row.phase == fai::PhaseKind::Preparation) {
            rounds.append({slot, {row}});
            continue;
        }
        // A row whose preparation is older than the rows read is passed over.
        const auto own = std::find_if(rounds.rbegin(), rounds.rend(),
                                      [slot](const RecordedRound& r) { return r.slot == slot; });
        if (own != rounds.rend()) {
            own->rows.append(row);
        }
    }
    if (rounds.isEmpty()) {
        return std::nullopt;
    }

    const auto place = [&](int slot, qint64 atMs, int preparation) {
        const GroupStart start{slot, atMs, preparation};
        return PlacedRound{start, planOf(contest, daySlots, start, {}, settings)};
    };
    // Every phase begun while the program ran has its row: a round that misses one was cut
    // off by the operator.
    const auto ranOn = [&](const RecordedRound& recorded, const PlacedRound& placed) {
        return recorded.rows.size() == phasesBegunBy(placed.plan, lastAtMs) &&
               lastAtMs < msOf(placed.plan.end);
    };

    QList<PlacedRound> running;
    const RecordedRound& latest = rounds.constLast();
    const qint64 latestAtMs = latest.rows.constFirst().startedAtMs;
    std::optional<int> preparation = recordedPreparation(latest);
    if (rounds.size() >= 2 && settings.overlap) {
        const RecordedRound& before = rounds[rounds.size() - 2];
        const PlacedRound inAir =
            place(before.slot, before.rows.constFirst().startedAtMs,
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
        place(latest.slot, latestAtMs, preparation.value_or(alonePreparationSeconds(settings))));

    // The day on by itself from the latest round.
    std::optional<GroupStart> waiting;
    for (;;) {
        const PlacedRound& last = running.constLast();
        const int next = last.start.slot + 1;
        if (next >= daySlots.size()) {
            break;
        }
        const GroupStart start = followingStart(last.plan, next, settings);
        if (start.atMs <= lastAtMs) {
            // Its moment came while the day was held: it starts now.
            const GroupStart now = followingStartAt(last.plan, next, nowMs, settings);
            running.append(place(next, now.atMs, now.preparationSeconds));
            break;
        }
        if (start.atMs > nowMs) {
            waiting = start;
            break;
        }
        PlacedRound following = place(next, start.atMs, start.preparationSeconds);
        if (nowMs >= workingStartMs(following.plan)) {
            // Never called, and its working time would have begun: from its preparation now.
            running.append(place(next, nowMs, alonePreparationSeconds(settings)));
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
    return position;
}

}  // namespace veltaro::day
