#pragma once

#include <cstdint>
#include <vector>

#include "veltaro/draw/Draw.h"

namespace veltaro::draw {

// The best any draw can do: its M = sum of C(s, 2) pair meetings, over all groups of all
// rounds, spread over the C(N, 2) pairs so that each pair meets floor(M / C(N, 2)) or
// ceil(M / C(N, 2)) times, which is also the least sum of squared meetings.
struct MeetingBound {
    std::int64_t meetings = 0;
    std::int64_t pairs = 0;
    int floor = 0;
    int ceiling = 0;
    std::int64_t leastSumOfSquares = 0;
    // Pairs that must go without meeting when there are fewer meetings than pairs.
    std::int64_t leastNeverMet = 0;
};

MeetingBound meetingBound(int pilots, std::int64_t meetings);
// For rounds drawn into groups of these sizes each.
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

}  // namespace veltaro::draw
