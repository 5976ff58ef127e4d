// The voice pack generator writes every file the cues play, under its exact name, in a
// form the player decodes, each starting at once.

#include <gtest/gtest.h>

#include <sndfile.h>
#include <QDir>
#include <QHash>

#include "platform/sound/SoundFile.h"
#include "tests/support/GeneratedVoicePack.h"

namespace platform {
namespace {

const QStringList kCueFiles = {"10secondi.wav",
                               "5.wav",
                               "4.wav",
                               "3.wav",
                               "2.wav",
                               "1.wav",
                               "Sirena di nave.wav",
                               "BEEPZOK.WAV",
                               "BEEP3SEC.WAV",
                               "beepTo.wav",
                               "to9minuti.wav",
                               "to8minuti.wav",
                               "to7minuti.wav",
                               "to6minuti.wav",
                               "to5minuti.wav",
                               "to4minuti.wav",
                               "to3minuti.wav",
                               "to2minuti.wav",
                               "to1minuti.wav",
                               "to30secondi.wav",
                               "atterraggio30secondi.wav",
                               "FINE ATTERRAGGIO.wav",
                               "preparazione30secondi.wav"};

const QStringList kCounts = {"5.wav", "4.wav", "3.wav", "2.wav", "1.wav"};

class VoicePack : public testing::Test {
protected:
    static void SetUpTestSuite() {
        pack_ = new testing_support::GeneratedVoicePack(VOICEPACK_SCRIPT);
    }
    static void TearDownTestSuite() {
        delete pack_;
        pack_ = nullptr;
    }
    void SetUp() override {
        if (pack_->missingTool()) {
            GTEST_SKIP() << *pack_->missingTool() << " is not installed";
        }
        ASSERT_TRUE(pack_->generated()) << pack_->output();
    }

    static QString path(const QString& name) { return pack_->path(name); }

    static inline testing_support::GeneratedVoicePack* pack_ = nullptr;
};

TEST_F(VoicePack, HoldsExactlyTheCueFilesByName) {
    QStringList written = QDir(pack_->path()).entryList(QDir::Files, QDir::Name);
    QStringList expected = kCueFiles;
    written.sort();
    expected.sort();
    EXPECT_EQ(written, expected);
}

TEST_F(VoicePack, EveryFileDecodesAndStartsAudibleAtOnce) {
    for (const QString& name : kCueFiles) {
        SCOPED_TRACE(name.toStdString());
        QString why;
        const auto sound = loadSoundFile(path(name), &why);
        ASSERT_TRUE(sound.has_value()) << why.toStdString();
        EXPECT_EQ(sound->channelCount, 1);
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(path(name)).constData(), SFM_READ, &info);
        ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_TRUE(sound->sampleRate == 44100 || sound->sampleRate == 22050);

        // Something above the trim threshold within the first 10 ms.
        const auto* samples = reinterpret_cast<const qint16*>(sound->samples.constData());
        const qsizetype firstWindow =
            std::min<qsizetype>(sound->sampleRate / 100, sound->samples.size() / 2);
        const bool audible = std::any_of(samples, samples + firstWindow,
                                         [](qint16 v) { return std::abs(v) >= 160; });
        EXPECT_TRUE(audible) << "starts with silence";
        EXPECT_GT(sound->durationMs(), 150);
    }
}

TEST_F(VoicePack, CountsFitInsideTheirSecond) {
    for (const QString& name : kCounts) {
        const auto sound = loadSoundFile(path(name));
        ASSERT_TRUE(sound.has_value()) << name.toStdString();
        EXPECT_LT(sound->durationMs(), 800) << name.toStdString();
    }
}

TEST_F(VoicePack, RunningAgainOverTheSamePackChangesNothing) {
    const auto read = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QHash<QString, QByteArray> before;
    for (const QString& name : kCueFiles) {
        before.insert(name, read(path(name)));
    }
    ASSERT_TRUE(pack_->run()) << pack_->output();
    EXPECT_EQ(QDir(pack_->path()).entryList(QDir::Files).size(), kCueFiles.size());
    for (const QString& name : kCueFiles) {
        EXPECT_TRUE(read(path(name)) == before.value(name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace platform
