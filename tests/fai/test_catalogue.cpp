// The tasks of the F3K rules as data.
#include <gtest/gtest.h>

#include <QSet>

#include "veltaro/fai/TaskCatalogue.h"

namespace veltaro::fai {
namespace {

// Checks the task catalogue against a literal table, then its lookup by id, then the wording of
// its rule texts. The tests share no state and reach the catalogue through tasks() or find(). The
// first compares position by position, so the order of the tasks counts as much as their contents.
// The others look tasks up by id and stop on a null result before reading through the pointer.
TEST(TaskCatalogue, HoldsEveryTaskVariantWithItsWorkingTime) {
    struct Row {
        const char* id;
        char letter;
        const char* english;
        int workingSeconds;
        int attempts;
        bool flyOff = false;
    };
    // Task C's 183 s cover one attempt, not the round: a 3 s launch count plus the 180 s window.
    // Zero attempts means a single working time, and a row that leaves out flyOff gets false.
    const Row rows[] = {
        {"A7", 'A', "Last flight", 420, 0},
        {"A10", 'A', "Last flight", 600, 0},
        {"B7", 'B', "Next to last and last flight", 420, 0},
        {"B10", 'B', "Next to last and last flight", 600, 0},
        {"C3", 'C', "All up, last down", 183, 3},
        {"C4", 'C', "All up, last down", 183, 4},
        {"C5", 'C', "All up, last down", 183, 5},
        {"D10", 'D', "Two flights", 600, 0},
        {"E10", 'E', "Poker", 600, 0},
        {"E15", 'E', "Poker", 900, 0},
        {"F10", 'F', "3 out of 6", 600, 0},
        {"G10", 'G', "Five longest flights", 600, 0},
        {"H10", 'H', "1, 2, 3, 4 minutes", 600, 0},
        {"I10", 'I', "Three longest flights", 600, 0},
        {"J10", 'J', "Three last flights", 600, 0},
        {"K10", 'K', "Big ladder", 600, 0},
        {"L7", 'L', "One flight", 420, 0},
        {"L10", 'L', "One flight", 600, 0},
        {"M15", 'M', "Huge ladder", 900, 0, true},
        {"N10", 'N', "Best flight", 600, 0},
    };
    // Must stop the test on a mismatch, because the loop indexes tasks() by row and would run past
    // the end of a shorter catalogue.
    ASSERT_EQ(TaskCatalogue::tasks().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.id);
        const Task& task = TaskCatalogue::tasks()[i];
        EXPECT_EQ(task.id, row.id);
        EXPECT_EQ(task.letter, QChar(row.letter));
        EXPECT_EQ(task.name.english, row.english);
        EXPECT_EQ(task.workingSeconds, row.workingSeconds);
        EXPECT_EQ(task.attempts, row.attempts);
        EXPECT_EQ(task.flyOff, row.flyOff);
        EXPECT_FALSE(task.name.italian.isEmpty());
        EXPECT_FALSE(task.rule.italian.isEmpty());
        EXPECT_FALSE(task.rule.english.isEmpty());
        EXPECT_FALSE(task.rule.english.contains('\n'));
        // Compares addresses: find() has to return the catalogue's own element, and an equal copy
        // would fail.
        EXPECT_EQ(TaskCatalogue::find(QString::fromLatin1(row.id)), &task);
    }
}

TEST(TaskCatalogue, FindsByIdInEitherCaseAndNothingElse) {
    ASSERT_NE(TaskCatalogue::find(u"e15"), nullptr);
    EXPECT_EQ(TaskCatalogue::find(u"e15")->id, "E15");
    // Near misses: a letter alone, a known letter with a wrong number, C2 and C6 just outside C3
    // to C5, and a trailing space, which find() must not trim.
    for (const char16_t* unknown : {u"", u"A", u"A8", u"C2", u"C6", u"O10", u"A10 "}) {
        EXPECT_EQ(TaskCatalogue::find(unknown), nullptr) << QString::fromUtf16(unknown).toStdString();
    }
}

// A single flight may last one second less than the working time it is flown in (tasks
// L and N); the fly-off's task says it is one, in both languages.
TEST(TaskCatalogue, RulesGiveTheLongestFlightOfTheWorkingTimeAndMarkTheFlyOff) {
    struct Row {
        const char16_t* id;
        const char* italian;
        const char* english;
    };
    // L7 works 420 s, hence 419; L10 and N10 work 600 s, hence 599. These are literals, so a
    // changed working time needs a change here too.
    for (const Row& row : {Row{u"L7", "massimo 419 s", "at most 419 s"},
                           Row{u"L10", "massimo 599 s", "at most 599 s"},
                           Row{u"N10", "massimo 599 s", "at most 599 s"},
                           Row{u"M15", "Solo per il fly-off", "Fly-off only"}}) {
        const Task* task = TaskCatalogue::find(row.id);
        ASSERT_NE(task, nullptr);
        EXPECT_TRUE(task->rule.italian.contains(QString::fromUtf8(row.italian)))
            << task->rule.italian.toStdString();
        EXPECT_TRUE(task->rule.english.contains(QString::fromUtf8(row.english)))
            << task->rule.english.toStdString();
    }
}

TEST(TaskCatalogue, TaskCRulesNameTheirAttempts) {
    for (const char16_t* id : {u"C3", u"C4", u"C5"}) {
        const Task* task = TaskCatalogue::find(id);
        ASSERT_NE(task, nullptr);
        // Built from the task's own field, so text and data cannot drift apart: C4 must open with
        // "4 attempts" and "4 prove".
        const QString attempts = QString::number(task->attempts);
        EXPECT_TRUE(task->rule.english.startsWith(attempts + " attempts"));
        EXPECT_TRUE(task->rule.italian.startsWith(attempts + " prove"));
    }
}

}  // namespace
}  // namespace veltaro::fai
