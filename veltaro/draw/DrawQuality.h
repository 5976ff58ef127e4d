#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "veltaro/draw/Draw.h"

namespace veltaro::draw {

// The best any draw can do. Its M = sum of C(s, 2) pair meetings, over all groups of all
// rounds, spread over the C(N, 2) pairs so that each pair meets floor(M / C(N, 2)) or
// ceil(M / C(N, 2)) times: the even spread.
//
// With the rounds' group sizes known, two tighter bounds. The overlaps: the sum over
// pairs of their meetings squared is the sum over pairs of rounds (r, r') of the pairs
// together in both, which is, for each group g of r and h of r', C(n_gh, 2) with n_gh
// the pilots in both; each group of r spreads its pilots over the groups of r' at best
// evenly. With the rest across a round's end, the last group of a round has no pilot in
// the first of the next, so there it spreads over one group fewer. And the most
// meetings: a pilot's groups round by round are a word of R letters from an alphabet
// of G groups, and pilots who meet at most c times are words at Hamming distance
// R - c or more, so N is at most what the sphere-packing (Hamming) and Singleton bounds
// allow such a code; nor can meetings of at most c reach the overlaps' sum of squares;
// nor, for n groups of n pilots, can every pair meet at most once where no net of
// order n and degree R exists (no plane of order 10, no two orthogonal Latin squares
// of order 6).
struct MeetingBound {
    std::int64_t meetings = 0;
    std::int64_t pairs = 0;
    int floor = 0;
    int ceiling = 0;
    // The even spread's sum of squares.
    std::int64_t evenSumOfSquares = 0;
    // The tightest of the above: the even spread's, or the overlaps'.
    std::int64_t leastSumOfSquares = 0;
    // The same for a draw that keeps the rest across a round's end (three groups or more).
    std::int64_t leastSumOfSquaresWithRest = 0;
    // The ceiling, or more where the codes' bounds rule it out.
    int leastMostMeetings = 0;
    // Pairs that must go without meeting when there are fewer meetings than pairs.
    std::int64_t leastNeverMet = 0;
};

// From the meetings alone: the even spread.
MeetingBound meetingBound(int pilots, std::int64_t meetings);
// For rounds drawn into groups of these sizes each, in flying order.
MeetingBound meetingBound(int pilots, const std::vector<int>& sizes, int rounds);

struct DrawQuality {
    MeetingBound bound;
    int mostMeetings = 0;
    int leastMeetings = 0;
    std::int64_t sumOfSquares = 0;
    std::int64_t neverMet = 0;
    // Pairs of team-mates in one group; pairs of team-mates in consecutive groups (in
    // flying order, across a round's end too); pilots who fly the last group of a round
    // and the first of the next.
    int teamMatesTogether = 0;
    int teamMatesNext = 0;
    int backToBack = 0;
};

// The pair-meeting counts, as a symmetric N x N table in one row after another.
std::vector<int> pairMeetings(int pilots, const std::vector<DrawRound>& rounds);

DrawQuality drawQuality(const DrawRequest& request, const Draw& draw);

// The quality in one line, to be kept with the draw: "most 2 (least possible 2), sum of
// squares 1260 (least 1250), never met 0 (least 0), team-mates together 0, in
// consecutive groups 0, back to back 0".
std::string qualitySummary(const DrawQuality& quality);

}  // namespace veltaro::draw
