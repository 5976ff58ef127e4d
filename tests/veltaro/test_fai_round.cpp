// The F3K rounds as the operator runs them from the main window, in virtual time: the
// F3K panel, the round buttons, the big display and its serial messages, the status
// line and the cues, every one at its millisecond.
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include "test_round_support.h"
#include "tests/fai/round_expectations.h"
#include "tests/platform/test_sound_files.h"
#include "tests/support/EventWait.h"
#include "tests/support/TestFiles.h"
#include "veltaro/window/FaiRound.h"
#include "veltaro/fai/TaskCatalogue.h"

namespace veltaro::testing {
namespace {

using fai::PhaseKind;
using fai::testing::expectedColour;
using fai::testing::ExpectedPhase;
using fai::testing::ExpectedRound;
using fai::testing::expectedRound;

// The runner wakes at the very millisecond of each second and cue.
constexpr qint64 kExact = 1;

// What the status line calls each phase.
QString phaseName(PhaseKind kind, bool english) {
    struct Names {
        const char* italian;
        const char* english;
    };
    static const std::map<PhaseKind, Names> names{
        {PhaseKind::Preparation, {"PREPARAZIONE", "PREPARATION"}},
        {PhaseKind::TestWindow, {"TEMPO DI PROVA", "TEST WINDOW"}},
        {PhaseKind::NoFly, {"DIVIETO DI VOLO", "NO FLY"}},
        {PhaseKind::WorkingTime, {"TEMPO OPERATIVO", "WORKING TIME"}},
        {PhaseKind::AttemptPreparation, {"PREPARAZIONE PROVA", "BEFORE ATTEMPT"}},
        {PhaseKind::Launch, {"LANCIO", "LAUNCH"}},
        {PhaseKind::AttemptWindow, {"PROVA", "ATTEMPT"}},
        {PhaseKind::LandingWindow, {"ATTERRAGGIO", "LANDING"}}};
    const Names& name = names.at(kind);
    return english ? name.english : name.italian;
}

// What START, STOP and RESET of an F3K round are tested with.
struct FaiRoundCase {
    const char* name;
    const char* task;
    int workingMinutes;  // of each attempt for task C
    int attempts;
    int preparationMinutes = 5;
    int audioLeadMs = 0;
    bool english = false;
    friend void PrintTo(const FaiRoundCase& c, std::ostream* os) { *os << c.name; }
};

ExpectedRound expectedRoundOf(const FaiRoundCase& c) {
    return expectedRound(c.preparationMinutes * 60, c.workingMinutes, c.attempts);
}

class FaiRoundTest : public RoundTest {
protected:
    QComboBox* taskChoice() { return control<QComboBox>("taskChoice"); }

    // Chooses in the F3K panel as the operator does: the task, then the settings.
    void choose(const FaiRoundCase& c) {
        const int index = taskChoice()->findData(QString(c.task));
        ASSERT_GE(index, 0) << c.task;
        taskChoice()->setCurrentIndex(index);
        control<QSpinBox>("preparationChoice")->setValue(c.preparationMinutes);
        control<QSpinBox>("audioLeadChoice")->setValue(c.audioLeadMs);
        control<QComboBox>("languageChoice")->setCurrentIndex(c.english ? 1 : 0);
    }

    // Presses START half a second into a wall-clock second, so the round's times are its
    // own; returns the moment of the press.
    qint64 start() {
        advance(1500 - now() % 1000);
        const qint64 at = now();
        press(button("startButton"));
        return at;
    }

    QString packFile(const QString& cue, bool english) const {
        return faiVoiceFolder + (english ? "/en/" : "/it/") + cue + ".wav";
    }

    // The messages of a round started at startMs: each second the phase's time left,
    // then, once it is over, 0 held a second and the classic round's ready time again.
    std::vector<Due> messagesOf(const ExpectedRound& r, qint64 startMs) const {
        std::vector<Due> due;
        for (const ExpectedPhase& p : r.phases) {
            for (int k = 0; k < p.seconds; ++k) {
                due.push_back({startMs + p.startMs + k * 1000LL, displayMessage(p.seconds - k)});
            }
        }
        due.push_back({startMs + r.endMs, displayMessage(0)});
        due.push_back({startMs + r.endMs + FaiRound::kEndHoldMs, displayMessage(30)});
        return due;
    }

    std::vector<Due> cuesOf(const ExpectedRound& r, qint64 startMs, int leadMs,
                            bool english) const {
        std::vector<Due> due;
        for (const std::string& line : r.cues) {
            const size_t space = line.find(' ');
            due.push_back({startMs + std::stoll(line.substr(0, space)) - leadMs,
                           packFile(QString::fromStdString(line.substr(space + 1)), english)});
        }
        return due;
    }

    // The status line's background, where its text is not, as "#rrggbb".
    std::string statusBackground() {
        return statusLine()->grab().toImage().pixelColor(2, 2).name().toStdString();
    }

    QString screen() {
        return statusLine()->text() + " | " + bigDisplay()->text() + " | " + roundButton();
    }
};

// A whole round: every display message at its second and every cue at its ms (less the
// audio lead), the status line on the phase's colour, then the classic look again.
class WholeFaiRound : public FaiRoundTest, public ::testing::WithParamInterface<FaiRoundCase> {};

TEST_P(WholeFaiRound, ShowsEachSecondAndSoundsEachCueAtItsMillisecond) {
    const FaiRoundCase& c = GetParam();
    const ExpectedRound r = expectedRoundOf(c);
    const std::string classicBackground = statusBackground();
    choose(c);
    const qint64 startMs = start();

    std::vector<Due> dueScreen;
    std::vector<Seen> seenScreen;
    for (const ExpectedPhase& p : r.phases) {
        for (int k = 0; k < p.seconds; ++k) {
            advance(startMs + p.startMs + k * 1000LL + 500 - now());
            QString status = QString(c.task) + "  " + phaseName(p.kind, c.english);
            if (c.attempts > 0) {
                status += QString(" %1/%2").arg(p.attempt).arg(c.attempts);
            }
            dueScreen.push_back({now(), status + " | " + clockText(p.seconds - k) + " | STOP"});
            seenScreen.push_back({now(), screen()});
        }
        EXPECT_EQ(statusBackground(), QColor(expectedColour(p.kind)).name().toStdString())
            << int(p.kind);
    }
    // The end's 00:00 held a second, START back at once; then the ready time.
    advance(startMs + r.endMs + 500 - now());
    const ExpectedPhase& landing = r.phases.back();
    QString landingStatus = QString(c.task) + "  " + phaseName(landing.kind, c.english);
    if (c.attempts > 0) {
        landingStatus += QString(" %1/%2").arg(landing.attempt).arg(c.attempts);
    }
    dueScreen.push_back({now(), landingStatus + " | 00.00.00 | START"});
    seenScreen.push_back({now(), screen()});
    advance(startMs + r.endMs + FaiRound::kEndHoldMs + 500 - now());
    dueScreen.push_back({now(), "READY | 00.00.30 | START"});
    seenScreen.push_back({now(), screen()});
    EXPECT_EQ(statusBackground(), classicBackground);
    advance(60'000);

    EXPECT_TRUE(matchesTimeline(seenScreen, dueScreen, kExact));
    EXPECT_TRUE(matchesTimeline(messagesSince(startMs), messagesOf(r, startMs), kExact));
    EXPECT_TRUE(matchesTimeline(soundsSince(startMs), cuesOf(r, startMs, c.audioLeadMs, c.english),
                                kExact));
}

INSTANTIATE_TEST_SUITE_P(
    Tasks, WholeFaiRound,
    ::testing::Values(FaiRoundCase{"A10", "A10", 10, 0}, FaiRoundCase{"C3", "C3", 3, 3},
                      FaiRoundCase{"E15InEnglishWithSevenMinutesAndALead", "E15", 15, 0, 7, 250,
                                   true},
                      FaiRoundCase{"A7WithTheLongestLead", "A7", 7, 0, 5, 500},
                      // 15 s of preparation, then the test window and the no-fly period.
                      FaiRoundCase{"C3WithTheShortestPreparation", "C3", 3, 3, 2},
                      FaiRoundCase{"A10WithTheLongestPreparation", "A10", 10, 0, 15}),
    [](const auto& info) { return std::string(info.param.name); });

// A number typed out of a choice's range becomes the nearest bound, and the rule line says
// so until the next change; one in range is taken as it is, silently.
TEST_F(FaiRoundTest, SaysWhenATypedNumberWasNotTaken) {
    taskChoice()->setCurrentIndex(taskChoice()->findData(QString("A10")));
    auto* rule = control<QLabel>("ruleLine");
    const QString a10Rule = rule->text();
    struct Typed {
        const char* choice;
        const char* text;
        int taken;
        QString said;  // empty: the rule as before
    };
    for (const Typed& t :
         {Typed{"preparationChoice", "1", 2,
                "PREPARAZIONE: 1 non ammesso (da 2 a 15), impostato 2"},
          Typed{"preparationChoice", "20", 15,
                "PREPARAZIONE: 20 non ammesso (da 2 a 15), impostato 15"},
          Typed{"preparationChoice", "3", 3, {}}, Typed{"preparationChoice", "2", 2, {}},
          Typed{"audioLeadChoice", "900", 500,
                "ANTICIPO AUDIO: 900 non ammesso (da 0 a 500), impostato 500"}}) {
        auto* box = control<QSpinBox>(t.choice);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, t.text);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->value(), t.taken) << t.choice << " " << t.text;
        EXPECT_EQ(rule->text(), t.said.isEmpty() ? a10Rule : t.said) << t.choice << " " << t.text;
        // The next change puts the rule back.
        box->setValue(t.taken == box->minimum() ? t.taken + 1 : t.taken - 1);
        EXPECT_EQ(rule->text(), a10Rule) << t.choice << " " << t.text;
    }
}

// The small clocks hold the classic round's preparation and working time: hidden with
// their headings from START to the ready look after the end or RESET.
TEST_F(FaiRoundTest, TheClassicSettingsClocksAreHiddenWhileTheRoundIsShown) {
    const auto classicShown = [this] {
        std::vector<bool> shown;
        for (QWidget* part :
             {mainWindow().preparationClock().widget(), mainWindow().workingTimeClock().widget(),
              control<QWidget>("preparationHeading"), control<QWidget>("workingTimeHeading")}) {
            shown.push_back(part->isVisibleTo(&mainWindow()));
        }
        return shown;
    };
    const std::vector<bool> all(4, true);
    const std::vector<bool> none(4, false);
    EXPECT_EQ(classicShown(), all);
    const FaiRoundCase round{"A7", "A7", 7, 0};
    const ExpectedRound r = expectedRoundOf(round);
    choose(round);
    const qint64 startMs = start();
    EXPECT_EQ(classicShown(), none);
    advance(startMs + r.endMs + 500 - now());
    EXPECT_EQ(classicShown(), none);  // the end's 00:00 held
    advance(FaiRound::kEndHoldMs);
    EXPECT_EQ(classicShown(), all);
    EXPECT_EQ(mainWindow().preparationClock().clockToString(), "00.00.30");
    EXPECT_EQ(mainWindow().workingTimeClock().clockToString(), "00.10.00");
    start();
    press(button("stopButton"));
    EXPECT_EQ(classicShown(), none);
    press(button("resetButton"));
    EXPECT_EQ(classicShown(), all);
}

// The computer is kept awake from START until the round ends, or until RESET after STOP;
// when the desktop cannot keep it awake the notice line says so, and STOP stays at hand.
TEST_F(FaiRoundTest, KeepsTheComputerAwakeWhileTheRoundRunsAndSaysOnceWhenItCannot) {
    const FaiRoundCase c{"A10", "A10", 10, 0};
    const ExpectedRound r = expectedRoundOf(c);
    choose(c);
    const qint64 startMs = start();
    EXPECT_EQ(inhibitor.calls(), QStringList{"inhibit: An F3K round is running"});
    advance(startMs + r.endMs - 1000 - now());
    EXPECT_TRUE(inhibitor.isInhibited());
    advance(2000);
    EXPECT_FALSE(inhibitor.isInhibited()) << "the round is over";

    start();
    advance(10'000);
    press(button("stopButton"));
    EXPECT_TRUE(inhibitor.isInhibited()) << "a stopped round still stands";
    press(button("resetButton"));
    EXPECT_FALSE(inhibitor.isInhibited());
    EXPECT_EQ(inhibitor.calls().size(), 4);

    const QString status = statusLine()->text();
    inhibitor.reportUnavailable("no session bus");
    EXPECT_EQ(findControl<QLabel>(&mainWindow(), "noticeLine")->text(),
              "IMPOSSIBILE BLOCCARE LA SOSPENSIONE");
    EXPECT_EQ(statusLine()->text(), status) << "the status line is the round's";
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "a box would stand in front of STOP";
}

// A contest's own cue profile is what its rounds sound: here the two horns alone.
class ContestCueProfile : public FaiRoundTest {
protected:
    ContestCueProfile() {
        cueProfile.phases = {{PhaseKind::WorkingTime, {"horn", "horn", false, {}}}};
    }
};

TEST_F(ContestCueProfile, IsWhatTheRoundSounds) {
    const FaiRoundCase c{"A7", "A7", 7, 0};
    const ExpectedRound r = expectedRoundOf(c);
    choose(c);
    const qint64 startMs = start();
    advance(r.endMs + 1000);
    const auto working = std::find_if(r.phases.begin(), r.phases.end(), [](const ExpectedPhase& p) {
        return p.kind == PhaseKind::WorkingTime;
    });
    ASSERT_NE(working, r.phases.end());
    EXPECT_TRUE(matchesTimeline(
        soundsSince(startMs),
        {{startMs + working->startMs, packFile("horn", false)},
         {startMs + working->startMs + working->seconds * 1000LL, packFile("horn", false)}},
        kExact));
}

// STOP freezes the round where it stands and silences it; RESET brings the classic
// ready look back; START runs a whole new round.
struct StopCase {
    const char* name;
    FaiRoundCase round;
    PhaseKind phase;
    int attempt;
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class StopFaiRound : public FaiRoundTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopFaiRound, StopFreezesAndSilencesResetGoesBackToReady) {
    const StopCase& c = GetParam();
    const ExpectedRound r = expectedRoundOf(c.round);
    const auto phase = std::find_if(r.phases.begin(), r.phases.end(), [&](const ExpectedPhase& p) {
        return p.kind == c.phase && p.attempt == c.attempt;
    });
    ASSERT_NE(phase, r.phases.end());
    const std::string classicBackground = statusBackground();
    choose(c.round);
    const qint64 startMs = start();
    // Into the phase's second second, a little after its cues.
    advance(startMs + phase->startMs + 1300 - now());
    const QString status = statusLine()->text();
    const QString shown = bigDisplay()->text();
    EXPECT_EQ(shown, clockText(phase->seconds - 1));

    press(button("stopButton"));
    const qint64 stoppedAt = now();
    EXPECT_EQ(roundButton(), "RESET");
    EXPECT_EQ(statusBackground(), QColor("grey").name().toStdString());
    advance(r.endMs);
    EXPECT_TRUE(soundsSince(stoppedAt).empty());
    EXPECT_TRUE(messagesSince(stoppedAt).empty());
    // It says it is stopped (task C: in which attempt), in the phase's place.
    EXPECT_EQ(statusLine()->text(),
              QString(c.round.task) + "  FERMATO" +
                  (c.attempt > 0 ? QString(" %1/3").arg(c.attempt) : QString()));
    EXPECT_TRUE(status.startsWith(c.round.task));
    EXPECT_EQ(bigDisplay()->text(), shown);

    press(button("resetButton"));
    const qint64 resetAt = now();
    EXPECT_EQ(screen(), "READY | 00.00.30 | START");
    EXPECT_EQ(statusBackground(), classicBackground);
    advance(r.endMs);
    EXPECT_TRUE(soundsSince(resetAt).empty());
    EXPECT_TRUE(matchesTimeline(messagesSince(resetAt), {{resetAt, displayMessage(30)}}, kExact));

    const qint64 againMs = start();
    advance(r.endMs + 1000);
    EXPECT_TRUE(matchesTimeline(messagesSince(againMs), messagesOf(r, againMs), kExact));
    EXPECT_TRUE(matchesTimeline(soundsSince(againMs), cuesOf(r, againMs, 0, false), kExact));
}

const FaiRoundCase kA10{"A10", "A10", 10, 0};
const FaiRoundCase kC3{"C3", "C3", 3, 3};

INSTANTIATE_TEST_SUITE_P(
    Phases, StopFaiRound,
    ::testing::Values(StopCase{"A10Preparation", kA10, PhaseKind::Preparation, 0},
                      StopCase{"A10TestWindow", kA10, PhaseKind::TestWindow, 0},
                      StopCase{"A10NoFly", kA10, PhaseKind::NoFly, 0},
                      StopCase{"A10WorkingTime", kA10, PhaseKind::WorkingTime, 0},
                      StopCase{"A10LandingWindow", kA10, PhaseKind::LandingWindow, 0},
                      StopCase{"C3Launch", kC3, PhaseKind::Launch, 1},
                      StopCase{"C3AttemptWindow", kC3, PhaseKind::AttemptWindow, 2},
                      StopCase{"C3AttemptPreparation", kC3, PhaseKind::AttemptPreparation, 3},
                      StopCase{"C3LastLanding", kC3, PhaseKind::LandingWindow, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The operator types the task's id into the open list.
class TypingTheId : public FaiRoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TypingTheId, InTheOpenListChoosesTheTask) {
    const QString id = GetParam();
    button("faiButton")->click();
    taskChoice()->showPopup();
    QAbstractItemView* list = taskChoice()->view();
    QTest::keyClicks(list, id);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(taskChoice()->currentData().toString(), id);
    EXPECT_TRUE(taskChoice()->currentText().startsWith(id + " "));
}

INSTANTIATE_TEST_SUITE_P(Ids, TypingTheId,
                         ::testing::Values("A10", "A7", "C3", "E15", "L7", "N10"));

TEST_F(FaiRoundTest, ThePanelListsTheClassicRoundThenEveryTaskWithItsRule) {
    EXPECT_EQ(taskChoice()->currentText(), "CLASSICO");
    const auto tasks = fai::TaskCatalogue::tasks();
    ASSERT_EQ(taskChoice()->count(), int(tasks.size()) + 1);
    EXPECT_EQ(taskChoice()->itemText(0), "CLASSICO");
    const int a10 = taskChoice()->findText("A10 Ultimo volo");
    ASSERT_GE(a10, 1);
    for (size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(taskChoice()->itemText(int(i) + 1),
                  tasks[i].id + " " + tasks[i].name.italian + (tasks[i].flyOff ? " (fly-off)" : ""));
    }
    EXPECT_GE(taskChoice()->findText("M15 Scala enorme (fly-off)"), 1) << "the fly-off's task";
    auto* rule = control<QLabel>("ruleLine");
    taskChoice()->setCurrentIndex(a10);
    EXPECT_EQ(rule->text(), "Conta solo l'ultimo volo, massimo 300 s");
    control<QComboBox>("languageChoice")->setCurrentIndex(1);
    EXPECT_EQ(rule->text(), "Only the last flight counts, at most 300 s");

    struct Range {
        const char* name;
        int minimum;
        int maximum;
        int value;
    };
    for (const Range& range :
         {Range{"preparationChoice", 2, 15, 5}, Range{"audioLeadChoice", 0, 500, 0}}) {
        auto* spin = control<QSpinBox>(range.name);
        EXPECT_EQ(spin->minimum(), range.minimum) << range.name;
        EXPECT_EQ(spin->maximum(), range.maximum) << range.name;
        EXPECT_EQ(spin->value(), range.value) << range.name;
    }
    auto* language = control<QComboBox>("languageChoice");
    EXPECT_EQ(language->itemText(0), "Italiano");
    EXPECT_EQ(language->itemText(1), "English");
}

// Each panel opens in the same place, and opening one closes the other.
TEST_F(FaiRoundTest, TheF3KAndSetUpPanelsShareTheirPlace) {
    auto* fai = control<QFrame>("faiPanelFrame");
    auto* setup = control<QFrame>("setupPanelFrame");
    EXPECT_EQ(fai->geometry(), setup->geometry());
    const auto shown = [&] {
        return QString(fai->isVisible() ? "F3K" : "-") + " " +
               (setup->isVisible() ? "SETUP" : "-") + " " + button("setupButton")->text();
    };
    EXPECT_EQ(shown(), "- - SETUP");
    button("faiButton")->click();
    EXPECT_EQ(shown(), "F3K - SETUP");
    button("setupButton")->click();
    EXPECT_EQ(shown(), "- SETUP CLOSE");
    button("faiButton")->click();
    EXPECT_EQ(shown(), "F3K - SETUP");
    button("faiButton")->click();
    EXPECT_EQ(shown(), "- - SETUP");
}

// The WEB panel opens in the same place, and a page on it is sent each second of the
// round once the serial line has had it.
TEST_F(FaiRoundTest, TheRoundsSecondsReachTheLivePage) {
    button("liveButton")->click();
    EXPECT_FALSE(control<QFrame>("livePanelFrame")->isHidden());
    EXPECT_TRUE(control<QFrame>("faiPanelFrame")->isHidden());
    // A port free a moment ago; one that another process has taken since (tests run
    // side by side) is passed over for another.
    quint16 port = 0;
    const auto served = [&] {
        return control<QLabel>("liveAddressLine")->text().endsWith(QString(":%1/").arg(port));
    };
    for (int attempt = 0; attempt < 20 && !served(); ++attempt) {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::Any, 0));
        port = probe.serverPort();
        probe.close();
        control<QSpinBox>("livePortChoice")->setValue(port);
        if (!checkBox("liveOnBox")->isChecked()) {
            checkBox("liveOnBox")->click();
        }
    }
    ASSERT_TRUE(served()) << control<QLabel>("liveAddressLine")->text().toStdString();

    QWebSocket page;
    QStringList shown;
    QObject::connect(&page, &QWebSocket::textMessageReceived,
                     [&shown](const QString& message) { shown.append(message); });
    page.open(QUrl(QString("ws://127.0.0.1:%1/live").arg(port)));
    ASSERT_TRUE(runEventsUntil([&] { return !shown.isEmpty(); }));
    EXPECT_TRUE(shown.last().contains("\"status\":\"idle\"")) << shown.last().toStdString();

    choose(kA10);
    start();
    advance(1000);
    ASSERT_TRUE(serialMessages().contains(QByteArray("A0314\r")));
    ASSERT_TRUE(runEventsUntil([&] { return shown.last().contains("\"timeLeft\":\"03:14\""); }))
        << shown.last().toStdString();
    EXPECT_TRUE(shown.last().contains("\"colour\":\"blue\""));
    press(button("stopButton"));
    ASSERT_TRUE(runEventsUntil([&] { return shown.last().contains("\"status\":\"stopped\""); }));
    EXPECT_TRUE(shown.last().contains("\"colour\":\"grey\""));
}

// The task, settings and language are read at START: a change during the round is for
// the next one.
TEST_F(FaiRoundTest, ChoicesDuringARoundAreForTheNextRound) {
    choose(kA10);
    const qint64 startMs = start();
    choose(FaiRoundCase{"C3", "C3", 3, 3, 6, 300, true});
    advance(200'000);
    EXPECT_EQ(statusLine()->text(), "A10  TEMPO DI PROVA");
    press(button("stopButton"));
    press(button("resetButton"));
    const std::vector<Due> firstCue{{startMs + 195'000, packFile("test_window_start", false)}};
    EXPECT_TRUE(matchesTimeline(soundsSince(startMs), firstCue, kExact));

    const qint64 againMs = start();
    EXPECT_EQ(statusLine()->text(), "C3  PREPARATION 1/3");
    EXPECT_EQ(bigDisplay()->text(), clockText(6 * 60 - 105));
    taskChoice()->setCurrentIndex(0);
    const ExpectedRound c3 = expectedRound(6 * 60, 3, 3);
    advance(c3.endMs + 1000);
    EXPECT_TRUE(matchesTimeline(soundsSince(againMs), cuesOf(c3, againMs, 300, true), kExact));
    EXPECT_TRUE(matchesTimeline(messagesSince(againMs), messagesOf(c3, againMs), kExact));
}

// The preparation, the audio lead and the language are kept across restarts of the
// program, in its settings file; the task is not: START after a restart is the classic
// round's.
class KeptFaiChoices : public FaiRoundTest {
protected:
    KeptFaiChoices() { settingsFile = settingsDir.filePath("veltaro/settings.ini"); }

    QString kept() {
        return taskChoice()->currentText() + " " +
               QString::number(control<QSpinBox>("preparationChoice")->value()) + " min " +
               QString::number(control<QSpinBox>("audioLeadChoice")->value()) + " ms " +
               control<QComboBox>("languageChoice")->currentText();
    }

    QTemporaryDir settingsDir;
};

TEST_F(KeptFaiChoices, AreThePreparationLeadAndLanguageButNotTheTask) {
    EXPECT_EQ(kept(), "CLASSICO 5 min 0 ms Italiano") << "nothing kept yet";
    choose(FaiRoundCase{"C3", "C3", 3, 3, 7, 150, true});
    restartProgram();
    EXPECT_EQ(kept(), "CLASSICO 7 min 150 ms English");
    EXPECT_EQ(control<QLabel>("ruleLine")->text(), "The round of the SETUP panel");

    RoundTimeline t = startRound();
    advanceTo(t, 5);
    EXPECT_EQ(statusLine()->text(), "PREPARAZIONE") << "the classic round";
}

TEST_F(KeptFaiChoices, OutOfRangeOrGarbledValuesLeaveTheControlsAsTheyStart) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsFile).path()));
    writeTestFile(settingsFile, "[f3k]\npreparationMinutes=99\naudioLeadMs=12abc\nlanguage=fr\n");
    restartProgram();
    EXPECT_EQ(kept(), "CLASSICO 5 min 0 ms Italiano");
}

// "CLASSICO" again, after an F3K round: the classic round, second by second as ever.
TEST_F(FaiRoundTest, TheClassicRoundAfterAnF3KRoundIsTheClassicRound) {
    const std::string classicBackground = statusBackground();
    choose(kA10);
    start();
    advance(250'000);
    press(button("stopButton"));
    press(button("resetButton"));
    taskChoice()->setCurrentIndex(taskChoice()->findText("CLASSICO"));

    RoundTimeline t = startRound();
    const int end = appendRound(t, 0, startedAtMs, RoundRules{});
    advanceTo(t, 100);
    EXPECT_EQ(statusLine()->text(), "TEMPO OPERATIVO");
    EXPECT_EQ(statusBackground(), classicBackground);
    advanceTo(t, end + 2);
    EXPECT_TRUE(matchesTimeline(soundsSince(startedAtMs), t.sounds));
    EXPECT_TRUE(matchesTimeline(messagesSince(startedAtMs), t.messages));
    EXPECT_EQ(screen(), "READY | 00.00.30 | START");
}

// Once the operator has confirmed the end, nothing of the round may sound.
TEST_F(FaiRoundTest, EndingTheProgramSilencesTheRound) {
    choose(kA10);
    start();
    advance(190'300);
    mainWindow().endProgram();
    const qint64 endedAt = now();
    advance(expectedRoundOf(kA10).endMs);
    EXPECT_TRUE(soundsSince(endedAt).empty());
    EXPECT_TRUE(messagesSince(endedAt).empty());
    EXPECT_EQ(bigDisplay()->text(), "00.00.05");
}

// A cue's file: a recorded sound first, then the chosen language's pack, then the other
// language's; a cue none has is still asked for, the player sounds its alert tone, and
// the round goes on.
class FaiVoicesTest : public FaiRoundTest {
protected:
    FaiVoicesTest() {
        faiVoiceFolder = packs.path();
        soundOverrideFolder = recorded.path();
        for (const auto& [folder, cues] : std::vector<std::pair<QString, QStringList>>{
                 {recorded.path(), {"count_3"}},
                 {packs.path() + "/it", {"count_3", "count_4", "count_5", "test_window_start"}},
                 {packs.path() + "/en", {"count_2", "count_3", "count_4", "no_fly_start"}}}) {
            QDir().mkpath(folder);
            for (const QString& cue : cues) {
                writeTestFile(folder + "/" + cue + ".wav", platform::testwav::toneWav(440, 50));
            }
        }
    }

    QTemporaryDir recorded;
    QTemporaryDir packs;
};

TEST_F(FaiVoicesTest, RecordedSoundsThenTheLanguagesPackThenTheOtherThenTheAlert) {
    choose(kA10);
    const qint64 startMs = start();
    advance(241'000);
    const QString it = packs.path() + "/it/";
    const QString en = packs.path() + "/en/";
    const QString own = recorded.path() + "/";
    const std::vector<Due> due{
        {startMs + 195'000, it + "test_window_start.wav"}, {startMs + 235'000, it + "count_5.wav"},
        {startMs + 236'000, it + "count_4.wav"},           {startMs + 237'000, own + "count_3.wav"},
        {startMs + 238'000, en + "count_2.wav"},           {startMs + 239'000, own + "count_1.wav"},
        {startMs + 240'000, en + "no_fly_start.wav"}};
    EXPECT_TRUE(matchesTimeline(soundsSince(startMs), due, kExact));
    const auto& requests = sound.requests();
    ASSERT_FALSE(requests.isEmpty());
    for (const auto& request : requests) {
        EXPECT_EQ(request.alert, request.fileName.endsWith("count_1.wav"))
            << request.fileName.toStdString();
    }
    // The missing file held nothing up.
    EXPECT_EQ(statusLine()->text(), "A10  DIVIETO DI VOLO");
    EXPECT_EQ(bigDisplay()->text(), "00.00.59");
}

}  // namespace
}  // namespace veltaro::testing
