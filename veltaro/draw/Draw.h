#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace veltaro::draw {

// The draw of a contest's rounds into groups. Hard rules, always kept: as few groups
// as the largest group allows, sizes in a round differing by at most one (F3K.9.1), no
// two pilots on one fixed frequency in a group (F3K.2.5), no group flying again as it
// flew in an earlier round (F3K.9.1). Then, as far as possible and in this order:
// team-mates apart, team-mates not in consecutive groups (CIAM C.16.2.6), no pilot in
// the last group of a round and the first of the next, and pair meetings as even as
// possible (least sum of squared meetings).

struct DrawPilot {
    // For messages only.
    std::string name;
    // Empty for no team.
    std::string team;
    // Empty, "2.4..." (2.4 GHz), "SS", "DSSS" or "FHSS" for spread spectrum; any other
    // text is a fixed frequency, compared without spaces, letter case, a closing "MHz"
    // or a number's trailing zeros, with a comma read as a point ("35,10 MHz" is 35.1).
    std::string frequency;
};

struct DrawRequest {
    std::vector<DrawPilot> pilots;
    int rounds = 1;
    int largestGroup = 10;
    std::uint64_t seed = 0;
    // With overlapping preparation a pilot who flies the last group of a round cannot
    // prepare for the first of the next. Without it the perfect draws become possible
    // (in them every group of one round meets every group of the next).
    bool restAcrossRounds = true;
    // The first rounds as flown, kept as given (a draw made again during the day): each
    // flies every pilot once, in the groups the request makes. They count for the
    // meetings and the rules; the rounds after them are drawn.
    std::vector<std::vector<std::vector<int>>> fixedRounds;
};

inline constexpr int kMostDrawPilots = 999;
inline constexpr int kMostDrawRounds = 99;

// A round's groups in flying order, each the pilots' indices in the request.
using DrawGroup = std::vector<int>;
using DrawRound = std::vector<DrawGroup>;

struct Draw {
    std::vector<DrawRound> rounds;
    std::uint64_t seed = 0;
    // How it was made, to be written with it so that it can be shown fair.
    std::string method;
    // Rules the request bends ("F3K.9.1: ..."), kept with the draw.
    std::vector<std::string> warnings;
};

struct DrawOutcome {
    std::optional<Draw> draw;
    // Otherwise why no draw can be made and what would make one possible.
    std::string problem;
    bool ok() const { return draw.has_value(); }
};

DrawOutcome makeDraw(const DrawRequest& request);

// The sizes of one round's groups: as few as the largest group allows, the larger
// first, differing by at most one.
std::vector<int> groupSizes(int pilots, int largestGroup);

// The fixed frequency as compared, or empty for spread spectrum.
std::string fixedFrequency(const std::string& frequency);

// The hard rules the draw breaks, in words; empty when it keeps them all.
std::vector<std::string> hardRuleBreaks(const DrawRequest& request, const Draw& draw);

}  // namespace veltaro::draw
