#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <functional>

#include "platform/Status.h"
#include "veltaro/results/ScoredContest.h"

class QPdfWriter;

namespace veltaro::results {

// The ranking of a contest or the results of one of its rounds, in each form they are
// published in. `round` is the round's number from 1, or 0 for the ranking.
struct Report {
    const ScoredContest& scored;
    const scoring::Results& results;
    int round = 0;
};

// A round's results publish a group once every score of it is in: whether one is.
bool anyGroupPublished(const Report& report);

// Points as they are published: "812.5", "1000.0", "-100.0".
QString formatPoints(scoring::Tenths tenths);
// A finalist's fly-off total as published once the fly-off decides; "" for anyone else,
// and before.
QString flyOffTotal(const scoring::Results& results, int pilot);

// CSV with commas: the place and the fields results are exchanged with (FAI ID, name,
// nation, class, team, bib), each round's points (the dropped one in brackets), the
// penalties and the total; for a round, the groups whose scores are all in, each
// pilot's group, task score, points in the group and penalty, the group's best first.
// The other forms say which groups of a round are not published yet, and show the
// fly-off's ranking apart and first once the contest has fly-off rounds, titled with
// whether it decides yet, then the preliminary ranking titled with whether it stands.
QByteArray reportCsv(const Report& report);
// A page of its own, with a style sheet for the screen and one for print.
QString reportHtml(const Report& report);
QByteArray reportJson(const Report& report);
// Plain text for a terminal.
QString reportText(const Report& report);

}  // namespace veltaro::results
