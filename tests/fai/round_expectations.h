#pragma once

// What a round must sound and show, built straight from the F3K rules, apart from the
// code that plans rounds.
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "veltaro/fai/PhaseKind.h"

namespace veltaro::fai::testing {

struct ExpectedPhase {
    PhaseKind kind;
    int attempt;
    qint64 startMs;
    int seconds;
};

struct ExpectedRound {
    std::vector<ExpectedPhase> phases;
    std::vector<std::string> cues;  // "<ms from the start> <cue>"
    qint64 endMs = 0;

    void phase(PhaseKind kind, int seconds, int attempt) {
        phases.push_back({kind, attempt, endMs, seconds});
        endMs += seconds * 1000LL;
    }
    void cue(qint64 atMs, const QString& name) {
        cues.push_back(std::to_string(atMs) + " " + name.toStdString());
    }
    // "<prefix>n" at n seconds before endMs, for n from `from` down to 1.
    void countTo(qint64 endMs, int from, const QString& prefix = QStringLiteral("count_")) {
        for (int n = from; n >= 1; --n) {
            cue(endMs - n * 1000LL, prefix + QString::number(n));
        }
    }
    // The calls of a working time (or a task C window) of that many seconds ending at endMs,
    // with the horn at its end.
    void workingCalls(qint64 endMs, int seconds) {
        for (int minutes = (seconds - 1) / 60; minutes >= 1; --minutes) {
            cue(endMs - minutes * 60000LL, QStringLiteral("minutes_left_%1").arg(minutes));
        }
        cue(endMs - 30000, QStringLiteral("seconds_30"));
        cue(endMs - 20000, QStringLiteral("seconds_20"));
        countTo(endMs, 10);
        cue(endMs, QStringLiteral("horn"));
    }
    void landingWindow(int attempt) {
        phase(PhaseKind::LandingWindow, 30, attempt);
        countTo(endMs, 10);
        cue(endMs, QStringLiteral("landing_end"));
    }
};

// The round of a task with the standard cues: a preparation of preparationSeconds (its
// last 60 s no-fly, the 45 s before that the test window), then either one working
// time of workingMinutes or, with attempts, task C's attempts (a 3 s launch count, the
// window to 3:03, landing to 3:33, 60 s before the next).
inline ExpectedRound expectedRound(int preparationSeconds, int workingMinutes, int attempts) {
    ExpectedRound r;
    const int first = attempts > 0 ? 1 : 0;
    r.phase(PhaseKind::Preparation, preparationSeconds - 105, first);
    r.phase(PhaseKind::TestWindow, 45, first);
    r.cue(r.endMs - 45000, QStringLiteral("test_window_start"));
    r.countTo(r.endMs, 5);
    r.phase(PhaseKind::NoFly, 60, first);
    r.cue(r.endMs - 60000, QStringLiteral("no_fly_start"));
    r.countTo(r.endMs, 5);
    if (attempts == 0) {
        r.cue(r.endMs, QStringLiteral("horn"));
        r.phase(PhaseKind::WorkingTime, workingMinutes * 60, 0);
        r.workingCalls(r.endMs, workingMinutes * 60);
        r.landingWindow(0);
    }
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (attempt > 1) {
            r.phase(PhaseKind::AttemptPreparation, 60, attempt);
            r.countTo(r.endMs, 5);
        }
        r.phase(PhaseKind::Launch, 3, attempt);
        r.countTo(r.endMs, 3, QStringLiteral("launch_count_"));
        r.phase(PhaseKind::AttemptWindow, 180, attempt);
        r.workingCalls(r.endMs, 180);
        r.landingWindow(attempt);
    }
    return r;
}

// Blue before flying, yellow for test flights, red for no flying, green for the working
// time, orange for landing.
inline QString expectedColour(PhaseKind kind) {
    static const std::map<PhaseKind, QString> colours{
        {PhaseKind::Preparation, "blue"},  {PhaseKind::AttemptPreparation, "blue"},
        {PhaseKind::TestWindow, "yellow"}, {PhaseKind::NoFly, "red"},
        {PhaseKind::WorkingTime, "green"}, {PhaseKind::Launch, "green"},
        {PhaseKind::AttemptWindow, "green"}, {PhaseKind::LandingWindow, "orange"}};
    return colours.at(kind);
}

}  // namespace veltaro::fai::testing
