/*
 * Carries a pilot list into a draw and the draw back into a contest, and puts the draw's quality
 * into words. The draw knows pilots only by their position in the list, so drawRequest() and
 * drawnContest() must be given the same list in the same order. Errors while building the contest
 * come back as text in the result. drawFacts() is the single source of the figures, which
 * qualityReport() only joins into lines.
 */
#include "DrawnContest.h"

#include <QSet>

#include "veltaro/draw/DrawQuality.h"

namespace veltaro::drawtool {

draw::DrawRequest drawRequest(const QList<contest::Pilot>& pilots, int rounds, int largestGroup,
                              std::uint64_t seed) {
    draw::DrawRequest request;
    // The order of this loop gives the indices that the draw's groups later hold.
    for (const contest::Pilot& pilot : pilots) {
        request.pilots.push_back({pilot.name.toStdString(), pilot.team.toStdString(), pilot.frequency.toStdString()});
    }
    request.rounds = rounds;
    request.largestGroup = largestGroup;
    request.seed = seed;
    return request;
}

DrawnContest drawnContest(const QString& name, const QList<contest::Pilot>& pilots, const QStringList& tasks,
                          const draw::Draw& draw) {
    DrawnContest drawn;
    const auto rounds = static_cast<qsizetype>(draw.rounds.size());
    // A single task serves all rounds; otherwise the counts must match. Three tasks for five
    // rounds end here, before anything is built.
    if (tasks.size() != 1 && tasks.size() != rounds) {
        drawn.problem = QStringLiteral("%1 tasks for %2 rounds: give one for every round, or one a round")
                            .arg(tasks.size())
                            .arg(rounds);
        return drawn;
    }
    contest::Contest contest(name);
    // All given numbers are collected before any is handed out, so a pilot without one cannot take
    // the number of a pilot further down the list.
    QSet<int> taken;
    for (const contest::Pilot& pilot : pilots) {
        taken.insert(pilot.bib);
    }
    QList<int> numbers;
    int next = 1;
    for (const contest::Pilot& pilot : pilots) {
        int number = pilot.bib;
        // A bib of 0 means no number yet. Bibs 0, 1, 0 become 2, 1, 3: 1 is taken, so the first
        // pilot gets 2 and `next` moves on to 3.
        if (number == 0) {
            while (taken.contains(next)) {
                ++next;
            }
            number = next++;
        }
        // Kept by list position, to translate the draw's indices into contest numbers below.
        numbers.append(number);
        if (platform::Status added = contest.addPilot({number, pilot.name, {}}); !added) {
            drawn.problem = added.reason();
            return drawn;
        }
    }
    for (qsizetype r = 0; r < rounds; ++r) {
        // With a single task index 0 is read each time, otherwise the round's own.
        if (platform::Status added = contest.addRound(tasks.value(tasks.size() == 1 ? 0 : r)); !added) {
            drawn.problem = added.reason();
            return drawn;
        }
        const draw::DrawRound& round = draw.rounds[static_cast<std::size_t>(r)];
        for (std::size_t g = 0; g < round.size(); ++g) {
            // Groups are lettered by their position in the round: the first is "A", the third "C".
            contest::Group group{QString(QChar(u'A' + static_cast<int>(g))), {}};
            for (int pilot : round[g]) {
                group.pilots.append(numbers[pilot]);
            }
            // The contest counts rounds from one. The round has to be added before its groups, as
            // happens above.
            if (platform::Status added = contest.addGroup(static_cast<int>(r + 1), group); !added) {
                drawn.problem = added.reason();
                return drawn;
            }
        }
    }
    // Handed over only once complete; the early returns leave the result without the partly built
    // contest.
    drawn.contest = std::move(contest);
    return drawn;
}

QList<Fact> drawFacts(const draw::DrawRequest& request, const draw::Draw& draw) {
    QStringList sizes;
    // Needs a draw with at least one round, since front() has no meaning on an empty one. The
    // sizes shown are those of the first round.
    for (const draw::DrawGroup& group : draw.rounds.front()) {
        sizes.append(QString::number(group.size()));
    }
    const draw::DrawQuality q = draw::drawQuality(request, draw);
    // The bound with rest applies only if rest across rounds was asked for and the draw achieved
    // it, with no pilot back to back. Otherwise the draw is measured against the general bound.
    const std::int64_t least = q.backToBack == 0 && request.restAcrossRounds ? q.bound.leastSumOfSquaresWithRest
                                                                              : q.bound.leastSumOfSquares;
    // Excess over the bound in percent: a sum of 210 against 200 gives 5.00. A bound of zero would
    // divide by zero and is reported as 0.
    const double over = least == 0 ? 0.0
                                   : 100.0 * static_cast<double>(q.sumOfSquares - least) / static_cast<double>(least);
    return {
        {QStringLiteral("Field"), QStringLiteral("%1 pilots, %2 rounds, groups of %3")
                                      .arg(request.pilots.size())
                                      .arg(draw.rounds.size())
                                      .arg(sizes.join(QStringLiteral(", ")))},
        {QStringLiteral("Seed"), QString::number(draw.seed)},
        {QStringLiteral("Method"), QString::fromStdString(draw.method)},
        {QStringLiteral("Pair meetings"),
         QStringLiteral("most %1 (the least any draw reaches %2, the even spread's ceiling %3), least %4 (its floor %5)")
             .arg(q.mostMeetings)
             .arg(q.bound.leastMostMeetings)
             .arg(q.bound.ceiling)
             .arg(q.leastMeetings)
             .arg(q.bound.floor)},
        {QStringLiteral("Sum of squared meetings"),
         QStringLiteral("%1 (the least possible %2, %3 % over; the even spread's %4)")
             .arg(q.sumOfSquares)
             .arg(least)
             .arg(over, 0, 'f', 2)
             .arg(q.bound.evenSumOfSquares)},
        {QStringLiteral("Pairs that never meet"),
         QStringLiteral("%1 (at the least %2)").arg(q.neverMet).arg(q.bound.leastNeverMet)},
        {QStringLiteral("Team-mates in one group"), QString::number(q.teamMatesTogether)},
        {QStringLiteral("Team-mates in consecutive groups"), QString::number(q.teamMatesNext)},
        {QStringLiteral("Pilots in the last group of a round and the first of the next"),
         QString::number(q.backToBack)},
    };
}

// One "name: value" line a fact, then one a warning, each ending in a newline.
QString qualityReport(const draw::DrawRequest& request, const draw::Draw& draw) {
    QString report;
    for (const auto& [name, value] : drawFacts(request, draw)) {
        report += name + QStringLiteral(": ") + value + u'\n';
    }
    for (const std::string& warning : draw.warnings) {
        report += QStringLiteral("Warning: ") + QString::fromStdString(warning) + u'\n';
    }
    return report;
}

}  // namespace veltaro::drawtool
