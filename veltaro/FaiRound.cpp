#include "veltaro/FaiRound.h"

#include <QLabel>
#include <QPushButton>

#include "platform/power/Inhibitor.h"
#include "platform/time/Runtime.h"
#include "veltaro/NotifyingLabel.h"
#include "veltaro/RoundLook.h"
#include "veltaro/round/RoundButtonPlace.h"
#include "veltaro/texts/OperatorTexts.h"

namespace veltaro {

FaiRound::FaiRound(Controls controls, RoundButtonPlace& buttonPlace, platform::Runtime& runtime,
                   platform::SoundPlayer& player, FaiVoiceFolders voices, fai::CueProfile profile,
                   platform::Inhibitor* inhibitor)
    : c_(controls),
      buttonPlace_(buttonPlace),
      runtime_(runtime),
      player_(player),
      voices_(std::move(voices)),
      profile_(std::move(profile)),
      inhibitor_(inhibitor),
      endHold_(runtime.createTicker()) {
    endHold_->setInterval(kEndHoldMs);
    endHold_->setOnTick([this] { settle(); });
}

void FaiRound::settle() {
    if (!endHold_->isEnabled()) {
        return;
    }
    endHold_->setEnabled(false);
    showReady();
    if (onShown_) {
        onShown_();
    }
}

FaiRound::~FaiRound() = default;

void FaiRound::start(const fai::Task& task, const fai::PlanOptions& options,
                     fai::Language language) {
    // The round counts from the press, not from the end of setting it up.
    const quint32 pressedAt = runtime_.tickCount();
    endHold_->setEnabled(false);
    language_ = language;
    runner_ = std::make_unique<fai::RoundRunner>(
        runtime_, player_, fai::VoicePack::forLanguage(language, voices_.packs, voices_.recorded));
    runner_->setListener([this](const fai::RoundState& state) { show(state); });
    buttonPlace_.show(&c_.stopButton);
    if (inhibitor_ != nullptr) {
        inhibitor_->inhibit(QStringLiteral("An F3K round is running"));
    }
    runner_->start(fai::plan(task, profile_, runtime_.localNow(), options), pressedAt);
}

void FaiRound::stop() {
    buttonPlace_.show(&c_.resetButton);
    runner_->stop();
}

void FaiRound::reset() {
    runner_.reset();
    releaseInhibition();
    buttonPlace_.show(&c_.startButton);
    showReady();
    if (onShown_) {
        onShown_();
    }
}

void FaiRound::end() {
    endHold_->setEnabled(false);
    runner_.reset();
    releaseInhibition();
}

void FaiRound::releaseInhibition() {
    if (inhibitor_ != nullptr) {
        inhibitor_->release();
    }
}

bool FaiRound::active() const {
    if (!runner_) {
        return false;
    }
    const fai::RoundStatus status = runner_->state().status;
    return status == fai::RoundStatus::Running || status == fai::RoundStatus::Stopped;
}

std::optional<fai::RoundState> FaiRound::state() const {
    if (active()) {
        return runner_->state();
    }
    // Held at its end, every display keeps the last phase's 00:00.
    return endHold_->isEnabled() ? std::optional(lastShown_) : std::nullopt;
}

void FaiRound::setOnShown(std::function<void()> onShown) {
    onShown_ = std::move(onShown);
}

void FaiRound::show(const fai::RoundState& state) {
    switch (state.status) {
        case fai::RoundStatus::Running:
        case fai::RoundStatus::Stopped:
            lastShown_ = state;
            c_.bigDisplay.setText(clockText(state.secondsLeft));
            c_.statusLine.setText(roundStatusText(state, language_));
            colourStatusLine(c_.statusLine, state.colour);
            break;
        case fai::RoundStatus::Finished:
            releaseInhibition();
            buttonPlace_.show(&c_.startButton);
            endHold_->setEnabled(true);  // the 00:00 shown last stays until it ticks
            break;
        case fai::RoundStatus::Idle:
            break;
    }
    if (onShown_) {
        onShown_();
    }
}

void FaiRound::showReady() {
    showClassicRound(c_.statusLine, c_.bigDisplay, c_.roundClock, texts::kReady);
}

}  // namespace veltaro
