#include <gtest/gtest.h>

#include <initializer_list>

#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/scoring/TaskScore.h"

namespace veltaro::scoring {
namespace {

// Seconds as tenths, for tables that read like the cards.
constexpr Tenths s(double seconds) { return static_cast<Tenths>(seconds * 10 + 0.5); }

TaskEntry flights(std::initializer_list<double> times) {
    TaskEntry entry;
    for (double time : times) {
        entry.flights.append({s(time), 0, false});
    }
    return entry;
}

// Task E: each flight with the target announced for it.
TaskEntry poker(std::initializer_list<std::pair<double, double>> flownAndTarget) {
    TaskEntry entry;
    for (auto [time, target] : flownAndTarget) {
        entry.flights.append({s(time), s(target), false});
    }
    return entry;
}

const TaskRules& task(const char* id) {
    const TaskRules* rules = taskRules(QString::fromLatin1(id));
    EXPECT_NE(rules, nullptr) << id;
    return *rules;
}

struct Scored {
    const char* task;
    TaskEntry entry;
    double score;
    const char* why;
};

// F3K.11.1-11.14: what each task counts and its maxima or targets (A last flight,
// B last two, C all up last down, D two flights, E poker, F best 3 of 6, G best 5,
// H 4/3/2/1 minutes, I best 3 of 200 s, J last 3, K increasing times, L one flight,
// M huge ladder, N best flight).
TEST(TaskScore, EveryTaskCountsItsFlightsUpToItsMaxima) {
    const Scored cases[] = {
        {"A7", flights({100, 200}), 200, "the last flight"},
        {"A10", flights({200, 320}), 300, "the last flight, up to 300 s"},
        {"A10", flights({280, 30}), 30, "the last flight even when shorter"},
        {"B7", flights({40, 170, 190}), 350, "the last two, up to 180 s"},
        {"B10", flights({100, 250, 100}), 340, "the last two, up to 240 s"},
        {"C3", flights({180, 185, 100}), 460, "each attempt up to 180 s"},
        {"C5", flights({100, 0, 0, 180.5, 50}), 330, "five attempts, the missed ones 0"},
        {"D10", flights({310, 250}), 550, "two flights up to 300 s"},
        {"F10", flights({100, 190, 170, 10, 20, 60}), 450, "the best 3 of 6, up to 180 s"},
        {"G10", flights({130, 110, 50, 121, 100, 60}), 510, "the best 5, up to 120 s"},
        {"H10", flights({50, 245, 130, 170}), 580, "the four longest sorted onto 240/180/120/60"},
        {"H10", flights({250, 100}), 340, "fewer than four: the longest onto 240 s, then 180 s"},
        {"H10", flights({61, 70, 65}), 196, "three short flights each under its target"},
        {"H10", flights({230, 220, 70, 10, 5}), 230 + 180 + 70 + 10, "a fifth flight does not count"},
        {"I10", flights({210, 150, 199, 30}), 549, "the best three, up to 200 s"},
        {"J10", flights({180, 50, 190, 100, 30}), 310, "the last three, up to 180 s"},
        {"K10", flights({65, 80, 125, 150, 170}), 580, "launch by launch up to 60/90/120/150/180; short ones count"},
        {"K10", flights({50, 95}), 50 + 90, "two of five launches"},
        {"L7", flights({419}), 419, "one launch up to 419 s"},
        {"L10", flights({599}), 599, "one launch up to 599 s"},
        {"M15", flights({190, 250, 420}), 850, "180/300/420 in order, a short one counts"},
        {"N10", flights({300, 290}), 300, "the best flight"},
        {"E10", poker({{65, 60}, {100, 120}, {130, 120}, {210, 200}}), 380,
         "a reached target scores the target; a missed one nothing until reached"},
        {"E15", poker({{400, 500}, {300, 500}}), 0, "a target never reached"},
        {"E10", poker({{599, 599}}), 599, "one target for the whole working time"},
    };
    for (const Scored& c : cases) {
        const TaskRules& rules = task(c.task);
        const platform::Status checked = checkEntry(rules, c.entry);
        ASSERT_TRUE(checked.ok()) << c.task << " (" << c.why << "): " << checked.reason().toStdString();
        EXPECT_EQ(taskScore(rules, c.entry), s(c.score)) << c.task << ": " << c.why;
    }
}

TEST(TaskScore, WhatCountsIsListedOneValueACountedFlight) {
    EXPECT_EQ(countedFlights(task("H10"), flights({50, 245, 130, 170})),
              (QList<Tenths>{s(50), s(120), s(170), s(240)}))
        << "from the 60 s target up";
    EXPECT_EQ(countedFlights(task("H10"), flights({250})), (QList<Tenths>{0, 0, 0, s(240)}));
    EXPECT_EQ(countedFlights(task("B10"), flights({100, 250, 100})), (QList<Tenths>{s(240), s(100)}));
    EXPECT_EQ(countedFlights(task("G10"), flights({30, 100})), (QList<Tenths>{s(100), s(30), 0, 0, 0}));
    EXPECT_EQ(countedFlights(task("E10"), poker({{65, 60}, {100, 120}, {130, 120}})),
              (QList<Tenths>{s(60), s(120), 0}));
    EXPECT_EQ(countedFlights(task("K10"), flights({65, 80})), (QList<Tenths>{s(60), s(80), 0, 0, 0}));
}

// F3K.7: a flight launched after the working time has ended scores 0.
TEST(TaskScore, ALaunchAfterTheWorkingTimeScoresNothing) {
    TaskEntry entry = flights({200, 50});
    entry.flights.last().launchedLate = true;
    EXPECT_EQ(taskScore(task("A10"), entry), 0) << "the last flight was launched late";
    EXPECT_EQ(taskScore(task("N10"), entry), s(200));
    TaskEntry ladder = flights({65, 95});
    ladder.flights.last().launchedLate = true;
    EXPECT_EQ(taskScore(task("K10"), ladder), s(60));
}

struct Refused {
    const char* task;
    TaskEntry entry;
    const char* reason;
};

TEST(TaskScore, AnEntryTheRulesCannotHaveIsRefusedWithTheReason) {
    const Refused cases[] = {
        {"A10", flights({300, 300}), "non stanno in 10 minuti"},     // 600 s > 600 - 2
        {"A7", flights({210, 209}), "non stanno in 7 minuti"},       // 419 s > 420 - 2
        {"L7", flights({420}), "non stanno in 7 minuti"},
        {"L10", flights({300, 200}), "ammette 1 lanci, non 2"},
        {"N10", flights({650}), "non stanno"},
        {"D10", flights({100, 100, 100}), "ammette 2 lanci"},
        {"F10", flights({10, 10, 10, 10, 10, 10, 10}), "ammette 6 lanci, non 7"},
        {"K10", flights({60, 90, 100, 100, 100, 10}), "ammette 5 lanci, non 6"},
        {"M15", flights({180, 300, 300, 10}), "ammette 3 lanci"},
        {"C3", flights({100, 100, 100, 100}), "ha 3 prove, non 4"},
        {"C3", flights({214}), "più lungo della prova con la sua finestra di atterraggio"},
        {"E10", poker({{50, 60}, {70, 90}}), "cambia l'obiettivo di 60 s, che non è stato raggiunto"},
        {"E10", poker({{50, 0}}), "non ha un obiettivo"},
        {"E10", poker({{65, 600}}), "più lungo di 599 s"},
        {"E10", poker({{61, 60}, {61, 60}, {61, 60}, {61, 60}}), "tutti i 3 obiettivi sono raggiunti"},
    };
    for (const Refused& c : cases) {
        const platform::Status checked = checkEntry(task(c.task), c.entry);
        ASSERT_FALSE(checked.ok()) << c.task << " " << c.reason;
        EXPECT_TRUE(checked.reason().contains(QString::fromUtf8(c.reason)))
            << c.task << ": " << checked.reason().toStdString();
    }
}

// F3K.7: the flight times of a task sum to at most the working time, less one second
// for each scored flight.
TEST(TaskScore, TheBoundLeavesASecondOfWorkingTimeToEachScoredFlight) {
    EXPECT_TRUE(checkEntry(task("A10"), flights({299, 299})).ok());
    EXPECT_FALSE(checkEntry(task("A10"), flights({299, 299.1})).ok());
    // A flight that scores 0 (landed out, launched late) takes no second.
    TaskEntry entry = flights({299, 0, 299});
    EXPECT_TRUE(checkEntry(task("A10"), entry).ok());
}

TEST(TaskScore, EveryTaskOfTheCatalogueIsScored) {
    for (const fai::Task& catalogued : fai::TaskCatalogue::tasks()) {
        const TaskRules* rules = taskRules(catalogued.id);
        ASSERT_NE(rules, nullptr) << catalogued.id.toStdString();
        EXPECT_EQ(rules->workingSeconds, catalogued.workingSeconds) << catalogued.id.toStdString();
        EXPECT_EQ(rules->letter, catalogued.letter);
    }
    EXPECT_EQ(allTaskRules().size(), fai::TaskCatalogue::tasks().size());
}

}  // namespace
}  // namespace veltaro::scoring
