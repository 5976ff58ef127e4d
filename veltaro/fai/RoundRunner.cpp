/*
 * Plays a planned round against the tick counter and tells a listener of each change of state.
 * start() and startAt() fix the tick that stands for the plan's beginning, and wake() then does
 * all the recurring work: it hands over cues, publishes the state and arms the ticker for the next
 * event. Every moment is compared as milliseconds since startTick_, so plan_, startTick_ and
 * nextCue_ have to change together. Listeners run inside wake() and may stop or reset the round,
 * which is why it looks at state_ again after publishing.
 */
#include "veltaro/fai/RoundRunner.h"

#include <algorithm>

namespace veltaro::fai {

QString RoundState::timeLeft() const {
    return QStringLiteral("%1:%2")
        .arg(secondsLeft / 60, 2, 10, QChar('0'))
        .arg(secondsLeft % 60, 2, 10, QChar('0'));
}

RoundRunner::RoundRunner(platform::Runtime& runtime, platform::SoundPlayer& player,
                         VoicePack voices)
    : runtime_(runtime),
      player_(player),
      voices_(std::move(voices)),
      ticker_(runtime.createPreciseTicker()) {
    ticker_->setOnTick([this] { wake(); });
}

RoundRunner::~RoundRunner() {
    takeBackCues();
}

void RoundRunner::setListener(Listener listener) {
    listener_ = std::move(listener);
}

void RoundRunner::setOnCueMissed(CueMissed onCueMissed) {
    onCueMissed_ = std::move(onCueMissed);
}

void RoundRunner::start(RoundPlan plan, std::optional<quint32> startTick) {
    // Has to come before startTick_ changes, since it judges which cues have begun to sound by the
    // old round's elapsed time.
    takeBackCues();
    plan_ = std::move(plan);
    startTick_ = startTick.value_or(runtime_.tickCount());
    nextCue_ = 0;
    wake();
}

void RoundRunner::startAt(RoundPlan plan, qint64 elapsedMs) {
    takeBackCues();
    plan_ = std::move(plan);
    startTick_ = runtime_.tickCount() - quint32(elapsedMs);
    nextCue_ = 0;
    // Cues before the resume point are passed over without a missed-cue report; one due exactly at
    // elapsedMs still plays.
    while (nextCue_ < plan_.cues.size() && playMsOf(nextCue_) < elapsedMs) {
        ++nextCue_;
    }
    wake();
}

void RoundRunner::stop() {
    if (state_.status != RoundStatus::Running) {
        return;
    }
    ticker_->setEnabled(false);
    takeBackCues();
    RoundState stopped = state_;
    stopped.status = RoundStatus::Stopped;
    stopped.colour = QStringLiteral("grey");
    publish(stopped);
}

void RoundRunner::reset() {
    ticker_->setEnabled(false);
    takeBackCues();
    plan_ = {};
    publish(RoundState{});
}

RoundState RoundRunner::stateNow() const {
    if (state_.status != RoundStatus::Running) {
        return state_;
    }
    const RoundState now = stateAt(elapsedMs());
    return now.status == RoundStatus::Finished ? lastSecond() : now;
}

RoundState RoundRunner::lastSecond() const {
    RoundState last = state_;
    last.secondsLeft = 0;
    return last;
}

void RoundRunner::wake() {
    const qint64 now = elapsedMs();
    handOverCues(now);
    const RoundState state = stateAt(now);
    // stateAt() rounds up and so shows at least 1 while a phase runs; the 0 has to be published
    // separately.
    if (state.status == RoundStatus::Finished && state_.status == RoundStatus::Running) {
        // The round's last second reads 0 on every display before the round is over.
        const RoundState last = lastSecond();
        publish(last);
        if (state_ != last) {  // a listener stopped or reset the round
            return;
        }
    }
    publish(state);
    // Finished, or a listener stopped or reset the round.
    if (state_.status != RoundStatus::Running) {
        ticker_->setEnabled(false);
        // A finished round leaves the cues already handed over to sound, such as a signal at its
        // very end.
        if (state_.status != RoundStatus::Finished) {
            takeBackCues();
        }
        return;
    }
    // Every phase lasts whole seconds, so the time left changes on whole seconds.
    qint64 next = (now / 1000 + 1) * 1000;
    if (nextCue_ < plan_.cues.size()) {
        next = std::min(next, playMsOf(nextCue_) - kCueHandOverMs);
    }
    // From the tick count now: the listener may have taken into the next millisecond.
    armFor(next - elapsedMs());
}

qint64 RoundRunner::elapsedMs() const {
    // Unsigned 32-bit subtraction survives the wrap: a start at 4294967290 and a count of 10 give
    // 16 ms.
    return quint32(runtime_.tickCount() - startTick_);
}

qint64 RoundRunner::playMsOf(qsizetype cue) const {
    return plan_.start.msecsTo(plan_.cues[cue].playAt);
}

// Takes every cue whose play moment lies up to kCueHandOverMs ahead, then sorts out those already
// due. With cues at 8000, 9000, 10000 and 10800, a wake at 10500 reports the first two as
// superseded, plays the third 500 ms late and hands over the fourth.
void RoundRunner::handOverCues(qint64 nowMs) {
    std::erase_if(handed_, [nowMs](const HandedCue& cue) { return cue.playMs <= nowMs; });
    const qsizetype first = nextCue_;
    qsizetype due = nextCue_;  // the first cue whose play moment has not come
    while (nextCue_ < plan_.cues.size() && playMsOf(nextCue_) <= nowMs + kCueHandOverMs) {
        if (playMsOf(nextCue_) <= nowMs) {
            due = nextCue_ + 1;
        }
        ++nextCue_;
    }
    for (qsizetype i = first; i < nextCue_; ++i) {
        const PlannedCue& cue = plan_.cues[i];
        const qint64 playMs = playMsOf(i);
        const qint64 lateMs = nowMs - playMs;
        const bool newestDue = i + 1 == due;
        if (i >= due || (newestDue && lateMs <= kMostLateCueMs)) {
            const quint32 tick = startTick_ + quint32(playMs);
            handed_.push_back({player_.playAt(voices_.fileFor(cue.name), tick), playMs});
        } else if (onCueMissed_) {
            onCueMissed_({cue.name, lateMs, !newestDue});
        }
    }
}

void RoundRunner::takeBackCues() {
    const qint64 now = elapsedMs();
    for (const HandedCue& cue : handed_) {
        if (cue.playMs > now) {  // not begun to sound since the last wake
            player_.cancel(cue.id);
        }
    }
    handed_.clear();
}

RoundState RoundRunner::stateAt(qint64 nowMs) const {
    RoundState state;
    state.taskId = plan_.taskId;
    state.attempts = plan_.attempts;
    const QDateTime now = plan_.start.addMSecs(nowMs);
    // A phase's end belongs to the next phase, so at a boundary the new phase shows at once.
    const auto phase = std::find_if(plan_.phases.cbegin(), plan_.phases.cend(),
                                    [&](const PlannedPhase& p) { return now < p.end; });
    if (phase == plan_.phases.cend()) {
        state.status = RoundStatus::Finished;
        return state;
    }
    state.status = RoundStatus::Running;
    state.phase = phase->kind;
    state.colour = phaseColourName(phase->kind);
    // Rounds up: 44001 ms left shows 45, and 44000 shows 44.
    state.secondsLeft = int((now.msecsTo(phase->end) + 999) / 1000);
    state.attempt = phase->attempt;
    return state;
}

void RoundRunner::publish(const RoundState& state) {
    if (state == state_) {
        return;
    }
    // Stored before the listener is called, so that a stop() or reset() from inside it works on
    // the new state.
    state_ = state;
    if (listener_) {
        listener_(state_);
    }
}

void RoundRunner::armFor(qint64 ms) {
    // Enabling is what restarts the count: enabling a running ticker would not, and
    // setting an unchanged interval need not.
    ticker_->setEnabled(false);
    // The time left can be zero or negative after a slow listener; 1 ms then brings the next wake
    // almost at once.
    ticker_->setInterval(int(std::max<qint64>(ms, 1)));
    ticker_->setEnabled(true);
}

}  // namespace veltaro::fai
