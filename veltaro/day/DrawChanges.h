#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "veltaro/contest/Contest.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/scoring/Ranking.h"

namespace veltaro::day {

// The draw changed while the day runs. The day's groups in flying order (slotsOf) before
// firstOpen have flown, are in the air, or are called with their moment set: none of them
// changes, and no pilot of theirs moves. Every change is checked by the rules over the
// groups still to fly and refused, naming the rule, when it would break a hard one: two
// pilots on one fixed frequency in a group (F3K.2.5), groups of a round that differ in
// size by more than one, a group flying as one of another round flies (F3K.9.1). One that
// bends a rule clubs bend (a group of fewer than 5 pilots, team-mates together, groups
// still to fly that differ from those flown) is made, with a warning naming the rule.
struct DrawChange {
    // The contest with the draw changed.
    std::optional<contest::Contest> contest;
    // Otherwise why not.
    QString refused;
    QStringList warnings;
    // What was done, in words, for the audit trail, and the draw at random it made.
    QString what;
    contest::RandomDraw drawn;
    bool ok() const { return contest.has_value(); }
};

// The hard rules the groups from firstOpen on break (the first), and the rules they bend,
// with the groups before firstOpen as they were in `before`.
DrawChange checkedChange(const contest::Contest& before, contest::Contest after, int firstOpen);

// A pilot who comes late, entered and put into every round from the first with a group
// still to fly: with the least change, into one of its groups to fly with the fewest
// pilots (no one on the pilot's frequency; then no team-mate; then the fewest pilots met so
// far); or, where each of them has the largest group's pilots and the whole round is to
// fly, into a new group at the round's end, so that the round keeps as few groups as the
// largest group allows. The new group is filled from the others to the least of the
// round's sizes, all within one, which moves the fewest pilots (those who join it); they
// are chosen so that no group flies as one of another round, and then as the draw weighs
// its rules: team-mates apart, team-mates not in consecutive groups, no pilot in the last
// group of a round and the first of the next, the meetings as even as they can be.
DrawChange addLatePilot(const contest::Contest& contest, contest::Pilot pilot, int firstOpen, int largestGroup);

// A pilot withdrawn from the rest of the day: out of every group still to fly (the pilot
// stays entered, with the rounds flown). A group left with fewer than 5 takes a pilot from
// the largest group of its round still to fly that can spare one; where none can and the
// whole round is to fly, it is shared out among the others when they hold its pilots
// within the largest group.
DrawChange withdrawPilot(const contest::Contest& contest, int pilot, int firstOpen, int largestGroup);

// A re-flight (F3K.9.6) for pilots of a group of `round` that has flown (or is in the
// air), placed in the rule's order of preference: each into a following group of the
// round still to fly, without a clash of frequency; else, for 4 re-flyers or more, a new
// group at the round's end topped up to the group's size by a draw from the round's
// pilots who have flown (drawing again when the drawn pilot's frequency or team clashes);
// else with their original group again at the round's end, the only option in a fly-off
// round. The scoring library's rule says whose result counts. The top-up draws in the seed's
// order (draw::DrawRandom, the same wherever it is drawn again), which the change keeps.
DrawChange placeReflight(const contest::Contest& contest, int round, const QString& group,
                         const QList<int>& reflyers, int firstOpen, std::uint64_t seed);

// A pilot drawn to top up a re-flight group of `round` still to fly declines (F3K.9.6):
// out of the group, and another drawn in their place by the seed among the round's pilots
// who have flown, drawing again on a clash of frequency or team, never one who declined
// this group before (declinedBefore) or flies in it. With nobody left to draw the group
// flies one short, as the change says.
DrawChange declineTopUp(const contest::Contest& contest, int round, const QString& group, int pilot,
                        const QList<int>& declinedBefore, int firstOpen, std::uint64_t seed);

// The rounds from `round` to the last drawn again for the pilots of `round`, with the
// rounds before it fixed as they flew (they count for the meetings and the rules); every
// group of `round` on must be still to fly. The draw's record gets the new seed and method.
DrawChange redrawFrom(const contest::Contest& contest, int round, int firstOpen, int largestGroup,
                      std::uint64_t seed);

// The pilot's name spoken otherwise by the call-ups from the next on (empty: as written);
// the draw stays as it is.
DrawChange fixPronunciation(const contest::Contest& contest, int pilot, const QString& pronunciation);

// The fly-off (F3K.10.3) added after the preliminary rounds: a round for each task given
// (3 to 6, any of the catalogue's), each one group of the first `finalists` of the
// preliminary ranking in its order. Everyone who shares the place at the cut flies it too
// (their tie is one the fly-off settles, F3K.10.2), as the change says. Refused, with the
// reason, while a preliminary round misses a score, while the contest is not valid yet
// (F3K.10), and when the contest has fly-off rounds already; `ranked` is the contest's
// ranking as its entries give it.
DrawChange addFlyOff(const contest::Contest& contest, const scoring::Results& ranked, int finalists,
                     const QStringList& tasks, int firstOpen);

// The largest group of the draw's first round: the director's setting as the draw shows it.
int largestGroupOf(const contest::Contest& contest);

}  // namespace veltaro::day
