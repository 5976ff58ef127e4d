#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "NameVoices.h"
#include "platform/sound/SoundPlayer.h"
#include "platform/time/Runtime.h"

namespace veltaro::callup {

// Who flies next, as the call-up says it.
struct CallUpGroup {
    fai::Language language = fai::Language::Italian;
    int round = 1;
    int group = 1;  // the group's number (contest::groupNumber), as the boards show it
    // The pilots' names, or how to pronounce them, in the order they are called.
    QStringList names;
};

// Calls a group to the field: "Round 2, group 3", then each pilot's name, one file after
// another on the sound player, each started when the one before has ended (its length
// read from the file) and a short pause has passed. A text whose voice is not rendered
// yet sounds as the player's alert tone in its place, so the call-up goes on and the
// operator hears that a name is missing.
class CallUp {
public:
    // One file of a call-up and how long it sounds.
    struct Part {
        QString file;
        qint64 durationMs = 0;
        // Not rendered: the player sounds its alert tone instead.
        bool missing = false;

        bool operator==(const Part&) const = default;
    };

    // Between one part and the next.
    static constexpr int kPauseMs = 300;

    // "Round 2, gruppo 3", "Round 2, group 3": the heading of the group's call-up.
    static QString headingText(fai::Language language, int round, int group);
    // Every text the group's call-up speaks, for NameVoices::renderAll.
    static QStringList textsOf(const CallUpGroup& group);

    CallUp(platform::Runtime& runtime, platform::SoundPlayer& player, const NameVoices& voices);

    // The parts of the group's call-up in the order they sound.
    QList<Part> partsOf(const CallUpGroup& group) const;

    // Starts the call-up (cutting off one still sounding) and returns at once.
    void start(const CallUpGroup& group);
    // The same with the parts partsOf() gave when the call-up was planned: each part keeps
    // its length, so a name rendered since (heard in the alert tone's place, cut to its
    // length) does not make the call-up longer than planned.
    void start(QList<Part> parts);
    // Ends the call-up before its next part.
    void stop();
    bool isRunning() const;
    // Called when the last part has sounded through.
    void setOnFinished(std::function<void()> onFinished);

private:
    void playNext();

    platform::SoundPlayer& player_;
    const NameVoices& voices_;
    std::unique_ptr<platform::Ticker> next_;
    QList<Part> parts_;
    qsizetype playing_ = -1;
    std::function<void()> onFinished_;
};

}  // namespace veltaro::callup
