// The draw against its lower bound, and against the best of 100 random draws (what the
// contest programs in use do), for fields from 12 to 150 pilots and 5 to 15 rounds; and
// the perfect draws of the planes and the field (every pair meeting at most once, at
// the bound). Prints a Markdown table.
//
//   draw-bench [--largest-group S] [--seed N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "veltaro/draw/Draw.h"
#include "veltaro/draw/DrawQuality.h"
#include "veltaro/draw/DrawRandom.h"

namespace {

using namespace veltaro::draw;

constexpr int kRandomDraws = 100;

struct Case {
    int pilots;
    int rounds;
    int largestGroup;
    bool restAcrossRounds;
    // One of the draws that meet the bound (not counted in the table's averages).
    bool perfect = false;
};

DrawRequest requestFor(const Case& c, std::uint64_t seed) {
    DrawRequest request;
    request.pilots.resize(static_cast<std::size_t>(c.pilots));
    request.rounds = c.rounds;
    request.largestGroup = c.largestGroup;
    request.seed = seed;
    request.restAcrossRounds = c.restAcrossRounds;
    return request;
}

// Each round's pilots shuffled and cut into the groups' sizes.
Draw randomDraw(const DrawRequest& request, DrawRandom& random) {
    const std::vector<int> sizes = groupSizes(static_cast<int>(request.pilots.size()), request.largestGroup);
    std::vector<int> order(request.pilots.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    Draw draw;
    for (int r = 0; r < request.rounds; ++r) {
        random.shuffle(order);
        DrawRound round;
        std::size_t next = 0;
        for (int size : sizes) {
            round.emplace_back(order.begin() + static_cast<long>(next), order.begin() + static_cast<long>(next + size));
            next += static_cast<std::size_t>(size);
        }
        draw.rounds.push_back(std::move(round));
    }
    return draw;
}

// How far over the least sum of squares a draw is, in per cent.
double overLeast(const DrawQuality& q, std::int64_t least) {
    return 100.0 * static_cast<double>(q.sumOfSquares - least) / static_cast<double>(least);
}

// The least a draw that keeps the rules asked for can reach.
std::int64_t leastFor(const DrawRequest& request, const DrawQuality& q) {
    return request.restAcrossRounds ? q.bound.leastSumOfSquaresWithRest : q.bound.leastSumOfSquares;
}

bool better(const DrawQuality& a, const DrawQuality& b) {
    return std::pair(a.sumOfSquares, a.mostMeetings) < std::pair(b.sumOfSquares, b.mostMeetings);
}

}  // namespace

int main(int argc, char** argv) {
    int largestGroup = 10;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--largest-group") == 0) {
            largestGroup = std::atoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--seed") == 0) {
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        } else {
            std::fprintf(stderr, "usage: draw-bench [--largest-group S] [--seed N]\n");
            return 2;
        }
    }
    std::vector<Case> cases;
    for (int pilots : {12, 25, 30, 40, 49, 64, 100, 150}) {
        for (int rounds : {5, 10, 15}) {
            cases.push_back({pilots, rounds, largestGroup, true});
        }
    }
    // The affine planes (without the rest, which a whole plane cannot keep), a part of
    // one, and the field of 16 elements.
    cases.push_back({25, 6, 5, false, true});
    cases.push_back({49, 8, 7, false, true});
    cases.push_back({64, 9, 8, false, true});
    cases.push_back({110, 11, 10, true, true});
    cases.push_back({150, 7, 10, true, true});

    std::printf("| pilots | rounds | groups | most (ceiling, least) | sum of squares (even, least) | over even | over least "
                "| never met (least) | random: most | random: sum of squares | random: never met | ms "
                "| without the rest: most, over least |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    double overSum = 0;
    double overEvenSum = 0;
    int counted = 0;
    int reached = 0;
    int reachedLeast = 0;
    int perfect = 0;
    int perfectCases = 0;
    double largestMs = 0;
    for (const Case& c : cases) {
        const DrawRequest request = requestFor(c, seed);
        const auto began = std::chrono::steady_clock::now();
        const DrawOutcome outcome = makeDraw(request);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
        if (!outcome.ok()) {
            std::printf("| %d | %d | %s |\n", c.pilots, c.rounds, outcome.problem.c_str());
            continue;
        }
        const DrawQuality q = drawQuality(request, *outcome.draw);
        DrawRandom random(seed);
        DrawQuality bestRandom = drawQuality(request, randomDraw(request, random));
        for (int i = 1; i < kRandomDraws; ++i) {
            const DrawQuality tried = drawQuality(request, randomDraw(request, random));
            bestRandom = better(tried, bestRandom) ? tried : bestRandom;
        }
        const double over = overLeast(q, leastFor(request, q));
        const double overEven = overLeast(q, q.bound.evenSumOfSquares);
        // The price of the rest across a round's end, which comes before the spread.
        std::string withoutRest = "-";
        if (c.restAcrossRounds) {
            DrawRequest free = request;
            free.restAcrossRounds = false;
            const DrawQuality f = drawQuality(free, *makeDraw(free).draw);
            char text[64];
            std::snprintf(text, sizeof text, "%d, %.2f %%", f.mostMeetings, overLeast(f, leastFor(free, f)));
            withoutRest = text;
        }
        if (c.perfect) {
            ++perfectCases;
            perfect += q.sumOfSquares == leastFor(request, q) && q.mostMeetings == q.bound.ceiling ? 1 : 0;
        } else {
            ++counted;
            overSum += over;
            overEvenSum += overEven;
            reached += q.mostMeetings == q.bound.ceiling ? 1 : 0;
            reachedLeast += q.mostMeetings == q.bound.leastMostMeetings ? 1 : 0;
            largestMs = c.pilots == 150 && c.rounds == 15 ? ms : largestMs;
        }
        const std::vector<int> sizes = groupSizes(c.pilots, c.largestGroup);
        std::string groups = std::to_string(sizes.size()) + " of " + std::to_string(sizes.back());
        if (sizes.front() != sizes.back()) {
            groups += "-" + std::to_string(sizes.front());
        }
        std::printf("| %d | %d%s | %s | %d (%d, %d) | %lld (%lld, %lld) | %.2f %% | %.2f %% | %lld (%lld) | %d | %lld "
                    "| %lld | %.0f | %s |\n",
                    c.pilots, c.rounds, c.restAcrossRounds ? "" : " (no rest)", groups.c_str(), q.mostMeetings,
                    q.bound.ceiling, q.bound.leastMostMeetings, static_cast<long long>(q.sumOfSquares),
                    static_cast<long long>(q.bound.evenSumOfSquares), static_cast<long long>(leastFor(request, q)),
                    overEven, over, static_cast<long long>(q.neverMet),
                    static_cast<long long>(q.bound.leastNeverMet), bestRandom.mostMeetings,
                    static_cast<long long>(bestRandom.sumOfSquares), static_cast<long long>(bestRandom.neverMet),
                    ms, withoutRest.c_str());
    }
    const auto count = static_cast<double>(std::max(1, counted));
    std::printf("\nOf the %d fields: most meetings at the even spread's ceiling in %d, at the least most in %d; sum "
                "of squares over the even spread's: %.2f %%, over the least: %.2f %% on average; 150 pilots for 15 "
                "rounds drawn in %.0f ms. Perfect draws: %d of %d.\n",
                counted, reached, reachedLeast, overEvenSum / count, overSum / count, largestMs, perfect, perfectCases);
    return 0;
}
