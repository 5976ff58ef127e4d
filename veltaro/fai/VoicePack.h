#pragma once

#include <QString>

namespace veltaro::fai {

// Where the sound of each cue is: "<cue>.wav" in the voice folder, else in the
// fallback folder (a pack in another language, say).
class VoicePack {
public:
    explicit VoicePack(QString folder, QString fallbackFolder = {});

    // The file to play for the cue. When neither folder has it, the voice folder's path
    // all the same: the sound player sounds its alert tone for a missing file, so the
    // round goes on audibly and the request names the file that is missing.
    QString fileFor(const QString& cue) const;

private:
    QString folder_;
    QString fallbackFolder_;
};

}  // namespace veltaro::fai
