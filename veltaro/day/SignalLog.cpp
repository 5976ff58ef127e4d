/*
 * Wraps a sound player so that each request is written to the contest store before it is passed
 * on, and turns a display state into one line of text. Both ways of playing go through log(),
 * which picks the label, writes the entry and tells by its result whether the sound goes on to the
 * player. Sounds handed ahead are kept in handed_, so that cancel() can name them and take them
 * back.
 */
#include "veltaro/day/SignalLog.h"

#include <algorithm>

namespace veltaro::day {

namespace {

QString clockText(const display::GroupClock& clock, fai::Language language) {
    QString text = QStringLiteral("R%1 %2 ").arg(clock.roundNumber).arg(clock.group);
    switch (clock.round.status) {
        case fai::RoundStatus::Running:
            // Running and Stopped must come with a phase, as it is dereferenced unchecked;
            // Finished and Idle need none.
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
    // Idle leaves only the round and group, so the trailing space goes: "R3 A " becomes "R3 A".
    return text.trimmed();
}

}  // namespace

LoggingSoundPlayer::LoggingSoundPlayer(platform::SoundPlayer& player, contest::ContestStore& store,
                                       const platform::Runtime& runtime,
                                       std::function<qint64()> wallMs)
    : player_(player), store_(store), runtime_(runtime), wallMs_(std::move(wallMs)) {}

void LoggingSoundPlayer::name(const QString& file, const QString& label) {
    labels_.insert(file, label);
}

void LoggingSoundPlayer::setHeld(bool held) {
    held_ = held;
}

bool LoggingSoundPlayer::log(qint64 atMs, const QString& fileName) {
    const QString label = labels_.value(fileName, fileName);
    if (held_) {
        store_.log({atMs, contest::SignalKind::Notice,
                    QStringLiteral("not played while the clock is taken again: %1").arg(label)});
        return false;
    }
    store_.log({atMs, contest::SignalKind::Cue, label});
    return true;
}

void LoggingSoundPlayer::play(const QString& fileName) {
    if (log(wallMs_(), fileName)) {
        player_.play(fileName);
    }
}

platform::SoundPlayer::CueId LoggingSoundPlayer::playAt(const QString& fileName, quint32 atTick) {
    const qint64 now = wallMs_();
    // The unsigned difference read as signed survives the tick counter's wrap: from 4294967290 to
    // 4 it is 10, logged as now + 10. A tick already past gives a negative number, held to 0 so
    // that the entry is dated now.
    if (!log(now + std::max<qint32>(qint32(atTick - runtime_.tickCount()), 0), fileName)) {
        return 0;
    }
    const CueId cue = player_.playAt(fileName, atTick);
    handed_.append({cue, fileName});
    // A cue is taken back within a few hand-overs or not at all.
    if (handed_.size() > 16) {
        handed_.removeFirst();
    }
    return cue;
}

void LoggingSoundPlayer::cancel(CueId cue) {
    const auto handed = std::find_if(handed_.cbegin(), handed_.cend(),
                                     [cue](const auto& h) { return h.first == cue; });
    // An id not in the list, such as one already taken back, is ignored: no notice and no call on
    // the player.
    if (handed == handed_.cend()) {
        return;
    }
    // Logged before the erase, which invalidates the iterator the file name is read through.
    store_.log({wallMs_(), contest::SignalKind::Notice,
                QStringLiteral("taken back before it sounded: %1")
                    .arg(labels_.value(handed->second, handed->second))});
    handed_.erase(handed);
    player_.cancel(cue);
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
        // So a finished round can read "R2 B END | next R3 A in 02:00", while a running or stopped
        // one has already shown its time in clockText().
        if (status != fai::RoundStatus::Running && status != fai::RoundStatus::Stopped &&
            state.current.round.secondsLeft > 0) {
            text += QStringLiteral(" in ") + state.current.round.timeLeft();
        }
    }
    return text;
}

}  // namespace veltaro::day
