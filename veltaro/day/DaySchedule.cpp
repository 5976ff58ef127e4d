#include "veltaro/day/DaySchedule.h"

#include <algorithm>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::day {

namespace {

// The next group's preparation begins this long before the working time ends.
constexpr qint64 kOverlapBeforeEndMs = 180'000;
// The warning's moment before the working time ends: between the calls at three and two
// minutes left.
constexpr qint64 kWarningBeforeEndMs = 150'000;

qint64 msOf(const QDateTime& moment) {
    return moment.toMSecsSinceEpoch();
}

// The last phase of the kind, which every plan of the tasks that fly it has.
const fai::PlannedPhase& lastPhase(const fai::RoundPlan& plan, fai::PhaseKind kind) {
    return *std::find_if(plan.phases.crbegin(), plan.phases.crend(),
                         [kind](const fai::PlannedPhase& phase) { return phase.kind == kind; });
}

// The start of the working time that ends last and its end: task C's last attempt from
// its launch signal.
std::pair<qint64, qint64> lastWorkingTime(const fai::RoundPlan& air) {
    if (air.attempts > 0) {
        return {msOf(lastPhase(air, fai::PhaseKind::Launch).start),
                msOf(lastPhase(air, fai::PhaseKind::AttemptWindow).end)};
    }
    const fai::PlannedPhase& working = lastPhase(air, fai::PhaseKind::WorkingTime);
    return {msOf(working.start), msOf(working.end)};
}

}  // namespace

int alonePreparationSeconds(const DaySettings& settings) {
    return std::max(settings.preparationSeconds, fai::rules::kShortestPreparationSeconds);
}

qint64 workingStartMs(const fai::RoundPlan& plan) {
    const auto working = std::find_if(plan.phases.cbegin(), plan.phases.cend(), [](const auto& p) {
        return p.kind == fai::PhaseKind::WorkingTime || p.kind == fai::PhaseKind::Launch;
    });
    return msOf(working->start);
}

QList<DaySlot> slotsOf(const contest::Contest& contest) {
    QList<DaySlot> daySlots;
    for (qsizetype round = 0; round < contest.rounds().size(); ++round) {
        for (qsizetype group = 0; group < contest.rounds()[round].groups.size(); ++group) {
            daySlots.append({int(round + 1), int(group)});
        }
    }
    return daySlots;
}

fai::RoundPlan planOf(const contest::Contest& contest, const QList<DaySlot>& daySlots,
                      const GroupStart& start, const fai::CueProfile& profile,
                      const DaySettings& settings) {
    const contest::Round& round = contest.rounds()[daySlots[start.slot].round - 1];
    // The contest keeps only tasks of the catalogue.
    const fai::Task& task = *fai::TaskCatalogue::find(round.taskId);
    return fai::plan(task, profile, QDateTime::fromMSecsSinceEpoch(start.atMs),
                     {start.preparationSeconds, settings.audioLeadMs});
}

GroupStart followingStart(const fai::RoundPlan& air, int followingSlot,
                          const DaySettings& settings) {
    if (!settings.overlap) {
        return {followingSlot, msOf(air.end) + settings.gapSeconds * 1000LL,
                alonePreparationSeconds(settings)};
    }
    const qint64 at = air.attempts > 0 ? lastWorkingTime(air).first
                                       : lastWorkingTime(air).second - kOverlapBeforeEndMs;
    return followingStartAt(air, followingSlot, at, settings);
}

GroupStart followingStartAt(const fai::RoundPlan& air, int followingSlot, qint64 atMs,
                            const DaySettings& settings) {
    int preparation = alonePreparationSeconds(settings);
    if (settings.overlap && atMs < msOf(air.end)) {
        const qint64 toWorkingMs = msOf(air.end) + settings.gapSeconds * 1000LL - atMs;
        preparation = std::max<qint64>(preparation, (toWorkingMs + 999) / 1000);
    }
    return {followingSlot, atMs, preparation};
}

qint64 warningAtMs(const fai::RoundPlan& air) {
    const auto [start, end] = lastWorkingTime(air);
    return std::max(start, end - kWarningBeforeEndMs);
}

platform::Result<qint64> setStartOf(const QString& typed, const QDateTime& now) {
    const QString plain = typed.trimmed();
    QTime time;
    for (const QString& form : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
        time = time.isValid() ? time : QTime::fromString(plain, form);
    }
    if (!time.isValid()) {
        return platform::Status::failure(texts::setStartNotATime(plain));
    }
    QDateTime at = now;  // today, in the clock's own time zone
    at.setTime(time);
    if (!at.isValid() || at <= now) {
        return platform::Status::failure(texts::setStartPassed(time, now.time()));
    }
    return at.toMSecsSinceEpoch();
}

}  // namespace veltaro::day
