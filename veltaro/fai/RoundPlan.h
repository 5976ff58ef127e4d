#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include "veltaro/fai/CueProfile.h"
#include "veltaro/fai/PhaseKind.h"
#include "veltaro/fai/TaskCatalogue.h"

namespace veltaro::fai {

// The fixed times of the F3K round, in seconds.
namespace rules {
// The preparation the operator sets: 5 minutes as the rules give it, down to 2 for
// local contests and training. At 2 minutes it is 15 s of preparation, then the test
// window and the no-fly period as always.
inline constexpr int kShortestPreparationSeconds = 120;
inline constexpr int kDefaultPreparationSeconds = 300;
inline constexpr int kLongestPreparationSeconds = 900;
inline constexpr int kTestWindowSeconds = 45;  // ends where the no-fly period starts
inline constexpr int kNoFlySeconds = 60;       // the end of the preparation
inline constexpr int kLandingSeconds = 30;
inline constexpr int kLaunchSignalSeconds = 3;
inline constexpr int kAttemptPreparationSeconds = 60;
}  // namespace rules

struct PlanOptions {
    // Raised to the shortest when shorter.
    int preparationSeconds = rules::kDefaultPreparationSeconds;
    // Each cue is started this much before its audible moment, for the delay between a
    // play request and the first sound out of the speakers.
    int audioLeadMs = 0;
};

struct PlannedPhase {
    PhaseKind kind;
    // Task C: the attempt the phase belongs to or leads up to, from 1; otherwise 0.
    int attempt;
    QDateTime start;
    QDateTime end;
};

struct PlannedCue {
    QString name;
    // The first audible moment, which is what the rules time.
    QDateTime audibleAt;
    // When the cue is handed to the sound player: audibleAt less the audio lead.
    QDateTime playAt;
};

// A whole round computed ahead: its phases back to back and its cues in the order they
// play. At one instant only one cue sounds, since a new sound cuts off the one playing:
// a phase's start signal wins over the end signal of the phase before, a signal over a
// call, a call over a minute call.
struct RoundPlan {
    QString taskId;
    int attempts = 0;
    QDateTime start;
    QDateTime end;
    QList<PlannedPhase> phases;
    QList<PlannedCue> cues;
};

RoundPlan plan(const Task& task, const CueProfile& profile, const QDateTime& start,
               const PlanOptions& options = {});

}  // namespace veltaro::fai
