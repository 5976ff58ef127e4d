#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "PilotList.h"
#include "veltaro/contest/Contest.h"
#include "veltaro/draw/Draw.h"

namespace veltaro::drawtool {

// The draw's request for the entered pilots.
draw::DrawRequest drawRequest(const QList<EnteredPilot>& pilots, int rounds, int largestGroup,
                              std::uint64_t seed);

struct DrawnContest {
    std::optional<contest::Contest> contest;
    // Otherwise why the contest cannot hold the draw.
    QString problem;
};

// The contest of the entered pilots and the draw: each pilot numbered by the bib, or
// by the lowest number no bib takes, in the order of the list; the rounds with the
// tasks given (one for every round, or one a round); each round's groups named A, B, ...
DrawnContest drawnContest(const QString& name, const QList<EnteredPilot>& pilots, const QStringList& tasks,
                          const draw::Draw& draw);

// The draw's quality against the bound: the most and fewest meetings of a pair, the sum
// of squared meetings (against the least with the rest across a round's end where the
// draw keeps it), the pairs that never meet, the team-mates and back-to-back pilots.
QStringList qualityLines(const draw::DrawRequest& request, const draw::Draw& draw);

// The draw's sizes, method and seed, its quality and its warnings, in lines.
QString qualityReport(const draw::DrawRequest& request, const draw::Draw& draw);

}  // namespace veltaro::drawtool
