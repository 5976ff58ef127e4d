#include "veltaro/day/SignalLog.h"

namespace veltaro::day {

namespace {

QString clockText(const display::GroupClock& clock, fai::Language language) {
    QString text = QStringLiteral("R%1 %2 ").arg(clock.roundNumber).arg(clock.group);
    switch (clock.round.status) {
        case fai::RoundStatus::Running:
            text += fai::phaseName(*clock.round.phase).in(language);
            if (clock.round.attempts > 0) {
                text += QStringLiteral(" %1/%2").arg(clock.round.attempt).arg(clock.round.attempts);
            }
            return text + QStringLiteral(" ") + clock.round.timeLeft();
        case fai::RoundStatus::Stopped:
            return text + QStringLiteral("STOP ") +
                   fai::phaseName(*clock.round.phase).in(language) + QStringLiteral(" ") +
                   clock.round.timeLeft();
        case fai::RoundStatus::Finished:
            return text + QStringLiteral("END");
        case fai::RoundStatus::Idle:
            break;
    }
    return text.trimmed();
}

}  // namespace

LoggingSoundPlayer::LoggingSoundPlayer(platform::SoundPlayer& player, contest::ContestStore& store,
                                       std::function<qint64()> wallMs)
    : player_(player), store_(store), wallMs_(std::move(wallMs)) {}

void LoggingSoundPlayer::name(const QString& file, const QString& label) {
    labels_.insert(file, label);
}

void LoggingSoundPlayer::setHeld(bool held) {
    held_ = held;
}

void LoggingSoundPlayer::play(const QString& fileName) {
    if (held_) {
        store_.log({wallMs_(), contest::SignalKind::Notice,
                    QStringLiteral("not played while the clock is taken again: %1")
                        .arg(labels_.value(fileName, fileName))});
        return;
    }
    store_.log({wallMs_(), contest::SignalKind::Cue, labels_.value(fileName, fileName)});
    player_.play(fileName);
}

QString displayText(const display::DisplayState& state, fai::Language language) {
    QString text = clockText(state.current, language);
    if (state.overlapping) {
        text += QStringLiteral(" + ") + clockText(*state.overlapping, language);
    }
    if (state.next.roundNumber > 0) {
        text += QStringLiteral(" | next ") + clockText(state.next, language);
        // Between groups the current clock counts to the next group's preparation.
        const fai::RoundStatus status = state.current.round.status;
        if (status != fai::RoundStatus::Running && status != fai::RoundStatus::Stopped &&
            state.current.round.secondsLeft > 0) {
            text += QStringLiteral(" in ") + state.current.round.timeLeft();
        }
    }
    return text;
}

}  // namespace veltaro::day
