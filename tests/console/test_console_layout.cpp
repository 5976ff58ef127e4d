#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <memory>

#include "platform/power/RecordingInhibitor.h"
#include "platform/serial/RecordingSerialPort.h"
#include "tests/console/HealthDoubles.h"
#include "veltaro/console/ConsoleWindow.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/FieldBoard.h"
#include "veltaro/console/RoundView.h"
#include "veltaro/console/ScoresPages.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/SerialDisplay.h"
#include "veltaro/live/LiveDisplayServer.h"
#include "veltaro/scoring/TaskScore.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace {

using veltaro::console::ConsoleWindow;
using veltaro::console::ElidedLabel;
using veltaro::console::FieldBoard;
using veltaro::console::RoundView;
using veltaro::contest::Contest;
using veltaro::contest::ContestStore;
using veltaro::display::DisplayState;
using veltaro::display::GroupClock;
using veltaro::fai::Language;
using veltaro::fai::PhaseKind;
using veltaro::fai::RoundStatus;

// A contest of 120 pilots with names longer than any column, ten groups of twelve a
// round; group A in its working time while B's preparation overlaps it. At a laptop's and
// a TV's size (1280x720 is a 1080p laptop's at a scale factor of 1.5), in each language
// the program speaks.
class ConsoleLayoutTest : public ::testing::TestWithParam<std::tuple<QSize, Language>> {
public:
    static QSize size() { return std::get<0>(GetParam()); }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(veltaro::texts::useLanguage(std::get<1>(GetParam())));
        Contest contest("Campionato Italiano F3K - Trofeo delle Dolomiti e delle Alpi Giulie");
        for (int i = 1; i <= 120; ++i) {
            ASSERT_TRUE(contest.addPilot(
                {i, QStringLiteral("Bartolomeo Alessandro Montecuccoli-Wolfenstein %1").arg(i)}));
        }
        ASSERT_TRUE(contest.addRound("A10"));
        for (int group = 0; group < 10; ++group) {
            QList<int> pilots;
            for (int p = 1; p <= 12; ++p) {
                pilots.append(group * 12 + p);
            }
            ASSERT_TRUE(contest.addGroup(1, {QString(QChar('A' + group)), pilots}));
        }
        auto created = ContestStore::create(dir.filePath("day.veltaro"), contest);
        ASSERT_TRUE(created) << created.reason().toStdString();
        store = *created;

        const auto clock = [&contest](int group, PhaseKind phase, const QString& colour,
                                      int secondsLeft) {
            GroupClock shown;
            shown.roundNumber = 1;
            shown.group = contest.rounds()[0].groups[group].name;
            for (const int number : contest.rounds()[0].groups[group].pilots) {
                shown.pilots.append(contest.pilot(number)->name);
            }
            shown.round.status = RoundStatus::Running;
            shown.round.taskId = "A10";
            shown.round.phase = phase;
            shown.round.colour = colour;
            shown.round.secondsLeft = secondsLeft;
            return shown;
        };
        state.current = clock(0, PhaseKind::WorkingTime, "green", 599);
        state.overlapping = clock(1, PhaseKind::Preparation, "blue", 245);
        state.next = clock(2, PhaseKind::Preparation, "blue", 0);
        state.next.round = {};
        // Every output on the health strip, in its longest words: both ports stuck.
        for (platform::RecordingSerialPort* port : {&firstPort, &secondPort}) {
            ASSERT_TRUE(port->open());
            port->holdLine(true);
        }
        runtime.realtime = false;
        feed.publish(state);
    }

    // Every label shown whole (pilots' names may end with an ellipsis), at 12 pt or more,
    // inside the window and over no other; the time's digits a quarter of its height.
    void TearDown() override { veltaro::texts::useLanguage(Language::Italian); }

    // As the event loop leaves it: a font fitted to a new size asks for another layout
    // pass, run until no widget moves. A pass can leave a layout request posted for the
    // next (a column's lines hidden ask their column, which then asks the view), so the
    // window stands settled only after a pass that moved nothing and left nothing posted.
    static void settle(QWidget& window) {
        const auto places = [&window] {
            QList<QRect> all;
            for (const QWidget* child : window.findChildren<QWidget*>()) {
                all.append(child->geometry());
            }
            return all;
        };
        int stillPasses = 0;
        for (int pass = 0; pass < 50 && stillPasses < 2; ++pass) {
            const QList<QRect> before = places();
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            stillPasses = places() == before ? stillPasses + 1 : 0;
        }
        ASSERT_EQ(stillPasses, 2) << "the layout never settled";
    }

    // Every label whole and inside the window; every table's cells whole in their
    // columns, within the table's width, or for the tables named in `scrolling` within
    // what its scroll bars reach.
    void expectReadable(QWidget& window, const QStringList& scrolling = {}) {
        window.resize(size());
        window.show();
        settle(window);
        ASSERT_EQ(window.size(), size());
        // Drawn at the screen's own resolution, never a smaller picture stretched: each of
        // the window's pixels is the scale factor's device pixels across (1, 1.5, 2).
        const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                 ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                 : 1.0;
        EXPECT_DOUBLE_EQ(window.devicePixelRatioF(), scale);
        const QPixmap drawn = window.grab();
        EXPECT_EQ(drawn.size(), (QSizeF(size()) * scale).toSize());
        // For a look at what was asserted: VELTARO_LAYOUT_SHOTS=<folder>.
        if (const QString shots = qEnvironmentVariable("VELTARO_LAYOUT_SHOTS"); !shots.isEmpty()) {
            drawn.save(QStringLiteral("%1/%2-%3x%4-%5-x%6.png")
                           .arg(shots, window.objectName())
                           .arg(window.width())
                           .arg(window.height())
                           .arg(std::get<1>(GetParam()) == Language::English ? "en" : "it")
                           .arg(scale));
        }
        const int least = veltaro::console::leastPixels(window);
        QList<std::pair<QRect, QString>> placed;
        for (QLabel* label : window.findChildren<QLabel*>()) {
            // A scrolled view's own are checked against its viewport (expectInView).
            if (!label->isVisibleTo(&window) || label->text().isEmpty() || scrolledIn(*label)) {
                continue;
            }
            const QRect at(label->mapTo(&window, QPoint(0, 0)), label->size());
            const QString name = label->objectName() + ": " + label->text();
            EXPECT_TRUE(window.rect().contains(at)) << name.toStdString();
            EXPECT_GE(QFontInfo(label->font()).pixelSize(), least) << name.toStdString();
            if (auto* elided = dynamic_cast<ElidedLabel*>(label)) {
                EXPECT_GE(label->contentsRect().height(), label->fontMetrics().height())
                    << name.toStdString();
                if (label->objectName() != QLatin1String("pilotLine")) {
                    EXPECT_EQ(elided->shownText(), elided->fullText()) << name.toStdString();
                } else {
                    EXPECT_TRUE(elided->shownText() == elided->fullText() ||
                                elided->shownText().endsWith(QChar(0x2026)))
                        << name.toStdString();
                }
            } else if (label->wordWrap()) {
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name.toStdString();
            } else {
                const QRect digits = label->fontMetrics().tightBoundingRect(label->text());
                EXPECT_GE(label->contentsRect().width(), digits.width()) << name.toStdString();
                EXPECT_GE(label->contentsRect().height(), digits.height()) << name.toStdString();
            }
            for (const auto& [other, otherName] : placed) {
                EXPECT_FALSE(at.intersects(other))
                    << name.toStdString() << " over " << otherName.toStdString();
            }
            placed.append({at, name});
        }
        for (QTableWidget* table : window.findChildren<QTableWidget*>()) {
            for (int row = 0; row < table->rowCount(); ++row) {
                for (int column = 0; column < table->columnCount(); ++column) {
                    const QTableWidgetItem* item = table->item(row, column);
                    const QRect at = table->visualItemRect(item);
                    EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()),
                              at.width() - 4)
                        << item->text().toStdString();
                    if (!scrolling.contains(table->objectName())) {
                        EXPECT_LE(at.right(), table->viewport()->width()) << item->text().toStdString();
                    }
                }
            }
            // A table that scrolls reaches its last column whole.
            if (scrolling.contains(table->objectName()) && table->rowCount() > 0) {
                QScrollBar* bar = table->horizontalScrollBar();
                EXPECT_NE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
                bar->setValue(bar->maximum());
                const QRect last = table->visualItemRect(table->item(0, table->columnCount() - 1));
                EXPECT_LE(last.right(), table->viewport()->width()) << table->objectName().toStdString();
                EXPECT_GE(last.left(), 0) << table->objectName().toStdString();
                bar->setValue(0);
            }
        }
        for (QPushButton* button : window.findChildren<QPushButton*>()) {
            if (button->isVisibleTo(&window)) {
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()),
                          button->contentsRect().width())
                    << button->text().toStdString();
            }
        }
    }
    static bool scrolledIn(const QWidget& widget) {
        for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
            if (const auto* scroll = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
                scroll != nullptr && scroll->viewport() == parent) {
                return true;
            }
        }
        return false;
    }
    // Every widget of the scrolled view in view across (rows may scroll up and down, never
    // sideways), at 12 pt or more, its text whole; no two over each other.
    void expectInView(QScrollArea& scroll) {
        EXPECT_EQ(scroll.horizontalScrollBar()->maximum(), 0) << "scrolled sideways";
        const int least = veltaro::console::leastPixels(scroll);
        QList<std::pair<QRect, QString>> placed;
        for (QWidget* shown : scroll.widget()->findChildren<QWidget*>()) {
            if (!shown->isVisible()) {
                continue;
            }
            const QString name = shown->objectName() + ": " +
                                 (qobject_cast<QLabel*>(shown) ? qobject_cast<QLabel*>(shown)->text() : QString());
            const QRect at(shown->mapTo(scroll.viewport(), QPoint(0, 0)), shown->size());
            EXPECT_GE(at.left(), 0) << name.toStdString();
            EXPECT_LE(at.right(), scroll.viewport()->width() - 1) << name.toStdString();
            EXPECT_GE(QFontInfo(shown->font()).pixelSize(), least) << name.toStdString();
            if (auto* elided = dynamic_cast<ElidedLabel*>(shown)) {
                EXPECT_EQ(elided->shownText(), elided->fullText()) << name.toStdString();
            } else if (auto* label = qobject_cast<QLabel*>(shown)) {
                EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                    << name.toStdString();
            }
            for (const auto& [other, otherName] : placed) {
                EXPECT_FALSE(at.intersects(other)) << name.toStdString() << " over " << otherName.toStdString();
            }
            placed.append({at, name});
        }
    }
    void expectLargeTime(RoundView& view, const QWidget& window) {
        const QLabel& time = view.timeLabel();
        EXPECT_GE(time.fontMetrics().tightBoundingRect(QStringLiteral("0")).height(),
                  window.height() / 4);
    }

    QTemporaryDir dir;
    console_testing::ScheduledRuntime runtime;
    veltaro::display::DisplayFeed feed{runtime};
    platform::RecordingSerialPort firstPort{[] { return qint64(0); }};
    platform::RecordingSerialPort secondPort{[] { return qint64(0); }};
    veltaro::display::SerialDisplay firstDisplay{firstPort, feed, runtime};
    veltaro::display::SerialDisplay secondDisplay{secondPort, feed, runtime};
    veltaro::live::LiveDisplayServer livePage{feed, runtime};
    platform::RecordingInhibitor keepAwake;
    console_testing::ServerSoundPlayer sound;
    const veltaro::console::HealthSources health{
        &firstPort, &secondPort, &livePage, &keepAwake, &firstDisplay, &secondDisplay, &sound, &runtime,
        [](const QString&) { return std::optional<qint64>(veltaro::console::kLowDiskBytes - (10 << 20)); }};
    std::shared_ptr<ContestStore> store;
    DisplayState state;
};

TEST_P(ConsoleLayoutTest, TheConsoleReadsWholeAtItsSize) {
    ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                               [] { return veltaro::day::DaySettings{}; },
                               veltaro::fai::CueProfile::standard(), health, {}});
    console.refresh();
    ASSERT_EQ(console.findChildren<ElidedLabel*>("outputHealth").size(), 8);
    expectReadable(console);
    // Groups of four: the pilots' lines grow, and their headings stay whole.
    for (GroupClock* clock : {&state.current, &*state.overlapping, &state.next}) {
        clock->pilots = clock->pilots.mid(0, 4);
    }
    feed.publish(state);
    expectReadable(console);
    expectLargeTime(console.view(), console);
    const bool english = std::get<1>(GetParam()) == Language::English;
    EXPECT_EQ(console.windowTitle(), english ? "Veltaro - contest console" : "Veltaro - console di gara");
    EXPECT_EQ(console.findChild<QLabel*>("roundPhase")->text(), english ? "WORKING TIME" : "TEMPO OPERATIVO");
}

// Groups of four from the first state the console shows (twelve pilots fly so): the
// pilots' lines take the larger type their fewer lines leave room for, and the columns'
// headings, the longest of them the next group's with its start, stay whole in it.
TEST_P(ConsoleLayoutTest, TheConsoleReadsWholeWithGroupsOfFour) {
    for (GroupClock* clock : {&state.current, &*state.overlapping, &state.next}) {
        clock->pilots = clock->pilots.mid(0, 4);
    }
    feed.publish(state);
    ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                               [] { return veltaro::day::DaySettings{}; },
                               veltaro::fai::CueProfile::standard(), health, {}});
    console.refresh();
    expectReadable(console);
}

// The states of the day a director sees, in the order a day passes them, as the day
// publishes them: before the first group, the day set to start in an hour and three
// quarters, the first group's preparation, its working time with the next group's
// preparation overlapping it, between two groups (nobody in the air, the count to the
// next preparation), and the day ended. Each shown on the same console and board, so that
// what one state leaves behind is seen by the next; with groups of four and of ten (B
// one more).
TEST_P(ConsoleLayoutTest, TheDayReadsWholeInEveryStateADirectorSees) {
    const auto waiting = [](GroupClock clock, int secondsLeft = 0) {
        clock.round = {};
        clock.round.taskId = "A10";
        clock.round.secondsLeft = secondsLeft;
        return clock;
    };
    const auto landed = [&waiting](GroupClock clock, int secondsLeft) {
        clock = waiting(clock, secondsLeft);
        clock.round.status = RoundStatus::Finished;
        return clock;
    };
    const GroupClock a = state.current;
    const GroupClock b = *state.overlapping;
    const GroupClock c = state.next;
    GroupClock preparing = a;
    preparing.round.phase = PhaseKind::Preparation;
    preparing.round.colour = "blue";
    preparing.round.secondsLeft = 245;
    const QTime minute(9, 58);
    const std::vector<std::pair<const char*, DisplayState>> day{
        {"beforeFirst", {{}, {}, waiting(a), minute, {}}},
        {"setStart", {waiting(a, 6300), {}, waiting(a), minute, {}}},
        {"preparation", {preparing, {}, waiting(b), {}, {}}},
        {"overlapping", {a, b, waiting(c), {}, {}}},
        {"between", {landed(a, 95), {}, waiting(b), minute, {}}},
        {"ended", {landed(c, 0), {}, {}, minute, {}}},
    };
    for (const int groupSize : {4, 10}) {
        ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                                   [] { return veltaro::day::DaySettings{}; },
                                   veltaro::fai::CueProfile::standard(), health, {}});
        FieldBoard board;
        board.view().setPilots(store->contest().pilots());
        for (auto [what, shown] : day) {
            SCOPED_TRACE(std::string(what) + " with groups of " + std::to_string(groupSize));
            // Group B one pilot more, as a round's groups differ by one.
            const auto sized = [groupSize](GroupClock& clock) {
                clock.pilots = clock.pilots.mid(0, groupSize + (clock.group == QLatin1String("B") ? 1 : 0));
            };
            sized(shown.current);
            sized(shown.next);
            if (shown.overlapping) {
                sized(*shown.overlapping);
            }
            feed.publish(shown);
            console.refresh();
            board.view().show(shown);
            const QString name = QStringLiteral("%1-%2").arg(QLatin1String(what)).arg(groupSize);
            console.setObjectName("console-" + name);
            expectReadable(console);
            board.setObjectName("board-" + name);
            expectReadable(board);
            expectLargeTime(board.view(), board);
        }
    }
}

TEST_P(ConsoleLayoutTest, TheBoardReadsWholeAtItsSize) {
    FieldBoard board;
    board.view().setPilots(store->contest().pilots());
    board.view().show(state);
    expectReadable(board);
    expectLargeTime(board.view(), board);
}

// Every key of the console does one thing: two shortcuts on one key would both stay
// silent (Qt calls the key ambiguous), and the operator's key would do nothing.
TEST_P(ConsoleLayoutTest, NoTwoOfTheConsolesKeysAreTheSame) {
    ConsoleWindow console(ConsoleWindow::Commands{},
                          ConsoleWindow::Sources{feed, runtime, [this] { return store; },
                                                 [] { return veltaro::day::DaySettings{}; },
                                                 veltaro::fai::CueProfile::standard(), {}, {}});
    QStringList keys;
    for (const QShortcut* shortcut : console.findChildren<QShortcut*>()) {
        keys.append(shortcut->key().toString());
    }
    ASSERT_GE(keys.size(), 10);
    QStringList distinct = keys;
    distinct.removeDuplicates();
    EXPECT_EQ(distinct.size(), keys.size()) << keys.join(u' ').toStdString();
}

// Closed and made again (the program started again), the console comes back at its place
// and size with its theme, from the settings file's [console] group.
TEST_P(ConsoleLayoutTest, PlaceSizeAndThemeAreKeptInTheSettingsFile) {
    const QString settingsFile = dir.filePath("settings.ini");
    const auto make = [&] {
        return std::make_unique<ConsoleWindow>(
            ConsoleWindow::Commands{},
            ConsoleWindow::Sources{feed, runtime, [this] { return store; },
                                   [] { return veltaro::day::DaySettings{}; },
                                   veltaro::fai::CueProfile::standard(), {}, settingsFile});
    };
    const QRect placed(QPoint(40, 30), size() - QSize(100, 100));
    {
        std::unique_ptr<ConsoleWindow> console = make();
        console->open();
        console->showNormal();
        console->setGeometry(placed);
        console->setTheme(veltaro::console::ConsoleTheme::Kind::Dark);
        QApplication::processEvents();
        console->close();
    }
    std::unique_ptr<ConsoleWindow> console = make();
    console->open();
    QApplication::processEvents();
    EXPECT_EQ(console->geometry(), placed);
    EXPECT_EQ(console->theme().kind, veltaro::console::ConsoleTheme::Kind::Dark);
    QSettings settings(settingsFile, QSettings::IniFormat);
    EXPECT_EQ(settings.value("console/theme").toString(), "dark");
}

// The language chosen in the console is spoken at once by the console and the board, and
// kept for the next start; chosen again, Italian comes back.
TEST_P(ConsoleLayoutTest, TheLanguageChosenInTheConsoleIsSpokenAndKept) {
    const QString settingsFile = dir.filePath("settings.ini");
    ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                               [] { return veltaro::day::DaySettings{}; },
                               veltaro::fai::CueProfile::standard(), {}, settingsFile});
    console.open();
    QApplication::processEvents();
    const Language before = std::get<1>(GetParam());
    const Language other = before == Language::English ? Language::Italian : Language::English;
    const auto speaks = [&](Language language) {
        const bool english = language == Language::English;
        EXPECT_EQ(console.windowTitle(), english ? "Veltaro - contest console" : "Veltaro - console di gara");
        EXPECT_EQ(console.findChild<QPushButton*>("startControl")->text(), english ? "START [F5]" : "INIZIA [F5]");
        EXPECT_EQ(console.findChild<QLabel*>("roundPhase")->text(), english ? "WORKING TIME" : "TEMPO OPERATIVO");
        EXPECT_EQ(console.findChild<QLabel*>("overlapLine")->text().startsWith(english ? "GROUP B" : "GRUPPO B"), true);
        EXPECT_EQ(veltaro::texts::chosenLanguage(settingsFile), language);
    };
    QPushButton* choice = console.findChild<QPushButton*>("languageChoice");
    ASSERT_NE(choice, nullptr);
    choice->click();
    QApplication::processEvents();
    speaks(other);
    choice->click();
    QApplication::processEvents();
    speaks(before);
}

std::string sizeAndLanguage(const ::testing::TestParamInfo<std::tuple<QSize, Language>>& info) {
    const QSize size = std::get<0>(info.param);
    return std::to_string(size.width()) + "x" + std::to_string(size.height()) +
           (std::get<1>(info.param) == Language::English ? "English" : "Italian");
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ConsoleLayoutTest,
                         ::testing::Combine(::testing::Values(QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)),
                                            ::testing::Values(Language::Italian, Language::English)),
                         sizeAndLanguage);

// The ranking page (F4) of a long day: 120 pilots with names longer than any column, in
// two classes and ten teams, twelve rounds scored and a fly-off of ten over three, at a
// laptop's size and at 1280x720 (1920x1080 at a scale of 1.5). What decides (place,
// pilot, total, penalties) is in view without scrolling; the rounds are reached by
// scrolling the table, each cell whole; the headings whole; every table shows rows.
class RankingConsoleLayoutTest : public ConsoleLayoutTest {};

TEST_P(RankingConsoleLayoutTest, TheRankingReadsWholeAtItsSize) {
    Contest contest("Campionato Italiano F3K - Trofeo delle Dolomiti e delle Alpi Giulie");
    for (int i = 1; i <= 120; ++i) {
        veltaro::contest::Pilot pilot(i, QStringLiteral("Bartolomeo Alessandro Montecuccoli-Wolfenstein %1").arg(i));
        pilot.pilotClass = i % 4 == 0 ? QStringLiteral("Junior") : QStringLiteral("Senior");
        pilot.team = QStringLiteral("Gruppo Aeromodellistico Valle %1").arg(i % 10);
        ASSERT_TRUE(contest.addPilot(pilot));
    }
    constexpr int kRounds = 12;
    constexpr int kFlyOffRounds = 3;
    for (int round = 1; round <= kRounds + kFlyOffRounds; ++round) {
        ASSERT_TRUE(contest.addRound(round <= kRounds ? "A10" : "M15"));
        for (int group = 0; group < (round <= kRounds ? 10 : 1); ++group) {
            QList<int> pilots;
            for (int p = 1; p <= (round <= kRounds ? 12 : 10); ++p) {
                // Each round its own groups; the fly-off's ten the same in each of its rounds.
                pilots.append(round <= kRounds ? (group + (p - 1) * 10 + round) % 120 + 1 : p * 3);
            }
            ASSERT_TRUE(contest.addGroup(round, {QString(QChar('A' + group)), pilots}));
        }
    }
    auto created = ContestStore::create(dir.filePath("ranked.veltaro"), contest);
    ASSERT_TRUE(created) << created.reason().toStdString();
    store = *created;
    for (const veltaro::contest::Round& round : contest.rounds()) {
        const int number = int(&round - contest.rounds().data()) + 1;
        for (const veltaro::contest::Group& group : round.groups) {
            for (int pilot : group.pilots) {
                veltaro::scoring::PilotEntry entry;
                entry.pilot = pilot;
                entry.entry.flights = {{(120 + (pilot * 7 + number * 13) % 170) * 10}};
                if (pilot % 17 == 0) {
                    entry.penalties = {{veltaro::scoring::PenaltyKind::SafetyArea, 300, 1, {}}};
                }
                ASSERT_TRUE(store->saveEntry(number, group.name, entry, QStringLiteral("CD"), 1000));
            }
        }
    }
    ASSERT_TRUE(store->waitUntilWritten(60'000));

    ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                               [] { return veltaro::day::DaySettings{}; },
                               veltaro::fai::CueProfile::standard(), health, {}});
    console.refresh();
    auto* pages = static_cast<veltaro::console::ScoresPages*>(console.findChild<QWidget*>("scoresPages"));
    ASSERT_NE(pages, nullptr);
    pages->showPage(veltaro::console::ScoresPages::Page::Ranking);
    const QStringList scrolling{"flyOffRanking", "ranking", "classesAndTeams"};
    expectReadable(console, scrolling);
    const auto* flyOff = console.findChild<QTableWidget*>("flyOffRanking");
    ASSERT_NE(flyOff, nullptr);
    ASSERT_TRUE(flyOff->isVisible()) << "the fly-off apart";
    EXPECT_EQ(flyOff->rowCount(), 10);
    for (const QString& name : scrolling) {
        const auto* table = console.findChild<QTableWidget*>(name);
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(table->isVisible());
        // Two rows at least in view; the rest scrolled to.
        EXPECT_GE(table->viewport()->height(), 2 * table->rowHeight(0));
        if (table->rowCount() * table->rowHeight(0) > table->viewport()->height()) {
            EXPECT_NE(table->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
        }
    }
    for (const char* name : {"flyOffRanking", "ranking"}) {
        const auto* table = console.findChild<QTableWidget*>(name);
        SCOPED_TRACE(name);
        EXPECT_EQ(table->columnCount(), 4 + (QByteArray(name) == "ranking" ? kRounds : kFlyOffRounds) + 2);
        // The place, the total and the penalties in view without scrolling, and the pilot's
        // number at the start of the name.
        for (int column = 0; column < 3; ++column) {
            EXPECT_LE(table->visualItemRect(table->item(0, column)).right(), table->viewport()->width())
                << table->horizontalHeaderItem(column)->text().toStdString();
        }
        ASSERT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("PILOTA"));
        const QRect pilot = table->visualItemRect(table->item(0, 3));
        EXPECT_LE(pilot.left() + table->fontMetrics().horizontalAdvance(QStringLiteral("120 Bartolomeo")),
                  table->viewport()->width());
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, RankingConsoleLayoutTest,
                         ::testing::Combine(::testing::Values(QSize(1366, 768), QSize(1280, 720)),
                                            ::testing::Values(Language::Italian, Language::English)),
                         sizeAndLanguage);

// The score sheet in the console beside the day's plan, a round of every task of the
// catalogue, each group of twelve long names; at a small laptop's size too (1280×720, a
// 1920×1080 screen at scale 1.5). Every field, score and state of a row is in view, none
// scrolled out of the sheet, and the state's longest word fits its column.
class ScoreSheetLayoutTest : public ConsoleLayoutTest {};

TEST_P(ScoreSheetLayoutTest, TheScoreSheetReadsWholeForEveryTask) {
    Contest contest = store->contest();
    for (const veltaro::scoring::TaskRules& task : veltaro::scoring::allTaskRules()) {
        ASSERT_TRUE(contest.addRound(task.id));
        ASSERT_TRUE(contest.addGroup(int(contest.rounds().size()), {"A", contest.rounds()[0].groups[0].pilots}));
    }
    // A re-flight's sheet, its re-flyers named above the rows.
    const QList<int> groupA = contest.rounds()[0].groups[0].pilots;
    ASSERT_TRUE(contest.addGroup(1, {"AR", groupA, groupA.mid(0, 4)}));
    ASSERT_TRUE(store->replaceContest(contest));
    ConsoleWindow console({}, {feed, runtime, [this] { return store; },
                               [] { return veltaro::day::DaySettings{}; },
                               veltaro::fai::CueProfile::standard(), health, {}});
    console.refresh();
    console.resize(size());
    console.show();
    auto* pages = dynamic_cast<veltaro::console::ScoresPages*>(console.findChild<QWidget*>("scoresPages"));
    ASSERT_NE(pages, nullptr);
    pages->showPage(veltaro::console::ScoresPages::Page::Sheet);
    veltaro::console::ScoreSheet& sheet = pages->sheet();
    // The shown sheet's: one left is deleted once its events are over.
    const auto shownChild = [&sheet]<typename T>(T*, const char* name) -> T* {
        for (T* child : sheet.findChildren<T*>(name)) {
            if (child->isVisible()) {
                return child;
            }
        }
        return nullptr;
    };
    QList<veltaro::console::SheetId> sheets{{1, "AR"}};
    for (int round = 2; round <= contest.rounds().size(); ++round) {
        sheets.append({round, "A"});
    }
    for (const veltaro::console::SheetId& shown : sheets) {
        const QString task = contest.rounds()[shown.round - 1].taskId + shown.group;
        SCOPED_TRACE(task.toStdString());
        sheet.showSheet(shown);
        console.setObjectName("scoreSheet-" + task);
        // A pilot's entry being typed: its state in words.
        QLineEdit* marks = shownChild(static_cast<QLineEdit*>(nullptr), "marks-1");
        ASSERT_NE(marks, nullptr);
        QTest::keyClicks(marks, "G");
        expectReadable(console);
        auto* rows = sheet.findChild<QScrollArea*>();
        ASSERT_NE(rows, nullptr);
        expectInView(*rows);
        // Enter from field to field down the sheet: the field typed into is always in view.
        QLineEdit* first = shownChild(static_cast<QLineEdit*>(nullptr), "marks-2");
        ASSERT_NE(first, nullptr);
        first->setFocus();
        // An empty box straight to the marks, the marks to the next pilot.
        for (int pilot = 3; pilot <= 12; ++pilot) {
            for (const QString& next : {QStringLiteral("box-%1-1").arg(pilot), QStringLiteral("marks-%1").arg(pilot)}) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                QApplication::processEvents();
                const QWidget* field = QApplication::focusWidget();
                ASSERT_EQ(field->objectName(), next);
                EXPECT_EQ(field->visibleRegion(), QRegion(field->rect())) << next.toStdString();
            }
        }
        const ElidedLabel* state = shownChild(static_cast<ElidedLabel*>(nullptr), "state-1");
        ASSERT_NE(state, nullptr);
        for (const char* word : {"SALVATAGGIO…", "NON SALVATO", "DA SALVARE", "RIFIUTATO"}) {
            EXPECT_GE(state->contentsRect().width(), state->fontMetrics().horizontalAdvance(QString::fromUtf8(word)))
                << word;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(SizesAndLanguages, ScoreSheetLayoutTest,
                         ::testing::Combine(::testing::Values(QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)),
                                            ::testing::Values(Language::Italian, Language::English)),
                         sizeAndLanguage);

}  // namespace
