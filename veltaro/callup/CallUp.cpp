#include "CallUp.h"

#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/SoundFile.h"

namespace veltaro::callup {

QString CallUp::headingText(fai::Language language, int round, int group) {
    const QString pattern = language == fai::Language::Italian
                                ? QStringLiteral("Round %1, gruppo %2")
                                : QStringLiteral("Round %1, group %2");
    return pattern.arg(round).arg(group);
}

QStringList CallUp::textsOf(const CallUpGroup& group) {
    return QStringList{headingText(group.language, group.round, group.group)} + group.names;
}

CallUp::CallUp(platform::Runtime& runtime, platform::SoundPlayer& player,
               const NameVoices& voices)
    : player_(player), voices_(voices), next_(runtime.createTicker()) {
    next_->setOnTick([this] { playNext(); });
}

QList<CallUp::Part> CallUp::partsOf(const CallUpGroup& group) const {
    QList<Part> parts;
    for (const QString& text : textsOf(group)) {
        const std::optional<QString> file = voices_.fileFor(group.language, text);
        const std::optional<platform::PcmSound> sound =
            file ? platform::loadSoundFile(*file) : std::nullopt;
        if (sound) {
            parts.append({*file, sound->durationMs(), false});
        } else {
            // The path it would have: the player's log names what is missing.
            parts.append({voices_.cachePath(group.language, text),
                          platform::PulseSoundPlayer::alertTone().durationMs(), true});
        }
    }
    return parts;
}

void CallUp::start(const CallUpGroup& group) {
    start(partsOf(group));
}

void CallUp::start(QList<Part> parts) {
    parts_ = std::move(parts);
    playing_ = -1;
    playNext();
}

void CallUp::stop() {
    next_->setEnabled(false);
    parts_.clear();
    playing_ = -1;
}

bool CallUp::isRunning() const {
    return playing_ >= 0;
}

void CallUp::setOnFinished(std::function<void()> onFinished) {
    onFinished_ = std::move(onFinished);
}

void CallUp::playNext() {
    ++playing_;
    if (playing_ >= parts_.size()) {
        stop();
        if (onFinished_) {
            onFinished_();
        }
        return;
    }
    const Part& part = parts_[playing_];
    player_.play(part.file);
    // The last part also waits for its end and the pause, so that a call-up's end is
    // when the next sound may start.
    next_->setInterval(int(part.durationMs) + kPauseMs);
    next_->setEnabled(true);
}

}  // namespace veltaro::callup
