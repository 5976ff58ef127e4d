#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Status.h"
#include "veltaro/results/ScoredContest.h"

namespace veltaro::results {

// The ranking of a contest or the results of one of its rounds, in each form they are
// published in. `round` is the round's number from 1, or 0 for the ranking.
struct Report {
    const ScoredContest& scored;
    const scoring::Results& results;
    int round = 0;
};

// Points as they are published: "812.5", "1000.0", "-100.0".
QString formatPoints(scoring::Tenths tenths);

// CSV with commas: the place and the fields results are exchanged with (FAI ID, name,
// nation, class, team, bib), each round's points (the dropped one in brackets), the
// penalties and the total; for a round, each pilot's group, task score, points and
// penalty.
QByteArray reportCsv(const Report& report);
// A page of its own, with a style sheet for the screen and one for print.
QString reportHtml(const Report& report);
QByteArray reportJson(const Report& report);
// Plain text for a terminal.
QString reportText(const Report& report);

}  // namespace veltaro::results
