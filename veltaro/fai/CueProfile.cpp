/*
 * Keeps the sound cues of each round phase in a map, builds the standard set and makes the names
 * of countdown and minutes-left cues.
 */
#include "veltaro/fai/CueProfile.h"

namespace veltaro::fai {

const PhaseCues& CueProfile::cuesFor(PhaseKind kind) const {
    // Static, so the reference returned for a phase without an entry stays valid after the call; a
    // found one lasts only as long as the profile keeps that entry.
    static const PhaseCues silent;
    const auto found = phases.find(kind);
    return found == phases.end() ? silent : found->second;
}

CueProfile CueProfile::standard() {
    const QString horn = QStringLiteral("horn");
    const QString landingEnd = QStringLiteral("landing_end");
    QList<TimedCall> workingCalls{{30, QStringLiteral("seconds_30")},
                                  {20, QStringLiteral("seconds_20")}};
    // Appended after 30 and 20, so the list runs in falling order: 30, 20, 10, 9, down to 1.
    workingCalls += countdown(10);

    CueProfile profile;
    profile.phases[PhaseKind::TestWindow] = {QStringLiteral("test_window_start"), {}, false,
                                             countdown(5)};
    profile.phases[PhaseKind::NoFly] = {QStringLiteral("no_fly_start"), {}, false, countdown(5)};
    profile.phases[PhaseKind::WorkingTime] = {horn, horn, true, workingCalls};
    profile.phases[PhaseKind::AttemptPreparation] = {{}, {}, false, countdown(5)};
    profile.phases[PhaseKind::Launch] = {{}, {}, false,
                                         countdown(3, QStringLiteral("launch_count_"))};
    profile.phases[PhaseKind::AttemptWindow] = {{}, horn, true, workingCalls};
    profile.phases[PhaseKind::LandingWindow] = {{}, landingEnd, false, countdown(10)};
    return profile;
}

QList<TimedCall> countdown(int from, const QString& prefix) {
    QList<TimedCall> calls;
    // Stops at 1, so a from below 1 gives an empty list; 3 with launch_count_ gives
    // launch_count_3, launch_count_2, launch_count_1.
    for (int left = from; left >= 1; --left) {
        calls.append({left, prefix + QString::number(left)});
    }
    return calls;
}

QString minutesLeftCue(int minutes) {
    return QStringLiteral("minutes_left_%1").arg(minutes);
}

}  // namespace veltaro::fai
