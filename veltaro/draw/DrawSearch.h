#pragma once

#include <cstdint>
#include <vector>

#include "veltaro/draw/Draw.h"
#include "veltaro/draw/DrawRandom.h"

namespace veltaro::draw {

// The draw as the search sees it: pilots by index, teams and fixed frequencies as small
// ids (-1 for none), the same group sizes every round.
struct SearchProblem {
    int pilots = 0;
    int rounds = 0;
    std::vector<int> sizes;
    std::vector<int> team;
    std::vector<int> frequency;
    int teams = 0;
    int frequencies = 0;
    bool restAcrossRounds = true;
    // The least sum of squared meetings: the search stops when it gets there with
    // nothing else to mend.
    std::int64_t leastSumOfSquares = 0;
};

// Simulated annealing of swaps of two pilots of one round between their groups, from a
// start that keeps the frequencies apart; a swap that would put two pilots of one
// frequency together is never made, so the sizes and frequencies hold throughout. The
// cost is compared in the order of the rules (groups flown before, team-mates together,
// team-mates in consecutive groups, pilots back to back across a round's end, then the
// sum of squared pair meetings): a swap that worsens an earlier part is refused, one
// that mends it is made, and only the last is annealed. Returns the best draw seen.
std::vector<DrawRound> anneal(const SearchProblem& problem, const std::vector<DrawRound>& start,
                              std::int64_t moves, DrawRandom& random);

}  // namespace veltaro::draw
