#pragma once

#include <QString>
#include <QStringView>
#include <optional>

#include "veltaro/fai/LocalText.h"

namespace veltaro::fai {

// The kinds of stretch an F3K round is made of, in the order they can follow each other.
// Task C flies its working time as attempts: after the first preparation, each attempt
// is its own preparation (from the second on), launch signal, window and landing window.
enum class PhaseKind {
    Preparation,         // before the test window; flying not allowed
    TestWindow,          // test flights allowed
    NoFly,               // the last minute before the working time
    WorkingTime,
    AttemptPreparation,  // task C, between attempts; no test flights
    Launch,              // task C: every pilot launches within this signal
    AttemptWindow,       // task C: the rest of the attempt's window after the launch
    LandingWindow,
};

// The colour the displays give the phase, by name ("green"), so that every output
// (window, LED board, live page) agrees on it.
QString phaseColourName(PhaseKind kind);

// What the displays call the phase ("TEMPO DI PROVA"), in capitals as the status line
// shows it.
LocalText phaseName(PhaseKind kind);

// What the displays say of a round STOP has stopped, in its phase's place.
inline const LocalText kStoppedText{QStringLiteral("FERMATO"), QStringLiteral("STOPPED")};

// The name files give the kind ("test_window"), and the kind a name gives, if any.
QString phaseKindName(PhaseKind kind);
std::optional<PhaseKind> phaseKindNamed(QStringView name);

}  // namespace veltaro::fai
