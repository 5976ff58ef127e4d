#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "veltaro/day/ContestDay.h"

namespace veltaro::engine {

// The contest day on the engine (Runtime::engine()): its ContestDay is made, commanded and
// destroyed there, so that its rounds' seconds and cues, its gaps, its call-ups' moments
// and its publications on the display feed keep their milliseconds whatever the window's
// thread is doing. The window commands it by messages (post) and is told on its own
// thread what the day has become (view), after the feed's states that came before it.
// In a runtime without threads all of it runs at once in the caller's thread.
//
// On the engine the day touches only what never waits: the feed, the sound player, the
// store's writes and its recent progress (ContestStore), the rendered names' files. The
// names are rendered on the window's thread (NameVoices), and the contest is not edited
// while the day runs but through it.
class DayEngine {
public:
    // What the window shows of the day, as it stood when the day last changed.
    struct View {
        day::DayStatus status = day::DayStatus::Ready;
        bool paused = false;
        int currentSlot = -1;
        bool clockSet = false;
        QList<day::DaySlot> daySlots;
        day::DaySettings settings;
        int firstOpenSlot = 0;  // ContestDay::firstOpenSlot
        std::optional<qint64> setStart;  // ContestDay::setStart
    };
    // Each told on the window's thread.
    using Changed = std::function<void()>;
    using Told = std::function<void(const QString& text)>;

    // As ContestDay's; the store, the names and the feed outlive the engine's day.
    DayEngine(platform::Runtime& runtime, platform::SoundPlayer& player,
              contest::ContestStore& store, const callup::NameVoices& names,
              display::DisplayFeed& feed, fai::VoicePack voices, fai::CueProfile profile,
              day::DaySettings settings);
    // Silences the day on the engine and waits for it.
    ~DayEngine();

    DayEngine(const DayEngine&) = delete;
    DayEngine& operator=(const DayEngine&) = delete;

    // As ContestDay's listener, notice and store state, told on the window's thread.
    void setListener(Changed listener);
    void setOnNotice(Told onNotice);
    void setOnStoreState(Told onStoreState);

    // Runs the command on the day, on the engine, after those posted before it.
    void post(std::function<void(day::ContestDay&)> command);
    // ContestDay::drawChanged with a copy of the store's contest as it is now.
    void drawChanged(const contest::Contest& contest);
    // ContestDay::setGapSeconds, in the view at once: what a resume will find the day by.
    void setGapSeconds(int seconds);

    const View& view() const { return view_; }

private:
    platform::Runtime& runtime_;
    std::unique_ptr<day::ContestDay> day_;  // used on the engine only
    View view_;
    Changed listener_;
    Told onNotice_;
    Told onStoreState_;
    // What a message handed to the window's thread checks there: the engine still exists.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace veltaro::engine
