#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <span>

#include "platform/Status.h"
#include "veltaro/scoring/FlightTime.h"

namespace veltaro::scoring {

// One flight as the timekeeper's card has it.
struct Flight {
    Tenths time = 0;
    // Task E only: the target announced before this flight's launch.
    Tenths target = 0;
    // Launched after the end of the working time: a launch that scores 0.
    bool launchedLate = false;
    friend bool operator==(const Flight&, const Flight&) = default;
};

// A pilot's flights in one round, in the order flown; for task C one per attempt.
struct TaskEntry {
    QList<Flight> flights;
    friend bool operator==(const TaskEntry&, const TaskEntry&) = default;
};

// How a task's flights make its score.
enum class Counting {
    Last,       // the last `counted` flights, each up to `most`          (A, B, J)
    Best,       // the best `counted` flights, each up to `most`          (D, F, G, I, L, N)
    AllUp,      // every attempt, each up to `most`                       (C)
    Ladder,     // launch i up to targets[i], in order                    (K, M)
    OneToFour,  // the longest flights sorted onto targets, each up to it (H)
    Poker,      // each target reached scores the target                  (E)
};

// One task variant of the F3K rules as it is scored, by the catalogue's id.
struct TaskRules {
    QString id;
    QChar letter;
    // The working time; for task C each attempt's window from its launch signal.
    int workingSeconds = 0;
    Counting counting = Counting::Best;
    int counted = 0;
    Tenths most = 0;
    // At most this many launches (task C: its attempts); 0 for no limit.
    int mostLaunches = 0;
    // Ladder: each launch's target in order; OneToFour: the targets, longest first.
    QList<Tenths> targets;
    // Poker: at most this many targets announced.
    int mostTargets = 0;
};

std::span<const TaskRules> allTaskRules();

// The boxes a score card and the score sheet give a task's flights: each launch or
// attempt the task allows, or where it does not limit the launches the counted flights
// and kSpareBoxes more (the timekeeper writes down every flight; which count is found
// afterwards).
inline constexpr int kSpareBoxes = 3;
int flightBoxes(const TaskRules& task);
// The rules of the task with that id (letter case does not matter), or null.
const TaskRules* taskRules(QStringView id);

// The checks made as an entry is typed, each refused with its reason: no more
// launches than the task allows; each flight no longer than its working time allows;
// the sum of the flight times at most the working time less one second per scored
// flight (task C: each attempt within its window and the 30 s landing window); task
// E's targets announced one at a time, a missed target kept until it is reached.
platform::Status checkEntry(const TaskRules& task, const TaskEntry& entry);

// What counts of a checked entry, one value for each of the task's `counted` flights
// (0 for one not flown): the last or the best flights up to the maximum, task C's
// attempts, a ladder's launches up to their targets, task H's flights on their targets
// from 60 s up, task E's targets reached.
QList<Tenths> countedFlights(const TaskRules& task, const TaskEntry& entry);

// The task score of a checked entry, in tenths of a second: the sum of what counts.
Tenths taskScore(const TaskRules& task, const TaskEntry& entry);

}  // namespace veltaro::scoring
