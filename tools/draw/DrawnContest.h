#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "PilotList.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/draw/Draw.h"

namespace veltaro::drawtool {

// The draw's request for the entered pilots.
draw::DrawRequest drawRequest(const QList<contest::Pilot>& pilots, int rounds, int largestGroup,
                              std::uint64_t seed);

struct DrawnContest {
    std::optional<contest::Contest> contest;
    // Otherwise why the contest cannot hold the draw.
    QString problem;
};

// The contest of the entered pilots and the draw: each pilot numbered by the bib, or
// by the lowest number no bib takes, in the order of the list; the rounds with the
// tasks given (one for every round, or one a round); each round's groups named A, B, ...
DrawnContest drawnContest(const QString& name, const QList<contest::Pilot>& pilots, const QStringList& tasks,
                          const draw::Draw& draw);

// A fact shown with the draw: its name ("Seed") and value ("42").
using Fact = std::pair<QString, QString>;

// What shows the draw fair: the field, the seed and method, and its quality against the
// bound (the most and fewest meetings of a pair, the sum of squared meetings against
// the least, with the rest across a round's end where the draw keeps it, the pairs that
// never meet, the team-mates and back-to-back pilots left).
QList<Fact> drawFacts(const draw::DrawRequest& request, const draw::Draw& draw);

// The facts, then the warnings, a line each ("Seed: 42", "Warning: F3K.9.1: ...").
QString qualityReport(const draw::DrawRequest& request, const draw::Draw& draw);

}  // namespace veltaro::drawtool
