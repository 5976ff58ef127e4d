#include "veltaro/draw/Draw.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "veltaro/draw/DrawQuality.h"
#include "veltaro/draw/DrawSearch.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::draw {
namespace {

constexpr int kLeastGroup = 5;  // F3K.9.1
constexpr const char* kMethodVersion = "veltaro-draw 3";
// Swaps tried per pilot and round, and at least, so that a small contest is searched
// well too (it is quick anyway).
constexpr std::int64_t kMovesPerPilotRound = 2500;
constexpr std::int64_t kLeastMoves = 400000;
// And at most, so that the largest contest is drawn in seconds.
constexpr std::int64_t kMostMoves = 20000000;
// A small contest (pilots times rounds at most this) is drawn this many times from
// different starts, and the best kept: it is quick, and its search more often ends in
// a valley that another start would have missed.
constexpr int kSmallContest = 400;
constexpr int kSmallContestAttempts = 4;

// A refusal or a warning from the catalogue, in the language the program speaks, as the
// draw's texts are kept (UTF-8).
std::string said(const QString& words) {
    return words.toStdString();
}

// Small ids for the keys that two pilots or more share; -1 for the others, which no
// rule can bring together.
std::vector<int> idsOf(const std::vector<std::string>& keys, int& distinct) {
    std::map<std::string, int> uses;
    for (const std::string& key : keys) {
        ++uses[key];
    }
    std::map<std::string, int> ids;
    std::vector<int> result;
    for (const std::string& key : keys) {
        const bool shared = !key.empty() && uses[key] > 1;
        result.push_back(shared ? ids.emplace(key, static_cast<int>(ids.size())).first->second : -1);
    }
    distinct = static_cast<int>(ids.size());
    return result;
}

// The pilots on each fixed frequency.
std::map<std::string, std::vector<int>> frequencyClasses(const DrawRequest& request) {
    std::map<std::string, std::vector<int>> classes;
    for (std::size_t i = 0; i < request.pilots.size(); ++i) {
        const std::string fixed = fixedFrequency(request.pilots[i].frequency);
        if (!fixed.empty()) {
            classes[fixed].push_back(static_cast<int>(i));
        }
    }
    return classes;
}

// Why no draw can be made, and what would make one; empty when one can.
std::string problemOf(const DrawRequest& request) {
    const int pilots = static_cast<int>(request.pilots.size());
    if (request.rounds < 1 || request.rounds > kMostDrawRounds) {
        return said(texts::drawRoundsOutOfRange(kMostDrawRounds, request.rounds));
    }
    if (pilots > kMostDrawPilots) {
        return said(texts::drawTooManyPilots(kMostDrawPilots, pilots));
    }
    if (pilots < kLeastGroup) {
        return said(texts::drawTooFewPilots(pilots, kLeastGroup - pilots));
    }
    if (request.largestGroup < 1) {
        return said(texts::drawLargestGroupTooSmall(request.largestGroup));
    }
    const std::vector<int> sizes = groupSizes(pilots, request.largestGroup);
    const int groups = static_cast<int>(sizes.size());
    for (const auto& [frequency, onIt] : frequencyClasses(request)) {
        const int count = static_cast<int>(onIt.size());
        if (count <= groups) {
            continue;
        }
        std::string names;
        for (int pilot : onIt) {
            names += (names.empty() ? "" : ", ") + request.pilots[static_cast<std::size_t>(pilot)].name;
        }
        // The largest group that still makes a group for each of them.
        const int largest = (pilots - 1) / (count - 1);
        return said(texts::drawSharedFrequency(count, QString::fromStdString(frequency),
                                               QString::fromStdString(names), pilots, sizes, largest,
                                               groupSizes(pilots, largest), count - groups));
    }
    if (!request.fixedRounds.empty()) {
        if (static_cast<int>(request.fixedRounds.size()) >= request.rounds) {
            return said(texts::drawNoRoundLeft(request.rounds, qsizetype(request.fixedRounds.size())));
        }
        DrawRequest kept = request;
        kept.rounds = static_cast<int>(request.fixedRounds.size());
        kept.fixedRounds.clear();
        Draw fixed;
        fixed.rounds = request.fixedRounds;
        if (const std::vector<std::string> breaks = hardRuleBreaks(kept, fixed); !breaks.empty()) {
            return said(texts::drawKeptRoundsBreak(QString::fromStdString(breaks.front())));
        }
    }
    return {};
}

// The rules the request bends, each naming the rule and what would keep it.
std::vector<std::string> warningsOf(const DrawRequest& request, const std::vector<int>& sizes) {
    std::vector<std::string> warnings;
    const int pilots = static_cast<int>(request.pilots.size());
    if (sizes.back() < kLeastGroup) {
        const int most = pilots / kLeastGroup;
        warnings.push_back(said(texts::drawGroupsUnderFive(
            pilots, request.largestGroup, sizes, groupSizes(pilots, (pilots + most - 1) / most).front())));
    }
    if (sizes.size() == 1 && request.rounds > 1) {
        warnings.push_back(said(texts::drawOneGroup(pilots, request.largestGroup,
                                                    pilots >= 2 * kLeastGroup ? (pilots + 1) / 2 : 0)));
    }
    return warnings;
}

std::vector<int> everyPilot(int pilots) {
    std::vector<int> all(static_cast<std::size_t>(pilots));
    for (int i = 0; i < pilots; ++i) {
        all[static_cast<std::size_t>(i)] = i;
    }
    return all;
}

// How many pilots fly on each fixed frequency.
std::vector<int> frequencyClassSizes(const SearchProblem& problem) {
    std::vector<int> sizes(static_cast<std::size_t>(problem.frequencies), 0);
    for (int f : problem.frequency) {
        if (f >= 0) {
            ++sizes[static_cast<std::size_t>(f)];
        }
    }
    return sizes;
}

// A round drawn pilot by pilot: frequencies spread first (the largest classes first),
// each pilot into the group with room that the rules' order prefers: no team-mate in
// it, none in the groups beside it (the round before's last, for the first), not flown
// in the round before's last group when this is the first, and the fewest pilots met
// so far. Empty when the greedy choice paints itself into a corner with the
// frequencies.
DrawRound greedyRound(const SearchProblem& problem, const std::vector<int>& meetings, const DrawRound* before,
                      DrawRandom& random) {
    const int groups = static_cast<int>(problem.sizes.size());
    const std::vector<int> classSize = frequencyClassSizes(problem);
    std::vector<int> order = everyPilot(problem.pilots);
    random.shuffle(order);
    auto weight = [&](int pilot) {
        const int f = problem.frequency[static_cast<std::size_t>(pilot)];
        return f < 0 ? 0 : classSize[static_cast<std::size_t>(f)];
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight(a) > weight(b); });
    auto mate = [&](int a, int b) {
        const int t = problem.team[static_cast<std::size_t>(a)];
        return t >= 0 && problem.team[static_cast<std::size_t>(b)] == t ? 1 : 0;
    };

    DrawRound round(static_cast<std::size_t>(groups));
    for (int pilot : order) {
        const int f = problem.frequency[static_cast<std::size_t>(pilot)];
        using Score = std::tuple<int, int, int, std::int64_t, int>;
        std::optional<Score> bestScore;
        int bestGroup = -1;
        for (int j = 0; j < groups; ++j) {
            const DrawGroup& group = round[static_cast<std::size_t>(j)];
            if (static_cast<int>(group.size()) >= problem.sizes[static_cast<std::size_t>(j)]) {
                continue;
            }
            const bool clash = std::any_of(group.begin(), group.end(), [&](int other) {
                return f >= 0 && problem.frequency[static_cast<std::size_t>(other)] == f;
            });
            if (clash) {
                continue;
            }
            int mates = 0;
            std::int64_t met = 0;
            for (int other : group) {
                mates += mate(pilot, other);
                met += meetings[static_cast<std::size_t>(pilot * problem.pilots + other)];
            }
            const DrawGroup* beside[] = {j > 0 ? &round[static_cast<std::size_t>(j - 1)]
                                               : before != nullptr ? &before->back() : nullptr,
                                         j + 1 < groups ? &round[static_cast<std::size_t>(j + 1)] : nullptr};
            int matesBeside = 0;
            for (const DrawGroup* next : beside) {
                for (int other : next != nullptr ? *next : DrawGroup{}) {
                    matesBeside += mate(pilot, other);
                }
            }
            const bool backToBack = problem.restAcrossRounds && j == 0 && before != nullptr &&
                                    std::count(before->back().begin(), before->back().end(), pilot) > 0;
            const Score score{mates, matesBeside, backToBack ? 1 : 0, met, random.below(1024)};
            if (!bestScore || score < *bestScore) {
                bestScore = score;
                bestGroup = j;
            }
        }
        if (bestGroup < 0) {
            return {};
        }
        round[static_cast<std::size_t>(bestGroup)].push_back(pilot);
    }
    return round;
}

// A round that always keeps the frequencies apart: the pilots by frequency class, the
// largest first, dealt to the groups in turn, so that a class of at most as many pilots
// as groups lands in as many groups.
DrawRound dealtRound(const SearchProblem& problem, DrawRandom& random) {
    std::vector<int> order = everyPilot(problem.pilots);
    random.shuffle(order);
    const std::vector<int> classSize = frequencyClassSizes(problem);
    auto key = [&](int pilot) {
        const int f = problem.frequency[static_cast<std::size_t>(pilot)];
        return f < 0 ? std::pair(0, -1) : std::pair(classSize[static_cast<std::size_t>(f)], f);
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) > key(b); });
    DrawRound round(problem.sizes.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        round[i % round.size()].push_back(order[i]);
    }
    return round;
}

void addMeetings(const DrawRound& round, int pilots, std::vector<int>& meetings) {
    for (const DrawGroup& group : round) {
        for (int a : group) {
            for (int b : group) {
                meetings[static_cast<std::size_t>(a * pilots + b)] += a == b ? 0 : 1;
            }
        }
    }
}

// The rounds the search starts from: the affine plane's where there is one, the others
// drawn greedily; with `kept` the first rounds whose groups the search should keep (the
// plane's, when its placement keeps the team-mates apart too).
std::vector<DrawRound> startRounds(const SearchProblem& problem, const std::vector<DrawRound>& fixed,
                                   DrawRandom& random, std::string& method, int& kept) {
    std::vector<DrawRound> start = fixed;
    method = fixed.empty() ? "greedy start" : "the first " + std::to_string(fixed.size()) + " kept, greedy start";
    kept = static_cast<int>(fixed.size());
    if (fixed.empty()) {
        if (PlaneStart plane = planeRounds(problem, random); !plane.rounds.empty()) {
            start = std::move(plane.rounds);
            kept = plane.teamsApart ? static_cast<int>(start.size()) : 0;
            method = plane.name;
        }
    }
    std::vector<int> meetings(static_cast<std::size_t>(problem.pilots * problem.pilots), 0);
    for (const DrawRound& round : start) {
        addMeetings(round, problem.pilots, meetings);
    }
    while (static_cast<int>(start.size()) < problem.rounds) {
        DrawRound round = greedyRound(problem, meetings, start.empty() ? nullptr : &start.back(), random);
        if (round.empty()) {
            round = dealtRound(problem, random);
        }
        addMeetings(round, problem.pilots, meetings);
        start.push_back(std::move(round));
    }
    return start;
}

// Draws compared in the rules' order, for the best of several attempts.
using DrawScore = std::tuple<int, int, int, int, std::int64_t>;

DrawScore scoreOf(const DrawRequest& request, const SearchProblem& problem, const Draw& draw) {
    const DrawQuality q = drawQuality(request, draw);
    return {q.teamMatesTogether, q.teamMatesNext, problem.restAcrossRounds ? q.backToBack : 0, q.mostMeetings,
            q.sumOfSquares};
}

std::string withoutSpaces(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            plain += c == ',' ? '.' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return plain;
}

}  // namespace

std::vector<int> groupSizes(int pilots, int largestGroup) {
    if (pilots <= 0 || largestGroup <= 0) {
        return {};
    }
    const int groups = (pilots + largestGroup - 1) / largestGroup;
    std::vector<int> sizes(static_cast<std::size_t>(groups), pilots / groups);
    for (int j = 0; j < pilots % groups; ++j) {
        ++sizes[static_cast<std::size_t>(j)];
    }
    return sizes;
}

std::string fixedFrequency(const std::string& frequency) {
    std::string plain = withoutSpaces(frequency);
    if (plain.size() > 3 && plain.compare(plain.size() - 3, 3, "mhz") == 0) {
        plain.resize(plain.size() - 3);
    }
    // 35.10 and 35.100 are one frequency.
    const std::size_t point = plain.find('.');
    const bool number = !plain.empty() && plain.find_first_not_of("0123456789.") == std::string::npos &&
                        point != std::string::npos && plain.find('.', point + 1) == std::string::npos;
    if (number) {
        while (plain.back() == '0') {
            plain.pop_back();
        }
        if (plain.back() == '.') {
            plain.pop_back();
        }
    }
    const bool spreadSpectrum = plain.empty() || plain.rfind("2.4", 0) == 0 || plain == "ss" || plain == "dsss" ||
                                plain == "fhss";
    return spreadSpectrum ? std::string() : plain;
}

DrawOutcome makeDraw(const DrawRequest& request) {
    DrawOutcome outcome;
    outcome.problem = problemOf(request);
    if (!outcome.problem.empty()) {
        return outcome;
    }
    const int pilots = static_cast<int>(request.pilots.size());
    SearchProblem problem;
    problem.pilots = pilots;
    problem.rounds = request.rounds;
    problem.sizes = groupSizes(pilots, request.largestGroup);
    // With two groups the rest would leave the first group of a round only the pilots
    // of the first group before: every round would fly as the one before.
    problem.restAcrossRounds = request.restAcrossRounds && problem.sizes.size() >= 3;
    const MeetingBound bound = meetingBound(pilots, problem.sizes, request.rounds);
    problem.leastSumOfSquares =
        problem.restAcrossRounds ? bound.leastSumOfSquaresWithRest : bound.leastSumOfSquares;
    problem.leastMostMeetings = bound.leastMostMeetings;
    problem.fixedRounds = static_cast<int>(request.fixedRounds.size());
    std::vector<std::string> teams;
    std::vector<std::string> frequencies;
    for (const DrawPilot& pilot : request.pilots) {
        teams.push_back(pilot.team);
        frequencies.push_back(fixedFrequency(pilot.frequency));
    }
    problem.team = idsOf(teams, problem.teams);
    problem.frequency = idsOf(frequencies, problem.frequencies);

    DrawRandom random(request.seed);
    const std::int64_t moves = std::clamp(kMovesPerPilotRound * pilots * static_cast<std::int64_t>(request.rounds),
                                          kLeastMoves, kMostMoves);
    const int attempts = pilots * request.rounds <= kSmallContest ? kSmallContestAttempts : 1;
    Draw draw;
    std::optional<DrawScore> best;
    std::string startMethod;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::string method;
        SearchProblem started = problem;
        std::vector<DrawRound> start = startRounds(problem, request.fixedRounds, random, method, started.keptGroups);
        std::vector<DrawRound> rounds = anneal(started, start, moves, random);
        draw.rounds.swap(rounds);
        const DrawScore score = scoreOf(request, problem, draw);
        if (!best || score < *best) {
            best = score;
            startMethod = method;
        } else {
            draw.rounds.swap(rounds);
        }
    }
    draw.seed = request.seed;
    draw.method = std::string(kMethodVersion) + ": " + startMethod + ", then simulated annealing of pilot swaps" +
                  (attempts > 1 ? ", the best of " + std::to_string(attempts) : std::string());
    draw.warnings = warningsOf(request, problem.sizes);

    const std::vector<std::string> breaks = hardRuleBreaks(request, draw);
    if (!breaks.empty()) {
        outcome.problem = said(texts::drawNotFound(QString::fromStdString(breaks.front())));
        return outcome;
    }
    outcome.draw = std::move(draw);
    return outcome;
}

std::vector<std::string> hardRuleBreaks(const DrawRequest& request, const Draw& draw) {
    std::vector<std::string> breaks;
    const int pilots = static_cast<int>(request.pilots.size());
    const std::vector<int> sizes = groupSizes(pilots, request.largestGroup);
    if (static_cast<int>(draw.rounds.size()) != request.rounds) {
        breaks.push_back(said(texts::drawRoundsDrawn(qsizetype(draw.rounds.size()), request.rounds)));
    }
    std::set<std::vector<int>> flown;
    for (std::size_t r = 0; r < draw.rounds.size(); ++r) {
        const DrawRound& round = draw.rounds[r];
        const auto where = qsizetype(r + 1);
        std::vector<int> sizesHere;
        std::vector<int> times(static_cast<std::size_t>(pilots), 0);
        for (std::size_t j = 0; j < round.size(); ++j) {
            std::vector<int> members = round[j];
            sizesHere.push_back(static_cast<int>(members.size()));
            std::map<std::string, int> onFrequency;
            for (int pilot : members) {
                if (pilot < 0 || pilot >= pilots) {
                    breaks.push_back(said(texts::drawPilotNotEntered(where)));
                    return breaks;
                }
                ++times[static_cast<std::size_t>(pilot)];
                const std::string fixed = fixedFrequency(request.pilots[static_cast<std::size_t>(pilot)].frequency);
                if (!fixed.empty() && ++onFrequency[fixed] == 2) {
                    breaks.push_back(
                        said(texts::drawTwoOnFrequency(where, qsizetype(j + 1), QString::fromStdString(fixed))));
                }
            }
            std::sort(members.begin(), members.end());
            if (round.size() > 1 && !flown.insert(members).second) {
                breaks.push_back(said(texts::drawGroupFlownBefore(where, qsizetype(j + 1))));
            }
        }
        std::sort(sizesHere.rbegin(), sizesHere.rend());
        if (sizesHere != sizes) {
            breaks.push_back(said(texts::drawSizesNotDrawn(where, sizes)));
        }
        if (std::any_of(times.begin(), times.end(), [](int t) { return t != 1; })) {
            breaks.push_back(said(texts::drawPilotNotOnce(where)));
        }
    }
    return breaks;
}

}  // namespace veltaro::draw
