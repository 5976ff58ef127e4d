#pragma once

#include <QString>
#include <QStringList>

#include "veltaro/fai/LocalText.h"

namespace veltaro::fai {

// Where the sound of each cue is: "<cue>.wav" in the first of its folders that has it.
class VoicePack {
public:
    explicit VoicePack(QStringList folders);
    // The voice folder, then the fallback folder (a pack in another language, say).
    explicit VoicePack(QString folder, QString fallbackFolder = {});

    // The sounds of a round spoken in `language`: a cue recorded in `recordedFolder`
    // (when one is given) overrides the packs, then the language's own pack under
    // `packsFolder` ("it", "en"), then the other language's.
    static VoicePack forLanguage(Language language, const QString& packsFolder,
                                 const QString& recordedFolder = {});

    // The file to play for the cue. When no folder has it, the first folder's path all
    // the same: the sound player sounds its alert tone for a missing file, so the round
    // goes on audibly; standard error names the file and every folder searched, once.
    QString fileFor(const QString& cue) const;

private:
    QStringList folders_;
};

}  // namespace veltaro::fai
