#include "veltaro/draw/DrawQuality.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace veltaro::draw {
namespace {

// The least sum of squares of `cells` whole numbers of sum `total`: spread evenly.
std::int64_t evenSquares(std::int64_t total, std::int64_t cells) {
    const std::int64_t even = total / cells;
    const std::int64_t over = total % cells;
    return (cells - over) * even * even + over * (even + 1) * (even + 1);
}

// The least sum over the groups g of one round and h of another of n_gh (n_gh - 1),
// n_gh the pilots in both, each group spreading its pilots over `cells` groups of the
// other round (and over one fewer for the group `narrow`, -1 for none). The sizes are
// the larger first.
std::int64_t leastOverlap(const std::vector<int>& sizes, int pilots, int cells, int narrow) {
    std::int64_t squares = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        squares += evenSquares(sizes[g], static_cast<int>(g) == narrow ? cells - 1 : cells);
    }
    return squares - pilots;
}

// Whether N words of `length` letters from an alphabet of `letters` can be at Hamming
// distance `distance` or more from each other by the sphere-packing and Singleton
// bounds (in floating point: the powers outgrow 64 bits, and only the order counts).
bool codeMayExist(int words, int length, int letters, int distance) {
    if (distance <= 1) {
        return true;
    }
    if (words > std::pow(static_cast<long double>(letters), length - distance + 1)) {
        return false;
    }
    long double ball = 0;
    long double choose = 1;
    for (int i = 0; i <= (distance - 1) / 2; ++i) {
        ball += choose * std::pow(static_cast<long double>(letters - 1), i);
        choose = choose * (length - i) / (i + 1);
    }
    return words * ball <= std::pow(static_cast<long double>(letters), length);
}

// Whether n is the sum of two squares.
bool sumOfTwoSquares(int n) {
    for (int a = 0; a * a <= n; ++a) {
        const int rest = n - a * a;
        const int b = static_cast<int>(std::lround(std::sqrt(static_cast<double>(rest))));
        if (b * b == rest) {
            return true;
        }
    }
    return false;
}

// Whether a net of order n and degree k may exist: n * n pilots in n groups of n over k
// rounds, every pair meeting at most once. It is k - 2 mutually orthogonal Latin
// squares of order n. There are no two of order 6 (Tarry). A net of deficiency
// d = n + 1 - k completes to an affine plane of order n when n > p(d - 1), p(x) =
// x^4 / 2 + x^3 + x^2 + 3x / 2 (Bruck), and there is no plane of order 10 (Lam, Thiel
// and Swiercz) nor of an order of 1 or 2 modulo 4 that is not a sum of two squares
// (Bruck and Ryser).
bool netMayExist(int n, int k) {
    if (k <= 3) {
        return true;
    }
    if (n == 6) {
        return false;
    }
    const double x = n - k;  // d - 1
    const bool completes = k <= n + 1 && n > x * x * x * x / 2 + x * x * x + x * x + 1.5 * x;
    const bool noPlane = n == 10 || ((n % 4 == 1 || n % 4 == 2) && !sumOfTwoSquares(n));
    return !(completes && noPlane);
}

}  // namespace

MeetingBound meetingBound(int pilots, std::int64_t meetings) {
    MeetingBound bound;
    bound.meetings = meetings;
    bound.pairs = static_cast<std::int64_t>(pilots) * (pilots - 1) / 2;
    if (bound.pairs == 0) {
        return bound;
    }
    const std::int64_t even = meetings / bound.pairs;
    const std::int64_t over = meetings % bound.pairs;
    bound.floor = static_cast<int>(even);
    bound.ceiling = static_cast<int>(even + (over > 0 ? 1 : 0));
    bound.evenSumOfSquares = evenSquares(meetings, bound.pairs);
    bound.leastSumOfSquares = bound.evenSumOfSquares;
    bound.leastSumOfSquaresWithRest = bound.evenSumOfSquares;
    bound.leastMostMeetings = bound.ceiling;
    bound.leastNeverMet = std::max<std::int64_t>(0, bound.pairs - meetings);
    return bound;
}

MeetingBound meetingBound(int pilots, const std::vector<int>& sizes, int rounds) {
    std::int64_t perRound = 0;
    for (int size : sizes) {
        perRound += static_cast<std::int64_t>(size) * (size - 1) / 2;
    }
    MeetingBound bound = meetingBound(pilots, perRound * rounds);
    const int groups = static_cast<int>(sizes.size());
    if (bound.meetings == 0 || groups < 2) {
        return bound;
    }
    // Over ordered pairs of pilots, then halved: each round with itself, every two
    // rounds both ways, of them the R - 1 consecutive ones for the rest.
    const std::int64_t within = 2 * perRound;
    const std::int64_t across = leastOverlap(sizes, pilots, groups, -1);
    // The group that spreads over one fewer may be a larger or a smaller one (groups
    // change places in the flying order): the lesser bound of the two holds for both.
    const std::int64_t acrossRested =
        std::min(leastOverlap(sizes, pilots, groups, 0), leastOverlap(sizes, pilots, groups, groups - 1));
    const std::int64_t pairsOfRounds = static_cast<std::int64_t>(rounds) * (rounds - 1);
    const std::int64_t overlaps = (rounds * within + pairsOfRounds * across) / 2;
    bound.leastSumOfSquares = std::max(bound.evenSumOfSquares, overlaps);
    bound.leastSumOfSquaresWithRest = bound.leastSumOfSquares;
    if (groups >= 3) {
        const std::int64_t consecutive = 2 * static_cast<std::int64_t>(rounds - 1);
        bound.leastSumOfSquaresWithRest =
            std::max(bound.evenSumOfSquares, (rounds * within + (pairsOfRounds - consecutive) * across +
                                              consecutive * acrossRested) /
                                                 2);
    }
    // The least most meetings c: a code that may exist, and meetings of at most c whose
    // squares can still reach the overlaps' (the most they reach is c squared for as
    // many pairs as the meetings fill); for n groups of n meeting at most once, a net.
    while (bound.leastMostMeetings < rounds) {
        const int c = bound.leastMostMeetings;
        const std::int64_t filled = c == 0 ? 0 : bound.meetings / c;
        const std::int64_t rest = c == 0 ? 0 : bound.meetings % c;
        const bool squaresReach = c > 0 && filled * c * c + rest * rest >= bound.leastSumOfSquares;
        const bool square = sizes.front() == groups && sizes.back() == groups && pilots == groups * groups;
        if (squaresReach && codeMayExist(pilots, rounds, groups, rounds - c) &&
            (c != 1 || !square || netMayExist(groups, rounds))) {
            break;
        }
        ++bound.leastMostMeetings;
    }
    return bound;
}

std::vector<int> pairMeetings(int pilots, const std::vector<DrawRound>& rounds) {
    const auto n = static_cast<std::size_t>(pilots);
    std::vector<int> meetings(n * n, 0);
    for (const DrawRound& round : rounds) {
        for (const DrawGroup& group : round) {
            for (std::size_t i = 0; i < group.size(); ++i) {
                for (std::size_t j = i + 1; j < group.size(); ++j) {
                    const auto a = static_cast<std::size_t>(group[i]);
                    const auto b = static_cast<std::size_t>(group[j]);
                    ++meetings[a * n + b];
                    ++meetings[b * n + a];
                }
            }
        }
    }
    return meetings;
}

namespace {

bool teamMates(const DrawRequest& request, int a, int b) {
    if (a == b) {
        return false;  // a pilot in the last group of a round and the first of the next
    }
    const std::string& team = request.pilots[static_cast<std::size_t>(a)].team;
    return !team.empty() && team == request.pilots[static_cast<std::size_t>(b)].team;
}

int teamMatePairs(const DrawRequest& request, const DrawGroup& first, const DrawGroup& second, bool same) {
    int count = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        for (std::size_t j = same ? i + 1 : 0; j < second.size(); ++j) {
            count += teamMates(request, first[i], second[j]) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace

DrawQuality drawQuality(const DrawRequest& request, const Draw& draw) {
    DrawQuality quality;
    const int pilots = static_cast<int>(request.pilots.size());
    std::int64_t total = 0;
    std::vector<const DrawGroup*> flyingOrder;
    for (const DrawRound& round : draw.rounds) {
        for (const DrawGroup& group : round) {
            total += static_cast<std::int64_t>(group.size()) * (static_cast<std::int64_t>(group.size()) - 1) / 2;
            flyingOrder.push_back(&group);
        }
    }
    // The bound of the sizes when every round has the same (as every draw made here).
    std::vector<int> sizes;
    bool sameSizes = !draw.rounds.empty();
    for (const DrawRound& round : draw.rounds) {
        std::vector<int> here;
        for (const DrawGroup& group : round) {
            here.push_back(static_cast<int>(group.size()));
        }
        std::sort(here.rbegin(), here.rend());
        sameSizes = sameSizes && (sizes.empty() || here == sizes);
        sizes = here;
    }
    quality.bound = sameSizes ? meetingBound(pilots, sizes, static_cast<int>(draw.rounds.size()))
                              : meetingBound(pilots, total);

    const std::vector<int> meetings = pairMeetings(pilots, draw.rounds);
    quality.leastMeetings = pilots > 1 ? std::numeric_limits<int>::max() : 0;
    for (int a = 0; a < pilots; ++a) {
        for (int b = a + 1; b < pilots; ++b) {
            const int m = meetings[static_cast<std::size_t>(a * pilots + b)];
            quality.mostMeetings = std::max(quality.mostMeetings, m);
            quality.leastMeetings = std::min(quality.leastMeetings, m);
            quality.sumOfSquares += static_cast<std::int64_t>(m) * m;
            quality.neverMet += m == 0 ? 1 : 0;
        }
    }

    for (std::size_t k = 0; k < flyingOrder.size(); ++k) {
        quality.teamMatesTogether += teamMatePairs(request, *flyingOrder[k], *flyingOrder[k], true);
        if (k + 1 < flyingOrder.size()) {
            quality.teamMatesNext += teamMatePairs(request, *flyingOrder[k], *flyingOrder[k + 1], false);
        }
    }
    for (std::size_t r = 0; r + 1 < draw.rounds.size(); ++r) {
        const DrawRound& round = draw.rounds[r];
        const DrawRound& next = draw.rounds[r + 1];
        if (round.size() < 2 || next.empty()) {
            continue;
        }
        for (int pilot : round.back()) {
            quality.backToBack += std::count(next.front().begin(), next.front().end(), pilot) > 0 ? 1 : 0;
        }
    }
    return quality;
}

std::string qualitySummary(const DrawQuality& quality) {
    const std::int64_t least = quality.backToBack == 0 ? quality.bound.leastSumOfSquaresWithRest
                                                       : quality.bound.leastSumOfSquares;
    return "most " + std::to_string(quality.mostMeetings) + " (least possible " +
           std::to_string(quality.bound.leastMostMeetings) + "), sum of squares " +
           std::to_string(quality.sumOfSquares) + " (least " + std::to_string(least) + "), never met " +
           std::to_string(quality.neverMet) + " (least " + std::to_string(quality.bound.leastNeverMet) +
           "), team-mates together " + std::to_string(quality.teamMatesTogether) + ", in consecutive groups " +
           std::to_string(quality.teamMatesNext) + ", back to back " + std::to_string(quality.backToBack);
}

}  // namespace veltaro::draw
