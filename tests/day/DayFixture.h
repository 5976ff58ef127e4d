#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/RecordingSoundPlayer.h"
#include "platform/time/SimulatedRuntime.h"
#include "tests/callup/FakeProcessStarter.h"
#include "tests/fai/round_expectations.h"
#include "tests/platform/test_sound_files.h"
#include "veltaro/callup/CallUp.h"
#include "veltaro/day/ContestDay.h"

namespace day_testing {

using veltaro::contest::Contest;
using veltaro::contest::ContestStore;
using veltaro::day::ContestDay;
using veltaro::day::DaySettings;
using veltaro::fai::PhaseKind;
using veltaro::fai::testing::ExpectedRound;

inline constexpr qint64 kHeadingMs = 1200;

// What the operator does to the day.
enum class Action { Pause, Proceed, Interrupt, Refly, Skip, Back };

inline void act(ContestDay& day, Action action) {
    switch (action) {
        case Action::Pause:
            day.pause();
            break;
        case Action::Proceed:
            day.proceed();
            break;
        case Action::Interrupt:
            day.interrupt();
            break;
        case Action::Refly:
            day.refly();
            break;
        case Action::Skip:
            day.skip();
            break;
        case Action::Back:
            day.back();
            break;
    }
}

// A table case's name in the test's name: what it is, its words joined by underscores.
template <typename Info>
std::string caseName(const Info& info) {
    std::string name;
    for (const char* c = info.param.what; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += *c;
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    return name;
}

// The value of a store's answer, which a test expects to succeed.
template <typename T>
T valueOf(const platform::Result<T>& result) {
    EXPECT_TRUE(result) << result.reason().toStdString();
    return result ? *result : T{};
}
inline constexpr qint64 kNameMs = 700;
inline constexpr qint64 kGapMs = 120'000;
// The one name espeak-ng could not render: its call-ups sound the alert tone in its place.
inline const QString kUnrendered = "Otto";
inline const qint64 kAlertMs = platform::PulseSoundPlayer::alertTone().durationMs();

// The length each cue's sound has in the fixture's voice pack: none is cut off by the next
// cue of its own round, so any sound cut off is one that two rounds overlapped.
inline qint64 cueLengthMs(const QString& cue) {
    if (cue.startsWith("count_") || cue.startsWith("launch_count_")) {
        return 500;
    }
    if (cue.startsWith("minutes_left_") || cue.startsWith("seconds_")) {
        return 900;
    }
    return 1500;  // the horn and the spoken signals
}

// The tasks of the four rounds, as the day's expectations read them.
struct RoundTask {
    const char* id;
    int minutes;
    int attempts;
};
inline const std::vector<RoundTask> kTasks{{"A7", 7, 0}, {"C3", 0, 3}, {"B7", 7, 0}, {"A7", 7, 0}};
inline const QStringList kPilots{"Anna",   "Bruno", "Carla", "Dario", "Elena", "Franco",
                                 "Giulia", "Ivo",   "Luca",  "Marta", "Nadia", "Otto"};

// A contest of four rounds of three groups of four pilots, in its store; the call-ups'
// voices rendered by stand-in processes, the cues' sounds in a voice pack of tones; a day
// run in virtual time from 10:00:00 on a recording player.
class DayFixture : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        Contest contest("Trofeo");
        for (int i = 0; i < kPilots.size(); ++i) {
            ASSERT_TRUE(contest.addPilot({i + 1, kPilots[i], {}}));
        }
        for (int round = 1; round <= 4; ++round) {
            ASSERT_TRUE(contest.addRound(kTasks[round - 1].id));
            for (int group = 0; group < 3; ++group) {
                QList<int> pilots;
                for (int p = 0; p < 4; ++p) {
                    pilots.append((group * 4 + p + round - 1) % 12 + 1);
                }
                ASSERT_TRUE(contest.addGroup(round, {QString(QChar('A' + group)), pilots}));
            }
        }
        auto created = ContestStore::create(dir.filePath("day.veltaro"), contest);
        ASSERT_TRUE(created) << created.reason().toStdString();
        store = *created;

        QDir().mkpath(dir.filePath("voice"));
        for (const veltaro::fai::Task& task : veltaro::fai::TaskCatalogue::tasks()) {
            for (const auto& cue :
                 veltaro::fai::plan(task, veltaro::fai::CueProfile::standard(), runtime.localNow())
                     .cues) {
                QFile file(dir.filePath("voice/" + cue.name + ".wav"));
                if (!file.exists() && file.open(QIODevice::WriteOnly)) {
                    file.write(platform::testwav::toneWav(440, int(cueLengthMs(cue.name))));
                }
            }
        }
        names = std::make_unique<veltaro::callup::NameVoices>(
            runtime, processes,
            veltaro::callup::NameVoices::Settings{dir.filePath("cache"), "/tools/render-text.sh",
                                                  5000});
        for (const QString& text :
             ContestDay::callUpTexts(contest, veltaro::fai::Language::Italian)) {
            names->renderAll(veltaro::fai::Language::Italian, {text});
            if (text == kUnrendered) {
                processes.finishLast(false, {}, "espeak-ng: failed");
            } else {
                processes.renderLast(
                    int(renderedMs.value(text, text.startsWith("Round") ? kHeadingMs : kNameMs)));
            }
            said.insert(names->cachePath(veltaro::fai::Language::Italian, text), text);
        }
        feed.subscribe([this](const veltaro::display::DisplayState& state) {
            shown.push_back({runtime.elapsed(), state});
        });
    }

    ContestDay& makeDay(DaySettings settings = {}) {
        day = std::make_unique<ContestDay>(runtime, player, *store, *names, feed,
                                           veltaro::fai::VoicePack(dir.filePath("voice")),
                                           veltaro::fai::CueProfile::standard(), settings);
        return *day;
    }

    // What the request sounded: a cue's name or a call-up's text.
    QString what(const platform::RecordingSoundPlayer::Request& request) const {
        return said.value(request.fileName, QFileInfo(request.fileName).completeBaseName());
    }
    qint64 lengthOf(const platform::RecordingSoundPlayer::Request& request) const {
        const QString text = what(request);
        if (said.contains(request.fileName)) {
            return text.startsWith("Round") ? kHeadingMs : text == kUnrendered ? kAlertMs : kNameMs;
        }
        return cueLengthMs(text);
    }
    // "<ms> <what>" of each request, in the order made.
    std::vector<std::string> sounds(qint64 fromMs = 0, qint64 toMs = INT64_MAX) const {
        std::vector<std::string> out;
        for (const auto& request : player.requests()) {
            if (request.atMs >= fromMs && request.atMs <= toMs) {
                out.push_back(std::to_string(request.atMs) + " " + what(request).toStdString());
            }
        }
        return out;
    }
    // The display state shown at that moment.
    const veltaro::display::DisplayState& shownAt(qint64 ms) const {
        const auto after = std::upper_bound(shown.begin(), shown.end(), ms,
                                            [](qint64 at, const Shown& s) { return at < s.atMs; });
        return std::prev(after)->state;
    }

    // The call-up of group (from 1) of round at atMs: the heading, then each pilot.
    void expectCallUp(std::vector<std::string>& out, qint64 atMs, int round, int group) const {
        out.push_back(std::to_string(atMs) + " Round " + std::to_string(round) + ", gruppo " +
                      std::to_string(group));
        qint64 at = atMs + kHeadingMs + veltaro::callup::CallUp::kPauseMs;
        for (const int number : store->contest().rounds()[round - 1].groups[group - 1].pilots) {
            out.push_back(std::to_string(at) + " " + kPilots[number - 1].toStdString());
            at += (kPilots[number - 1] == kUnrendered ? kAlertMs : kNameMs) +
                  veltaro::callup::CallUp::kPauseMs;
        }
    }

    static ExpectedRound roundOf(int round) {
        const RoundTask& task = kTasks[round - 1];
        return veltaro::fai::testing::expectedRound(300, task.minutes, task.attempts);
    }
    // Where the round's (last) working time ends, from the round's start.
    static qint64 workingEndMs(const ExpectedRound& r) { return r.endMs - 30'000; }

    struct Shown {
        qint64 atMs;
        veltaro::display::DisplayState state;
    };

    QTemporaryDir dir;
    platform::SimulatedRuntime runtime;
    const qint64 wallStartMs = runtime.localNow().toMSecsSinceEpoch();
    platform::RecordingSoundPlayer player{[this] { return runtime.elapsed(); }};
    callup_testing::FakeProcessStarter processes;
    std::unique_ptr<veltaro::callup::NameVoices> names;
    std::shared_ptr<ContestStore> store;
    veltaro::display::DisplayFeed feed;
    std::unique_ptr<ContestDay> day;
    QHash<QString, QString> said;
    std::vector<Shown> shown;
    // The lengths of texts rendered otherwise than a heading's or a name's (numbers too).
    QHash<QString, qint64> renderedMs;
};

}  // namespace day_testing
