#pragma once

#include <QHash>
#include <QString>
#include <functional>

#include "platform/sound/SoundPlayer.h"
#include "platform/time/Runtime.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/DisplayState.h"
#include "veltaro/fai/LocalText.h"

namespace veltaro::day {

// Plays through another player and logs each sound to the contest store when it is
// handed on, at the moment it is to be heard, under the name it was given (a cue's, a
// call-up's text), so that the log says what the pilots heard rather than which file. A
// sound handed ahead and taken back is logged as a notice.
class LoggingSoundPlayer : public platform::SoundPlayer {
public:
    // wallMs: the day's clock now; the runtime's tick counter places playAt()'s ticks on it.
    LoggingSoundPlayer(platform::SoundPlayer& player, contest::ContestStore& store,
                       const platform::Runtime& runtime, std::function<qint64()> wallMs);

    // What the log calls the file from now on.
    void name(const QString& file, const QString& label);
    // While held nothing sounds: each request is logged as a notice, not played.
    void setHeld(bool held);
    void play(const QString& fileName) override;
    CueId playAt(const QString& fileName, quint32 atTick) override;
    void cancel(CueId cue) override;

private:
    // False, with a notice logged, while held.
    bool log(qint64 atMs, const QString& fileName);

    platform::SoundPlayer& player_;
    contest::ContestStore& store_;
    const platform::Runtime& runtime_;
    std::function<qint64()> wallMs_;
    QHash<QString, QString> labels_;
    QList<std::pair<CueId, QString>> handed_;  // the last sounds handed ahead, with their files
    bool held_ = false;
};

// What every display shows, as one line of the signal log:
// "R2 B TEMPO DI LAVORO 04:59 + R2 C PREPARAZIONE 05:20 | next R3 A".
QString displayText(const display::DisplayState& state, fai::Language language);

}  // namespace veltaro::day
