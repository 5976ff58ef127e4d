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
      inhibitor_(inhibitor) {}

FaiRound::~FaiRound() = default;

void FaiRound::start(const fai::Task& task, const fai::PlanOptions& options,
                     fai::Language language) {
    // The round counts from the press, not from the end of setting it up.
    const quint32 pressedAt = runtime_.tickCount();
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
}

void FaiRound::end() {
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
    if (!active()) {
        return std::nullopt;
    }
    return runner_->state();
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
            releaseInhibition();
            buttonPlace_.show(&c_.startButton);
            showReady();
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
