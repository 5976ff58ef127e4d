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

// A round's sounds: a recorded sound overrides any cue by name, then the round's
// language, then the other language; a cue none has names the first folder's file.
TEST(VoicePack, ARoundLooksInTheRecordedSoundsThenItsLanguageThenTheOther) {
    QTemporaryDir recorded;
    QTemporaryDir packs;
    const QString it = packs.path() + "/it";
    const QString en = packs.path() + "/en";
    QDir().mkpath(it);
    QDir().mkpath(en);
    for (const QString& file : {recorded.path() + "/horn.wav", it + "/horn.wav", en + "/horn.wav",
                                it + "/count_5.wav", en + "/count_5.wav", it + "/seconds_30.wav",
                                en + "/seconds_20.wav"}) {
        QFile touched(file);
        ASSERT_TRUE(touched.open(QIODevice::WriteOnly)) << file.toStdString();
    }

    struct Case {
        Language language;
        bool withRecorded;
        const char* cue;
        QString expected;
    };
    const QString own = recorded.path();
    for (const Case& c : {
             Case{Language::Italian, true, "horn", own + "/horn.wav"},
             Case{Language::English, true, "horn", own + "/horn.wav"},
             Case{Language::Italian, false, "horn", it + "/horn.wav"},
             Case{Language::English, false, "horn", en + "/horn.wav"},
             Case{Language::Italian, true, "count_5", it + "/count_5.wav"},
             Case{Language::English, true, "count_5", en + "/count_5.wav"},
             Case{Language::English, true, "seconds_30", it + "/seconds_30.wav"},
             Case{Language::Italian, false, "seconds_20", en + "/seconds_20.wav"},
             Case{Language::Italian, true, "landing_end", own + "/landing_end.wav"},
             Case{Language::English, false, "landing_end", en + "/landing_end.wav"},
         }) {
        const VoicePack pack =
            VoicePack::forLanguage(c.language, packs.path(), c.withRecorded ? own : QString());
        EXPECT_EQ(pack.fileFor(c.cue), c.expected)
            << c.cue << (c.language == Language::English ? " en" : " it")
            << (c.withRecorded ? " recorded" : "");
    }
}

// A cue no folder has is named on standard error once, with every folder searched, so
// the operator sees where to put it (the player's own report names only the first).
TEST(VoicePack, AMissingCueIsNamedOnceWithEveryFolderSearched) {
    QTemporaryDir recorded;
    QTemporaryDir packs;
    const VoicePack pack = VoicePack::forLanguage(Language::English, packs.path(), recorded.path());
    testing::internal::CaptureStderr();
    pack.fileFor("count_7");
    pack.fileFor("count_7");
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string expected = "sound: no count_7.wav in " + recorded.path().toStdString() +
                                 ", " + packs.path().toStdString() + "/en, " +
                                 packs.path().toStdString() + "/it; the alert tone sounds instead\n";
    EXPECT_EQ(said, expected);
}

}  // namespace
}  // namespace veltaro::fai
