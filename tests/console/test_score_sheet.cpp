#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "platform/time/SimulatedRuntime.h"
#include "tests/support/EventWait.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/PilotScores.h"
#include "veltaro/console/ResultsPanel.h"
#include "veltaro/console/RoundView.h"
#include "veltaro/console/ScoreSheet.h"
#include "veltaro/console/ScoreTyping.h"
#include "veltaro/console/ScoresPages.h"
#include "veltaro/results/ResultsReport.h"

namespace {

using platform::SimulatedRuntime;
using veltaro::console::CardMarks;
using veltaro::console::ElidedLabel;
using veltaro::console::ResultsPanel;
using veltaro::console::RoundView;
using veltaro::console::ScoresPages;
using veltaro::console::ScoreSheet;
using veltaro::console::SheetId;
using veltaro::contest::Contest;
using veltaro::contest::ContestStore;
using veltaro::contest::ScoreKey;
using veltaro::scoring::Flight;
using veltaro::scoring::Penalty;
using veltaro::scoring::PenaltyKind;
using veltaro::scoring::Verdict;
using veltaro::testing::runEventsUntil;

const veltaro::scoring::TaskRules& task(const char* id) {
    return *veltaro::scoring::taskRules(QString::fromLatin1(id));
}

TEST(ScoreTyping, ABoxTakesTheCardsTimesAndTaskEsTargets) {
    const struct {
        const char* task;
        const char* typed;
        Flight flight;
        const char* shown;
    } accepted[] = {
        {"F10", "83.4", {834, 0, false}, "83.4"},
        {"F10", "1:23.4", {834, 0, false}, "83.4"},
        {"F10", "1.23.49", {834, 0, false}, "83.4"},  // cut, never rounded
        {"F10", " 45* ", {450, 0, true}, "45*"},      // launched after the working time
        {"E10", "60/61.4", {614, 600, false}, "60/61.4"},
        {"E10", "1:30/1:29", {890, 900, false}, "90/89"},
    };
    for (const auto& c : accepted) {
        const auto flight = veltaro::console::parseFlightBox(task(c.task), QString::fromUtf8(c.typed));
        ASSERT_TRUE(flight.ok()) << c.typed << ": " << flight.reason().toStdString();
        EXPECT_EQ(*flight, c.flight) << c.typed;
        EXPECT_EQ(veltaro::console::flightBoxText(task(c.task), *flight), QString::fromUtf8(c.shown));
    }
    const struct {
        const char* task;
        const char* typed;
        const char* reason;
    } refused[] = {
        {"F10", "abc", "non è un tempo di volo"},
        {"F10", "-3", "è negativo"},
        {"F10", "1:75", "60 o più"},
        {"E10", "61.4", "l'obiettivo, una barra, poi il tempo"},
        {"E10", "x/61.4", "non è un tempo di volo"},
    };
    for (const auto& c : refused) {
        const auto flight = veltaro::console::parseFlightBox(task(c.task), QString::fromUtf8(c.typed));
        ASSERT_FALSE(flight.ok()) << c.typed;
        EXPECT_TRUE(flight.reason().contains(QString::fromUtf8(c.reason))) << flight.reason().toStdString();
    }
}

TEST(ScoreTyping, TheCardsMarksArePenaltiesAndTheVerdict) {
    const struct {
        const char* typed;
        CardMarks marks;
        const char* shown;
    } accepted[] = {
        {"", {}, ""},
        {"g", {{{PenaltyKind::OutsideGroupTime, 100, 0, {}}}, Verdict::Scored}, "G"},
        {"300S2, a", {{{PenaltyKind::SafetyArea, 300, 2, {}}, {PenaltyKind::LateLandingTaskC, 100, 0, {}}}, Verdict::Scored},
         "300S2 A"},
        {"C NF", {{{PenaltyKind::LaunchOutsideField, 100, 0, {}}}, Verdict::NotSigned}, "C NF"},
        {"150P sq", {{{PenaltyKind::Other, 150, 0, {}}}, Verdict::Disqualified}, "150P SQ"},
    };
    for (const auto& c : accepted) {
        const auto marks = veltaro::console::parseCardMarks(QString::fromUtf8(c.typed));
        ASSERT_TRUE(marks.ok()) << c.typed << ": " << marks.reason().toStdString();
        EXPECT_EQ(*marks, c.marks) << c.typed;
        EXPECT_EQ(veltaro::console::cardMarksText(*marks), QString::fromUtf8(c.shown));
    }
    for (const char* typed : {"X", "G2", "P", "S2x", "100"}) {
        const auto marks = veltaro::console::parseCardMarks(QString::fromUtf8(typed));
        ASSERT_FALSE(marks.ok()) << typed;
        EXPECT_TRUE(marks.reason().contains(QStringLiteral("non è un segno del cartellino"))) << typed;
    }
    EXPECT_EQ(veltaro::console::cardMarksWords({{{PenaltyKind::SafetyArea, 300, 2, {}}}, Verdict::NotSigned}),
              QStringLiteral("300 area di sicurezza, volo 2; cartellino non firmato: round a 0"));
}

// A contest of four pilots: round 1 task F (two groups of two), round 2 task A (one
// group), round 3 task E; a store of its own, and the console's pages on the simulated
// runtime, shown and active, the keys typed into them as the director types.
class ScoreSheetTest : public ::testing::Test {
public:
    // The contest's pilots and draw.
    virtual void draw(Contest& contest) {
        const char* names[] = {"Anna Neri", "Bruno Conti", "Carla Ferri", "Dario Gallo"};
        for (int number = 1; number <= 4; ++number) {
            veltaro::contest::Pilot pilot(number, QString::fromUtf8(names[number - 1]));
            pilot.pilotClass = number == 4 ? QStringLiteral("Junior") : QStringLiteral("Senior");
            pilot.team = number % 2 ? QStringLiteral("ITA") : QStringLiteral("SUI");
            ASSERT_TRUE(contest.addPilot(pilot));
        }
        ASSERT_TRUE(contest.addRound(QStringLiteral("F10")));
        ASSERT_TRUE(contest.addGroup(1, {QStringLiteral("A"), {1, 2}}));
        ASSERT_TRUE(contest.addGroup(1, {QStringLiteral("B"), {3, 4}}));
        ASSERT_TRUE(contest.addRound(QStringLiteral("A10")));
        ASSERT_TRUE(contest.addGroup(2, {QStringLiteral("A"), {1, 2, 3, 4}}));
        ASSERT_TRUE(contest.addRound(QStringLiteral("E10")));
        ASSERT_TRUE(contest.addGroup(3, {QStringLiteral("A"), {4, 3, 2, 1}}));
    }

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Contest contest(QStringLiteral("Coppa di prova"));
        draw(contest);
        if (HasFatalFailure()) {
            return;
        }
        auto created = ContestStore::create(folder.filePath(QStringLiteral("coppa.veltaro")), contest);
        ASSERT_TRUE(created) << created.reason().toStdString();
        store = *created;
        pages = std::make_unique<ScoresPages>(
            *new RoundView,
            veltaro::console::ScoreSources{runtime, [this] { return store; }, [this] { return flown; },
                                           QStringLiteral("Giudice")});
        pages->resize(1200, 700);
        pages->show();
        QApplication::setActiveWindow(pages.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(pages.get()));
        pages->showPage(ScoresPages::Page::Sheet);
    }

    ScoreSheet& sheet() { return pages->sheet(); }
    // The one shown: a sheet left is deleted once its fields' events are over.
    template <typename T>
    T& find(const QString& name) {
        for (T* found : pages->findChildren<T*>(name)) {
            if (found->isVisible()) {
                return *found;
            }
        }
        ADD_FAILURE() << "no " << name.toStdString() << " shown";
        return *pages->findChild<T*>(name);
    }
    QLineEdit& box(int pilot, int number) { return find<QLineEdit>(QStringLiteral("box-%1-%2").arg(pilot).arg(number)); }
    QLineEdit& marks(int pilot) { return find<QLineEdit>(QStringLiteral("marks-%1").arg(pilot)); }
    QString state(int pilot) { return find<ElidedLabel>(QStringLiteral("state-%1").arg(pilot)).fullText(); }
    QString points(int pilot) { return find<QLabel>(QStringLiteral("points-%1").arg(pilot)).text(); }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }

    // Typed into the field with the focus, then Enter, as a keyboard or a scanner does.
    void type(const QString& text) {
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The answers of the store's writer, as the console's event loop receives them.
    bool saved(int pilot) {
        return runEventsUntil([&] { return state(pilot) == QStringLiteral("SALVATO"); });
    }
    QList<veltaro::contest::StoredEntry> entries() const {
        const auto read = store->entries();
        EXPECT_TRUE(read) << read.reason().toStdString();
        return read ? *read : QList<veltaro::contest::StoredEntry>{};
    }
    QList<veltaro::contest::ScoreChange> changes() const {
        const auto read = store->scoreChanges();
        EXPECT_TRUE(read) << read.reason().toStdString();
        return read ? *read : QList<veltaro::contest::ScoreChange>{};
    }

    QTemporaryDir folder;
    SimulatedRuntime runtime;
    std::shared_ptr<ContestStore> store;
    QList<std::pair<int, QString>> flown;
    std::unique_ptr<ScoresPages> pages;
};

TEST_F(ScoreSheetTest, AGroupTypedFromTheKeyboardIsNormalisedAtOnceAndSavedOnTheCommit) {
    flown = {{1, QStringLiteral("A")}};
    sheet().refresh();
    EXPECT_EQ(sheet().missing(), (QStringList{QStringLiteral("R1 A: 1 Anna Neri, 2 Bruno Conti")}));
    ASSERT_EQ(focused(), QStringLiteral("box-1-1"));
    // The card's three forms of a time, an empty box straight to the marks, the marks.
    type(QStringLiteral("83.4"));
    EXPECT_EQ(focused(), QStringLiteral("box-1-2"));
    type(QStringLiteral("1:23.4"));
    type(QStringLiteral("1.23.4"));
    type({});
    EXPECT_EQ(focused(), QStringLiteral("marks-1"));
    EXPECT_EQ(points(1), QStringLiteral("1000.0"));
    type(QStringLiteral("G"));
    // Handed to the store's writer; told saved only by its commit.
    EXPECT_EQ(state(1), QStringLiteral("SALVATAGGIO…"));
    EXPECT_EQ(focused(), QStringLiteral("box-2-1"));
    ASSERT_TRUE(saved(1));
    ASSERT_EQ(entries().size(), 1);
    const veltaro::contest::StoredEntry first = entries().first();
    EXPECT_EQ(first.key, (ScoreKey{1, QStringLiteral("A"), 1}));
    EXPECT_EQ(first.entry.entry.flights, (QList<Flight>{{834}, {834}, {834}}));
    EXPECT_EQ(first.entry.penalties, (QList<Penalty>{{PenaltyKind::OutsideGroupTime, 100, 0, {}}}));
    EXPECT_EQ(first.enteredBy, QStringLiteral("Giudice"));
    EXPECT_EQ(first.enteredAtMs, runtime.localNow().toMSecsSinceEpoch());
    EXPECT_EQ(sheet().missing(), (QStringList{QStringLiteral("R1 A: 2 Bruno Conti")}));

    // The second pilot's flights move the first's points before anything is saved:
    // 250.2 s of task score against 540 s (best three of at most 180 s).
    for (int i = 0; i < 3; ++i) {
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3:00"));
        EXPECT_EQ(state(2), QStringLiteral("DA SALVARE"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    EXPECT_EQ(points(1), QStringLiteral("463.3 -100"));
    EXPECT_EQ(points(2), QStringLiteral("1000.0"));
    type({});
    EXPECT_EQ(focused(), QStringLiteral("marks-2"));
    type({});
    ASSERT_TRUE(saved(2));
    EXPECT_EQ(entries().size(), 2);
    EXPECT_TRUE(sheet().missing().isEmpty());
}

TEST_F(ScoreSheetTest, AnEntryTheRulesRefuseSaysWhyAndChangesNothing) {
    const struct {
        const char* sheet;
        QStringList boxes;
        const char* marks;
        const char* reason;
    } cases[] = {
        {"1 A", {QStringLiteral("abc")}, "", "casella 1: \"abc\" non è un tempo di volo"},
        {"1 A", {{}, QStringLiteral("50")}, "", "casella 2 dopo una casella vuota"},
        {"1 A", {QStringLiteral("50")}, "S", "dice il suo volo"},
        {"1 A", {QStringLiteral("50")}, "Z", "\"Z\" non è un segno del cartellino"},
        {"2 A", {QStringLiteral("5:00"), QStringLiteral("5:00")}, "",
         "2 voli per 600 s in tutto non stanno in 10 minuti di tempo operativo (al più 598 s)"},
        {"3 A", {QStringLiteral("60/50"), QStringLiteral("90/95")}, "",
         "il volo 2 cambia l'obiettivo di 60 s, che non è stato raggiunto"},
        {"1 A", {QStringLiteral("50")}, "A", "una penalità per atterraggio dopo l'ultima prova è solo del task C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ASSERT_TRUE(sheet().jumpTo(QString::fromLatin1(c.sheet)));
        const int pilot = sheet().current()->round == 3 ? 4 : 1;
        for (int i = 0; i < c.boxes.size(); ++i) {
            box(pilot, i + 1).setFocus();
            QTest::keyClicks(&box(pilot, i + 1), c.boxes[i]);
        }
        marks(pilot).setFocus();
        QTest::keyClicks(&marks(pilot), QString::fromUtf8(c.marks));
        EXPECT_TRUE(state(pilot).startsWith(QStringLiteral("RIFIUTATO: "))) << state(pilot).toStdString();
        EXPECT_TRUE(state(pilot).contains(QString::fromUtf8(c.reason))) << state(pilot).toStdString();
        QTest::keyClick(&marks(pilot), Qt::Key_Return);
        EXPECT_TRUE(state(pilot).startsWith(QStringLiteral("RIFIUTATO: ")));
        EXPECT_EQ(points(pilot), QStringLiteral("-"));
        // Cleared as the director clears them, and the sheet read again.
        for (QLineEdit* field : pages->findChildren<QLineEdit*>(QRegularExpression(QStringLiteral("^(box|marks)-")))) {
            if (field->isVisible() && !field->text().isEmpty()) {
                field->selectAll();
                QTest::keyClick(field, Qt::Key_Delete);
            }
        }
        runtime.advance(ScoresPages::kReadEveryMs);
        QApplication::processEvents();
        EXPECT_TRUE(entries().isEmpty());
        EXPECT_TRUE(store->waitUntilWritten(5000));
        EXPECT_TRUE(changes().isEmpty());
    }
}

// The store held by another program (a backup tool, a second copy): the entry is not
// shown saved while the writer cannot commit it, and is once it can.
TEST_F(ScoreSheetTest, AnEntryIsShownSavedOnlyOnceTheStoreHasCommittedIt) {
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
    other.setDatabaseName(store->path());
    ASSERT_TRUE(other.open());
    QSqlQuery hold(other);
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    type(QStringLiteral("100"));
    type({});
    type({});
    EXPECT_EQ(state(1), QStringLiteral("SALVATAGGIO…"));
    ASSERT_TRUE(store->waitUntilRefused(10000));
    // The sheet looks at the entries waiting each second.
    runtime.advance(1000);
    QApplication::processEvents();
    EXPECT_TRUE(state(1).startsWith(QStringLiteral("NON SALVATO: "))) << state(1).toStdString();
    EXPECT_TRUE(entries().isEmpty());
    ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    hold.finish();
    other.close();
    ASSERT_TRUE(saved(1)) << state(1).toStdString();
    EXPECT_EQ(entries().size(), 1);
    other = {};
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
}

TEST_F(ScoreSheetTest, CtrlZTakesBackTheLastChangeWithAnAuditRowOfItsOwn) {
    type(QStringLiteral("100"));
    type({});
    type({});
    ASSERT_TRUE(saved(1));
    box(1, 1).setFocus();
    box(1, 1).selectAll();
    type(QStringLiteral("120"));
    type({});
    type({});
    ASSERT_TRUE(runEventsUntil([&] { return entries().value(0).entry.entry.flights == QList<Flight>{{1200}}; }));
    // The typing undo of a text field is not what Ctrl+Z does here.
    QTest::keyClicks(&box(2, 1), QStringLiteral("77"));
    QTest::keyClick(&box(2, 1), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(runEventsUntil([&] { return box(1, 1).text() == QStringLiteral("100"); })) << box(1, 1).text().toStdString();
    EXPECT_EQ(entries().value(0).entry.entry.flights, (QList<Flight>{{1000}}));
    const QList<veltaro::contest::ScoreChange> changes = this->changes();
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[2].undoes, changes[1].id);
    EXPECT_EQ(changes[2].by, QStringLiteral("Giudice"));
    // Fields cleared and Enter on the marks: the entry removed, the removal kept.
    box(1, 1).setFocus();
    box(1, 1).selectAll();
    QTest::keyClick(&box(1, 1), Qt::Key_Delete);
    marks(1).setFocus();
    type({});
    ASSERT_TRUE(runEventsUntil([&] { return entries().isEmpty(); }));
    EXPECT_EQ(this->changes().size(), 4);
    EXPECT_FALSE(this->changes().last().after.has_value());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(runEventsUntil([&] { return box(1, 1).text() == QStringLiteral("100"); }));

    // The pilot's scores in one place, with the history a protest reads.
    type(QStringLiteral("veltaro-card:R1:GA:P1"));
    EXPECT_EQ(focused(), QStringLiteral("box-1-1"));
    find<QLineEdit>(QStringLiteral("jumpField")).setFocus();
    type(QStringLiteral("1"));
    ASSERT_EQ(pages->page(), ScoresPages::Page::Pilot);
    const QListWidget& history = pages->pilot().history();
    ASSERT_EQ(history.count(), 5);
    EXPECT_TRUE(history.item(0)->text().contains(QStringLiteral("R1 A Giudice: nessuno → 100"))) << history.item(0)->text().toStdString();
    EXPECT_TRUE(history.item(1)->text().contains(QStringLiteral("100 → 120")));
    EXPECT_TRUE(history.item(2)->text().contains(QStringLiteral("120 → 100 (annulla #%1)").arg(changes[1].id)));
    EXPECT_EQ(pages->pilot().rounds().item(0, 3)->text(), QStringLiteral("100"));
}

// A scanner types the card's code as keystrokes into whatever field has the focus.
TEST_F(ScoreSheetTest, ACardScannedIntoAnyFieldJumpsToItsPilotAndKeepsWhatWasTyped) {
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("83"));
    type(QStringLiteral("veltaro-card:R2:GA:P3"));
    EXPECT_EQ(sheet().current(), (SheetId{2, QStringLiteral("A")}));
    EXPECT_EQ(focused(), QStringLiteral("box-3-1"));
    // The entry left on round 1 passes the checks: saved as leaving its sheet.
    ASSERT_TRUE(runEventsUntil([&] { return entries().size() == 1; }));
    EXPECT_EQ(entries().first().entry.entry.flights, (QList<Flight>{{830}}));
    // A code of a pilot not in that group, or of no sheet, goes nowhere and says so.
    type(QStringLiteral("veltaro-card:R1:GB:P1"));
    EXPECT_EQ(sheet().current(), (SheetId{2, QStringLiteral("A")}));
    EXPECT_TRUE(find<ElidedLabel>(QStringLiteral("sheetMessage")).fullText().contains(QStringLiteral("non è un cartellino")));
    // Page Down and Up go from sheet to sheet in the order of the cards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(sheet().current(), (SheetId{1, QStringLiteral("B")}));
    EXPECT_EQ(box(3, 1).text(), QString());
}

TEST_F(ScoreSheetTest, TheRankingFollowsEachCompleteGroupAndIsExportedWhole) {
    const struct {
        const char* sheet;
        int pilot;
        const char* flight;
        const char* marks;
    } typed[] = {{"1 A", 1, "180", ""}, {"1 A", 2, "90", "G"}, {"1 B", 3, "60", ""}, {"1 B", 4, "120", ""}};
    for (const auto& t : typed) {
        ASSERT_TRUE(sheet().jumpTo(QString::fromLatin1(t.sheet)));
        box(t.pilot, 1).setFocus();
        type(QString::fromLatin1(t.flight));
        type({});
        type(QString::fromLatin1(t.marks));
        ASSERT_TRUE(saved(t.pilot));
    }
    pages->showPage(ScoresPages::Page::Ranking);
    const QTableWidget& ranking = pages->results().ranking();
    ASSERT_EQ(ranking.rowCount(), 4);
    const auto cell = [&](int row, const char* header) {
        for (int column = 0; column < ranking.columnCount(); ++column) {
            if (ranking.horizontalHeaderItem(column)->text() == QString::fromUtf8(header)) {
                return ranking.item(row, column)->text();
            }
        }
        return QStringLiteral("no column ") + QString::fromUtf8(header);
    };
    // Round 1 only: the rounds whose groups are not complete count nothing yet.
    EXPECT_EQ(cell(0, "PILOTA"), QStringLiteral("1 Anna Neri"));
    EXPECT_EQ(cell(0, "R1 F10"), QStringLiteral("1000.0"));
    EXPECT_EQ(cell(0, "POSTO"), QStringLiteral("1="));
    EXPECT_EQ(cell(1, "PILOTA"), QStringLiteral("4 Dario Gallo"));
    EXPECT_EQ(cell(2, "PILOTA"), QStringLiteral("3 Carla Ferri"));
    EXPECT_EQ(cell(2, "TOTALE"), QStringLiteral("500.0"));  // 60 s of 120 s
    EXPECT_EQ(cell(3, "PILOTA"), QStringLiteral("2 Bruno Conti"));
    EXPECT_EQ(cell(3, "R1 F10"), QStringLiteral("500.0"));
    EXPECT_EQ(cell(3, "PENALITÀ"), QStringLiteral("-100"));
    EXPECT_EQ(cell(3, "TOTALE"), QStringLiteral("400.0"));
    EXPECT_EQ(find<ElidedLabel>(QStringLiteral("contestValidity")).fullText(),
              QStringLiteral("GARA NON ANCORA VALIDA: 1 round di 1 task diversi, ne servono 5"));
    EXPECT_TRUE(pages->results().classesAndTeams().isVisible());

    const std::optional<QString> csv = pages->results().exportAs(ResultsPanel::Form::Csv);
    ASSERT_TRUE(csv);
    EXPECT_EQ(*csv, folder.filePath(QStringLiteral("coppa-classifica.csv")));
    const auto ranked = veltaro::console::rankedOf(*store);
    ASSERT_TRUE(ranked);
    QFile written(*csv);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), veltaro::results::reportCsv({ranked->scored, ranked->results, 0}));
    for (const auto& [form, name] : {std::pair(ResultsPanel::Form::Pdf, "coppa-classifica.pdf"),
                                     std::pair(ResultsPanel::Form::Html, "coppa-classifica.html")}) {
        ASSERT_TRUE(pages->results().exportAs(form));
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().contains("Anna Neri") || QByteArray(name).endsWith(".pdf")) << name;
    }
    // The cards of the sheet's round, by its key from the sheet's fields.
    pages->showPage(ScoresPages::Page::Sheet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("coppa-cartellini-R1.pdf"))));
    EXPECT_EQ(find<ElidedLabel>(QStringLiteral("pagesOutcome")).fullText(),
              QStringLiteral("SCRITTO: ") + folder.filePath(QStringLiteral("coppa-cartellini-R1.pdf")));
    // No file beside them half written.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(QStringLiteral("classifica")).size(), 3);
}

// Re-flights as the draw places them (F3K.9.6), each round task A (the last flight, up to
// 300 s): round 1 pilot 1 of group A again in the following group B; round 2 pilots 1 to 4
// of A in a new group AR topped up with pilot 6; round 3 pilot 1 with the whole group A
// again in AR. Their cards are typed like any other's, and the ranking read from the store
// keeps for each re-flyer the re-flight's result, even when worse, and for the other
// pilots of a re-flight group the better of their two.
class ReflightSheetTest : public ScoreSheetTest {
public:
    void draw(Contest& contest) override {
        for (int number = 1; number <= 10; ++number) {
            ASSERT_TRUE(contest.addPilot({number, QStringLiteral("Pilota %1").arg(number)}));
        }
        const QList<int> groupA{1, 2, 3, 4, 5};
        const QList<int> groupB{6, 7, 8, 9, 10};
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(contest.addRound(QStringLiteral("A10")));
            ASSERT_TRUE(contest.addGroup(round, {QStringLiteral("A"), groupA}));
        }
        ASSERT_TRUE(contest.addGroup(1, {QStringLiteral("B"), groupB + QList<int>{1}, {1}}));
        ASSERT_TRUE(contest.addGroup(2, {QStringLiteral("B"), groupB}));
        ASSERT_TRUE(contest.addGroup(2, {QStringLiteral("AR"), {1, 2, 3, 4, 6}, {1, 2, 3, 4}}));
        ASSERT_TRUE(contest.addGroup(3, {QStringLiteral("B"), groupB}));
        ASSERT_TRUE(contest.addGroup(3, {QStringLiteral("AR"), groupA, {1}}));
    }
};

TEST_F(ReflightSheetTest, AReflightGroupIsTypedLikeAnyOtherAndRankedByTheRule) {
    // The cards in the draw's order, the re-flights among them.
    EXPECT_EQ(sheet().sheets(), (QList<SheetId>{{1, "A"}, {1, "B"}, {2, "A"}, {2, "B"}, {2, "AR"},
                                                {3, "A"}, {3, "B"}, {3, "AR"}}));
    // Each sheet's seconds, pilot by pilot in the order of its cards.
    const struct {
        const char* sheet;
        QList<int> seconds;
    } cards[] = {
        {"1 A", {300, 150, 120, 90, 60}},      {"1b", {200, 100, 80, 50, 40, 100}},
        {"R2 A", {300, 240, 200, 100, 150}},   {"2 B", {60, 120, 100, 90, 30}},
        {"2 ar", {120, 250, 100, 200, 240}},   {"3 A", {50, 200, 100, 150, 80}},
        {"3 B", {100, 90, 80, 70, 60}},        {"3 AR", {200, 100, 250, 150, 80}},
    };
    flown = {{2, "AR"}};
    sheet().refresh();
    for (const auto& card : cards) {
        SCOPED_TRACE(card.sheet);
        find<QLineEdit>(QStringLiteral("jumpField")).setFocus();
        type(QString::fromLatin1(card.sheet));
        ASSERT_TRUE(focused().startsWith(QStringLiteral("box-"))) << focused().toStdString();
        if (card.sheet == std::string_view("2 ar")) {
            EXPECT_EQ(sheet().current(), (SheetId{2, "AR"}));
            EXPECT_TRUE(find<QLabel>(QStringLiteral("sheetHint")).text().startsWith(QStringLiteral("VOLO RIPETUTO per 1, 2, 3, 4")));
            // A flown re-flight with no card typed yet is on the call-up.
            EXPECT_TRUE(sheet().missing().contains(QStringLiteral("R2 AR: 1 Pilota 1, 2 Pilota 2, 3 Pilota 3, 4 Pilota 4, 6 Pilota 6")))
                << sheet().missing().join(u'|').toStdString();
        }
        for (int seconds : card.seconds) {
            type(QString::number(seconds));
            type({});
            type({});
        }
    }
    ASSERT_TRUE(runEventsUntil([&] { return entries().size() == 41; })) << entries().size();
    // The last commits' answers, as the event loop brings them.
    EXPECT_TRUE(runEventsUntil([&] { return sheet().missing().isEmpty(); })) << sheet().missing().join(u'|').toStdString();

    const auto ranked = veltaro::console::rankedOf(*store);
    ASSERT_TRUE(ranked);
    const auto result = [&](int pilot, int round) {
        const auto standing = std::ranges::find(ranked->results.preliminary.standings, pilot,
                                                &veltaro::scoring::Standing::pilot);
        return standing->rounds.value(round - 1);
    };
    const struct {
        int round;
        int pilot;
        const char* group;
        veltaro::scoring::Tenths points;
    } kept[] = {
        // Re-flown in the following group: the re-flight's 100 s of 200 s counts, not the
        // 300 s that was the best of A, whose others are scored without it.
        {1, 1, "B", 5000}, {1, 2, "A", 10000}, {1, 5, "A", 4000}, {1, 6, "B", 10000},
        // The re-flyers' results of the new group, worse (1) or better (4) than their
        // first; the pilot who tops it up keeps its better 240 s of 250 s over 60 s of 120 s.
        {2, 1, "AR", 4800}, {2, 2, "AR", 10000}, {2, 3, "AR", 4000}, {2, 4, "AR", 8000},
        {2, 6, "AR", 9600}, {2, 5, "A", 10000}, {2, 7, "B", 10000},
        // The group flown again: the re-flyer's second result; the others' better of two.
        {3, 1, "AR", 8000}, {3, 2, "A", 10000}, {3, 3, "AR", 10000}, {3, 4, "A", 7500}, {3, 5, "A", 4000},
    };
    for (const auto& k : kept) {
        const veltaro::scoring::RoundResult counted = result(k.pilot, k.round);
        EXPECT_TRUE(counted.scored) << "round " << k.round << " pilot " << k.pilot;
        EXPECT_EQ(counted.group, QString::fromLatin1(k.group)) << "round " << k.round << " pilot " << k.pilot;
        EXPECT_EQ(counted.points, k.points) << "round " << k.round << " pilot " << k.pilot;
    }
    // The pilot's own page shows both cards of a round, the score on the one that counts.
    find<QLineEdit>(QStringLiteral("jumpField")).setFocus();
    type(QStringLiteral("6"));
    const QTableWidget& rounds = pages->pilot().rounds();
    ASSERT_EQ(rounds.rowCount(), 4);
    EXPECT_EQ(rounds.item(1, 2)->text(), QStringLiteral("B"));
    EXPECT_EQ(rounds.item(1, 5)->text(), QStringLiteral("-"));
    EXPECT_EQ(rounds.item(2, 2)->text(), QStringLiteral("AR"));
    EXPECT_EQ(rounds.item(2, 5)->text(), QStringLiteral("960.0"));
}

// A sheet typed into the jump field as the draw names its group: letters or a number, a
// re-flight's R after it; a group that begins with a digit after a space, so that a number
// alone stays a pilot's.
TEST_F(ReflightSheetTest, TheJumpFieldTakesASheetAsTheDrawNamesItsGroup) {
    Contest contest = store->contest();
    ASSERT_TRUE(contest.addRound(QStringLiteral("A10")));
    ASSERT_TRUE(contest.addGroup(4, {QStringLiteral("1"), {1, 2, 3, 4, 5}}));
    ASSERT_TRUE(contest.addGroup(4, {QStringLiteral("2"), {6, 7, 8, 9, 10}}));
    ASSERT_TRUE(contest.addGroup(4, {QStringLiteral("1R"), {1, 2, 3, 4, 5}, {2}}));
    ASSERT_TRUE(store->replaceContest(contest));
    sheet().refresh();
    const struct {
        const char* typed;
        std::optional<SheetId> sheet;
    } cases[] = {
        {"2 AR", SheetId{2, "AR"}}, {"r3ar", SheetId{3, "AR"}}, {"R3 - ar", SheetId{3, "AR"}},
        {"4 1R", SheetId{4, "1R"}}, {"4/2", SheetId{4, "2"}},    {"4 3", std::nullopt},
        {"41R", std::nullopt},      {"2 BR", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sheet().showSheet({1, "A"});
        EXPECT_EQ(sheet().jumpTo(QString::fromLatin1(c.typed)), c.sheet.has_value());
        EXPECT_EQ(sheet().current(), c.sheet.value_or(SheetId{1, "A"}));
    }
    // A number alone is a pilot's.
    ASSERT_TRUE(sheet().jumpTo(QStringLiteral("10")));
    EXPECT_EQ(pages->page(), ScoresPages::Page::Pilot);
}

}  // namespace
