// Recomputes the whole ranking of a large contest (150 pilots, 20 rounds of groups of
// 10, every task, penalties and a re-flight group a round) and prints how long it
// takes: the time from a changed score to the ranking shown again.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "veltaro/scoring/Ranking.h"

namespace {

using namespace veltaro::scoring;

ContestScores largeContest(int pilots, int rounds, int groupSize, std::mt19937& random) {
    ContestScores contest;
    for (int pilot = 1; pilot <= pilots; ++pilot) {
        contest.pilots.append({pilot, pilot % 7 == 0 ? QStringLiteral("Junior") : QString(),
                               QStringLiteral("T%1").arg(pilot % 30)});
    }
    const auto tasks = allTaskRules();
    std::vector<int> order(static_cast<std::size_t>(pilots));
    for (int r = 0; r < rounds; ++r) {
        const TaskRules& task = tasks[static_cast<std::size_t>(r) % tasks.size()];
        RoundScores round{task.id, false, {}};
        std::iota(order.begin(), order.end(), 1);
        std::ranges::shuffle(order, random);
        for (int g = 0; g * groupSize < pilots; ++g) {
            GroupScores group;
            group.name = QString(QChar(u'A' + g));
            for (int i = g * groupSize; i < std::min(pilots, (g + 1) * groupSize); ++i) {
                const int pilot = order[static_cast<std::size_t>(i)];
                group.pilots.append(pilot);
                PilotEntry entry{pilot, {}, {}, Verdict::Scored};
                const int launches = task.counting == Counting::Poker ? 3 : std::max(task.counted, 1);
                std::uniform_int_distribution<Tenths> time(0, task.workingSeconds * 10 / (launches + 1));
                for (int f = 0; f < launches; ++f) {
                    const Tenths flown = time(random);
                    entry.entry.flights.append({flown, task.counting == Counting::Poker ? std::max(flown, 1) : 0, false});
                }
                if (random() % 10 == 0) {
                    entry.penalties.append({PenaltyKind::SafetyArea, 100, 1, {}});
                }
                group.entries.append(entry);
            }
            round.groups.append(group);
        }
        GroupScores reflight = round.groups.front();
        reflight.name = QStringLiteral("R");
        reflight.reflight = true;
        reflight.reflyers = {reflight.pilots.front()};
        round.groups.append(reflight);
        contest.rounds.append(round);
    }
    return contest;
}

}  // namespace

int main(int argc, char* argv[]) {
    const int pilots = argc > 1 ? std::atoi(argv[1]) : 150;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 20;
    const int repeats = argc > 3 ? std::atoi(argv[3]) : 200;
    std::mt19937 random(20260516);
    const ContestScores contest = largeContest(pilots, rounds, 10, random);
    std::vector<double> milliseconds;
    Tenths winner = 0;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const Results results = rankContest(contest);
        const auto end = std::chrono::steady_clock::now();
        winner = results.final.front().total;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::ranges::sort(milliseconds);
    const auto at = [&milliseconds](double share) {
        return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(share * milliseconds.size()))];
    };
    std::printf("ranking of %d pilots x %d rounds, %d times: min %.2f ms, median %.2f ms, p99 %.2f ms, "
                "max %.2f ms (winner %d.%d points)\n",
                pilots, rounds, repeats, milliseconds.front(), at(0.5), at(0.99), milliseconds.back(), winner / 10,
                winner % 10);
    const bool met = at(0.99) < 10.0;
    std::printf("target p99 < 10 ms: %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
