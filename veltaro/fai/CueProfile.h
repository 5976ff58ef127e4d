#pragma once

#include <QList>
#include <QString>
#include <map>

#include "veltaro/fai/PhaseKind.h"

namespace veltaro::fai {

// A call at a whole number of seconds left in its phase.
struct TimedCall {
    int secondsLeft;
    QString cue;

    bool operator==(const TimedCall&) const = default;
};

// What sounds during one kind of phase. Cues are named ("horn", "count_5"); a voice
// pack turns a name into a file.
struct PhaseCues {
    // The signal whose first audible moment is the phase's start, or its end.
    QString atStart;
    QString atEnd;
    // "minutes_left_N" at each whole minute left, but not at the phase's start.
    bool minutesLeft = false;
    QList<TimedCall> calls;

    bool operator==(const PhaseCues&) const = default;
};

// Which cues a round sounds, for each kind of phase. A kind it does not name is silent.
struct CueProfile {
    std::map<PhaseKind, PhaseCues> phases;

    const PhaseCues& cuesFor(PhaseKind kind) const;

    bool operator==(const CueProfile&) const = default;

    // The usual practice of the field: in the working time the horn at start and end,
    // the minutes left, 30 s, 20 s and 10…1; 5…1 before the working time (and each
    // attempt of task C) starts and before the test window ends, with a signal at the
    // start of the test window and of the no-fly period; 10…1 and an end signal in the
    // landing window; task C's 3-2-1 launch count.
    static CueProfile standard();
};

// The calls prefix+"from" at from seconds left down to prefix+"1" at one second left.
QList<TimedCall> countdown(int from, const QString& prefix = QStringLiteral("count_"));

QString minutesLeftCue(int minutes);

}  // namespace veltaro::fai
