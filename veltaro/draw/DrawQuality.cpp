#include "veltaro/draw/DrawQuality.h"

#include <algorithm>
#include <limits>

namespace veltaro::draw {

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
    bound.leastSumOfSquares = (bound.pairs - over) * even * even + over * (even + 1) * (even + 1);
    bound.leastNeverMet = std::max<std::int64_t>(0, bound.pairs - meetings);
    return bound;
}

MeetingBound meetingBound(int pilots, const std::vector<int>& sizes, int rounds) {
    std::int64_t perRound = 0;
    for (int size : sizes) {
        perRound += static_cast<std::int64_t>(size) * (size - 1) / 2;
    }
    return meetingBound(pilots, perRound * rounds);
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
    quality.bound = meetingBound(pilots, total);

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

}  // namespace veltaro::draw
