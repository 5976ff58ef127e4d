// The contest panel as the operator uses it, in virtual time: the contest store made from
// a CSV file or opened, the table's edits checked and stored, the export, the call-ups
// rendered on load, the offer to resume at start-up and the day on the big display.
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>

#include "tests/callup/FakeProcessStarter.h"
#include "tests/support/TestFiles.h"
#include "tests/veltaro/VeltaroFixture.h"
#include "veltaro/window/ContestFiles.h"
#include "veltaro/day/ContestRun.h"
#include "veltaro/widgets/DesignUnits.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/DaySchedule.h"

namespace veltaro::testing {
namespace {

using contest::Contest;
using contest::ContestStore;

Contest sampleContest() {
    const contest::CsvImport imported = contest::readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    EXPECT_TRUE(imported.ok()) << imported.message().toStdString();
    return imported.contest.value_or(Contest());
}

// The contest as the store on the disk holds it now, read from a copy of its files: the
// store itself is held by the panel that has it open.
Contest storedContest(const QString& path) {
    const QString copy = path + QStringLiteral(".read");
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile::remove(copy + suffix);
        if (QFile::exists(path + suffix)) {
            EXPECT_TRUE(QFile::copy(path + suffix, copy + suffix));
        }
    }
    auto store = ContestStore::open(copy);
    EXPECT_TRUE(store) << store.reason().toStdString();
    return store ? (*store)->contest() : Contest();
}

class ContestPanelTest : public VeltaroFixture {
protected:
    ContestPanelTest() { useContestFolders(folder, renders); }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        writeTestFile(path, bytes);
        return path;
    }

    // IMPORTA CSV, the file chosen in the chooser.
    void importCsv(const QString& path) {
        dialogs.queueFile(path);
        button("importCsvButton")->click();
    }
    QString samplePath() const {
        return ContestFiles(contestFolder).newStorePath("sample-contest");
    }
    // The sample contest imported into a new store; its path.
    QString importSample() {
        const QString path = samplePath();
        importCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }
    QString lastBoxText() const {
        return dialogs.shown().isEmpty() ? QString() : dialogs.shown().last().text;
    }

    QTemporaryDir folder;
    callup_testing::FakeProcessStarter renders;
};

TEST_F(ContestPanelTest, GaraOpensItsPanelInTheSetUpPanelsPlace) {
    EXPECT_EQ(button("contestButton")->geometry(), twipsRect(120, 4920, 1695, 495));
    EXPECT_EQ(button("contestButton")->text(), "GARA");
    auto* contestPanel = control<QFrame>("contestPanelFrame");
    auto* faiPanel = control<QFrame>("faiPanelFrame");
    button("faiButton")->click();
    button("contestButton")->click();
    EXPECT_FALSE(contestPanel->isHidden());
    EXPECT_TRUE(faiPanel->isHidden());
    EXPECT_EQ(contestPanel->geometry(), control<QFrame>("setupPanelFrame")->geometry());
    button("faiButton")->click();
    EXPECT_TRUE(contestPanel->isHidden());
    // Nothing to export or show before a contest is open; no day to start.
    for (const char* name :
         {"exportCsvButton", "contestTableButton", "startDayButton", "pauseDayButton"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(button(name)->isEnabled());
    }
}

TEST_F(ContestPanelTest, AnImportedCsvBecomesAStoreThatIsRememberedAndItsCallUpsAreRendered) {
    const QString path = importSample();
    EXPECT_EQ(storedContest(path), sampleContest());
    EXPECT_EQ(ContestFiles(contestFolder).lastOpened(), QFileInfo(path).absoluteFilePath());
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("Trofeo delle Dolomiti F3K"));
    EXPECT_TRUE(button("startDayButton")->isEnabled());
    // One render at a time, through the render script, into the cache folder.
    ASSERT_EQ(renders.started.size(), 1);
    EXPECT_EQ(renders.started[0].arguments.first(), renderScript);
    EXPECT_TRUE(renders.started[0].arguments.last().startsWith(voiceCacheFolder));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A bad row refuses the whole file with its line, whether it would make a new store or
// replace the open one's contest.
TEST_F(ContestPanelTest, ABadCsvIsRefusedWithItsLineAndNothingIsImported) {
    const QString bad =
        writeFile("bad.csv", "veltaro-contest;1\npilot;1;Anna\npilot;1;Bruno\nround;1;A10\n");
    importCsv(bad);
    EXPECT_TRUE(lastBoxText().contains("riga 3: il numero di pilota 1 è dato due volte"));
    EXPECT_FALSE(QDir(contestFolder).exists("bad.veltaro"));

    const QString path = importSample();
    importCsv(bad);
    EXPECT_TRUE(lastBoxText().contains("riga 3"));
    EXPECT_EQ(storedContest(path), sampleContest());

    // A good one replaces the open contest's draw.
    const QString other = writeFile("other.csv",
                                    "veltaro-contest;1\npilot;5;Eva\nround;1;B10\n"
                                    "group;1;A;5\n");
    importCsv(other);
    EXPECT_EQ(storedContest(path), *contest::readContestCsv(other).contest);
}

// An import into a contest that has flown asks first, in a box that holds nothing; the
// draw it replaces is kept and taken back by SORTEGGIO PREC.; a file of no pilots or no
// rounds never empties the open contest.
TEST_F(ContestPanelTest, AnImportOverAFlownDrawAsksAndTheReplacedDrawIsTakenBack) {
    const QString path = importSample();
    EXPECT_FALSE(button("takeBackDrawButton")->isEnabled());
    const qint64 now = runtime.localNow().toMSecsSinceEpoch();
    mainWindow().contestStore()->recordProgress({1, "A", fai::PhaseKind::Preparation, now});

    struct Empty {
        const char* name;
        QByteArray text;
        const char* reason;
    };
    const Empty empties[] = {
        {"none.csv", "veltaro-contest;1\n", "non ha piloti"},
        {"rounds.csv", "veltaro-contest;1\nround;1;A10\n", "non ha piloti"},
        {"pilots.csv", "veltaro-contest;1\npilot;5;Eva\n", "non ha round"},
    };
    for (const Empty& empty : empties) {
        SCOPED_TRACE(empty.name);
        importCsv(writeFile(empty.name, empty.text));
        EXPECT_TRUE(lastBoxText().contains(empty.reason)) << lastBoxText().toStdString();
        EXPECT_EQ(storedContest(path), sampleContest());
    }

    const QString other = writeFile("other.csv",
                                    "veltaro-contest;1\npilot;5;Eva\nround;1;B10\ngroup;1;A;5\n");
    const Contest imported = *contest::readContestCsv(other).contest;
    dialogs.clear();
    dialogs.holdOpen(2);
    importCsv(other);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(lastBoxText().contains("voli registrati"));
    advance(3000);  // the box open, the program goes on
    EXPECT_EQ(storedContest(path), sampleContest());
    dialogs.answerOpenBox(platform::MessageAnswer::No);
    EXPECT_EQ(storedContest(path), sampleContest());

    importCsv(other);
    dialogs.answerOpenBox(platform::MessageAnswer::Yes);
    EXPECT_EQ(storedContest(path), imported);
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("1 piloti"));
    ASSERT_TRUE(button("takeBackDrawButton")->isEnabled());

    button("takeBackDrawButton")->click();
    EXPECT_EQ(storedContest(path), sampleContest());
    EXPECT_EQ(*mainWindow().contestStore()->lastProgress(),
              std::optional<contest::Progress>({1, "A", fai::PhaseKind::Preparation, now}));
}

// A contest's names are shown as they are written, never read as markup: a group named
// "<i>Z</i>" is those seven characters, not an italic Z, and a contest named with a
// script shows it whole.
TEST_F(ContestPanelTest, TheContestsNamesAreShownAsWrittenNotAsMarkup) {
    const QString csv = writeFile("marked.csv",
                                  "veltaro-contest;1\ncontest;<script>alert(1)</script> Trofeo\n"
                                  "pilot;5;<b>Eva</b>\nround;1;A10\ngroup;1;<i>Z</i>;5\n");
    importCsv(csv);
    ASSERT_TRUE(lastBoxText().isEmpty()) << lastBoxText().toStdString();
    button("startDayButton")->click();
    int shown = 0;
    for (const QLabel* label : mainWindow().findChildren<QLabel*>()) {
        if (label->text().contains("<script>") || label->text().contains("<i>Z</i>")) {
            ++shown;
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        }
    }
    // The contest line and the status line at least.
    EXPECT_GE(shown, 2);
}

TEST_F(ContestPanelTest, TableEditsAreStoredAndARefusedOneShowsWhyAndChangesNothing) {
    const QString path = importSample();
    button("contestTableButton")->click();
    auto* window = control<QWidget>("contestTableWindow");
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    auto* pilots = findControl<QTableWidget>(window, "pilotTable");
    auto* draw = findControl<QTableWidget>(window, "drawTable");
    ASSERT_EQ(pilots->rowCount(), 12);

    struct Case {
        const char* what;
        QTableWidget* table;
        int row, column;
        const char* typed;
        const char* refusal;  // empty when taken
    };
    const Case cases[] = {
        {"a name", pilots, 0, 1, "Anna Neri", ""},
        {"a pronunciation", pilots, 1, 2, "Sofìa Rossi", ""},
        {"a blank name", pilots, 0, 1, "  ", "è vuoto"},
        {"a number taken", pilots, 0, 0, "2", "il numero di pilota 2 è dato due volte"},
        {"a number that is none", pilots, 0, 0, "uno", "\"uno\" non è un numero di pilota"},
        {"a task", draw, 0, 1, "C3", ""},
        {"a task of no catalogue", draw, 0, 1, "Z9", "non è una prova"},
        {"a group's pilots", draw, 0, 3, "10 7 4 1", ""},
        {"a pilot twice in a round", draw, 0, 3, "1 2", "il pilota 2 vola due volte nel round 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        const Contest before = storedContest(path);
        const QString shownBefore = c.table->item(c.row, c.column)->text();
        c.table->item(c.row, c.column)->setText(c.typed);
        if (*c.refusal == '\0') {
            EXPECT_TRUE(dialogs.shown().isEmpty()) << lastBoxText().toStdString();
            EXPECT_NE(storedContest(path), before);
            EXPECT_EQ(c.table->item(c.row, c.column)->text(), QString(c.typed).trimmed());
        } else {
            EXPECT_TRUE(lastBoxText().contains(QString::fromUtf8(c.refusal))) << lastBoxText().toStdString();
            EXPECT_EQ(storedContest(path), before);
            EXPECT_EQ(c.table->item(c.row, c.column)->text(), shownBefore);
        }
    }
    const Contest edited = storedContest(path);
    EXPECT_EQ(edited.pilot(1)->name, "Anna Neri");
    EXPECT_EQ(edited.rounds()[0].taskId, "C3");
    EXPECT_EQ(edited.rounds()[0].groups[0].pilots, (QList<int>{10, 7, 4, 1}));

    // The buttons: a pilot added, one who flies not removed, a round and its group added.
    findControl<QPushButton>(window, "addPilotButton")->click();
    EXPECT_EQ(storedContest(path).pilots().size(), 13);
    pilots->setCurrentCell(0, 0);
    findControl<QPushButton>(window, "removePilotButton")->click();
    EXPECT_TRUE(lastBoxText().contains("il pilota 1 vola nel round 1")) << lastBoxText().toStdString();
    findControl<QPushButton>(window, "addRoundButton")->click();
    draw->setCurrentCell(draw->rowCount() - 1, 0);
    findControl<QPushButton>(window, "addGroupButton")->click();
    const Contest grown = storedContest(path);
    ASSERT_EQ(grown.rounds().size(), 5);
    ASSERT_EQ(grown.rounds()[4].groups.size(), 1);
    EXPECT_EQ(grown.rounds()[4].groups[0].pilots.size(), 13);
}

TEST_F(ContestPanelTest, ExportWritesTheContestAsCsvThatImportsEqual) {
    importSample();
    const QString out = folder.filePath("export.csv");
    dialogs.queueFile(out);
    button("exportCsvButton")->click();
    const contest::CsvImport again = contest::readContestCsv(out);
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
    EXPECT_EQ(*again.contest, sampleContest());
    EXPECT_EQ(dialogs.fileRequests().last().choice, platform::FileChoice::Save);
}

TEST_F(ContestPanelTest, ANewContestIsAnEmptyStoreAndAnOpenedOneIsLoaded) {
    const QString sample = importSample();
    const QString fresh = folder.filePath("contests/coppa.veltaro");
    dialogs.queueFile(fresh);
    button("newContestButton")->click();
    EXPECT_EQ(storedContest(fresh), Contest("coppa"));
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("coppa.veltaro"));
    dialogs.queueFile(sample);
    button("openContestButton")->click();
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("Trofeo delle Dolomiti F3K"));
    EXPECT_EQ(ContestFiles(contestFolder).lastOpened(), QFileInfo(sample).absoluteFilePath());
    // A file that is not a store is refused and the contest open stays.
    dialogs.queueFile(writeFile("notes.veltaro", "pilot;1;Anna\n"));
    button("openContestButton")->click();
    EXPECT_TRUE(lastBoxText().contains("non è un archivio di gara"));
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("Trofeo delle Dolomiti F3K"));
    EXPECT_EQ(ContestFiles(contestFolder).lastOpened(), QFileInfo(sample).absoluteFilePath());
}

// A store's name comes from a CSV file's name: it never leaves the contests' folder and
// never takes an existing file.
TEST(ContestFiles, ANewStoreIsNamedInsideTheFolderAndNeverOverAnother) {
    QTemporaryDir folder;
    const ContestFiles files(folder.path());
    struct Case {
        const char* name;
        const char* file;
    };
    const Case cases[] = {
        {"Trofeo 2026", "Trofeo2026.veltaro"},
        {"../../etc/passwd", "etcpasswd.veltaro"},
        {"gara/../x", "garax.veltaro"},
        {"", "gara.veltaro"},
        {"..", "gara.veltaro"},
        {"Città_d-Alba", "Città_d-Alba.veltaro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files.newStorePath(c.name), QDir(folder.path()).filePath(c.file));
    }
    QFile(QDir(folder.path()).filePath("gara.veltaro")).open(QIODevice::WriteOnly);
    EXPECT_EQ(files.newStorePath(""), QDir(folder.path()).filePath("gara-2.veltaro"));
}

// The settings a resume finds its place by: as remembered, and a value out of bounds (a
// file edited by hand) as the default.
TEST(ContestFiles, RemembersTheDaysSettingsAndTakesNoneOutOfBounds) {
    QTemporaryDir folder;
    const ContestFiles files(folder.path());
    EXPECT_EQ(files.lastDaySettings().gapSeconds, day::DaySettings{}.gapSeconds);
    day::DaySettings settings;
    settings.gapSeconds = 300;
    settings.overlap = true;
    settings.preparationSeconds = 600;
    settings.audioLeadMs = 120;
    settings.language = fai::Language::English;
    settings.shortening = day::CallUpShortening::Heading;
    files.rememberDaySettings(settings);
    const day::DaySettings read = files.lastDaySettings();
    EXPECT_EQ(read.shortening, day::CallUpShortening::Heading);
    EXPECT_EQ(read.gapSeconds, 300);
    EXPECT_TRUE(read.overlap);
    EXPECT_EQ(read.preparationSeconds, 600);
    EXPECT_EQ(read.audioLeadMs, 120);
    EXPECT_EQ(read.language, fai::Language::English);

    QFile file(QDir(folder.path()).filePath("last-day.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[General]\ngapSeconds=-5\npreparationSeconds=10\naudioLeadMs=99999\nlanguage=7\n"
        "callUpShortening=2\n");
    file.close();
    const day::DaySettings refused = files.lastDaySettings();
    EXPECT_EQ(refused.gapSeconds, day::DaySettings{}.gapSeconds);
    EXPECT_EQ(refused.preparationSeconds, day::DaySettings{}.preparationSeconds);
    EXPECT_EQ(refused.audioLeadMs, 0);
    EXPECT_EQ(refused.language, fai::Language::Italian);
    EXPECT_EQ(refused.shortening, day::CallUpShortening::Numbers);
    // The store opened last only while it exists.
    files.remember(QDir(folder.path()).filePath("gone.veltaro"));
    EXPECT_EQ(files.lastOpened(), QString());
}

// What the day tells the operator stands on the status line's second line for 30 s: here
// its clock taken again after the computer slept a minute (the wall clock moved on, the
// tick counter did not).
TEST_F(ContestPanelTest, TheDaysNoticeStandsOnTheStatusLineForHalfAMinute) {
    importSample();
    button("startDayButton")->click();
    advance(10'000);
    const QDateTime wall = runtime.localNow();
    runtime.setLocalNow(wall.addSecs(60));
    advance(3000);
    const QStringList lines = statusLine()->text().split('\n');
    ASSERT_EQ(lines.size(), 2) << statusLine()->text().toStdString();
    EXPECT_EQ(lines[0], "R1 A  A10  PREPARAZIONE");
    EXPECT_EQ(lines[1], "OROLOGIO +60 s: GARA RIALLINEATA");
    EXPECT_EQ(bigDisplay()->text(), "00.02.02") << "the preparation 73 s on";
    advance(int(ContestRun::kNoticeMs));
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  PREPARAZIONE");
}

// The day on the window: A10's preparation of group A of round 1 first.
TEST_F(ContestPanelTest, TheDayShowsItsGroupOnTheBigDisplayAndTheStatusLineAndKeepsTheContest) {
    const QString path = importSample();
    // START's face, inside its border: bright green while it can be pressed.
    const auto startFace = [this] {
        QPushButton* start = button("startButton");
        return start->grab().toImage().pixelColor(4, start->height() / 2);
    };
    EXPECT_EQ(startFace(), QColor(0, 192, 0));
    serial.clear();
    // How a long call-up is shortened: the day's, kept with its settings for a resume.
    auto* shortening = control<QComboBox>("shorteningChoice");
    EXPECT_EQ(shortening->currentText(), "Solo numeri");
    shortening->setCurrentIndex(1);
    button("startDayButton")->click();
    EXPECT_EQ(ContestFiles(contestFolder).lastDaySettings().shortening,
              day::CallUpShortening::Heading);
    // Disabled while the day runs, and looking so: washed out towards grey.
    EXPECT_FALSE(button("startButton")->isEnabled());
    EXPECT_LT(startFace().hsvSaturation(), 96);
    // The classic round's small clocks are not the day's: hidden while it runs.
    EXPECT_FALSE(mainWindow().preparationClock().widget()->isVisibleTo(&mainWindow()));
    EXPECT_FALSE(mainWindow().workingTimeClock().widget()->isVisibleTo(&mainWindow()));
    EXPECT_EQ(bigDisplay()->text(), "00.03.15");
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  PREPARAZIONE");
    EXPECT_TRUE(statusLine()->autoFillBackground());
    advance(1000);
    EXPECT_EQ(bigDisplay()->text(), "00.03.14");
    EXPECT_TRUE(serialMessages().contains("A0315\r"));
    EXPECT_TRUE(serialMessages().contains("A0314\r"));
    EXPECT_TRUE(inhibitor.isInhibited());
    EXPECT_EQ(mainWindow().displayFeed().current().current.group, "A");

    // While it runs the round buttons and the contest stay as they are.
    EXPECT_FALSE(button("startButton")->isEnabled());
    EXPECT_FALSE(button("importCsvButton")->isEnabled());
    EXPECT_FALSE(button("startDayButton")->isEnabled());
    button("contestTableButton")->click();
    auto* pilots = findControl<QTableWidget>(control<QWidget>("contestTableWindow"), "pilotTable");
    pilots->item(0, 1)->setText("Anna Neri");
    EXPECT_TRUE(lastBoxText().contains("la giornata è in corso"));
    EXPECT_EQ(storedContest(path), sampleContest());

    button("pauseDayButton")->click();
    EXPECT_EQ(button("pauseDayButton")->text(), "RIPRENDI");
    button("pauseDayButton")->click();
    EXPECT_EQ(button("pauseDayButton")->text(), "PAUSA");

    // The operator's buttons: the group stopped where it stands, flown again, skipped.
    button("interruptDayButton")->click();
    const QString stoppedAt = bigDisplay()->text();
    // Stopped, it says so, on grey.
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  FERMATO");
    EXPECT_EQ(statusLine()->grab().toImage().pixelColor(2, 2), QColor("grey"));
    advance(2000);
    EXPECT_EQ(bigDisplay()->text(), stoppedAt);
    EXPECT_TRUE(control<QLabel>("dayLine")->text().contains("interrotta"));
    button("reflyButton")->click();
    EXPECT_EQ(bigDisplay()->text(), "00.03.15");
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  PREPARAZIONE");
    button("skipButton")->click();
    EXPECT_EQ(statusLine()->text(), "R1 B  A10  PREPARAZIONE");
    // A gap changed while the day runs is what a resume will find it by.
    control<QSpinBox>("gapChoice")->setValue(5);
    EXPECT_EQ(ContestFiles(contestFolder).lastDaySettings().gapSeconds, 300);
    // The skip is recorded: the store's last progress is group B's preparation.
    const auto last = mainWindow().contestStore()->lastProgress();
    ASSERT_TRUE(last && *last);
    EXPECT_EQ((*last)->round, 1);
    EXPECT_EQ((*last)->group, "B");
    EXPECT_EQ((*last)->phase, fai::PhaseKind::Preparation);
}

// The day's last landing: its 00:00 on port 1 for a second, then the window's own round
// (the classic ready time, START again) and the small clocks back.
TEST_F(ContestPanelTest, TheDaysLastLandingHoldsItsZerosASecondBeforeTheReadyTime) {
    importCsv(writeFile("one.csv",
                        "veltaro-contest;1\ncontest;Breve\npilot;1;Anna\n"
                        "round;1;A7\ngroup;1;A;1\n"));
    advance(1000);
    button("startDayButton")->click();
    const qint64 startMs = now();
    // Five minutes of preparation, seven of working time, 30 s of landing.
    const qint64 endMs = startMs + (300 + 420 + 30) * 1000;
    advance(endMs - 500 - now());
    serial.clear();
    advance(1000);
    EXPECT_EQ(serialMessages(), (QList<QByteArray>{"A0000\r"}));
    EXPECT_EQ(bigDisplay()->text(), "00.00.00");
    EXPECT_FALSE(button("startButton")->isEnabled());
    advance(1000);
    ASSERT_EQ(serial.writes().size(), 2);
    EXPECT_EQ(serial.writes().back().bytes, "A0030\r");
    EXPECT_EQ(serial.writes().back().atMs, endMs + FaiRound::kEndHoldMs);
    EXPECT_EQ(statusLine()->text(), "GARA FINITA");
    EXPECT_TRUE(button("startButton")->isEnabled());
    EXPECT_TRUE(mainWindow().preparationClock().widget()->isVisibleTo(&mainWindow()));
}

// The day is made when the contest is loaded, so that by INIZIA its clock has been set at
// a change of the wall clock's second: its progress is the wall clock's to the
// millisecond, not the whole second the wall clock reads.
TEST_F(ContestPanelTest, TheDayStartsOnTheWallClocksMillisecond) {
    advance(300);
    const QString path = importSample();
    advance(1000);
    const qint64 pressedAtMs = runtime.localNow().toMSecsSinceEpoch() + 300;
    button("startDayButton")->click();
    ASSERT_EQ(mainWindow().contestStore()->path(), path);
    const auto last = mainWindow().contestStore()->lastProgress();
    ASSERT_TRUE(last && *last);
    EXPECT_EQ((*last)->startedAtMs, pressedAtMs);
}

class ContestResumeTest : public ContestPanelTest {
protected:
    // A contest opened before the start, its day in its preparation since 10 s ago.
    void SetUp() override {
        const QString path = ContestFiles(contestFolder).newStorePath("sample-contest");
        QDir().mkpath(contestFolder);
        {
            auto store = ContestStore::create(path, sampleContest());
            ASSERT_TRUE(store);
            const qint64 now = runtime.localNow().toMSecsSinceEpoch();
            (*store)->recordProgress({1, "A", fai::PhaseKind::Preparation, now - 10'000});
        }
        ContestFiles(contestFolder).remember(path);
        ContestFiles(contestFolder).rememberDaySettings(day::DaySettings{});
        dialogs.queueAnswer(answer);
        ContestPanelTest::SetUp();
    }
    platform::MessageAnswer answer = platform::MessageAnswer::Yes;
};

TEST_F(ContestResumeTest, AnUnfinishedDayIsOfferedAfterTheAboutBoxAndYesResumesItByTheWallClock) {
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.shown().last().text.startsWith("Riprendere la gara?"));
    EXPECT_EQ(dialogs.shown().last().buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(bigDisplay()->text(), "00.03.05");
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  PREPARAZIONE");
    // Port 1: the start-up message, then the resumed time first, with nothing between.
    EXPECT_EQ(serialMessages(), (QList<QByteArray>{"A0000\r", "A0305\r"}));
    EXPECT_TRUE(control<QLabel>("contestLine")->text().contains("Trofeo delle Dolomiti F3K"));
}

class ContestResumeRefusedTest : public ContestResumeTest {
protected:
    ContestResumeRefusedTest() { answer = platform::MessageAnswer::No; }
};

TEST_F(ContestResumeRefusedTest, NoLeavesTheContestOpenAndTheDayNotStarted) {
    ASSERT_FALSE(dialogs.shown().isEmpty());
    EXPECT_EQ(statusLine()->text().trimmed(), "READY");
    EXPECT_TRUE(button("startDayButton")->isEnabled());
    EXPECT_FALSE(inhibitor.isInhibited());
}

// The store destroyed under the program (truncated), its backup of the last group's end
// beside it: at start-up the program says so in a line that fits and offers the backup.
class ContestRestoreTest : public ContestPanelTest {
protected:
    void SetUp() override {
        path = ContestFiles(contestFolder).newStorePath("sample-contest");
        QDir().mkpath(contestFolder);
        {
            auto store = ContestStore::create(path, sampleContest());
            ASSERT_TRUE(store);
            const qint64 now = runtime.localNow().toMSecsSinceEpoch();
            (*store)->recordProgress({1, "A", fai::PhaseKind::Preparation, now - 10'000});
            (*store)->backUp();
        }
        ASSERT_TRUE(QFile(path).resize(0));
        QFile::remove(path + "-wal");
        ContestFiles(contestFolder).remember(path);
        ContestFiles(contestFolder).rememberDaySettings(day::DaySettings{});
        dialogs.queueAnswer(answer);
        dialogs.queueAnswer(platform::MessageAnswer::Yes);
        ContestPanelTest::SetUp();
    }
    QString path;
    platform::MessageAnswer answer = platform::MessageAnswer::Yes;
};

TEST_F(ContestRestoreTest, ADestroyedStoreIsRestoredFromItsBackupAndItsDayResumed) {
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_TRUE(dialogs.shown()[0].text.contains("Ripristinare la copia di sicurezza"));
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith("Riprendere la gara?"));
    EXPECT_EQ(statusLine()->text(), "R1 A  A10  PREPARAZIONE");
    EXPECT_TRUE(QFile::exists(path + ".damaged-1"));
}

class ContestRestoreRefusedTest : public ContestRestoreTest {
protected:
    ContestRestoreRefusedTest() { answer = platform::MessageAnswer::No; }
};

// The notice line says it in a few words, the reason whole in its tooltip; the status
// line stays the round's.
TEST_F(ContestRestoreRefusedTest, TheNoticeLineSaysWhichContestDidNotOpenInAFewWords) {
    ASSERT_EQ(dialogs.shown().size(), 1);
    const QLabel* notice = control<QLabel>("noticeLine");
    EXPECT_EQ(notice->text(), "GARA NON APERTA: sample-contest.veltaro");
    EXPECT_EQ(statusLine()->text(), "READY ");
    EXPECT_TRUE(notice->toolTip().startsWith("sample-contest.veltaro: "));
    EXPECT_TRUE(notice->toolTip().contains("non è un archivio di gara"));
    EXPECT_EQ(QFileInfo(path).size(), 0) << "left as it is";
}

}  // namespace
}  // namespace veltaro::testing
