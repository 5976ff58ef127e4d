/*
 * Runs an F3K round from the buttons and mirrors the engine's states in the window. Commands go to
 * the engine, and the round's progress comes back through the listener, show(). The window belongs
 * to the round while active_ is set, and then while the ticker endHold_ is enabled after the
 * finish. start() and end() cancel that hold, and settle() completes it, on its tick or earlier
 * when called from outside.
 */
#include "veltaro/window/FaiRound.h"

#include <QLabel>
#include <QPushButton>

#include "platform/power/Inhibitor.h"
#include "platform/time/Runtime.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/widgets/RoundLook.h"
#include "veltaro/engine/RoundEngine.h"
#include "veltaro/round/RoundButtonPlace.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

FaiRound::FaiRound(Controls controls, RoundButtonPlace& buttonPlace, platform::Runtime& runtime,
                   engine::RoundEngine& engine, FaiVoiceFolders voices, fai::CueProfile profile,
                   platform::Inhibitor* inhibitor)
    : c_(controls),
      buttonPlace_(buttonPlace),
      runtime_(runtime),
      engine_(engine),
      voices_(std::move(voices)),
      profile_(std::move(profile)),
      inhibitor_(inhibitor),
      endHold_(runtime.createTicker()) {
    engine_.setListener([this](const fai::RoundState& state) { show(state); });
    endHold_->setInterval(kEndHoldMs);
    endHold_->setOnTick([this] { settle(); });
}

FaiRound::~FaiRound() = default;

void FaiRound::settle() {
    if (!endHold_->isEnabled()) {
        return;
    }
    // Cleared before onShown_ runs, so that holdsWindow() already answers false there; it also
    // keeps the ticker from firing again.
    endHold_->setEnabled(false);
    showReady();
    if (onShown_) {
        onShown_();
    }
}

void FaiRound::start(const fai::Task& task, const fai::PlanOptions& options,
                     fai::Language language) {
    // The round counts from the press, not from the end of setting it up.
    const quint32 pressedAt = runtime_.tickCount();
    // A hold left from the previous round would otherwise tick and paint the ready look over this
    // one.
    endHold_->setEnabled(false);
    language_ = language;
    active_ = true;
    buttonPlace_.show(&c_.stopButton);
    if (inhibitor_ != nullptr) {
        inhibitor_->inhibit(QStringLiteral("An F3K round is running"));
    }
    engine_.start(fai::plan(task, profile_, runtime_.localNow(), options), pressedAt,
                  fai::VoicePack::forLanguage(language, voices_.packs, voices_.recorded));
}

// active_ and the inhibitor are left as they are: a stopped round still owns the window until
// reset().
void FaiRound::stop() {
    buttonPlace_.show(&c_.resetButton);
    engine_.stop();
}

void FaiRound::reset() {
    active_ = false;
    engine_.reset();
    releaseInhibition();
    buttonPlace_.show(&c_.startButton);
    // Comes after the engine's reset, so that no state published during it is left on the display.
    showReady();
    if (onShown_) {
        onShown_();
    }
}

// Unlike reset(), leaves the buttons alone and neither paints the ready look nor calls onShown_
// itself.
void FaiRound::end() {
    endHold_->setEnabled(false);
    active_ = false;
    engine_.reset();
    releaseInhibition();
}

void FaiRound::releaseInhibition() {
    if (inhibitor_ != nullptr) {
        inhibitor_->release();
    }
}

bool FaiRound::holdsWindow() const {
    return active_ || endHold_->isEnabled();
}

void FaiRound::setOnShown(std::function<void()> onShown) {
    onShown_ = std::move(onShown);
}

void FaiRound::show(const fai::RoundState& state) {
    switch (state.status) {
        case fai::RoundStatus::Running:
        case fai::RoundStatus::Stopped:
            c_.bigDisplay.setText(clockText(state.secondsLeft));
            c_.statusLine.setText(roundStatusText(state, language_));
            colourStatusLine(c_.statusLine, state.colour);
            break;
        case fai::RoundStatus::Finished:
            active_ = false;
            releaseInhibition();
            buttonPlace_.show(&c_.startButton);
            // The 00:00 the engine published last stays on every display until it ticks.
            endHold_->setEnabled(true);
            break;
        // Paints nothing: the look between rounds is drawn by showReady().
        case fai::RoundStatus::Idle:
            break;
    }
    if (onShown_) {
        onShown_();
    }
}

void FaiRound::showReady() {
    showClassicRound(c_.statusLine, c_.bigDisplay, c_.roundClock, texts::translated(texts::kReady));
}

}  // namespace veltaro
