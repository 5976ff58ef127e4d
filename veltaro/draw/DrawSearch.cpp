#include "veltaro/draw/DrawSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <unordered_map>

namespace veltaro::draw {
namespace {

// The parts of the cost, in the order they are compared.
enum Part { kRepeats, kTogether, kNext, kBackToBack, kSpread, kParts };
using Cost = std::array<std::int64_t, kParts>;

constexpr double kFirstTemperaturePerPilot = 1.0;
constexpr double kLastTemperature = 0.3;
// A pair over the least most meetings costs this many times its excess squared on top of
// its meetings squared, so that the search takes the largest meetings down first. Less
// bends the search from the sum of squares for no fewer most meetings; 8 cost a third
// of a point of the sum of squares, 2 or 3 let the most meetings rise.
constexpr int kExcessWeight = 4;
// The weights of team-mates together, team-mates next and back to back, times the
// largest group squared, against the spread's 1.
constexpr double kRuleWeights[] = {8, 4, 2};
// Exchanges of groups in the flying order tried alone before the swaps, per group and
// round: enough for the order of a plane's rounds, and cheap beside the swaps.
constexpr std::int64_t kOrderOnlyMovesPerGroup = 200;
// Pilots drawn at most for a swap's first, to find one who meets someone too often.
constexpr int kPilotsDrawnForAMove = 4;

class Annealer {
public:
    Annealer(const SearchProblem& problem, const std::vector<DrawRound>& start)
        : p_(problem),
          n_(problem.pilots),
          groups_(static_cast<int>(problem.sizes.size())),
          slots_(problem.rounds * groups_),
          groupOf_(static_cast<std::size_t>(problem.rounds * n_)),
          position_(groupOf_.size()),
          members_(static_cast<std::size_t>(slots_)),
          meet_(static_cast<std::size_t>(n_ * n_), 0),
          teamCount_(static_cast<std::size_t>(slots_ * std::max(1, problem.teams)), 0),
          frequencyCount_(static_cast<std::size_t>(slots_ * std::max(1, problem.frequencies)), 0),
          key_(static_cast<std::size_t>(n_)),
          hash_(static_cast<std::size_t>(slots_), 0) {
        const std::int64_t pairs = static_cast<std::int64_t>(n_) * (n_ - 1) / 2;
        std::int64_t total = 0;
        for (int size : p_.sizes) {
            total += static_cast<std::int64_t>(size) * (size - 1) / 2;
        }
        ceiling_ = static_cast<int>((total * p_.rounds + pairs - 1) / std::max<std::int64_t>(1, pairs));
        // The spread: the pairs' meetings squared, and their excess over the least most
        // meetings any draw can reach.
        for (int m = 0; m <= kMostDrawRounds + 1; ++m) {
            const int over = std::max(0, m - p_.leastMostMeetings);
            spread_.push_back(m * m + kExcessWeight * over * over);
        }
        const double size = p_.sizes.front();
        weight_ = {0, kRuleWeights[0] * size * size, kRuleWeights[1] * size * size,
                          kRuleWeights[2] * size * size, 1};
        for (int m = 0; m <= kMostDrawRounds; ++m) {
            rise_.push_back(spread_[static_cast<std::size_t>(m + 1)] - spread_[static_cast<std::size_t>(m)]);
            fall_.push_back(m == 0 ? 0 : spread_[static_cast<std::size_t>(m - 1)] - spread_[static_cast<std::size_t>(m)]);
        }
        std::uint64_t spread = 0x243F6A8885A308D3ULL;
        for (std::uint64_t& key : key_) {
            spread = (spread ^ (spread >> 31)) * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL;
            key = spread;
        }
        for (int r = 0; r < p_.rounds; ++r) {
            for (int j = 0; j < groups_; ++j) {
                const int k = slot(r, j);
                for (int pilot : start[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)]) {
                    at(groupOf_, r, pilot) = j;
                    at(position_, r, pilot) = static_cast<int>(members_[static_cast<std::size_t>(k)].size());
                    members_[static_cast<std::size_t>(k)].push_back(pilot);
                    if (team(pilot) >= 0) {
                        ++teams(k, team(pilot));
                    }
                    if (frequency(pilot) >= 0) {
                        ++frequencies(k, frequency(pilot));
                    }
                    hash_[static_cast<std::size_t>(k)] ^= key_[static_cast<std::size_t>(pilot)];
                }
                for (std::size_t i = 0; i < members_[static_cast<std::size_t>(k)].size(); ++i) {
                    for (std::size_t m = i + 1; m < members_[static_cast<std::size_t>(k)].size(); ++m) {
                        const int a = members_[static_cast<std::size_t>(k)][i];
                        const int b = members_[static_cast<std::size_t>(k)][m];
                        ++meet(a, b);
                        ++meet(b, a);
                    }
                }
                ++hashUses_[hash_[static_cast<std::size_t>(k)]];
            }
        }
        cost_ = fullCost();
        orderMatters_ = p_.teams > 0 || p_.restAcrossRounds;
        best_ = cost_;
        bestGroupOf_ = groupOf_;
    }

    void run(std::int64_t moves, DrawRandom& random) {
        if (groups_ < 2 || p_.fixedRounds >= p_.rounds || ideal()) {
            return;
        }
        const int swapped = p_.rounds - std::max(p_.fixedRounds, p_.keptGroups);
        // A swap changes about twice a group's size of pair meetings: the first
        // temperature lets most of those through, the last hardly one more meeting.
        const double first = kFirstTemperaturePerPilot * p_.sizes.front();
        // The flying order of kept rounds first, which changes no meeting: a plane's
        // rounds stay perfect where the order alone mends the rules.
        if (orderMatters_ && p_.keptGroups > p_.fixedRounds) {
            anneal(std::min(moves, kOrderOnlyMovesPerGroup * slots_), first, kLastTemperature, true, random);
        }
        if (!ideal() && swapped > 0) {
            anneal(moves, first, kLastTemperature, false, random);
        }
    }

    void anneal(std::int64_t moves, double first, double last, bool orderOnly, DrawRandom& random) {
        double temperature = first;
        const double cooling = std::pow(last / first, 1024.0 / static_cast<double>(moves));
        for (std::int64_t move = 0; move < moves; ++move) {
            if ((move & 1023) == 0 && move > 0) {
                temperature *= cooling;
            }
            const bool moved = orderMatters_ && (orderOnly || (move & 7) == 0) ? tryGroupExchange(temperature, random)
                                                                : tryMove(temperature, random);
            if (!moved) {
                continue;
            }
            if (cost_ < best_ && (orderOnly || move >= moves / 2 || ideal())) {
                best_ = cost_;
                bestGroupOf_ = groupOf_;
                if (ideal()) {
                    return;
                }
            }
        }
        if (cost_ < best_) {
            best_ = cost_;
            bestGroupOf_ = groupOf_;
        }
    }

    // Whether the best draw seen keeps every rule before the spread.
    bool keepsTheRules() const {
        return best_[kRepeats] == 0 && best_[kTogether] == 0 && best_[kNext] == 0 && best_[kBackToBack] == 0;
    }

    std::vector<DrawRound> best() const {
        std::vector<DrawRound> rounds(static_cast<std::size_t>(p_.rounds),
                                      DrawRound(static_cast<std::size_t>(groups_)));
        for (int r = 0; r < p_.rounds; ++r) {
            for (int pilot = 0; pilot < n_; ++pilot) {
                rounds[static_cast<std::size_t>(r)][static_cast<std::size_t>(
                    bestGroupOf_[static_cast<std::size_t>(r * n_ + pilot)])].push_back(pilot);
            }
        }
        return rounds;
    }

private:
    int slot(int round, int group) const { return round * groups_ + group; }
    template <typename T>
    T& at(std::vector<T>& table, int round, int pilot) {
        return table[static_cast<std::size_t>(round * n_ + pilot)];
    }
    int groupOf(int round, int pilot) const { return groupOf_[static_cast<std::size_t>(round * n_ + pilot)]; }
    std::uint8_t& meet(int a, int b) { return meet_[static_cast<std::size_t>(a * n_ + b)]; }
    int team(int pilot) const { return p_.team[static_cast<std::size_t>(pilot)]; }
    int frequency(int pilot) const { return p_.frequency[static_cast<std::size_t>(pilot)]; }
    int& teams(int k, int t) { return teamCount_[static_cast<std::size_t>(k * p_.teams + t)]; }
    int& frequencies(int k, int f) { return frequencyCount_[static_cast<std::size_t>(k * p_.frequencies + f)]; }
    std::vector<int>& members(int k) { return members_[static_cast<std::size_t>(k)]; }

    bool ideal() const {
        return cost_[kRepeats] == 0 && cost_[kTogether] == 0 && cost_[kNext] == 0 && cost_[kBackToBack] == 0 &&
               cost_[kSpread] <= p_.leastSumOfSquares;
    }

    // Team-mates of the pilot, of team t, in the groups flown just before and after
    // slot k; not the pilot itself, who may fly the group beside it across a round's end.
    int neighbours(int k, int t, int pilot) {
        const int r = k / groups_;
        const int j = k % groups_;
        int count = 0;
        if (k > 0) {
            count += teams(k - 1, t) - (j == 0 && groupOf(r - 1, pilot) == groups_ - 1 ? 1 : 0);
        }
        if (k + 1 < slots_) {
            count += teams(k + 1, t) - (j == groups_ - 1 && groupOf(r + 1, pilot) == 0 ? 1 : 0);
        }
        return count;
    }

    // Team-mates in slots k and k + 1, not counting a pilot who flies both.
    std::int64_t matesNext(int k) {
        std::int64_t pairs = 0;
        for (int t = 0; t < p_.teams; ++t) {
            pairs += static_cast<std::int64_t>(teams(k, t)) * teams(k + 1, t);
        }
        if ((k + 1) % groups_ == 0) {
            for (int pilot : members(k)) {
                pairs -= team(pilot) >= 0 && groupOf((k + 1) / groups_, pilot) == 0 ? 1 : 0;
            }
        }
        return pairs;
    }

    // Whether the pilot flies the last group of a round and the first of the next, at
    // the ends of round r.
    int backToBack(int r, int pilot) const {
        int count = 0;
        if (r > 0 && groupOf(r - 1, pilot) == groups_ - 1 && groupOf(r, pilot) == 0) {
            ++count;
        }
        if (r + 1 < p_.rounds && groupOf(r, pilot) == groups_ - 1 && groupOf(r + 1, pilot) == 0) {
            ++count;
        }
        return count;
    }

    Cost fullCost() {
        Cost cost{};
        cost[kRepeats] = slots_ - static_cast<std::int64_t>(hashUses_.size());
        for (int k = 0; k < slots_; ++k) {
            for (int t = 0; t < p_.teams; ++t) {
                const std::int64_t here = teams(k, t);
                cost[kTogether] += here * (here - 1) / 2;
            }
            cost[kNext] += k + 1 < slots_ ? matesNext(k) : 0;
        }
        if (p_.restAcrossRounds) {
            for (int r = 0; r + 1 < p_.rounds; ++r) {
                for (int pilot = 0; pilot < n_; ++pilot) {
                    cost[kBackToBack] += groupOf(r, pilot) == groups_ - 1 && groupOf(r + 1, pilot) == 0 ? 1 : 0;
                }
            }
        }
        for (int a = 0; a < n_; ++a) {
            for (int b = a + 1; b < n_; ++b) {
                cost[kSpread] += spread_[meet(a, b)];
            }
        }
        return cost;
    }

    // The change in team-mates together and next were a, in slot ka, and b, in slot kb,
    // to change places; with apply, the team counts are left as after the swap.
    void teamChange(int a, int ka, int b, int kb, Cost& delta, bool apply) {
        const int ta = team(a);
        const int tb = team(b);
        if (ta < 0 && tb < 0) {
            return;  // team-mates of one team may still change places beside a round's end
        }
        if (ta >= 0) {
            --teams(ka, ta);
            delta[kTogether] -= teams(ka, ta);
            delta[kNext] -= neighbours(ka, ta, a);
        }
        if (tb >= 0) {
            --teams(kb, tb);
            delta[kTogether] -= teams(kb, tb);
            delta[kNext] -= neighbours(kb, tb, b);
        }
        if (ta >= 0) {
            delta[kTogether] += teams(kb, ta);
            delta[kNext] += neighbours(kb, ta, a);
            ++teams(kb, ta);
        }
        if (tb >= 0) {
            delta[kTogether] += teams(ka, tb);
            delta[kNext] += neighbours(ka, tb, b);
            ++teams(ka, tb);
        }
        if (!apply) {
            if (ta >= 0) {
                --teams(kb, ta);
                ++teams(ka, ta);
            }
            if (tb >= 0) {
                --teams(ka, tb);
                ++teams(kb, tb);
            }
        }
    }

    // The change in groups that fly as one flew before, were the groups' hashes to
    // change from the old to the new.
    std::int64_t repeatChange(std::uint64_t oldA, std::uint64_t oldB, std::uint64_t newA, std::uint64_t newB) const {
        const std::uint64_t keys[] = {oldA, oldB, newA, newB};
        std::int64_t distinct = 0;
        for (int i = 0; i < 4; ++i) {
            if (std::find(keys, keys + i, keys[i]) != keys + i) {
                continue;
            }
            const auto found = hashUses_.find(keys[i]);
            const int before = found == hashUses_.end() ? 0 : found->second;
            const int after = before - (oldA == keys[i]) - (oldB == keys[i]) + (newA == keys[i]) + (newB == keys[i]);
            distinct += (after > 0 ? 1 : 0) - (before > 0 ? 1 : 0);
        }
        return -distinct;
    }

    // The change in cost were pilots a and b of round r, in different groups, to change
    // places (the repeats only when asked, they are rarely touched); none when the swap
    // would put two pilots of one frequency together.
    std::optional<Cost> swapCost(int r, int a, int b, bool withRepeats) {
        const int groupA = groupOf(r, a);
        const int groupB = groupOf(r, b);
        const int ka = slot(r, groupA);
        const int kb = slot(r, groupB);
        const int fa = frequency(a);
        const int fb = frequency(b);
        if (fa != fb && ((fa >= 0 && frequencies(kb, fa) > 0) || (fb >= 0 && frequencies(ka, fb) > 0))) {
            return std::nullopt;
        }
        Cost delta{};
        const std::uint8_t* meetA = &meet(a, 0);
        const std::uint8_t* meetB = &meet(b, 0);
        const int* more = rise_.data();
        const int* fewer = fall_.data();
        std::int64_t spread = 0;
        for (int x : members(kb)) {
            spread += x == b ? 0 : more[meetA[x]] + fewer[meetB[x]];
        }
        for (int y : members(ka)) {
            spread += y == a ? 0 : more[meetB[y]] + fewer[meetA[y]];
        }
        delta[kSpread] = spread;
        teamChange(a, ka, b, kb, delta, false);
        if (p_.restAcrossRounds && (groupA == 0 || groupA == groups_ - 1 || groupB == 0 || groupB == groups_ - 1)) {
            delta[kBackToBack] -= backToBack(r, a) + backToBack(r, b);
            at(groupOf_, r, a) = groupB;
            at(groupOf_, r, b) = groupA;
            delta[kBackToBack] += backToBack(r, a) + backToBack(r, b);
            at(groupOf_, r, a) = groupA;
            at(groupOf_, r, b) = groupB;
        }
        if (withRepeats) {
            addRepeats(a, ka, b, kb, delta);
        }
        return delta;
    }

    void addRepeats(int a, int ka, int b, int kb, Cost& delta) const {
        const std::uint64_t change = key_[static_cast<std::size_t>(a)] ^ key_[static_cast<std::size_t>(b)];
        const std::uint64_t oldA = hash_[static_cast<std::size_t>(ka)];
        const std::uint64_t oldB = hash_[static_cast<std::size_t>(kb)];
        delta[kRepeats] = repeatChange(oldA, oldB, oldA ^ change, oldB ^ change);
    }

    void swap(int r, int a, int b, const Cost& delta) {
        const int groupA = groupOf(r, a);
        const int groupB = groupOf(r, b);
        const int ka = slot(r, groupA);
        const int kb = slot(r, groupB);
        Cost unused{};
        teamChange(a, ka, b, kb, unused, true);
        const std::uint64_t change = key_[static_cast<std::size_t>(a)] ^ key_[static_cast<std::size_t>(b)];
        for (int k : {ka, kb}) {
            auto found = hashUses_.find(hash_[static_cast<std::size_t>(k)]);
            if (--found->second == 0) {
                hashUses_.erase(found);
            }
            hash_[static_cast<std::size_t>(k)] ^= change;
            ++hashUses_[hash_[static_cast<std::size_t>(k)]];
        }
        const int fa = frequency(a);
        const int fb = frequency(b);
        if (fa != fb) {
            if (fa >= 0) {
                --frequencies(ka, fa);
                ++frequencies(kb, fa);
            }
            if (fb >= 0) {
                --frequencies(kb, fb);
                ++frequencies(ka, fb);
            }
        }
        for (int x : members(kb)) {
            if (x != b) {
                ++meet(a, x);
                ++meet(x, a);
                --meet(b, x);
                --meet(x, b);
            }
        }
        for (int y : members(ka)) {
            if (y != a) {
                --meet(a, y);
                --meet(y, a);
                ++meet(b, y);
                ++meet(y, b);
            }
        }
        const int placeA = at(position_, r, a);
        const int placeB = at(position_, r, b);
        members(ka)[static_cast<std::size_t>(placeA)] = b;
        members(kb)[static_cast<std::size_t>(placeB)] = a;
        at(position_, r, a) = placeB;
        at(position_, r, b) = placeA;
        at(groupOf_, r, a) = groupB;
        at(groupOf_, r, b) = groupA;
        for (int part = 0; part < kParts; ++part) {
            cost_[static_cast<std::size_t>(part)] += delta[static_cast<std::size_t>(part)];
        }
    }

    // A swap that mends a group flown again is made, one that makes one never; the
    // others by their weighed change, annealed. The weights keep the rules' order at
    // the end, where a swap costs the spread a few meetings at the most, and still let
    // the search cross a team's or a rest's hill while it is hot.
    bool accepted(const Cost& delta, double temperature, DrawRandom& random) const {
        if (delta[kRepeats] != 0) {
            return delta[kRepeats] < 0;
        }
        double change = 0;
        for (int part = kTogether; part < kParts; ++part) {
            change += weight_[static_cast<std::size_t>(part)] * static_cast<double>(delta[static_cast<std::size_t>(part)]);
        }
        return change <= 0 || random.unit() < std::exp(-change / temperature);
    }

    // Team-mates next and back to back in the flying order around round r's groups.
    Cost orderCost(int r) {
        Cost cost{};
        const int first = std::max(0, slot(r, 0) - 1);
        const int last = std::min(slots_ - 2, slot(r, groups_ - 1));
        for (int k = first; k <= last; ++k) {
            cost[kNext] += matesNext(k);
        }
        if (p_.restAcrossRounds) {
            for (int pilot = 0; pilot < n_; ++pilot) {
                cost[kBackToBack] += backToBack(r, pilot);
            }
        }
        return cost;
    }

    // Groups i and j of round r change places in the flying order.
    void exchangeGroups(int r, int i, int j) {
        const int ki = slot(r, i);
        const int kj = slot(r, j);
        std::swap(members_[static_cast<std::size_t>(ki)], members_[static_cast<std::size_t>(kj)]);
        std::swap(hash_[static_cast<std::size_t>(ki)], hash_[static_cast<std::size_t>(kj)]);
        for (int t = 0; t < p_.teams; ++t) {
            std::swap(teams(ki, t), teams(kj, t));
        }
        for (int f = 0; f < p_.frequencies; ++f) {
            std::swap(frequencies(ki, f), frequencies(kj, f));
        }
        for (int pilot : members(ki)) {
            at(groupOf_, r, pilot) = i;
        }
        for (int pilot : members(kj)) {
            at(groupOf_, r, pilot) = j;
        }
    }

    // An annealing step that changes no meeting: two groups of a round exchange places
    // in the flying order, which moves team-mates out of consecutive groups and pilots
    // out of back-to-back ones where single swaps are stuck.
    bool tryGroupExchange(double temperature, DrawRandom& random) {
        const int r = p_.fixedRounds + random.below(p_.rounds - p_.fixedRounds);
        const int i = random.below(groups_);
        int j = random.below(groups_ - 1);
        j += j >= i ? 1 : 0;
        const Cost before = orderCost(r);
        exchangeGroups(r, i, j);
        const Cost after = orderCost(r);
        Cost delta{};
        for (int part = 0; part < kParts; ++part) {
            delta[static_cast<std::size_t>(part)] = after[static_cast<std::size_t>(part)] - before[static_cast<std::size_t>(part)];
        }
        if (!accepted(delta, temperature, random)) {
            exchangeGroups(r, i, j);
            return false;
        }
        for (int part = 0; part < kParts; ++part) {
            cost_[static_cast<std::size_t>(part)] += delta[static_cast<std::size_t>(part)];
        }
        return true;
    }

    // Whether the pilot meets someone of its group in round r more often than the even
    // spread's ceiling.
    bool overMet(int r, int pilot) {
        const std::uint8_t* met = &meet(pilot, 0);
        for (int other : members(slot(r, groupOf(r, pilot)))) {
            if (met[other] > ceiling_) {
                return true;
            }
        }
        return false;
    }

    // One annealing step: a random swap, made by the rules of accepted(). Its first pilot
    // is, of a few drawn, one who meets someone of the group too often where there is
    // one: in a large field most pilots have nothing to mend, and swaps of theirs are
    // mostly wasted.
    bool tryMove(double temperature, DrawRandom& random) {
        const int kept = std::max(p_.fixedRounds, p_.keptGroups);
        const int r = kept + random.below(p_.rounds - kept);
        int a = random.below(n_);
        for (int tries = 1; tries < kPilotsDrawnForAMove && !overMet(r, a); ++tries) {
            a = random.below(n_);
        }
        const int groupA = groupOf(r, a);
        int groupB = random.below(groups_ - 1);
        groupB += groupB >= groupA ? 1 : 0;
        const std::vector<int>& other = members(slot(r, groupB));
        const int b = other[static_cast<std::size_t>(random.below(static_cast<int>(other.size())))];
        std::optional<Cost> delta = swapCost(r, a, b, cost_[kRepeats] > 0);
        if (!delta) {
            return false;
        }
        // Groups repeat rarely, so their part is weighed only for a swap that would be
        // made without it, or while there are repeats to mend.
        bool take = accepted(*delta, temperature, random);
        if (take && cost_[kRepeats] == 0) {
            addRepeats(a, slot(r, groupA), b, slot(r, groupB), *delta);
            take = (*delta)[kRepeats] <= 0;
        }
        if (take) {
            swap(r, a, b, *delta);
        }
        return take;
    }

    const SearchProblem& p_;
    const int n_;
    const int groups_;
    const int slots_;
    // By round and pilot: the pilot's group, and place among its members.
    std::vector<int> groupOf_;
    std::vector<int> position_;
    // By slot (round * groups + group, the flying order).
    std::vector<std::vector<int>> members_;
    std::vector<std::uint8_t> meet_;
    std::vector<int> teamCount_;
    std::vector<int> frequencyCount_;
    // A group's hash is the exclusive or of its pilots' keys; equal hashes are taken for
    // a group flown again (the draw is checked pilot by pilot afterwards).
    std::vector<std::uint64_t> key_;
    std::vector<std::uint64_t> hash_;
    std::unordered_map<std::uint64_t, int> hashUses_;
    // The spread's cost of a pair that meets m times, and its change with one meeting
    // more, or one fewer.
    std::vector<std::int64_t> spread_;
    std::vector<int> rise_;
    std::vector<int> fall_;
    std::array<double, kParts> weight_{};
    // The even spread's ceiling: a pair that meets more often is worth mending.
    int ceiling_ = 0;
    // Whether the flying order of a round's groups weighs at all.
    bool orderMatters_ = false;
    Cost cost_{};
    Cost best_{};
    std::vector<int> bestGroupOf_;
};

// The field of q elements, q a prime power p^k: element i is the polynomial over the
// integers modulo p whose coefficients are the base-p digits of i, multiplied modulo
// the first monic polynomial of degree k that makes a field. In tables: q is small.
class FiniteField {
public:
    // None when q is not a prime power.
    static std::optional<FiniteField> ofOrder(int q) {
        int p = 2;
        while (p <= q && q % p != 0) {
            ++p;
        }
        int degree = 0;
        for (int rest = q; rest > 1; rest /= p) {
            if (rest % p != 0) {
                return std::nullopt;
            }
            ++degree;
        }
        if (degree == 0) {
            return std::nullopt;
        }
        // The polynomial's lower coefficients, as an element: x^k is reduced to minus them.
        for (int lower = 0; lower < q; ++lower) {
            FiniteField field(q, p, degree, lower);
            if (field.isField()) {
                return field;
            }
        }
        return std::nullopt;
    }

    int add(int a, int b) const { return add_[index(a, b)]; }
    int subtract(int a, int b) const { return add(a, negative_[static_cast<std::size_t>(b)]); }
    int multiply(int a, int b) const { return multiply_[index(a, b)]; }
    // Of a nonzero element.
    int inverse(int a) const { return inverse_[static_cast<std::size_t>(a)]; }

private:
    FiniteField(int q, int p, int degree, int lower)
        : q_(q),
          add_(static_cast<std::size_t>(q * q)),
          multiply_(static_cast<std::size_t>(q * q)),
          negative_(static_cast<std::size_t>(q)),
          inverse_(static_cast<std::size_t>(q), 0) {
        const std::vector<int> reduction = digits(lower, p, degree);
        for (int a = 0; a < q; ++a) {
            const std::vector<int> da = digits(a, p, degree);
            for (int b = 0; b < q; ++b) {
                const std::vector<int> db = digits(b, p, degree);
                std::vector<int> sum(static_cast<std::size_t>(degree));
                for (std::size_t i = 0; i < sum.size(); ++i) {
                    sum[i] = (da[i] + db[i]) % p;
                }
                add_[index(a, b)] = number(sum, p);
                std::vector<int> product(static_cast<std::size_t>(2 * degree), 0);
                for (std::size_t i = 0; i < da.size(); ++i) {
                    for (std::size_t j = 0; j < db.size(); ++j) {
                        product[i + j] = (product[i + j] + da[i] * db[j]) % p;
                    }
                }
                // x^(k + i) = -(lower) x^i, from the top down.
                for (int top = 2 * degree - 1; top >= degree; --top) {
                    const int c = product[static_cast<std::size_t>(top)];
                    product[static_cast<std::size_t>(top)] = 0;
                    for (int i = 0; i < degree; ++i) {
                        int& at = product[static_cast<std::size_t>(top - degree + i)];
                        at = ((at - c * reduction[static_cast<std::size_t>(i)]) % p + p) % p;
                    }
                }
                product.resize(static_cast<std::size_t>(degree));
                multiply_[index(a, b)] = number(product, p);
            }
        }
        for (int a = 0; a < q; ++a) {
            for (int b = 0; b < q; ++b) {
                if (add(a, b) == 0) {
                    negative_[static_cast<std::size_t>(a)] = b;
                }
                if (multiply(a, b) == 1) {
                    inverse_[static_cast<std::size_t>(a)] = b;
                }
            }
        }
    }

    static std::vector<int> digits(int value, int p, int degree) {
        std::vector<int> result(static_cast<std::size_t>(degree));
        for (int& digit : result) {
            digit = value % p;
            value /= p;
        }
        return result;
    }

    static int number(const std::vector<int>& digits, int p) {
        int value = 0;
        for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
            value = value * p + *digit;
        }
        return value;
    }

    // Every nonzero element has an inverse.
    bool isField() const {
        for (int a = 1; a < q_; ++a) {
            if (multiply(a, inverse(a)) != 1) {
                return false;
            }
        }
        return true;
    }

    std::size_t index(int a, int b) const { return static_cast<std::size_t>(a * q_ + b); }

    int q_;
    std::vector<int> add_;
    std::vector<int> multiply_;
    std::vector<int> negative_;
    std::vector<int> inverse_;
};

// The pilots who should share no line of the plane, each with its own: those of its
// fixed frequency and its team-mates.
struct Apart {
    std::vector<std::vector<int>> frequencyMates;
    std::vector<std::vector<int>> teamMates;
};

Apart apartOf(const SearchProblem& problem) {
    Apart apart{std::vector<std::vector<int>>(static_cast<std::size_t>(problem.pilots)),
                std::vector<std::vector<int>>(static_cast<std::size_t>(problem.pilots))};
    for (int a = 0; a < problem.pilots; ++a) {
        for (int b = 0; b < problem.pilots; ++b) {
            const int fa = problem.frequency[static_cast<std::size_t>(a)];
            const int ta = problem.team[static_cast<std::size_t>(a)];
            if (a != b && fa >= 0 && problem.frequency[static_cast<std::size_t>(b)] == fa) {
                apart.frequencyMates[static_cast<std::size_t>(a)].push_back(b);
            }
            if (a != b && ta >= 0 && problem.team[static_cast<std::size_t>(b)] == ta) {
                apart.teamMates[static_cast<std::size_t>(a)].push_back(b);
            }
        }
    }
    return apart;
}

// Pilots placed on points of the affine plane of order q over the field (point x q + y
// is (x, y): the first columns, the last of them perhaps short), so that those who
// should stay apart share no line of the first `classes` parallel classes: slope m < q
// for the lines y = m x + c, q for x = c (only on the whole plane).
class PlanePlacement {
public:
    PlanePlacement(const SearchProblem& problem, FiniteField field, int order, int classes, bool onTheLine)
        : field_(std::move(field)),
          order_(order),
          classes_(classes),
          onTheLine_(onTheLine),
          columns_(problem.sizes.front()),
          apart_(apartOf(problem)),
          point_(static_cast<std::size_t>(problem.pilots)) {}

    // A placement at random, mended by swaps of two pilots' points that make no pair
    // meet that should not: the pairs of one frequency weigh more than all team-mates.
    // False when pilots of one frequency still meet.
    bool place(DrawRandom& random, std::int64_t swaps) {
        for (std::size_t i = 0; i < point_.size(); ++i) {
            point_[i] = static_cast<int>(i);
        }
        random.shuffle(point_);
        const int pilots = static_cast<int>(point_.size());
        std::int64_t cost = 0;
        for (int a = 0; a < pilots; ++a) {
            cost += costOf(a);
        }
        for (std::int64_t i = 0; i < swaps && cost > 0; ++i) {
            const int a = random.below(pilots);
            const int b = random.below(pilots);
            if (a == b) {
                continue;
            }
            const std::int64_t before = costOf(a) + costOf(b);
            std::swap(point_[static_cast<std::size_t>(a)], point_[static_cast<std::size_t>(b)]);
            const std::int64_t change = costOf(a) + costOf(b) - before;
            if (change > 0) {
                std::swap(point_[static_cast<std::size_t>(a)], point_[static_cast<std::size_t>(b)]);
            } else {
                cost += 2 * change;
            }
        }
        teamsApart_ = cost == 0;
        return cost < kFrequencyWeight;
    }

    bool teamsApart() const { return teamsApart_; }

    std::vector<DrawRound> rounds() const {
        std::vector<DrawRound> rounds;
        for (int slope = 0; slope < classes_; ++slope) {
            DrawRound round(static_cast<std::size_t>(onTheLine_ ? order_ - 1 : order_));
            for (std::size_t pilot = 0; pilot < point_.size(); ++pilot) {
                round[static_cast<std::size_t>(lineOf(point_[pilot], slope))].push_back(static_cast<int>(pilot));
            }
            rounds.push_back(std::move(round));
        }
        return rounds;
    }

private:
    // More than twice all pairs of team-mates there can be (the total counts each pair twice).
    static constexpr std::int64_t kFrequencyWeight = std::int64_t{1} << 40;

    int lineOf(int point, int slope) const {
        if (onTheLine_) {
            const int x = point / (order_ - 1);
            const int y = point % (order_ - 1) + 1;
            const int m = columns_ + slope;
            return (m == order_ ? y : field_.multiply(y, field_.subtract(x, m))) - 1;
        }
        const int x = point / order_;
        const int y = point % order_;
        return slope == order_ ? x : field_.subtract(y, field_.multiply(slope, x));
    }

    // Whether the points share a line of a class flown.
    bool meet(int p, int q) const {
        if (onTheLine_) {
            // y1 (x1 - m) = y2 (x2 - m) for one m at most, or y1 = y2 for m infinite.
            const int x1 = p / (order_ - 1);
            const int x2 = q / (order_ - 1);
            const int y1 = p % (order_ - 1) + 1;
            const int y2 = q % (order_ - 1) + 1;
            if (x1 == x2) {
                return false;
            }
            const int dy = field_.subtract(y1, y2);
            const int m = dy == 0 ? order_
                                  : field_.multiply(field_.subtract(field_.multiply(y1, x1), field_.multiply(y2, x2)),
                                                    field_.inverse(dy));
            return m >= columns_ && m - columns_ < classes_;
        }
        const int dx = field_.subtract(p / order_, q / order_);
        const int dy = field_.subtract(p % order_, q % order_);
        const int slope = dx == 0 ? order_ : field_.multiply(dy, field_.inverse(dx));
        return slope < classes_;
    }

    // The weighed pairs the pilot is in that meet and should not (each pair counted
    // from both of its pilots).
    std::int64_t costOf(int a) const {
        const int here = point_[static_cast<std::size_t>(a)];
        std::int64_t cost = 0;
        for (int b : apart_.frequencyMates[static_cast<std::size_t>(a)]) {
            cost += meet(here, point_[static_cast<std::size_t>(b)]) ? kFrequencyWeight : 0;
        }
        for (int b : apart_.teamMates[static_cast<std::size_t>(a)]) {
            cost += meet(here, point_[static_cast<std::size_t>(b)]) ? 1 : 0;
        }
        return cost;
    }

    const FiniteField field_;
    const int order_;
    const int classes_;
    // The groups are the field's nonzero elements (one group fewer than the order):
    // pilot y of column x flies group y (x - m) for each m not a column, and y.
    const bool onTheLine_;
    const int columns_;
    const Apart apart_;
    // By pilot.
    std::vector<int> point_;
    bool teamsApart_ = false;
};

// The fewest rounds a plane or field start is worth.
constexpr int kLeastPlaneRounds = 3;
// Swaps tried per pilot to place the pilots on a plane.
constexpr std::int64_t kPlacementSwapsPerPilot = 400;

}  // namespace

PlaneStart planeRounds(const SearchProblem& problem, DrawRandom& random) {
    // The pilots fill the first columns of q points each, so a line of slope m < q,
    // which crosses every column once, holds a group of the sizes the round asks for.
    const int groups = static_cast<int>(problem.sizes.size());
    const int columns = problem.sizes.front();
    // Else q - 1 groups: the pilots on the first columns of the points (x, y), y not
    // zero, grouped by y (x - m) for each m that is not a column, and by y (m
    // infinite): two pilots of two columns meet for the one m, if any, that solves
    // y1 (x1 - m) = y2 (x2 - m), and not at all with x1 = x2.
    const bool onTheLine = columns > groups || !FiniteField::ofOrder(groups);
    const int order = onTheLine ? groups + 1 : groups;
    std::optional<FiniteField> field = columns <= order ? FiniteField::ofOrder(order) : std::nullopt;
    if (!field || (onTheLine && columns >= order)) {
        return {};
    }
    const int classes = onTheLine ? order - columns + 1 : problem.pilots == order * order ? order + 1 : order;
    // Two rounds in which no pair meets twice the search finds by itself; kept, they
    // would only bind it.
    if (classes < kLeastPlaneRounds) {
        return {};
    }
    PlanePlacement placement(problem, std::move(*field), order, std::min(problem.rounds, classes), onTheLine);
    if (!placement.place(random, kPlacementSwapsPerPilot * problem.pilots)) {
        return {};
    }
    return {placement.rounds(), (onTheLine ? "field of order " : "affine plane of order ") + std::to_string(order),
            placement.teamsApart()};
}

std::vector<DrawRound> anneal(const SearchProblem& problem, const std::vector<DrawRound>& start,
                              std::int64_t moves, DrawRandom& random) {
    Annealer annealer(problem, start);
    annealer.run(moves, random);
    if (problem.keptGroups <= problem.fixedRounds || annealer.keepsTheRules()) {
        return annealer.best();
    }
    // The rules come before the spread: where the kept rounds' order alone cannot keep
    // them, their groups are searched too.
    SearchProblem free = problem;
    free.keptGroups = 0;
    Annealer again(free, annealer.best());
    again.run(moves, random);
    return again.best();
}

}  // namespace veltaro::draw
