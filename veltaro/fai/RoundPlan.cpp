/*
 * Computes a whole round ahead of time from a task, a cue profile and a start moment. plan() first
 * has phasesOf lay the phases end to end, then has addCandidatesOf list what each phase would like
 * to sound, in milliseconds from the round's start. Sorting by time and rank puts the winner of a
 * shared instant first, and the final loop keeps that one alone. The resulting cues are in
 * strictly rising time order, which RoundRunner relies on when it steps through them.
 */
#include "veltaro/fai/RoundPlan.h"

#include <algorithm>
#include <vector>

namespace veltaro::fai {

namespace {

// Lower ranks win a shared instant.
enum class CueRank { PhaseStart, PhaseEnd, Call, MinuteCall };

struct Candidate {
    qint64 atMs;  // from the round's start
    CueRank rank;
    QString name;
};

// Each phase starts where the one before ended, so there are no gaps or overlaps. With 300 s of
// preparation, the first three phases last 195, 45 and 60 s. Task C with three attempts of 183 s
// then takes 3 × (3 + 180 + 30) s plus two 60 s pauses, 1059 s in all.
QList<PlannedPhase> phasesOf(const Task& task, const QDateTime& start, int preparationSeconds) {
    QList<PlannedPhase> phases;
    qint64 at = 0;
    const auto add = [&](PhaseKind kind, int seconds, int attempt) {
        phases.append({kind, attempt, start.addSecs(at), start.addSecs(at + seconds)});
        at += seconds;
    };
    const int firstAttempt = task.attempts > 0 ? 1 : 0;
    add(PhaseKind::Preparation,
        preparationSeconds - rules::kTestWindowSeconds - rules::kNoFlySeconds, firstAttempt);
    add(PhaseKind::TestWindow, rules::kTestWindowSeconds, firstAttempt);
    add(PhaseKind::NoFly, rules::kNoFlySeconds, firstAttempt);
    if (task.attempts == 0) {
        add(PhaseKind::WorkingTime, task.workingSeconds, 0);
        add(PhaseKind::LandingWindow, rules::kLandingSeconds, 0);
    }
    for (int attempt = 1; attempt <= task.attempts; ++attempt) {
        if (attempt > 1) {
            add(PhaseKind::AttemptPreparation, rules::kAttemptPreparationSeconds, attempt);
        }
        add(PhaseKind::Launch, rules::kLaunchSignalSeconds, attempt);
        add(PhaseKind::AttemptWindow, task.workingSeconds - rules::kLaunchSignalSeconds, attempt);
        add(PhaseKind::LandingWindow, rules::kLandingSeconds, attempt);
    }
    return phases;
}

void addCandidatesOf(const PlannedPhase& phase, const PhaseCues& cues, qint64 startMs,
                     std::vector<Candidate>& out) {
    const qint64 endMs = startMs + phase.start.msecsTo(phase.end);
    const int seconds = int((endMs - startMs) / 1000);
    if (!cues.atStart.isEmpty()) {
        out.push_back({startMs, CueRank::PhaseStart, cues.atStart});
    }
    if (!cues.atEnd.isEmpty()) {
        out.push_back({endMs, CueRank::PhaseEnd, cues.atEnd});
    }
    for (const TimedCall& call : cues.calls) {
        // A call for more seconds than the phase has would fall before its start, so it is
        // dropped. One equal to the phase's length falls on the start itself, where a start signal
        // outranks it.
        if (call.secondsLeft > 0 && call.secondsLeft <= seconds) {
            out.push_back({endMs - call.secondsLeft * 1000LL, CueRank::Call, call.cue});
        }
    }
    if (cues.minutesLeft) {
        // The 1 taken off keeps the phase's start free of a minute call: 600 s gives 599 / 60 = 9,
        // so the calls run from 9 down to 1. A phase of 60 s or less gets none.
        for (int minutes = (seconds - 1) / 60; minutes >= 1; --minutes) {
            out.push_back({endMs - minutes * 60000LL, CueRank::MinuteCall, minutesLeftCue(minutes)});
        }
    }
}

}  // namespace

RoundPlan plan(const Task& task, const CueProfile& profile, const QDateTime& start,
               const PlanOptions& options) {
    RoundPlan round;
    round.taskId = task.id;
    round.attempts = task.attempts;
    round.start = start;
    round.phases = phasesOf(task, start,
                            std::max(options.preparationSeconds, rules::kShortestPreparationSeconds));
    // The three phases before the working time are added for every task, so there is a last phase
    // to read.
    round.end = round.phases.constLast().end;

    std::vector<Candidate> candidates;
    for (const PlannedPhase& phase : round.phases) {
        addCandidatesOf(phase, profile.cuesFor(phase.kind), start.msecsTo(phase.start), candidates);
    }
    // Phase by phase, so on a shared instant and rank the earlier phase's cue comes first.
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        return a.atMs != b.atMs ? a.atMs < b.atMs : a.rank < b.rank;
    });
    for (const Candidate& candidate : candidates) {
        const QDateTime audibleAt = start.addMSecs(candidate.atMs);
        // The best-ranked cue of an instant comes first after the sort, so later ones at the same
        // moment are dropped here.
        if (round.cues.isEmpty() || round.cues.constLast().audibleAt != audibleAt) {
            round.cues.append({candidate.name, audibleAt, audibleAt.addMSecs(-options.audioLeadMs)});
        }
    }
    return round;
}

}  // namespace veltaro::fai
