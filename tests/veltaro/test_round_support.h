#pragma once

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "VeltaroFixture.h"

namespace veltaro::testing {

// A cue or display message is due at a moment (a second boundary of the wall clock,
// or a button press) and may come a little later: the phase tickers run every
// 10 ms, and each round-clock tick sleeps.
inline constexpr qint64 kMaxLagMs = 25;

struct Due {
    qint64 atMs;
    QString what;
};

// The clock text "hh.mm.ss" of a time of `seconds`.
inline QString clockText(int seconds) {
    return QString::asprintf("%02d.%02d.%02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
}

// The display message for a clock text of `seconds`: minutes and seconds only.
inline QString displayMessage(int seconds) {
    return QString::asprintf("A%02d%02d<CR>", seconds % 3600 / 60, seconds % 60);
}

// The sounds and display messages a round must produce, built second by second from
// the rules of the schedule, never from the program's tables.
class RoundTimeline {
public:
    // secondZeroMs: the virtual time at which the wall-clock second of START began.
    explicit RoundTimeline(qint64 secondZeroMs) : secondZeroMs_(secondZeroMs) {}

    qint64 msOf(int second) const { return secondZeroMs_ + 1000 * qint64(second); }
    int secondOf(qint64 ms) const { return int((ms - secondZeroMs_) / 1000); }

    void sound(qint64 atMs, const QString& file) { sounds.push_back({atMs, file}); }
    void message(qint64 atMs, int remaining) {
        messages.push_back({atMs, displayMessage(remaining)});
    }

    // One phase counted down from `length` seconds, showing its full time in second
    // `start`: a display message at each later second and the cues cuesAt(remaining)
    // names. Stops after second `last` when given (the phase was cut short).
    // Returns the second in which the phase reads zero.
    int countDown(int start, int length, const std::function<QStringList(int)>& cuesAt,
                  std::optional<int> last = std::nullopt) {
        for (int remaining = length; remaining >= 0; --remaining) {
            const int second = start + length - remaining;
            if (last && second > *last) {
                break;
            }
            if (remaining < length) {
                message(msOf(second), remaining);
            }
            for (const QString& file : cuesAt(remaining)) {
                sound(msOf(second), file);
            }
        }
        return start + length;
    }

    std::vector<Due> sounds;
    std::vector<Due> messages;

private:
    qint64 secondZeroMs_;
};

// The switches and times of one round, as the expected timeline needs them.
struct RoundRules {
    int preparation = 30;
    int working = 600;
    bool zok = false;
    bool startAnnouncement = false;   // " PREPARAZIONE"
    bool landingAnnouncement = true;  // " ATTERRAGGIO"
    bool thirtySeconds = true;        // "TO 30 SECONDI"
    bool beeps = true;                // "BEEP"
    // Minutes whose "TO n MINUTI" switch is off.
    std::set<int> silentMinutes = {};
    // When the landing button ends the working time.
    std::optional<qint64> landingPressMs = std::nullopt;
};

inline QStringList lastSecondsCues(int remaining) {
    return remaining >= 1 && remaining <= 5 ? QStringList{QString("%1.wav").arg(remaining)}
                                            : QStringList{};
}

inline QStringList preparationCues(int remaining) {
    if (remaining == 10) {
        return {"10secondi.wav"};
    }
    return remaining == 0 ? QStringList{"Sirena di nave.wav"} : lastSecondsCues(remaining);
}

inline QStringList zokPreparationCues(int remaining) {
    switch (remaining) {
        case 10:
            return {"10secondi.wav"};
        case 5:
            return {"5.wav"};
        case 3:
        case 2:
        case 1:
            return {"BEEPZOK.WAV"};
        case 0:
            return {"BEEP3SEC.WAV"};
        default:
            return {};
    }
}

// The minute beeps come from their own ticker but fall on seconds of their own,
// apart from the announcements, so one list per second keeps the order.
inline QStringList workingCues(const RoundRules& rules, int remaining) {
    const int minute = remaining / 60;
    const bool minuteOn = minute >= 1 && minute <= 9 && !rules.silentMinutes.contains(minute);
    QStringList cues;
    if (remaining % 60 == 0 && minuteOn && rules.beeps) {
        cues << "beepTo.wav";
    }
    if (remaining % 60 == 5 && minuteOn) {
        cues << QString("to%1minuti.wav").arg(minute);
    }
    if (remaining == 33 && rules.thirtySeconds) {
        cues << "to30secondi.wav";
    }
    if (remaining == 0) {
        cues << "Sirena di nave.wav";
    }
    return cues + lastSecondsCues(remaining);
}

inline QStringList landingCues(const RoundRules& rules, int remaining) {
    if (remaining == 28) {
        return rules.landingAnnouncement ? QStringList{"atterraggio30secondi.wav"} : QStringList{};
    }
    if (remaining == 10) {
        return {"10secondi.wav"};
    }
    return remaining == 0 ? QStringList{"FINE ATTERRAGGIO.wav"} : lastSecondsCues(remaining);
}

// Adds one round started in second `start` (at startMs) and returns the second in which
// it ends, the moment a looping round starts the next.
inline int appendRound(RoundTimeline& t, int start, qint64 startMs, const RoundRules& rules) {
    if (rules.startAnnouncement) {
        t.sound(startMs, "preparazione30secondi.wav");
    }
    const int workStart =
        t.countDown(start, rules.preparation, rules.zok ? zokPreparationCues : preparationCues);
    t.message(t.msOf(workStart), rules.working);
    const auto working = [&rules](int remaining) { return workingCues(rules, remaining); };
    int landingStart = 0;
    if (rules.landingPressMs) {
        landingStart = t.secondOf(*rules.landingPressMs);
        t.countDown(workStart, rules.working, working, landingStart);
        t.message(*rules.landingPressMs, 0);
        t.sound(*rules.landingPressMs, "Sirena di nave.wav");
        t.message(*rules.landingPressMs, 30);
    } else {
        landingStart = t.countDown(workStart, rules.working, working);
        t.message(t.msOf(landingStart), 30);
    }
    const int end = t.countDown(landingStart, 30,
                                [&rules](int remaining) { return landingCues(rules, remaining); });
    // The round clock is loaded with the preparation time again.
    t.message(t.msOf(end), rules.preparation);
    return end;
}

struct Seen {
    qint64 atMs;
    QString what;
};

// Compares what was recorded with what is due: same order, same content, each at its
// due moment or less than maxLagMs later.
inline ::testing::AssertionResult matchesTimeline(const std::vector<Seen>& seen,
                                                  const std::vector<Due>& due,
                                                  qint64 maxLagMs = kMaxLagMs) {
    const auto show = [](qint64 ms, const QString& what) {
        return QString::asprintf("%8.3f s  ", ms / 1000.0).toStdString() + what.toStdString();
    };
    const size_t common = std::min(seen.size(), due.size());
    size_t first = common;
    for (size_t i = 0; i < common; ++i) {
        const bool onTime = seen[i].atMs >= due[i].atMs && seen[i].atMs < due[i].atMs + maxLagMs;
        if (seen[i].what != due[i].what || !onTime) {
            first = i;
            break;
        }
    }
    if (first == common && seen.size() == due.size()) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    failure << "first difference at entry " << first << " of " << due.size() << " due, "
            << seen.size() << " seen\n";
    const size_t from = first < 3 ? 0 : first - 3;
    for (size_t i = from; i < first + 4 && i < std::max(seen.size(), due.size()); ++i) {
        failure << "  due:  " << (i < due.size() ? show(due[i].atMs, due[i].what) : "-") << "\n"
                << "  seen: " << (i < seen.size() ? show(seen[i].atMs, seen[i].what) : "-") << "\n";
    }
    return failure;
}

// The round's base: the fixture, with the recordings in the timeline's terms.
class RoundTest : public VeltaroFixture {
protected:
    // Presses START at offsetMs into the next wall-clock second and returns the
    // timeline whose second 0 is that second.
    RoundTimeline startRound(qint64 offsetMs = 500) {
        const qint64 secondZero = (now() / 1000 + 1) * 1000;
        advance(secondZero + offsetMs - now());
        startedAtMs = now();
        press(button("startButton"));
        return RoundTimeline(secondZero);
    }

    // Runs the world to `ms` after second 0 of the timeline.
    void advanceTo(const RoundTimeline& t, int second, qint64 offsetMs = 500) {
        advance(t.msOf(second) + offsetMs - now());
    }

    // Presses a button the way the operator can: only while it is shown.
    void press(QPushButton* button) {
        ASSERT_TRUE(button->isVisibleTo(&mainWindow())) << button->text().toStdString();
        button->click();
    }

    // The cue files requested since `fromMs`, named relative to the sound folder (a
    // file outside it keeps its whole path and shows up as a difference).
    std::vector<Seen> soundsSince(qint64 fromMs) const {
        std::vector<Seen> seen;
        const QString prefix = soundFolder + "/";
        for (const auto& request : sound.requests()) {
            if (request.atMs >= fromMs) {
                const QString& name = request.fileName;
                seen.push_back(
                    {request.atMs, name.startsWith(prefix) ? name.mid(prefix.size()) : name});
            }
        }
        return seen;
    }

    std::vector<Seen> messagesSince(qint64 fromMs) const {
        std::vector<Seen> seen;
        for (const auto& write : serial.writes()) {
            if (write.atMs >= fromMs) {
                seen.push_back(
                    {write.atMs, QString::fromLatin1(write.bytes).replace("\r", "<CR>")});
            }
        }
        return seen;
    }

    // Which of START, STOP and RESET (they share one place) is shown, or "" for none
    // or more than one.
    QString roundButton() {
        QString shown;
        for (QPushButton* candidate :
             {button("startButton"), button("stopButton"), button("resetButton")}) {
            if (candidate->isVisibleTo(&mainWindow())) {
                if (!shown.isEmpty()) {
                    return {};
                }
                shown = candidate->text();
            }
        }
        return shown;
    }

    qint64 startedAtMs = 0;
};

}  // namespace veltaro::testing
