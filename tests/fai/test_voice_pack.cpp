// Cue names to files: the voice folder, then the fallback folder, then the voice
// folder's path for the player's alert.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "veltaro/fai/VoicePack.h"

namespace veltaro::fai {
namespace {

TEST(VoicePack, LooksInTheVoiceFolderThenTheFallbackThenNamesTheMissingFile) {
    QTemporaryDir voices;
    QTemporaryDir fallback;
    const auto touch = [](const QTemporaryDir& dir, const char* name) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    touch(voices, "horn.wav");
    touch(voices, "count_5.wav");
    touch(fallback, "count_5.wav");
    touch(fallback, "seconds_30.wav");

    struct Case {
        const char* cue;
        const QTemporaryDir& expectedFolder;
    };
    const VoicePack pack(voices.path(), fallback.path());
    for (const Case& c : {Case{"horn", voices}, Case{"count_5", voices},
                          Case{"seconds_30", fallback}, Case{"landing_end", voices}}) {
        EXPECT_EQ(pack.fileFor(c.cue), c.expectedFolder.path() + "/" + c.cue + ".wav") << c.cue;
    }
    EXPECT_EQ(VoicePack(voices.path()).fileFor("seconds_30"), voices.path() + "/seconds_30.wav");
}

}  // namespace
}  // namespace veltaro::fai
