// The voice pack generator writes every file the cues play, under its exact name, in a
// form the player decodes, each starting at once.

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sndfile.h>

#include "platform/sound/SoundFile.h"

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
        for (const char* tool : {"espeak-ng", "sox"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                missingTool_ = tool;
                return;
            }
        }
        dir_ = new QTemporaryDir;
        QProcess script;
        script.start("bash", {VOICEPACK_SCRIPT, dir_->path()});
        generated_ = script.waitForFinished(120000) &&
                     script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0;
        output_ = script.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override {
        if (!missingTool_.empty()) {
            GTEST_SKIP() << missingTool_ << " is not installed";
        }
        ASSERT_TRUE(generated_) << output_;
    }

    static QString path(const QString& name) { return dir_->filePath(name); }

    static inline std::string missingTool_;
    static inline QTemporaryDir* dir_ = nullptr;
    static inline bool generated_ = false;
    static inline std::string output_;
};

TEST_F(VoicePack, HoldsExactlyTheCueFilesByName) {
    QStringList written = QDir(dir_->path()).entryList(QDir::Files, QDir::Name);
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
    QProcess script;
    script.start("bash", {VOICEPACK_SCRIPT, dir_->path()});
    ASSERT_TRUE(script.waitForFinished(120000));
    ASSERT_EQ(script.exitCode(), 0);
    EXPECT_EQ(QDir(dir_->path()).entryList(QDir::Files).size(), kCueFiles.size());
    for (const QString& name : kCueFiles) {
        EXPECT_TRUE(read(path(name)) == before.value(name)) << name.toStdString();
    }
}

}  // namespace
}  // namespace platform
