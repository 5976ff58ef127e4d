#pragma once

#include <QFont>
#include <functional>
#include <memory>
#include <optional>

// Declares the window's controls and the platform's services the round shows and uses.
#include "veltaro/window/FaiRound.h"
#include "veltaro/widgets/InLanguage.h"
#include "veltaro/day/ContestDay.h"

namespace veltaro {

namespace engine {
class DayEngine;
}

// The contest day run from the contest panel's buttons on a ContestDay on the engine
// (engine::DayEngine), commanded by messages, and what the window shows of it as the
// engine tells it, as an F3K round shows: the current group's phase and time left on
// the big display (which the display link passes on), the round, group, task and phase in
// the status line on the phase's colour, and between groups the time to the next
// group's preparation. The day publishes on the display feed itself; the computer is kept
// awake while it runs. What the day tells the operator (its clock taken again, a call-up
// shortened) stands on the status line's second line for kNoticeMs. Its last landing's
// 00:00 stays a second (FaiRound::kEndHoldMs) before the window has the displays back, as
// an F3K round's end does.
class ContestRun {
public:
    struct Controls {
        NotifyingLabel& bigDisplay;
        QLabel& statusLine;
        QLabel& dayLine;  // in the contest panel: where the day is
        QPushButton& startDayButton;
        QPushButton& pauseButton;  // PAUSA, or RIPRENDI while held
        QPushButton& interruptButton;
        QPushButton& reflyButton;
        QPushButton& skipButton;
        QPushButton& backButton;
        const ClockClient& roundClock;  // the classic round's, shown when the day is over
    };
    struct Services {
        platform::Runtime& runtime;
        platform::SoundPlayer& player;
        const callup::NameVoices& names;
        display::DisplayFeed& feed;
        FaiVoiceFolders voices;
        fai::CueProfile profile;
        platform::Inhibitor* inhibitor;
    };
    // Called when a day begins to run and when it ends.
    using ActiveChanged = std::function<void(bool active)>;
    // Called with the reason when the store cannot write the day yet, and with an empty text
    // once it has written everything.
    using StoreState = std::function<void(const QString& problem)>;

    // The status line's font while the day runs, smaller than the classic one: it says the
    // round and group besides the task and phase.
    static QFont statusFont();
    static constexpr quint32 kNoticeMs = 30'000;

    ContestRun(Controls controls, Services services);
    ~ContestRun();

    void setOnActiveChanged(ActiveChanged onActiveChanged);
    void setOnStoreState(StoreState onStoreState);

    // The store the next day runs on; null for none, which disables the day's buttons.
    void setStore(std::shared_ptr<contest::ContestStore> store);

    // Makes the next day with these settings ahead of its start, so that its clock is set
    // at a change of the wall clock's second when it starts (ContestDay); again when they
    // change. start() and resume() with other settings make it then.
    void prepare(const day::DaySettings& settings);
    void start(const day::DaySettings& settings);
    // The day set to start by itself at atMs (ContestDay::startAt), kept in the store so
    // that a program started again sets it again; again moves it. Refused with the reason
    // (empty when done) once the day has begun, or when the store cannot keep it.
    QString startAt(const day::DaySettings& settings, qint64 atMs);
    // The set start cancelled, in the store too; the reason when the store cannot forget it.
    QString cancelStart();
    // The moment the day waits for, as the engine told it last.
    std::optional<qint64> setStart() const;
    // Where resumePosition says, with the settings the day ran with.
    void resume(const day::DaySettings& settings, const day::DayPosition& position);
    void pauseOrProceed();
    // One of the day's own actions (interrupt, refly, skip, back) while it runs, on the
    // engine, where the day runs still when it comes there.
    void operate(void (day::ContestDay::*action)());
    void operate(std::function<void(day::ContestDay&)> action);
    void setGapSeconds(int seconds);
    // The first group a change of the draw may touch (ContestDay::firstOpenSlot), 0 with
    // no day made; and the day told of a change.
    int firstOpenSlot() const;
    void drawChanged();
    // Silences the day for good: the program is ending.
    void end();

    // A day runs (or its end's 00:00 is held): the big display and the status line are its.
    bool active() const;
    // The settings of the day started last, as it runs now; none before the first.
    std::optional<day::DaySettings> settings() const;

private:
    bool over() const;
    bool running() const;
    void dayChanged();
    void show(const display::DisplayState& state);
    void showButtons();
    // The day's notice while it stands, with a line break before it; empty without.
    QString noticeLine() const;

    Controls c_;
    Services s_;
    ActiveChanged onActiveChanged_;
    StoreState onStoreState_;
    QString storeProblem_;  // said on the status line while the day runs
    std::shared_ptr<contest::ContestStore> store_;
    std::unique_ptr<engine::DayEngine> day_;
    // Started or resumed, and not yet told so by the engine: the day has the displays.
    bool startPosted_ = false;
    QFont classicStatusFont_;
    bool wasActive_ = false;
    QString notice_;
    quint32 noticeAtTick_ = 0;
    std::unique_ptr<platform::Ticker> endHold_;  // the window back after the last 00:00
    bool endHeld_ = false;                       // this day's end is held, or was
    LanguageFollowing dayInLanguage_;            // the day's lines and buttons shown again
};

}  // namespace veltaro
