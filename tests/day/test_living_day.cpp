#include "DayFixture.h"
#include "veltaro/day/DrawChanges.h"

namespace day_testing {
namespace {

using veltaro::day::DayStatus;
using veltaro::day::DrawChange;

class LivingDayTest : public DayFixture {
protected:
    // The change kept in the store with its audit row, and the day told.
    void take(const DrawChange& change, qint64 atMs) {
        ASSERT_TRUE(change.ok()) << change.refused.toStdString();
        const auto edit = store->editDraw(*change.contest, {0, atMs, "CD", change.what, "in gara", change.warnings, 0});
        ASSERT_TRUE(edit) << edit.reason().toStdString();
        // The new texts rendered, as the program renders them when the draw changes.
        for (const QString& text : ContestDay::callUpTexts(store->contest(), veltaro::fai::Language::Italian)) {
            if (!names->fileFor(veltaro::fai::Language::Italian, text)) {
                render(text);
            }
        }
        day->drawChanged(store->contest());
    }
    // The names each call-up of the heading sounded, one list a call-up.
    QList<QStringList> calledAfter(const QString& heading) const {
        QList<QStringList> calls;
        bool calling = false;
        for (const auto& request : player.requests()) {
            const QString text = what(request);
            if (text == heading) {
                calls.append(QStringList());
                calling = true;
            } else if (text.startsWith("Round") || !said.contains(request.fileName)) {
                calling = false;  // another call-up, or a cue
            } else if (calling) {
                calls.last().append(text);
            }
        }
        return calls;
    }
    QStringList namesOf(const QList<int>& pilots) const {
        QStringList called;
        for (int number : pilots) {
            called.append(store->contest().pilot(number)->name);
        }
        return called;
    }
    void render(const QString& text) {
        names->renderAll(veltaro::fai::Language::Italian, {text});
        processes.renderLast(int(text.startsWith("Round") ? kHeadingMs : kNameMs));
        said.insert(names->cachePath(veltaro::fai::Language::Italian, text), text);
    }
};

// While group A of round 1 prepares, a re-flight is granted to one of its pilots, a pilot
// is withdrawn and two late pilots are entered: the day calls the re-flyer with group C (B is
// called already), flies the late pilot's new groups, never again calls the pilot
// withdrawn, and the store keeps each edit.
TEST_F(LivingDayTest, TheRunningDayTakesAChangeOfTheDrawAtOnce) {
    ContestDay& running = makeDay();
    running.start();
    runtime.advance(30'000);
    ASSERT_EQ(running.status(), DayStatus::Flying);
    EXPECT_EQ(running.firstOpenSlot(), 2);
    const QList<int> groupA = store->contest().rounds()[0].groups[0].pilots;
    const QList<int> groupB = store->contest().rounds()[0].groups[1].pilots;
    const int reflyer = groupA[1];
    take(veltaro::day::placeReflight(store->contest(), 1, "A", {reflyer}, running.firstOpenSlot(), 1),
         wallStartMs + 30'000);
    const QList<int> groupC = store->contest().rounds()[0].groups[2].pilots;
    ASSERT_TRUE(groupC.contains(reflyer));
    // A pilot who has not flown yet today leaves: round 1's C and every round after.
    const int leaving = groupC.first();
    take(veltaro::day::withdrawPilot(store->contest(), leaving, running.firstOpenSlot(), 4), wallStartMs + 31'000);
    QList<int> cAfter = groupC;
    cAfter.removeAll(leaving);
    ASSERT_EQ(store->contest().rounds()[0].groups[2].pilots, cAfter);
    // Two late pilots: the first fills the group the withdrawal left short in rounds 2 to
    // 4; with every group full, the second makes a fourth group in each, which the day flies.
    take(veltaro::day::addLatePilot(store->contest(), {13, "Ugo"}, running.firstOpenSlot(), 4), wallStartMs + 32'000);
    ASSERT_EQ(running.daySlots().size(), 12);
    take(veltaro::day::addLatePilot(store->contest(), {14, "Zeno"}, running.firstOpenSlot(), 4), wallStartMs + 33'000);
    ASSERT_EQ(running.daySlots().size(), 15);

    runtime.advance(6 * 60 * 60 * 1000);
    EXPECT_EQ(running.status(), DayStatus::Over);
    EXPECT_EQ(calledAfter("Round 1, gruppo 2"), QList<QStringList>(2, namesOf(groupB)));
    // Warned during B's working time and called at its preparation, with the re-flyer.
    EXPECT_EQ(calledAfter("Round 1, gruppo 3"), QList<QStringList>(2, namesOf(cAfter)));
    const QList<int> lateGroupAfter = store->contest().rounds()[1].groups[3].pilots;
    EXPECT_TRUE(lateGroupAfter.contains(14));
    EXPECT_EQ(calledAfter("Round 2, gruppo 4"), QList<QStringList>(2, namesOf(lateGroupAfter)));
    for (int round = 2; round <= 4; ++round) {
        for (int group = 1; group <= 4; ++group) {
            for (const QStringList& call : calledAfter(QString("Round %1, gruppo %2").arg(round).arg(group))) {
                EXPECT_FALSE(call.contains(kPilots[leaving - 1])) << round << " " << group;
            }
        }
    }
    const auto edits = store->drawEdits();
    ASSERT_TRUE(edits);
    ASSERT_EQ(edits->size(), 4);
    EXPECT_TRUE(edits->at(0).what.contains("volo ripetuto")) << edits->at(0).what.toStdString();
    EXPECT_TRUE(edits->at(1).what.contains("ritirato")) << edits->at(1).what.toStdString();
    EXPECT_TRUE(edits->at(3).what.contains("Zeno")) << edits->at(3).what.toStdString();
    EXPECT_EQ(store->drawVersions()->size(), 4);
}

// Set to start at 11:00 (made at 10:00), the day starts by itself then, nothing sounding
// before, and every display counts the seconds down to it from the first group's clock.
TEST_F(LivingDayTest, ADaySetToStartAtATimeStartsByItselfWithTheDisplaysCountingDown) {
    ContestDay& waiting = makeDay();
    constexpr qint64 kHourMs = 3'600'000;
    waiting.startAt(wallStartMs + kHourMs);
    EXPECT_EQ(waiting.status(), DayStatus::Ready);
    EXPECT_EQ(waiting.firstOpenSlot(), 1);  // its call-up is fitted already
    runtime.advance(kHourMs - 500);
    EXPECT_TRUE(player.requests().empty());
    EXPECT_EQ(waiting.status(), DayStatus::Ready);
    for (const auto& [atMs, secondsLeft] : {std::pair(1'000LL, 3599), std::pair(kHourMs - 60'000, 60),
                                            std::pair(kHourMs - 1'000, 1)}) {
        const auto& state = shownAt(atMs);
        EXPECT_EQ(state.current.round.secondsLeft, secondsLeft) << atMs;
        EXPECT_EQ(state.current.round.taskId, QString(kTasks[0].id)) << atMs;
    }
    runtime.advance(1'000);
    EXPECT_EQ(waiting.status(), DayStatus::Flying);
    ASSERT_FALSE(player.requests().empty());
    EXPECT_EQ(sounds().front(), std::to_string(kHourMs) + " Round 1, gruppo 1");
}

// A program started again on a store whose day has flown group A and flies B: before
// the day is resumed, a change may not touch either.
TEST_F(LivingDayTest, ADayNotResumedYetKeepsTheGroupsItsStoreHasFlown) {
    makeDay().start();
    runtime.advance(roundOf(1).endMs + kGapMs + 60'000);  // B in its preparation
    ASSERT_EQ(day->currentSlot(), 1);
    day.reset();
    ASSERT_TRUE(store->waitUntilWritten(5000));
    EXPECT_EQ(makeDay().firstOpenSlot(), 2);
}

}  // namespace
}  // namespace day_testing
