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

// The draw's quality against the bound, with its method, seed and warnings, in lines.
QString qualityReport(const draw::DrawRequest& request, const draw::Draw& draw);

}  // namespace veltaro::drawtool
