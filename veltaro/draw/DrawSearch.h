#pragma once

#include <cstdint>
#include <string>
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
    // The first rounds, flown already: the search keeps them as they start.
    int fixedRounds = 0;
    // The first rounds whose groups the search keeps (a plane's, on which no pair meets
    // twice): only their flying order may change. At least fixedRounds.
    int keptGroups = 0;
    // The least sum of squared meetings: the search stops when it gets there with
    // nothing else to mend.
    std::int64_t leastSumOfSquares = 0;
    // The least most meetings of a pair any draw can reach: a pair over it costs more.
    int leastMostMeetings = 0;
};

// With q groups, q a prime power, of at most q pilots, the parallel classes of the
// affine plane of order q as the first rounds: two lines of different classes share a
// point at most, so every pair of pilots meets at most once. On the whole plane (q
// groups of q) there are q + 1 classes; otherwise the pilots fill the first columns of
// the plane, pilots of one column never meet, and the q classes that cross the columns
// make q rounds. The pilots are placed on the points so that those of one fixed
// frequency, and then team-mates, share no line of a class flown (a column, or the
// lines of a class left over). Empty where there is no such plane, or no placement
// keeps the frequencies apart.
struct PlaneStart {
    std::vector<DrawRound> rounds;
    // For the draw's method: "affine plane of order 11", "field of order 16".
    std::string name;
    // Whether no team-mates share a group in them.
    bool teamsApart = false;
};
PlaneStart planeRounds(const SearchProblem& problem, DrawRandom& random);

// Simulated annealing of swaps of two pilots of one round between their groups, and of
// exchanges of two groups of a round in the flying order, from a start that keeps the
// frequencies apart; a swap that would put two pilots of one frequency together is
// never made, so the sizes and frequencies hold throughout. A group flown again is
// never made and always mended; the other parts (team-mates together, team-mates in
// consecutive groups, pilots back to back across a round's end, then the spread of the
// pair meetings) are weighed so that an earlier one outweighs what a swap can change
// in the later ones. Returns the best draw seen, compared in that order.
std::vector<DrawRound> anneal(const SearchProblem& problem, const std::vector<DrawRound>& start,
                              std::int64_t moves, DrawRandom& random);

}  // namespace veltaro::draw
