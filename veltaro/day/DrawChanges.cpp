#include "veltaro/day/DrawChanges.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "veltaro/day/DaySchedule.h"
#include "veltaro/draw/Draw.h"
#include "veltaro/draw/DrawQuality.h"
#include "veltaro/draw/DrawRandom.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::day {
namespace {

using contest::Contest;
using contest::Group;
using contest::Pilot;
using contest::Round;

constexpr int kLeastGroup = 5;  // F3K.9.1

DrawChange refusal(QString reason) {
    DrawChange change;
    change.refused = std::move(reason);
    return change;
}

// The number of the round's groups (from its first) that may not change.
int frozenGroups(const Contest& contest, int roundIndex, int firstOpen) {
    int first = 0;
    for (int r = 0; r < roundIndex; ++r) {
        first += static_cast<int>(contest.rounds()[r].groups.size());
    }
    return std::clamp(firstOpen - first, 0, static_cast<int>(contest.rounds()[roundIndex].groups.size()));
}

bool isReflight(const Group& group) {
    return !group.reflyers.isEmpty();
}

QString fixedFrequencyOf(const Pilot& pilot) {
    return QString::fromStdString(draw::fixedFrequency(pilot.frequency.toStdString()));
}

QString fixedFrequencyOf(const Contest& contest, int pilot) {
    const Pilot* entered = contest.pilot(pilot);
    return entered ? fixedFrequencyOf(*entered) : QString();
}

QString teamOf(const Contest& contest, int pilot) {
    const Pilot* entered = contest.pilot(pilot);
    return entered ? entered->team : QString();
}

bool frequencyClash(const Contest& contest, const Group& group, int pilot) {
    const QString frequency = fixedFrequencyOf(contest, pilot);
    return !frequency.isEmpty() && std::any_of(group.pilots.cbegin(), group.pilots.cend(), [&](int other) {
        return other != pilot && fixedFrequencyOf(contest, other) == frequency;
    });
}

int teamMatesIn(const Contest& contest, const Group& group, int pilot) {
    const QString team = teamOf(contest, pilot);
    return team.isEmpty() ? 0 : static_cast<int>(std::count_if(group.pilots.cbegin(), group.pilots.cend(), [&](int other) {
        return other != pilot && teamOf(contest, other) == team;
    }));
}

// The group's pilots in order of number: what makes it the group it is.
QList<int> compositionOf(const Group& group) {
    QList<int> members = group.pilots;
    std::sort(members.begin(), members.end());
    return members;
}

// How often each pair of entered pilots has been drawn together, over every group of the
// draw (but those of the round left out, from 0).
class Meetings {
public:
    explicit Meetings(const Contest& contest, qsizetype leftOut = -1)
        : indexOf_(Contest::kMostPilotNumber + 1, -1), entered_(contest.pilots().size()) {
        for (qsizetype i = 0; i < entered_; ++i) {
            indexOf_[contest.pilots()[i].number] = static_cast<int>(i);
        }
        counts_.assign(static_cast<std::size_t>(entered_ * entered_), 0);
        for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
            for (const Group& group : r == leftOut ? QList<Group>() : contest.rounds()[r].groups) {
                for (int a : group.pilots) {
                    for (int b : group.pilots) {
                        if (a != b && indexed(a) && indexed(b)) {
                            ++counts_[place(a, b)];
                        }
                    }
                }
            }
        }
    }
    int with(const Group& group, int pilot) const {
        int met = 0;
        for (int other : group.pilots) {
            met += other == pilot ? 0 : between(pilot, other);
        }
        return met;
    }
    int between(int a, int b) const {
        return indexed(a) && indexed(b) ? counts_[place(a, b)] : 0;
    }

private:
    bool indexed(int pilot) const {
        return pilot >= 0 && pilot < static_cast<int>(indexOf_.size()) && indexOf_[pilot] >= 0;
    }
    std::size_t place(int a, int b) const {
        return static_cast<std::size_t>(indexOf_[a] * entered_ + indexOf_[b]);
    }
    std::vector<int> indexOf_;
    qsizetype entered_;
    std::vector<int> counts_;
};

// A name new in the round: the letter after the last of its groups named by a letter, a
// number after the last numbered one, or `base` with R (and a number when taken).
QString newGroupName(const QList<Group>& groups, const QString& base = {}) {
    auto taken = [&](const QString& name) {
        return std::any_of(groups.cbegin(), groups.cend(), [&](const Group& g) { return g.name == name; });
    };
    if (!base.isEmpty()) {
        QString name = base + u'R';
        for (int n = 2; taken(name); ++n) {
            name = base + u'R' + QString::number(n);
        }
        return name;
    }
    int place = 0;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        place = std::max(place, contest::groupNumber(groups[g].name, static_cast<int>(g + 1)));
    }
    const bool letters = std::all_of(groups.cbegin(), groups.cend(), [](const Group& g) {
        return g.name.size() == 1 && g.name[0].isLetter();
    });
    QString name = letters && place < 26 ? QString(QChar(u'A' + place)) : QString::number(place + 1);
    for (int n = place + 2; taken(name); ++n) {
        name = QString::number(n);
    }
    return name;
}

// The member of `from` to move into `into`: none on a frequency of `into`, then the fewest
// team-mates there, then the fewest met there; -1 when every member clashes.
int memberToMove(const Contest& contest, const Meetings& meetings, const Group& from, const Group& into) {
    int best = -1;
    std::tuple<int, int> bestKey;
    for (int pilot : from.pilots) {
        if (frequencyClash(contest, into, pilot)) {
            continue;
        }
        const std::tuple<int, int> key{teamMatesIn(contest, into, pilot), meetings.with(into, pilot)};
        if (best < 0 || key < bestKey) {
            best = pilot;
            bestKey = key;
        }
    }
    return best;
}

void move(QList<Group>& groups, int pilot, qsizetype from, qsizetype into) {
    groups[from].pilots.removeOne(pilot);
    groups[into].pilots.append(pilot);
}

QList<qsizetype> openRegular(const QList<Group>& groups, int frozen) {
    QList<qsizetype> open;
    for (qsizetype g = frozen; g < groups.size(); ++g) {
        if (!isReflight(groups[g])) {
            open.append(g);
        }
    }
    return open;
}

// Where the group named is among the round's groups, or why it is not.
platform::Result<qsizetype> groupIndex(const Contest& contest, int round, const QString& name) {
    if (round < 1 || round > contest.rounds().size()) {
        return platform::Status::failure(texts::noSuchRound(round));
    }
    const QList<Group>& groups = contest.rounds()[round - 1].groups;
    for (qsizetype g = 0; g < groups.size(); ++g) {
        if (groups[g].name == name) {
            return g;
        }
    }
    return platform::Status::failure(texts::changeNoSuchGroup(round, name));
}

QString placeText(int round, const QString& group) {
    return QStringLiteral("round %1 %2").arg(round).arg(group);
}

// Who may top up the re-flight `group` of the round: the pilots of its groups flown (those
// before `frozen`, re-flights apart) but the re-flyers' own, in flying order, less those in
// the group and those left out.
QList<int> topUpPool(const QList<Group>& groups, int frozen, const Group& group, const QList<int>& leftOut) {
    QList<int> pool;
    for (qsizetype g = 0; g < frozen; ++g) {
        const bool reflyersOwn = std::any_of(group.reflyers.cbegin(), group.reflyers.cend(),
                                             [&](int reflyer) { return groups[g].pilots.contains(reflyer); });
        if (isReflight(groups[g]) || reflyersOwn) {
            continue;
        }
        for (int pilot : groups[g].pilots) {
            if (!group.pilots.contains(pilot) && !leftOut.contains(pilot) && !pool.contains(pilot)) {
                pool.append(pilot);
            }
        }
    }
    return pool;
}

// The group filled to `size` from the pool in the seed's order, a drawn pilot passed over
// (drawn again) when their fixed frequency or their team clashes with the group's; those
// drawn in.
QList<int> topUp(const Contest& contest, Group& group, const QList<int>& pool, qsizetype size, std::uint64_t seed) {
    std::vector<int> order(pool.cbegin(), pool.cend());
    draw::DrawRandom(seed).shuffle(order);
    QList<int> drawn;
    for (int pilot : order) {
        if (group.pilots.size() >= size) {
            break;
        }
        if (!frequencyClash(contest, group, pilot) && teamMatesIn(contest, group, pilot) == 0) {
            group.pilots.append(pilot);
            drawn.append(pilot);
        }
    }
    return drawn;
}

// A round's groups weighed in the order the rules weigh them: the hard rules broken (two
// pilots on one fixed frequency in a group, a group flying as one of another round flies),
// team-mates together, team-mates in consecutive groups, pilots back to back across the
// round's ends (the last group of the round before and the first of the round after), then
// the meetings that the groups' pairs have in the other rounds: the least sum makes the
// meetings the most even.
class RoundWeighing {
public:
    using Weight = std::array<std::int64_t, 5>;

    RoundWeighing(const Contest& contest, qsizetype roundIndex)
        : meetings_(contest, roundIndex), team_(Contest::kMostPilotNumber + 1, 0),
          frequency_(Contest::kMostPilotNumber + 1, 0) {
        // Teams and fixed frequencies as ids from 1 by pilot number, 0 for none.
        QHash<QString, int> teams;
        QHash<QString, int> frequencies;
        const auto idOf = [](QHash<QString, int>& ids, const QString& text) {
            if (text.isEmpty()) {
                return 0;
            }
            const auto known = ids.constFind(text);
            return known != ids.cend() ? known.value() : ids.insert(text, static_cast<int>(ids.size() + 1)).value();
        };
        for (const Pilot& pilot : contest.pilots()) {
            team_[pilot.number] = idOf(teams, pilot.team);
            frequency_[pilot.number] = idOf(frequencies, fixedFrequencyOf(pilot));
        }
        const QList<Round>& rounds = contest.rounds();
        for (qsizetype r = 0; r < rounds.size(); ++r) {
            for (const Group& group : rounds[r].groups) {
                if (r != roundIndex && !isReflight(group)) {
                    otherRounds_.insert(compositionOf(group));
                }
            }
        }
        if (roundIndex > 0 && !rounds[roundIndex - 1].groups.isEmpty()) {
            lastBefore_ = rounds[roundIndex - 1].groups.last().pilots;
        }
        if (roundIndex + 1 < rounds.size() && !rounds[roundIndex + 1].groups.isEmpty()) {
            firstAfter_ = rounds[roundIndex + 1].groups.first().pilots;
        }
    }

    // The weight of the groups named (by place in `groups`) and of their bonds to the groups
    // next to them in flying order.
    Weight of(const QList<Group>& groups, const QList<qsizetype>& named) const {
        Weight weight{};
        QList<qsizetype> counted;
        for (qsizetype g : named) {
            if (!counted.contains(g)) {
                counted.append(g);
                addWithin(weight, groups[g]);
            }
        }
        // The pair of flying places (k, k + 1); -1 is the round before's last group and
        // groups.size() the round after's first.
        const auto pilotsAt = [&](qsizetype k) -> const QList<int>& {
            return k < 0 ? lastBefore_ : k < groups.size() ? groups[k].pilots : firstAfter_;
        };
        for (qsizetype k = -1; k < groups.size(); ++k) {
            if (counted.contains(k) || counted.contains(k + 1)) {
                addBetween(weight, pilotsAt(k), pilotsAt(k + 1));
            }
        }
        return weight;
    }

private:
    bool teamMates(int a, int b) const {
        return team_[a] != 0 && team_[a] == team_[b];
    }

    void addWithin(Weight& weight, const Group& group) const {
        const QList<int>& pilots = group.pilots;
        for (qsizetype i = 0; i < pilots.size(); ++i) {
            for (qsizetype j = i + 1; j < pilots.size(); ++j) {
                const int frequency = frequency_[pilots[i]];
                weight[0] += frequency != 0 && frequency == frequency_[pilots[j]] ? 1 : 0;
                weight[1] += teamMates(pilots[i], pilots[j]) ? 1 : 0;
                weight[4] += meetings_.between(pilots[i], pilots[j]);
            }
        }
        weight[0] += otherRounds_.contains(compositionOf(group)) ? 1 : 0;
    }

    void addBetween(Weight& weight, const QList<int>& one, const QList<int>& next) const {
        for (int a : one) {
            for (int b : next) {
                weight[2] += a != b && teamMates(a, b) ? 1 : 0;
                weight[3] += a == b ? 1 : 0;
            }
        }
    }

    Meetings meetings_;
    std::vector<int> team_;
    std::vector<int> frequency_;
    QSet<QList<int>> otherRounds_;
    QList<int> lastBefore_;
    QList<int> firstAfter_;
};

// The round's new group (its last, the late pilot alone in it) filled from the others to
// the least of the round's sizes, all of them within one: the fewest pilots move, those who
// join it, and no group shrinks below that least or keeps more than one over it. Who moves
// is chosen as the weighing prefers: the lightest move at a time, then a pilot who moved
// swapped for one who stayed (each back in their own group) while that makes it lighter.
void fillNewGroup(const RoundWeighing& weighing, QList<Group>& groups) {
    const qsizetype fresh = groups.size() - 1;
    qsizetype total = 0;
    for (const Group& group : groups) {
        total += group.pilots.size();
    }
    const qsizetype least = total / groups.size();
    const qsizetype withOneMore = total % groups.size();
    const auto overLeast = [&] {
        return std::count_if(groups.cbegin(), groups.cend() - 1, [&](const Group& g) { return g.pilots.size() > least; });
    };
    QHash<int, qsizetype> cameFrom;
    while (groups[fresh].pilots.size() < least) {
        const bool oneOverMayGive = overLeast() > withOneMore;
        std::optional<std::pair<qsizetype, int>> lightest;
        RoundWeighing::Weight lightestWeight{};
        for (qsizetype g = 0; g < fresh; ++g) {
            const qsizetype size = groups[g].pilots.size();
            if (size <= least || (size == least + 1 && !oneOverMayGive)) {
                continue;
            }
            for (int pilot : groups[g].pilots) {
                QList<Group> tried = groups;
                move(tried, pilot, g, fresh);
                const RoundWeighing::Weight weight = weighing.of(tried, {g, fresh});
                if (!lightest || weight < lightestWeight) {
                    lightest = std::pair(g, pilot);
                    lightestWeight = weight;
                }
            }
        }
        if (!lightest) {
            return;
        }
        move(groups, lightest->second, lightest->first, fresh);
        cameFrom.insert(lightest->second, lightest->first);
    }
    for (bool lighter = true; lighter;) {
        lighter = false;
        const QList<int> joined = groups[fresh].pilots;
        for (const int moved : joined) {
            if (!cameFrom.contains(moved)) {
                continue;
            }
            const qsizetype home = cameFrom.value(moved);
            for (qsizetype g = 0; g < fresh && !lighter; ++g) {
                if (g != home && (groups[home].pilots.size() > least || groups[g].pilots.size() == least)) {
                    continue;
                }
                const RoundWeighing::Weight now = weighing.of(groups, {home, g, fresh});
                const QList<int> stayers = groups[g].pilots;
                for (const int stayed : stayers) {
                    QList<Group> tried = groups;
                    move(tried, moved, fresh, home);
                    move(tried, stayed, g, fresh);
                    if (weighing.of(tried, {home, g, fresh}) < now) {
                        groups = std::move(tried);
                        cameFrom.remove(moved);
                        cameFrom.insert(stayed, g);
                        lighter = true;
                        break;
                    }
                }
            }
            if (lighter) {
                break;
            }
        }
    }
}

}  // namespace

int largestGroupOf(const Contest& contest) {
    int largest = 0;
    for (const Group& group : contest.rounds().value(0).groups) {
        largest = std::max(largest, static_cast<int>(group.pilots.size()));
    }
    return largest > 0 ? largest : 10;
}

DrawChange checkedChange(const Contest& before, Contest after, int firstOpen) {
    const QList<DaySlot> flyingOrder = slotsOf(before);
    for (int i = 0; i < std::min(firstOpen, static_cast<int>(flyingOrder.size())); ++i) {
        const DaySlot& slot = flyingOrder[i];
        const Group& kept = before.rounds()[slot.round - 1].groups[slot.group];
        const bool same = slot.round <= after.rounds().size() &&
                          slot.group < after.rounds()[slot.round - 1].groups.size() &&
                          after.rounds()[slot.round - 1].groups[slot.group] == kept;
        if (!same) {
            return refusal(texts::changeTouchesFlown(slot.round, kept.name));
        }
    }
    DrawChange change;
    for (qsizetype r = 0; r < after.rounds().size(); ++r) {
        const int round = static_cast<int>(r + 1);
        const QList<Group>& groups = after.rounds()[r].groups;
        const QList<Group> was = r < before.rounds().size() ? before.rounds()[r].groups : QList<Group>();
        auto changed = [&](const Group& group) {
            return std::none_of(was.cbegin(), was.cend(), [&](const Group& old) { return old == group; });
        };
        if (std::none_of(groups.cbegin(), groups.cend(), changed) && groups.size() == was.size()) {
            continue;
        }
        const int frozen = frozenGroups(after, static_cast<int>(r), firstOpen);
        for (qsizetype g = frozen; g < groups.size(); ++g) {
            const Group& group = groups[g];
            if (!changed(group)) {
                continue;
            }
            QHash<QString, int> onFrequency;
            QSet<QString> teamsNamed;
            for (int pilot : group.pilots) {
                const QString frequency = fixedFrequencyOf(after, pilot);
                if (!frequency.isEmpty() && ++onFrequency[frequency] == 2) {
                    return refusal(texts::changeTwoOnFrequency(round, group.name, frequency));
                }
                const QString team = teamOf(after, pilot);
                if (teamMatesIn(after, group, pilot) > 0 && !teamsNamed.contains(team)) {
                    teamsNamed.insert(team);
                    change.warnings.append(texts::changeTeamMatesTogether(round, group.name, team));
                }
            }
            if (isReflight(group)) {
                continue;
            }
            if (group.pilots.size() < kLeastGroup) {
                change.warnings.append(texts::changeGroupUnderFive(round, group.name, group.pilots.size()));
            }
            const QList<int> members = compositionOf(group);
            for (qsizetype other = 0; other < after.rounds().size() && groups.size() > 1; ++other) {
                for (const Group& elsewhere : after.rounds()[other].groups) {
                    if (other != r && !isReflight(elsewhere) && compositionOf(elsewhere) == members) {
                        return refusal(texts::changeGroupRepeats(round, group.name, static_cast<int>(other + 1)));
                    }
                }
            }
        }
        auto spread = [&](qsizetype from) {
            qsizetype least = -1;
            qsizetype most = -1;
            for (qsizetype g = from; g < groups.size(); ++g) {
                if (!isReflight(groups[g])) {
                    least = least < 0 ? groups[g].pilots.size() : std::min(least, groups[g].pilots.size());
                    most = std::max(most, groups[g].pilots.size());
                }
            }
            return most - least;
        };
        if (spread(frozen) > 1) {
            return refusal(texts::changeSizesApart(round));
        }
        if (spread(0) > 1) {
            change.warnings.append(texts::changeSizesApartFromFlown(round));
        }
    }
    change.contest = std::move(after);
    return change;
}

DrawChange addLatePilot(const Contest& contest, Pilot pilot, int firstOpen, int largestGroup) {
    Contest next = contest;
    const int number = pilot.number;
    const QString name = pilot.name;
    if (platform::Status added = next.addPilot(std::move(pilot)); !added) {
        return refusal(added.reason());
    }
    const Meetings meetings(contest);
    QStringList places;
    QStringList overLargest;
    for (qsizetype r = 0; r < next.rounds().size(); ++r) {
        const int round = static_cast<int>(r + 1);
        QList<Group> groups = next.rounds()[r].groups;
        const int frozen = frozenGroups(next, static_cast<int>(r), firstOpen);
        const QList<qsizetype> open = openRegular(groups, frozen);
        if (open.isEmpty()) {
            continue;
        }
        qsizetype best = -1;
        std::tuple<qsizetype, int, int> bestKey;
        qsizetype smallest = groups[open.front()].pilots.size();
        for (qsizetype g : open) {
            smallest = std::min(smallest, groups[g].pilots.size());
            if (frequencyClash(next, groups[g], number)) {
                continue;
            }
            const std::tuple<qsizetype, int, int> key{groups[g].pilots.size(), teamMatesIn(next, groups[g], number),
                                                      meetings.with(groups[g], number)};
            if (best < 0 || key < bestKey) {
                best = g;
                bestKey = key;
            }
        }
        const bool wholeRound = frozen == 0 && open.size() == groups.size();
        if (smallest >= largestGroup && wholeRound && groups.size() < Contest::kMostGroups) {
            // One group more, as few as the largest group allows, filled from the others.
            groups.append(Group{newGroupName(groups), {number}});
            fillNewGroup(RoundWeighing(next, r), groups);
            const Group& fresh = groups.last();
            places.append(placeText(round, fresh.name));
        } else if (best < 0) {
            return refusal(texts::changeNoGroupFor(number, round));
        } else {
            groups[best].pilots.append(number);
            places.append(placeText(round, groups[best].name));
            if (groups[best].pilots.size() > largestGroup) {
                overLargest.append(
                    texts::changeOverLargestGroup(round, groups[best].name, groups[best].pilots.size(), largestGroup));
            }
        }
        if (platform::Status set = next.setRoundGroups(round, groups); !set) {
            return refusal(set.reason());
        }
    }
    if (places.isEmpty()) {
        return refusal(texts::changeNoOpenGroup(static_cast<int>(contest.rounds().size())));
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    change.what = texts::changeLateEntry(number, name, places);
    change.warnings.append(overLargest);
    return change;
}

DrawChange withdrawPilot(const Contest& contest, int pilot, int firstOpen, int largestGroup) {
    const Pilot* entered = contest.pilot(pilot);
    if (!entered) {
        return refusal(texts::noSuchPilot(pilot));
    }
    Contest next = contest;
    const Meetings meetings(contest);
    int fromRound = 0;
    for (qsizetype r = 0; r < next.rounds().size(); ++r) {
        const int round = static_cast<int>(r + 1);
        QList<Group> groups = next.rounds()[r].groups;
        const int frozen = frozenGroups(next, static_cast<int>(r), firstOpen);
        bool changed = false;
        for (qsizetype g = groups.size() - 1; g >= frozen; --g) {
            Group& group = groups[g];
            if (!group.pilots.contains(pilot)) {
                continue;
            }
            changed = true;
            const bool wasReflight = isReflight(group);
            group.pilots.removeAll(pilot);
            group.reflyers.removeAll(pilot);
            // A re-flight with no re-flyer left flies for nobody.
            if (group.pilots.isEmpty() || (wasReflight && group.reflyers.isEmpty())) {
                groups.removeAt(g);
            }
        }
        if (!changed) {
            continue;
        }
        fromRound = fromRound > 0 ? fromRound : round;
        const bool wholeRound = frozen == 0;
        for (qsizetype guard = 0; guard < groups.size() * largestGroup; ++guard) {
            const QList<qsizetype> open = openRegular(groups, frozen);
            if (open.size() < 2) {
                break;
            }
            const auto bySize = [&](qsizetype a, qsizetype b) { return groups[a].pilots.size() < groups[b].pilots.size(); };
            const qsizetype shortest = *std::min_element(open.cbegin(), open.cend(), bySize);
            const qsizetype longest = *std::max_element(open.cbegin(), open.cend(), bySize);
            const qsizetype shortSize = groups[shortest].pilots.size();
            const qsizetype longSize = groups[longest].pilots.size();
            if (longSize > shortSize + 1 || (shortSize < kLeastGroup && longSize > kLeastGroup)) {
                const int moved = memberToMove(next, meetings, groups[longest], groups[shortest]);
                if (moved > 0) {
                    move(groups, moved, longest, shortest);
                    continue;
                }
                break;
            }
            qsizetype others = 0;
            for (qsizetype g : open) {
                others += g == shortest ? 0 : groups[g].pilots.size();
            }
            const bool fits = others + shortSize <= (open.size() - 1) * largestGroup;
            if (shortSize >= kLeastGroup || !wholeRound || !fits) {
                break;
            }
            // Shared out, each to the smallest of the others it can join.
            const QList<int> members = groups[shortest].pilots;
            for (int member : members) {
                qsizetype into = -1;
                for (qsizetype g : open) {
                    if (g != shortest && !frequencyClash(next, groups[g], member) &&
                        (into < 0 || groups[g].pilots.size() < groups[into].pilots.size())) {
                        into = g;
                    }
                }
                if (into < 0) {
                    return refusal(texts::changeNoGroupFor(member, round));
                }
                move(groups, member, shortest, into);
            }
            groups.removeAt(shortest);
        }
        if (platform::Status set = next.setRoundGroups(round, groups); !set) {
            return refusal(set.reason());
        }
    }
    if (fromRound == 0) {
        return refusal(texts::changeNoOpenGroup(static_cast<int>(contest.rounds().size())));
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    change.what = texts::changeWithdrawal(pilot, entered->name, fromRound);
    return change;
}

DrawChange placeReflight(const Contest& contest, int round, const QString& groupName, const QList<int>& reflyers,
                         int firstOpen, std::uint64_t seed) {
    const platform::Result<qsizetype> found = groupIndex(contest, round, groupName);
    if (!found) {
        return refusal(found.reason());
    }
    QList<Group> groups = contest.rounds()[round - 1].groups;
    const qsizetype original = *found;
    const int frozen = frozenGroups(contest, round - 1, firstOpen);
    if (original >= frozen) {
        return refusal(texts::changeNotFlown(round, groupName));
    }
    if (reflyers.isEmpty()) {
        return refusal(texts::translated(texts::kChangeNoReflyers));
    }
    for (int pilot : reflyers) {
        if (!groups[original].pilots.contains(pilot)) {
            return refusal(texts::changeNotOfGroup(pilot, round, groupName));
        }
    }

    QString placed;
    contest::RandomDraw drawnAtRandom;
    if (!contest.rounds()[round - 1].flyOff) {
        // A following group of the round, each re-flyer into the first that takes it.
        QList<Group> following = groups;
        QStringList names;
        bool everyone = true;
        for (int pilot : reflyers) {
            qsizetype into = -1;
            for (qsizetype g : openRegular(following, frozen)) {
                if (g > original && !following[g].pilots.contains(pilot) && !frequencyClash(contest, following[g], pilot)) {
                    into = g;
                    break;
                }
            }
            if (into < 0) {
                everyone = false;
                break;
            }
            following[into].pilots.append(pilot);
            following[into].reflyers.append(pilot);
            if (!names.contains(following[into].name)) {
                names.append(following[into].name);
            }
        }
        if (everyone) {
            groups = following;
            placed = texts::reflightInFollowingGroup(names.join(QStringLiteral(", ")));
        } else if (reflyers.size() >= 4) {
            // A group of its own topped up by a draw among the pilots who have flown.
            Group fresh{newGroupName(groups, groupName), reflyers, reflyers};
            const QList<int> drawn =
                topUp(contest, fresh, topUpPool(groups, frozen, fresh, {}), groups[original].pilots.size(), seed);
            placed = texts::reflightInNewGroup(fresh.name, drawn, QString::number(seed));
            drawnAtRandom = {QString::number(seed), round, fresh.name, {}};
            groups.append(std::move(fresh));
        }
    }
    if (placed.isEmpty()) {
        Group again{newGroupName(groups, groupName), groups[original].pilots, reflyers};
        placed = texts::reflightWithOriginalGroup(again.name);
        groups.append(std::move(again));
    }
    Contest next = contest;
    if (platform::Status set = next.setRoundGroups(round, groups); !set) {
        return refusal(set.reason());
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    change.what = texts::changeReflight(reflyers, round, groupName, placed);
    change.drawn = drawnAtRandom;
    return change;
}

DrawChange addFlyOff(const Contest& contest, const scoring::Results& ranked, int finalists, const QStringList& tasks,
                     int firstOpen) {
    const auto preliminary = std::ranges::count_if(contest.rounds(), [](const Round& round) { return !round.flyOff; });
    if (preliminary < static_cast<qsizetype>(contest.rounds().size())) {
        return refusal(texts::translated(texts::kFlyOffThereAlready));
    }
    if (ranked.roundsFlown < preliminary) {
        return refusal(texts::flyOffNotAllScored(ranked.roundsFlown, static_cast<int>(preliminary)));
    }
    if (!ranked.valid) {
        return refusal(texts::flyOffContestNotValid(scoring::kLeastRounds));
    }
    if (tasks.size() < scoring::kLeastFlyOffRounds || tasks.size() > scoring::kMostFlyOffRounds) {
        return refusal(texts::flyOffRoundCount(static_cast<int>(tasks.size()), scoring::kLeastFlyOffRounds,
                                               scoring::kMostFlyOffRounds));
    }
    const QList<scoring::Standing>& standings = ranked.preliminary.standings;
    if (finalists < 2 || finalists > standings.size()) {
        return refusal(texts::flyOffFinalistCount(finalists, static_cast<int>(standings.size())));
    }
    // The cut falls after the last pilot who shares the place of the finalists' last.
    qsizetype flying = finalists;
    while (flying < standings.size() && standings[flying].place == standings[finalists - 1].place) {
        ++flying;
    }
    Group group{QStringLiteral("A"), {}};
    for (qsizetype i = 0; i < flying; ++i) {
        group.pilots.append(standings[i].pilot);
    }
    Contest next = contest;
    for (const QString& task : tasks) {
        if (platform::Status added = next.addRound(task, true); !added) {
            return refusal(added.reason());
        }
        if (platform::Status added = next.addGroup(static_cast<int>(next.rounds().size()), group); !added) {
            return refusal(added.reason());
        }
    }
    QStringList taskIds;
    for (qsizetype r = preliminary; r < next.rounds().size(); ++r) {
        taskIds.append(next.rounds()[r].taskId);
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    change.what = texts::changeFlyOff(static_cast<int>(preliminary) + 1, taskIds, group.pilots);
    if (flying > finalists) {
        change.what += texts::flyOffTieAtCut(standings[finalists - 1].place, static_cast<int>(flying));
    }
    return change;
}

DrawChange declineTopUp(const Contest& contest, int round, const QString& groupName, int pilot,
                        const QList<int>& declinedBefore, int firstOpen, std::uint64_t seed) {
    const platform::Result<qsizetype> found = groupIndex(contest, round, groupName);
    if (!found) {
        return refusal(found.reason());
    }
    QList<Group> groups = contest.rounds()[round - 1].groups;
    const int frozen = frozenGroups(contest, round - 1, firstOpen);
    if (*found < frozen) {
        return refusal(texts::changeTouchesFlown(round, groupName));
    }
    Group& group = groups[*found];
    if (!isReflight(group) || !group.pilots.contains(pilot) || group.reflyers.contains(pilot)) {
        return refusal(texts::changeNotDrawnToTopUp(pilot, round, groupName));
    }
    const qsizetype size = group.pilots.size();
    group.pilots.removeAll(pilot);
    const QList<int> drawn =
        topUp(contest, group, topUpPool(groups, frozen, group, declinedBefore + QList<int>{pilot}), size, seed);
    Contest next = contest;
    if (platform::Status set = next.setRoundGroups(round, groups); !set) {
        return refusal(set.reason());
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    change.what = texts::changeTopUpDeclined(pilot, round, groupName, drawn.value(0), QString::number(seed));
    change.drawn = {QString::number(seed), round, groupName, {pilot}};
    return change;
}

DrawChange redrawFrom(const Contest& contest, int round, int firstOpen, int largestGroup, std::uint64_t seed) {
    if (round < 1 || round > contest.rounds().size()) {
        return refusal(texts::noSuchRound(round));
    }
    if (frozenGroups(contest, round - 1, firstOpen) > 0) {
        return refusal(texts::changeRoundNotOpen(round));
    }
    // The pilots who fly the round, in the order of entry.
    QSet<int> flying;
    for (const Group& group : contest.rounds()[round - 1].groups) {
        flying.unite(QSet<int>(group.pilots.cbegin(), group.pilots.cend()));
    }
    draw::DrawRequest request;
    QList<int> numbers;
    QHash<int, int> indexOf;
    for (const Pilot& pilot : contest.pilots()) {
        if (flying.contains(pilot.number)) {
            indexOf.insert(pilot.number, static_cast<int>(numbers.size()));
            numbers.append(pilot.number);
            request.pilots.push_back({pilot.name.toStdString(), pilot.team.toStdString(), pilot.frequency.toStdString()});
        }
    }
    request.largestGroup = largestGroup;
    request.seed = seed;
    // The rounds flown count when they flew these very pilots as a draw would.
    std::vector<int> sizes = draw::groupSizes(static_cast<int>(numbers.size()), largestGroup);
    bool keepFlown = true;
    for (int r = 0; r < round - 1 && keepFlown; ++r) {
        draw::DrawRound flown;
        std::vector<int> flownSizes;
        QSet<int> seen;
        for (const Group& group : contest.rounds()[r].groups) {
            draw::DrawGroup members;
            for (int pilot : group.pilots) {
                keepFlown = keepFlown && indexOf.contains(pilot) && !seen.contains(pilot);
                seen.insert(pilot);
                members.push_back(indexOf.value(pilot));
            }
            flownSizes.push_back(static_cast<int>(members.size()));
            flown.push_back(std::move(members));
        }
        std::sort(flownSizes.rbegin(), flownSizes.rend());
        keepFlown = keepFlown && flownSizes == sizes && seen.size() == numbers.size();
        request.fixedRounds.push_back(std::move(flown));
    }
    if (!keepFlown) {
        request.fixedRounds.clear();
    }
    const int drawn = static_cast<int>(contest.rounds().size()) - round + 1;
    request.rounds = static_cast<int>(request.fixedRounds.size()) + drawn;
    const draw::DrawOutcome outcome = draw::makeDraw(request);
    if (!outcome.ok()) {
        return refusal(QString::fromStdString(outcome.problem));
    }
    Contest next = contest;
    for (int k = 0; k < drawn; ++k) {
        const draw::DrawRound& made = outcome.draw->rounds[request.fixedRounds.size() + static_cast<std::size_t>(k)];
        QList<Group> groups;
        for (std::size_t g = 0; g < made.size(); ++g) {
            Group group{QString(QChar(u'A' + static_cast<int>(g))), {}};
            for (int index : made[g]) {
                group.pilots.append(numbers[index]);
            }
            groups.append(std::move(group));
        }
        if (platform::Status set = next.setRoundGroups(round + k, groups); !set) {
            return refusal(set.reason());
        }
    }
    const draw::Draw& made = *outcome.draw;
    QString method = QString::fromStdString(made.method);
    if (!keepFlown && round > 1) {
        method += QStringLiteral("; rounds from %1 only").arg(round);
    }
    if (platform::Status recorded = next.setDrawRecord(
            {QString::number(made.seed), method,
             QString::fromStdString(draw::qualitySummary(draw::drawQuality(request, made)))});
        !recorded) {
        return refusal(recorded.reason());
    }
    DrawChange change = checkedChange(contest, std::move(next), firstOpen);
    for (const std::string& warning : made.warnings) {
        change.warnings.append(QString::fromStdString(warning));
    }
    change.what = texts::changeRedraw(round, QString::number(seed));
    change.drawn = {QString::number(seed), round, {}, {}};
    return change;
}

DrawChange fixPronunciation(const Contest& contest, int pilot, const QString& pronunciation) {
    const Pilot* entered = contest.pilot(pilot);
    if (!entered) {
        return refusal(texts::noSuchPilot(pilot));
    }
    Pilot spoken = *entered;
    spoken.pronunciation = pronunciation.trimmed();
    Contest next = contest;
    if (platform::Status replaced = next.replacePilot(entered - contest.pilots().constData(), spoken); !replaced) {
        return refusal(replaced.reason());
    }
    DrawChange change;
    change.contest = std::move(next);
    change.what = texts::changePronunciation(pilot, spoken.name, spoken.pronunciation);
    return change;
}

}  // namespace veltaro::day
