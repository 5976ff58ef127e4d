/*
 * Holds the scoring rules of the F3K task variants in one table and applies them to a pilot's
 * flights. A caller looks up a variant with taskRules, passes the typed entry through checkEntry,
 * and only then asks for countedFlights or taskScore, which return plain values and report no
 * errors. The variant's Counting value selects both the checks and the way flights become counted
 * values. Times are whole tenths of a second throughout, and a late launch keeps its place among
 * the flights but is worth 0.
 */
#include "veltaro/scoring/TaskScore.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "veltaro/texts/OperatorTexts.h"

namespace veltaro::scoring {
namespace {

using platform::Status;

constexpr Tenths seconds(int s) { return s * 10; }
constexpr int kLandingWindowSeconds = 30;

// Minutes and mostSeconds are converted here, while targets must already be in tenths: "A10", 10,
// 300 gives a workingSeconds of 600 and a most of 3000. The id must not be empty, as its first
// character becomes the letter.
TaskRules rules(const char* id, int minutes, Counting counting, int counted, int mostSeconds,
                int mostLaunches = 0, QList<Tenths> targets = {}, int mostTargets = 0) {
    const QString name = QString::fromLatin1(id);
    return {name,          name.front(),  minutes * 60, counting,          counted,
            seconds(mostSeconds), mostLaunches, std::move(targets), mostTargets};
}

// The attempts serve as both the counted flights and the launch limit. The id and the 0 minutes
// given to rules are only placeholders, replaced below.
TaskRules allUp(int attempts) {
    TaskRules task = rules("C", 0, Counting::AllUp, attempts, 180, attempts);
    task.id = QStringLiteral("C%1").arg(attempts);
    task.workingSeconds = 183;  // the 3 s launch signal and 3 minutes
    return task;
}

// F3K.11.1 to F3K.11.14, by the catalogue's ids.
std::vector<TaskRules> buildRules() {
    // Ladder and OneToFour rows need one target for each counted flight, because countedFlights
    // indexes targets up to counted. Poker rows keep counted equal to mostTargets. Limits such as
    // 419, 599 and 899 are the working time less one second.
    return {
        rules("A7", 7, Counting::Last, 1, 300),
        rules("A10", 10, Counting::Last, 1, 300),
        rules("B7", 7, Counting::Last, 2, 180),
        rules("B10", 10, Counting::Last, 2, 240),
        allUp(3),
        allUp(4),
        allUp(5),
        rules("D10", 10, Counting::Best, 2, 300, 2),
        rules("E10", 10, Counting::Poker, 3, 599, 0, {}, 3),
        rules("E15", 15, Counting::Poker, 3, 899, 0, {}, 3),
        rules("F10", 10, Counting::Best, 3, 180, 6),
        rules("G10", 10, Counting::Best, 5, 120),
        rules("H10", 10, Counting::OneToFour, 4, 240, 0,
              {seconds(240), seconds(180), seconds(120), seconds(60)}),
        rules("I10", 10, Counting::Best, 3, 200),
        rules("J10", 10, Counting::Last, 3, 180),
        rules("K10", 10, Counting::Ladder, 5, 180, 5,
              {seconds(60), seconds(90), seconds(120), seconds(150), seconds(180)}),
        rules("L7", 7, Counting::Best, 1, 419, 1),
        rules("L10", 10, Counting::Best, 1, 599, 1),
        rules("M15", 15, Counting::Ladder, 3, 420, 3, {seconds(180), seconds(300), seconds(420)}),
        rules("N10", 10, Counting::Best, 1, 599),
    };
}

// A flight's time as it scores: 0 when launched after the working time.
Tenths flown(const Flight& flight) { return flight.launchedLate ? 0 : flight.time; }

// Walks the flights in order, carrying the current target and whether it was reached. After a miss
// at 60 s the next flight must name 60 s again; after a hit it announces afresh, even if it names
// the same time.
Status checkPoker(const TaskRules& task, const TaskEntry& entry) {
    int announced = 0;
    bool reached = true;  // the previous target, so that the first flight announces one
    Tenths target = 0;
    for (qsizetype i = 0; i < entry.flights.size(); ++i) {
        const Flight& flight = entry.flights[i];
        const int number = static_cast<int>(i) + 1;
        if (flight.target <= 0) {
            return Status::failure(texts::flightWithoutTarget(number));
        }
        if (flight.target > task.most) {
            return Status::failure(texts::targetTooLong(number, formatTenths(flight.target), formatTenths(task.most)));
        }
        if (reached) {
            // Only a new announcement uses up a target, so repeated tries at a missed one are not
            // limited here.
            if (announced == task.mostTargets) {
                return Status::failure(texts::allTargetsReached(number, task.mostTargets));
            }
            ++announced;
        } else if (flight.target != target) {
            return Status::failure(texts::targetChangedUnreached(number, formatTenths(target)));
        }
        target = flight.target;
        // A late launch counts as 0 here and so never reaches its target, which then stays in
        // force for the next flight.
        reached = flown(flight) >= target;
    }
    return Status::success();
}

}  // namespace

// The table is built on the first call and never changed, so the span and the pointers from
// taskRules stay valid until the program ends.
std::span<const TaskRules> allTaskRules() {
    static const std::vector<TaskRules> all = buildRules();
    return all;
}

int flightBoxes(const TaskRules& task) {
    // K10 gives its 5 launches; A10 has no launch limit and gives 1 + 3 = 4.
    return task.mostLaunches > 0 ? task.mostLaunches : task.counted + kSpareBoxes;
}

const TaskRules* taskRules(QStringView id) {
    for (const TaskRules& task : allTaskRules()) {
        if (task.id.compare(id, Qt::CaseInsensitive) == 0) {
            return &task;
        }
    }
    return nullptr;
}

Status checkEntry(const TaskRules& task, const TaskEntry& entry) {
    const qsizetype launches = entry.flights.size();
    if (task.mostLaunches > 0 && launches > task.mostLaunches) {
        return Status::failure(task.counting == Counting::AllUp
                                   ? texts::tooManyAttempts(task.id, task.mostLaunches, launches)
                                   : texts::tooManyLaunches(task.id, task.mostLaunches, launches));
    }
    // Each attempt has its own window, so the sum check below does not apply. The window is 183 +
    // 30 = 213 s; a time between 180 and 213 s passes here and is cut to 180 s in countedFlights.
    if (task.counting == Counting::AllUp) {
        const Tenths window = seconds(task.workingSeconds + kLandingWindowSeconds);
        for (qsizetype i = 0; i < launches; ++i) {
            if (entry.flights[i].time > window) {
                return Status::failure(texts::attemptTooLong(i + 1, formatTenths(entry.flights[i].time), formatTenths(window)));
            }
        }
        return Status::success();
    }
    // F3K.7: every scored flight takes at least a second of the working time besides
    // its own, so the flights cannot add up to more than the working time less that.
    Tenths sum = 0;
    int scored = 0;
    for (const Flight& flight : entry.flights) {
        if (flown(flight) > 0) {
            sum += flown(flight);
            ++scored;
        }
    }
    // Three scored flights in 10 minutes may add up to 600 - 3 = 597 s, so 5970 tenths pass and
    // 5971 are refused. Zero and late flights take nothing off the bound.
    const Tenths bound = seconds(task.workingSeconds - scored);
    if (sum > bound) {
        return Status::failure(texts::flightsOverWorkingTime(scored, formatTenths(sum), task.workingSeconds / 60, formatTenths(bound)));
    }
    if (task.counting == Counting::Poker) {
        return checkPoker(task, entry);
    }
    return Status::success();
}

QList<Tenths> countedFlights(const TaskRules& task, const TaskEntry& entry) {
    std::vector<Tenths> times;
    for (const Flight& flight : entry.flights) {
        times.push_back(flown(flight));
    }
    const std::size_t counted = static_cast<std::size_t>(task.counted);
    const auto capped = [&task](Tenths time) { return std::min(time, task.most); };
    QList<Tenths> counts;
    switch (task.counting) {
    case Counting::Last:
        // The sizes are unsigned, so the comparison keeps the subtraction from wrapping when fewer
        // flights than counted were flown. A late launch at the end still takes one of the last
        // places, with 0.
        for (std::size_t i = times.size() > counted ? times.size() - counted : 0; i < times.size(); ++i) {
            counts.append(capped(times[i]));
        }
        break;
    case Counting::Best:
        std::ranges::transform(times, times.begin(), capped);
        std::ranges::sort(times, std::greater<>());
        for (std::size_t i = 0; i < times.size() && i < counted; ++i) {
            counts.append(times[i]);
        }
        break;
    case Counting::AllUp:
        for (std::size_t i = 0; i < times.size() && i < counted; ++i) {
            counts.append(capped(times[i]));
        }
        break;
    case Counting::Ladder:
        // A launch is tied to the target at its own position, so a short one is not moved or made
        // up later: in K10, launches of 65, 80 and 130 s count 60, 80 and 120 s.
        for (std::size_t i = 0; i < times.size() && i < counted; ++i) {
            counts.append(std::min(times[i], task.targets[qsizetype(i)]));
        }
        break;
    case Counting::OneToFour:
        // The longest flight onto the longest target and so on: no other assignment of
        // flights to targets scores more. Listed from the shortest target up.
        std::ranges::sort(times, std::greater<>());
        // Flights of 250, 100 and 70 s meet targets 240, 180 and 120 and give 240, 100 and 70,
        // with 0 for the 60 s target; prepending turns this into 0, 70, 100, 240.
        for (std::size_t i = 0; i < counted; ++i) {
            counts.prepend(i < times.size() ? std::min(times[i], task.targets[qsizetype(i)]) : 0);
        }
        break;
    case Counting::Poker:
        for (const Flight& flight : entry.flights) {
            // The target is what scores, not the time: 130 s flown on a 120 s target counts 120 s,
            // and a miss counts nothing.
            if (flight.target > 0 && flown(flight) >= flight.target) {
                counts.append(flight.target);
            }
        }
        break;
    }
    // Fills up with zeros at the end, so a checked entry gives exactly counted values, even with
    // no flights.
    while (counts.size() < task.counted) {
        counts.append(0);
    }
    return counts;
}

Tenths taskScore(const TaskRules& task, const TaskEntry& entry) {
    Tenths score = 0;
    for (Tenths counted : countedFlights(task, entry)) {
        score += counted;
    }
    return score;
}

}  // namespace veltaro::scoring
