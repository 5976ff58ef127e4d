// The display ports as the operator sets them in the DISPLAY panel, in virtual time: the
// classic and the F3K round on port 2 in every format, second by second, the time of day
// between rounds, port 1's own format beside the classic six bytes, and a contest day on
// every output across the wall clock's minutes.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTime>

#include "test_round_support.h"
#include "tests/callup/FakeProcessStarter.h"
#include "tests/fai/round_expectations.h"
#include "veltaro/window/ContestFiles.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/day/SignalLog.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/fai/TaskCatalogue.h"
#include "veltaro/live/LiveStateJson.h"

namespace veltaro::testing {
namespace {

using fai::PhaseKind;
using fai::testing::ExpectedPhase;
using fai::testing::ExpectedRound;

enum class Format { Classic, MinutesSeconds, Extended, ExtendedTestNoFly, Pandora };

// The DISPLAY panel's name of each format, in the order it lists them.
const char* formatName(Format format) {
    static const char* const names[] = {"CLASSICO (Ammss)", "mmss", "ESTESO", "ESTESO NF/TT",
                                        "PANDORA"};
    return names[int(format)];
}

// What a board in that format shows, written out from the formats' rules: the state is
// the extended protocol's, with TT and NF for the test window and the no-fly period.
QString line(Format format, const QString& state, int seconds, const QString& task = {},
             int flight = 0) {
    const QString mmss = QString::asprintf("%02d%02d", seconds / 60, seconds % 60);
    const bool plain = format == Format::Extended || format == Format::Pandora;
    const QString extended =
        "R00G00T" + mmss + (plain && (state == "TT" || state == "NF") ? "PT" : state) + "<CR>";
    switch (format) {
        case Format::Classic:
            return "A" + mmss + "<CR>";
        case Format::MinutesSeconds:
            return mmss + "<CR>";
        case Format::Extended:
        case Format::ExtendedTestNoFly:
            return extended;
        case Format::Pandora:
            // The extended line, and after it (pandoraSent) the Pandora line with the task
            // as its code and description.
            return extended + "\n" +
                   QString("P|00|00|%1|%2<CR>")
                       .arg(flight)
                       .arg(task == "C3" ? "C(3) - All up, last down 3:00*3" : task);
    }
    return {};
}

// The lines due as the port sends them: a Pandora line (after "\n" in what line() gives)
// a tenth of a second after its extended line, unless a newer one has come before.
std::vector<Due> pandoraSent(const std::vector<Due>& due) {
    std::vector<Due> sent;
    for (size_t i = 0; i < due.size(); ++i) {
        const QStringList parts = due[i].what.split("\n");
        sent.push_back({due[i].atMs, parts[0]});
        const qint64 followsAt = due[i].atMs + 100;
        if (parts.size() == 2 && !(i + 1 < due.size() && due[i + 1].atMs < followsAt)) {
            sent.push_back({followsAt, parts[1]});
        }
    }
    return sent;
}

// The time of day at virtual ms, to the minute: the fixture's wall clock starts at 10:00:00
// (SimulatedRuntime's default) and is never set in these tests.
QTime timeOfDayAt(qint64 ms) {
    const QTime wall = QTime(10, 0).addMSecs(int(ms));
    return QTime(wall.hour(), wall.minute());
}

// What a board shows between rounds: the time of day (DT hhmm) where the format carries
// the state, the classic round's ready time where it does not.
QString betweenRounds(Format format, qint64 atMs) {
    const QString extended = "R00G00T" + timeOfDayAt(atMs).toString("HHmm") + "DT<CR>";
    switch (format) {
        case Format::Classic:
        case Format::MinutesSeconds:
            return line(format, "ST", 30);
        case Format::Extended:
        case Format::ExtendedTestNoFly:
            return extended;
        case Format::Pandora:
            return extended + "\nP|00|00|0|<CR>";
    }
    return {};
}

QString stateOf(PhaseKind kind) {
    switch (kind) {
        case PhaseKind::Preparation:
        case PhaseKind::AttemptPreparation:
            return "PT";
        case PhaseKind::TestWindow:
            return "TT";
        case PhaseKind::NoFly:
            return "NF";
        case PhaseKind::WorkingTime:
        case PhaseKind::Launch:
        case PhaseKind::AttemptWindow:
            return "WT";
        case PhaseKind::LandingWindow:
            return "LT";
    }
    return {};
}

const auto kEveryFormat =
    ::testing::Values(Format::Classic, Format::MinutesSeconds, Format::Extended,
                      Format::ExtendedTestNoFly, Format::Pandora);

std::string formatTestName(const ::testing::TestParamInfo<Format>& info) {
    return QString(formatName(info.param)).remove(QRegularExpression("\\W")).toStdString();
}

std::vector<Seen> writesSince(const platform::RecordingSerialPort& port, qint64 fromMs) {
    std::vector<Seen> seen;
    for (const auto& write : port.writes()) {
        if (write.atMs >= fromMs) {
            seen.push_back(
                {write.atMs,
                 QString::fromLatin1(write.bytes).replace("\r", "<CR>").replace("\n", "<LF>")});
        }
    }
    return seen;
}

class DisplayPortsTest : public RoundTest {
protected:
    DisplayPortsTest() { secondSerial = &secondPort; }

    QComboBox* choice(const char* name) { return control<QComboBox>(name); }

    // Picks an item from a list of the DISPLAY panel as the operator does.
    void pick(const char* list, const QString& item) {
        QComboBox* box = choice(list);
        const int index = box->findText(item);
        ASSERT_GE(index, 0) << list << " " << item.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    void openPortTwo(Format format) {
        button("displayButton")->click();
        pick("secondPortChoice", "2");
        pick("secondFormatChoice", formatName(format));
        button("displayButton")->click();
    }

    platform::RecordingSerialPort secondPort{[this] { return now(); }};
};

class ClassicRoundOnPortTwo : public DisplayPortsTest,
                              public ::testing::WithParamInterface<Format> {};

// Each second its time left in the phase, the new phase's whole time at each change, and
// what it shows between rounds once the landing window is over, the time of day of that
// minute (none of the two minutes begun in the round on the way); port 1 sends its six
// bytes as ever.
TEST_P(ClassicRoundOnPortTwo, ShowsEachSecondInItsFormat) {
    const Format format = GetParam();
    openPortTwo(format);
    mainWindow().workingTimeClock().stringToClock("00.01.00");
    serial.clear();
    secondPort.clear();
    RoundTimeline t = startRound();
    const int working = t.countDown(0, 30, [](int) { return QStringList{}; });
    const int landing = t.countDown(working, 60, [](int) { return QStringList{}; });
    const int end = t.countDown(landing, 30, [](int) { return QStringList{}; });
    advanceTo(t, end + 5);

    // START changes what the board shows only where the format carries the state.
    std::vector<Due> due;
    if (line(format, "PT", 30) != betweenRounds(format, startedAtMs)) {
        due.push_back({startedAtMs, line(format, "PT", 30)});
    }
    for (int s = 1; s < end; ++s) {
        const bool preparation = s < working;
        const bool workingTime = !preparation && s < landing;
        const int left = preparation   ? 30 - s
                         : workingTime ? 60 - (s - working)
                                       : 30 - (s - landing);
        due.push_back({t.msOf(s), line(format,
                                       preparation   ? "PT"
                                       : workingTime ? "WT"
                                                     : "LT",
                                       left)});
    }
    due.push_back({t.msOf(end), betweenRounds(format, t.msOf(end))});
    ASSERT_NE(timeOfDayAt(startedAtMs), timeOfDayAt(t.msOf(end)));
    EXPECT_TRUE(matchesTimeline(writesSince(secondPort, startedAtMs), pandoraSent(due)));

    // Port 1 the classic round's own messages: one a second, and both ends of each change.
    RoundTimeline port1(t.msOf(0));
    appendRound(port1, 0, startedAtMs, RoundRules{.preparation = 30, .working = 60});
    EXPECT_TRUE(matchesTimeline(messagesSince(0), port1.messages));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, ClassicRoundOnPortTwo, kEveryFormat, formatTestName);

class FaiRoundOnPortTwo : public DisplayPortsTest, public ::testing::WithParamInterface<Format> {};

// Task C, for its attempts: every phase of the F3K rules at its second, in the format.
TEST_P(FaiRoundOnPortTwo, ShowsEachSecondOfEveryPhaseInItsFormat) {
    const Format format = GetParam();
    openPortTwo(format);
    const int task = control<QComboBox>("taskChoice")->findData(QString("C3"));
    control<QComboBox>("taskChoice")->setCurrentIndex(task);
    const ExpectedRound r = fai::testing::expectedRound(300, 3, 3);
    advance(1500 - now() % 1000);
    const qint64 startMs = now();
    press(button("startButton"));
    advance(r.endMs + 5000);

    std::vector<Due> due;
    for (const ExpectedPhase& p : r.phases) {
        for (int k = 0; k < p.seconds; ++k) {
            due.push_back({startMs + p.startMs + k * 1000LL,
                           line(format, stateOf(p.kind), p.seconds - k, "C3", p.attempt)});
        }
    }
    // The landing window's 0 at its end, held a second, then what the board shows between
    // rounds.
    const ExpectedPhase& landing = r.phases.back();
    const qint64 heldUntilMs = startMs + r.endMs + FaiRound::kEndHoldMs;
    due.push_back(
        {startMs + r.endMs, line(format, stateOf(landing.kind), 0, "C3", landing.attempt)});
    due.push_back({heldUntilMs, betweenRounds(format, heldUntilMs)});
    EXPECT_TRUE(matchesTimeline(writesSince(secondPort, startMs), pandoraSent(due), 1));
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, FaiRoundOnPortTwo, kEveryFormat, formatTestName);

// STOP freezes the board on its time as stopped, RESET shows the time of day; the F3K
// round's STOP the same.
TEST_F(DisplayPortsTest, StopAndResetShowTheStoppedAndTheReadyTime) {
    openPortTwo(Format::Extended);
    secondPort.clear();
    RoundTimeline t = startRound();
    advanceTo(t, 5);
    const qint64 stopMs = now();
    press(button("stopButton"));
    advance(2000);
    const qint64 resetMs = now();
    press(button("resetButton"));
    const int task = control<QComboBox>("taskChoice")->findData(QString("A10"));
    control<QComboBox>("taskChoice")->setCurrentIndex(task);
    advance(1000);
    const qint64 faiStartMs = now();
    press(button("startButton"));
    advance(1000);
    const qint64 faiStopMs = now();
    press(button("stopButton"));
    advance(1000);
    std::vector<Due> due{{startedAtMs, "R00G00T0030PT<CR>"}};
    for (int s = 1; s <= 5; ++s) {
        due.push_back({t.msOf(s), line(Format::Extended, "PT", 30 - s)});
    }
    due.push_back({stopMs, "R00G00T0025ST<CR>"});
    due.push_back({resetMs, "R00G00T1000DT<CR>"});
    due.push_back({faiStartMs, "R00G00T0315PT<CR>"});
    due.push_back({faiStartMs + 1000, "R00G00T0314PT<CR>"});
    due.push_back({faiStopMs, "R00G00T0314ST<CR>"});
    EXPECT_TRUE(matchesTimeline(writesSince(secondPort, 0), due));
}

// What a contest day publishes besides the round (its round and groups, the overlapping
// preparation) stays in the feed as the window publishes the round; a board that follows
// the overlapping preparation shows it, and the group in the air once there is none.
TEST_F(DisplayPortsTest, PortTwoFollowsTheOverlappingPreparationWhileThereIsOne) {
    openPortTwo(Format::Extended);
    button("displayButton")->click();
    pick("secondClockChoice", "PREPARAZIONE SOVRAPPOSTA");
    display::DisplayState contest = mainWindow().displayFeed().current();
    contest.current.roundNumber = 4;
    contest.current.group = "A";
    contest.current.groupNumber = 1;
    contest.overlapping = display::GroupClock{};
    contest.overlapping->roundNumber = 4;
    contest.overlapping->group = "B";
    contest.overlapping->groupNumber = 2;
    contest.overlapping->round.status = fai::RoundStatus::Running;
    contest.overlapping->round.phase = PhaseKind::Preparation;
    contest.overlapping->round.secondsLeft = 300;
    secondPort.clear();
    mainWindow().displayFeed().publish(contest);
    RoundTimeline t = startRound();
    advanceTo(t, 3);
    contest = mainWindow().displayFeed().current();
    EXPECT_EQ(contest.current.round.secondsLeft, 27);  // the window's round, group A's
    EXPECT_EQ(contest.current.group, "A");
    contest.overlapping.reset();
    mainWindow().displayFeed().publish(contest);
    const QStringList expected{"R04G02T0500PT<CR>", "R04G01T0027PT<CR>"};
    QStringList seen;
    for (const Seen& write : writesSince(secondPort, 0)) {
        seen << write.what;
    }
    EXPECT_EQ(seen, expected);
}

// ZOK's ATTERRAGGIO ends the working time at once: the board goes to the landing window.
TEST_F(DisplayPortsTest, TheLandingButtonStartsTheLandingWindowAtOnce) {
    openPortTwo(Format::Extended);
    option("zokOption")->click();
    RoundTimeline t = startRound();
    advanceTo(t, 40);
    secondPort.clear();
    const qint64 pressMs = now();
    press(button("landingButton"));
    advanceTo(t, 41);
    EXPECT_TRUE(matchesTimeline(writesSince(secondPort, 0), {{pressMs, "R00G00T0030LT<CR>"},
                                                             {t.msOf(41), "R00G00T0029LT<CR>"}}));
}

// Port 1 in another format sends that format in place of the six bytes, at its baud;
// back in the classic format it sends exactly the six bytes again.
TEST_F(DisplayPortsTest, PortOneTakesItsOwnFormatAndBaud) {
    button("displayButton")->click();
    serial.clear();
    pick("firstFormatChoice", "PANDORA");
    EXPECT_EQ(serial.settings(), "19200,n,8,1");
    mainWindow().workingTimeClock().stringToClock("00.01.00");
    RoundTimeline t = startRound();
    advanceTo(t, 2);
    pick("firstFormatChoice", "CLASSICO (Ammss)");
    EXPECT_EQ(serial.settings(), "9600,n,8,1");
    advanceTo(t, 3);
    EXPECT_TRUE(
        matchesTimeline(messagesSince(0), {{0, "R00G00T1000DT<CR>"},
                                           {100, "P|00|00|0|<CR>"},
                                           {startedAtMs, "R00G00T0030PT<CR>"},
                                           {startedAtMs + 100, "P|00|00|0|<CR>"},
                                           {t.msOf(1), "R00G00T0029PT<CR>"},
                                           {t.msOf(1) + 100, "P|00|00|0|<CR>"},
                                           {t.msOf(2), "R00G00T0028PT<CR>"},
                                           {t.msOf(2) + 100, "P|00|00|0|<CR>"},
                                           {t.msOf(3), "A0027<CR>"}}));
}

// A port chosen under COM shows the state at once, as a board newly plugged in needs.
TEST_F(DisplayPortsTest, PortOneInAnotherFormatShowsTheStateOnTheNewlyChosenPort) {
    button("displayButton")->click();
    pick("firstFormatChoice", "ESTESO");
    serial.clear();
    portChoice()->setCurrentIndex(portChoice()->findText("2"));
    emit portChoice()->activated(portChoice()->currentIndex());
    EXPECT_EQ(serial.portNumber(), 2);
    EXPECT_EQ(messagesSince(0).size(), 1u);
    EXPECT_EQ(messagesSince(0).back().what, "R00G00T1000DT<CR>");
}

// From start-up, between rounds, the extended board shows the time of day and each new
// minute on its boundary, while port 1 in the classic format sends nothing at the minutes;
// the minutes stop with the program.
TEST_F(DisplayPortsTest, BetweenRoundsPortTwoShowsEachMinuteAndPortOneItsReadyTime) {
    openPortTwo(Format::Extended);
    const qint64 openedMs = now();
    serial.clear();
    advance(3 * 60'000 - now());
    // The port opens in the classic format before it takes ESTESO.
    EXPECT_TRUE(matchesTimeline(writesSince(secondPort, 0), {{openedMs, "A0030<CR>"},
                                                             {openedMs, "R00G00T1000DT<CR>"},
                                                             {60'000, "R00G00T1001DT<CR>"},
                                                             {120'000, "R00G00T1002DT<CR>"},
                                                             {180'000, "R00G00T1003DT<CR>"}}));
    EXPECT_TRUE(messagesSince(0).empty());
    // Once the program has ended, no minute runs on.
    mainWindow().endProgram();
    advance(60'000);
    EXPECT_EQ(mainWindow().displayFeed().current().timeOfDay, QTime(10, 3));
}

TEST_F(DisplayPortsTest, AMissingPortTwoIsToldAndLeftClosed) {
    secondPort.failOpenOf(3);
    button("displayButton")->click();
    pick("secondPortChoice", "3");
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().at(0).text.toStdString(), "La porta non è disponibile");
    EXPECT_EQ(choice("secondPortChoice")->currentText(), "-");
    EXPECT_FALSE(secondPort.isOpen());
    pick("secondPortChoice", "4");
    EXPECT_TRUE(secondPort.isOpen());
    EXPECT_EQ(secondPort.portNumber(), 4);
    // The classic format at once: the ready time.
    EXPECT_EQ(writesSince(secondPort, 0).back().what, "A0030<CR>");
    mainWindow().endProgram();
    EXPECT_FALSE(secondPort.isOpen());
}

TEST_F(DisplayPortsTest, TheDisplayPanelTakesTheSetUpPanelsPlace) {
    button("setupButton")->click();
    button("displayButton")->click();
    EXPECT_TRUE(control<QFrame>("displayPanelFrame")->isVisibleTo(&mainWindow()));
    EXPECT_FALSE(control<QFrame>("setupPanelFrame")->isVisibleTo(&mainWindow()));
    button("faiButton")->click();
    EXPECT_FALSE(control<QFrame>("displayPanelFrame")->isVisibleTo(&mainWindow()));
}

// A contest day on every output: port 1 in the classic format, port 2 in the case's format,
// the display feed the live page is sent, and the signal log. The sample contest's first
// two groups fly A10 (300 s of preparation, 600 s of working time, 30 s of landing), with
// or without the next preparation overlapping. The day starts 0.3 s into a second, so the
// wall clock's minutes (each 60 s of virtual time) fall inside its seconds, in every phase.
struct DayCase {
    Format format;
    bool overlap;
};

class DayOnEveryOutput : public DisplayPortsTest, public ::testing::WithParamInterface<DayCase> {
protected:
    DayOnEveryOutput() { useContestFolders(folder, renders); }

    QTemporaryDir folder;
    callup_testing::FakeProcessStarter renders;
};

// The seconds a board shows, from its messages in order: each step down is one second, a
// new phase (or the count to the next group) starts higher, and no second comes twice.
::testing::AssertionResult countsDownOneByOne(const std::vector<std::pair<qint64, int>>& shown) {
    for (size_t i = 1; i < shown.size(); ++i) {
        const int before = shown[i - 1].second;
        const int after = shown[i].second;
        if (after == before || (after < before && before - after != 1)) {
            return ::testing::AssertionFailure()
                   << before << " then " << after << " at " << shown[i].first << " ms";
        }
    }
    return ::testing::AssertionSuccess();
}

// "mmss" in a message, as seconds; -1 for a message that shows the time of day.
int secondsIn(const QString& message, Format format) {
    if (message.contains("DT<CR>")) {
        return -1;
    }
    const QRegularExpressionMatch time =
        QRegularExpression(format == Format::Classic          ? "^A(\\d\\d)(\\d\\d)<CR>"
                           : format == Format::MinutesSeconds ? "^(\\d\\d)(\\d\\d)<CR>"
                                                              : "T(\\d\\d)(\\d\\d)[A-Z][A-Z]<CR>$")
            .match(message);
    return time.hasMatch() ? time.captured(1).toInt() * 60 + time.captured(2).toInt() : -2;
}

TEST_P(DayOnEveryOutput, ShowsOnlyTheDayFromItsStartAcrossEveryMinute) {
    const DayCase c = GetParam();
    openPortTwo(c.format);
    advance(300);
    dialogs.queueFile(QStringLiteral(SAMPLE_CONTEST_CSV));
    button("importCsvButton")->click();
    checkBox("overlapBox")->setChecked(c.overlap);
    advance(1000);  // the day's clock set at a change of the wall clock's second

    std::vector<std::pair<qint64, display::DisplayState>> published;
    // Port 1's message when each state was published (the feed calls this one last).
    std::vector<QByteArray> portOneThen;
    mainWindow().displayFeed().subscribe([&](const display::DisplayState& state) {
        published.emplace_back(now(), state);
        portOneThen.push_back(serial.writes().empty() ? QByteArray()
                                                      : serial.writes().back().bytes);
    });
    serial.clear();
    const qint64 startMs = now();
    button("startDayButton")->click();
    // Group A's landing window ends at 930 s, group B's (at 1050 s without overlap) 900 s on.
    const qint64 endMs = startMs + (c.overlap ? 1700'000 : 1985'000);
    advance(endMs - now());

    // While a group flies (without overlap the gap lies between them) nothing of between
    // rounds reaches any display: not the idle round, not the time of day.
    const auto flying = [&](qint64 atMs) {
        const qint64 at = atMs - startMs;
        return c.overlap ? at < 1680'000 : at < 930'000 || (at >= 1050'000 && at < 1980'000);
    };

    // The feed (and so the live page): the day's state alone, never the window's round.
    std::set<QString> phasesAtAMinute;
    ASSERT_FALSE(published.empty());
    for (size_t i = 0; i < published.size(); ++i) {
        const auto& [atMs, state] = published[i];
        ASSERT_GT(state.current.roundNumber, 0) << "published at " << atMs << " ms";
        if (flying(atMs)) {
            ASSERT_EQ(state.current.round.status, fai::RoundStatus::Running) << atMs << " ms";
            ASSERT_FALSE(state.timeOfDay.isValid()) << atMs << " ms";
        }
        const qint64 minute = (atMs / 60'000 + 1) * 60'000;
        if (i + 1 < published.size() && published[i + 1].first >= minute) {
            const fai::RoundState& round = state.current.round;
            phasesAtAMinute.insert(round.phase ? fai::phaseKindName(*round.phase)
                                               : QStringLiteral("gap"));
        }
    }
    // A minute's change fell in every phase (and, without overlap, in the gap).
    std::set<QString> everyPhase{"preparation", "test_window", "no_fly", "working_time",
                                 "landing_window"};
    if (!c.overlap) {
        everyPhase.insert("gap");
    }
    EXPECT_EQ(phasesAtAMinute, everyPhase);

    // Port 1's six bytes and port 2 in its format: every second once, one down each time.
    std::vector<std::pair<qint64, int>> portOne;
    for (const auto& write : serial.writes()) {
        const QString message = QString::fromLatin1(write.bytes).replace("\r", "<CR>");
        portOne.emplace_back(write.atMs, secondsIn(message, Format::Classic));
        ASSERT_GE(portOne.back().second, 0) << message.toStdString();
    }
    EXPECT_TRUE(countsDownOneByOne(portOne));
    // The live page is sent the seconds port 1 shows, in the gap the count to the next
    // preparation as well: one state, read by all.
    for (size_t i = 0; i < published.size(); ++i) {
        const QJsonObject page =
            QJsonDocument::fromJson(live::liveStateJson(published[i].second)).object();
        EXPECT_EQ("A" + page["current"]["timeLeft"].toString().remove(':') + "\r",
                  QString::fromLatin1(portOneThen[i]))
            << published[i].first << " ms";
    }
    std::vector<std::pair<qint64, int>> portTwo;
    for (const Seen& write : writesSince(secondPort, startMs)) {
        const bool extended = c.format != Format::Classic && c.format != Format::MinutesSeconds;
        if (extended) {
            EXPECT_FALSE(write.what.contains("R00G00") || write.what.startsWith("P|00|00|"))
                << write.atMs << " " << write.what.toStdString();
        }
        if (c.format == Format::Pandora && write.what.startsWith("P|")) {
            continue;  // the round and group line after each extended line
        }
        const int seconds = secondsIn(write.what, c.format);
        ASSERT_GE(seconds, flying(write.atMs) ? 0 : -1)
            << write.atMs << " " << write.what.toStdString();
        if (seconds >= 0) {
            portTwo.emplace_back(write.atMs, seconds);
        }
    }
    EXPECT_TRUE(countsDownOneByOne(portTwo));
    // Without a stopped round the classic boards on both ports show the same seconds.
    if (c.format == Format::Classic || c.format == Format::MinutesSeconds) {
        std::vector<int> one, two;
        for (const auto& [atMs, seconds] : portOne) {
            one.push_back(seconds);
        }
        for (const auto& [atMs, seconds] : portTwo) {
            two.push_back(seconds);
        }
        EXPECT_EQ(one, two);
    }

    // The signal log holds every state the displays were given, in order (its last second
    // may still wait for the next flush).
    QStringList texts;
    for (const auto& [atMs, state] : published) {
        const QString text = day::displayText(state, fai::Language::Italian);
        if (texts.isEmpty() || texts.last() != text) {
            texts.append(text);
        }
    }
    // The window's own store: the file is the program's while it is open.
    const auto logged = mainWindow().contestStore()->signalsBetween(0, INT64_MAX);
    ASSERT_TRUE(logged);
    QStringList loggedTexts;
    for (const contest::Signal& signal : *logged) {
        if (signal.kind == contest::SignalKind::DisplayMessage) {
            loggedTexts.append(signal.text);
        }
    }
    ASSERT_GE(loggedTexts.size(), texts.size() - 1);
    EXPECT_EQ(loggedTexts.mid(0, texts.size() - 1), texts.mid(0, texts.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(
    EveryFormat, DayOnEveryOutput,
    ::testing::Values(DayCase{Format::Classic, false}, DayCase{Format::MinutesSeconds, false},
                      DayCase{Format::Extended, false}, DayCase{Format::ExtendedTestNoFly, false},
                      DayCase{Format::Pandora, false}, DayCase{Format::Classic, true},
                      DayCase{Format::Extended, true}, DayCase{Format::Pandora, true}),
    [](const ::testing::TestParamInfo<DayCase>& info) {
        return QString(formatName(info.param.format))
                   .remove(QRegularExpression("\\W"))
                   .toStdString() +
               (info.param.overlap ? "_overlapping" : "_one_after_another");
    });

using PortOneOnlyTest = VeltaroFixture;

// Without a second port (the tests that need none) port 2's choices are not offered.
TEST_F(PortOneOnlyTest, OffersNoChoicesOfPortTwo) {
    for (const char* name : {"secondPortChoice", "secondFormatChoice", "secondClockChoice"}) {
        EXPECT_FALSE(control<QComboBox>(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(control<QComboBox>("firstFormatChoice")->isEnabled());
}

}  // namespace
}  // namespace veltaro::testing
