#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/sound/SoundFile.h"
#include "platform/time/QtRuntime.h"
#include "veltaro/callup/NameVoices.h"

namespace {

using veltaro::callup::NameVoices;
using veltaro::callup::QtProcessStarter;
using veltaro::fai::Language;

// The real render script through real processes, on the event loop.
class RealRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"espeak-ng", "sox"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                GTEST_SKIP() << tool << " is missing";
            }
        }
        ASSERT_TRUE(cache.isValid());
    }

    // Runs the event loop until the voices have nothing left to render, or, as a safety
    // net, until a margin past the renders' own bound (renderBoundMs for each text): a
    // render that outlives its bound fails the test here rather than at ctest's timeout.
    void waitUntilDone(const NameVoices& voices, int texts, int renderBoundMs) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!voices.isBusy()) {
                loop.quit();
            }
        });
        poll.start(10);
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        QObject::connect(&safetyNet, &QTimer::timeout, &loop, &QEventLoop::quit);
        safetyNet.start(texts * renderBoundMs + kMarginMs);
        loop.exec();
        EXPECT_FALSE(voices.isBusy())
            << "still rendering " << kMarginMs << " ms past the renders' bound";
    }

    // Past the renders' bound: for the processes to start and be killed on a loaded machine.
    static constexpr int kMarginMs = 30000;

    QTemporaryDir cache;
    platform::QtRuntime runtime;
    QtProcessStarter processes;
    QStringList failures;
};

TEST_F(RealRenderTest, AnItalianNameWithAccentsBecomesADecodableFile) {
    constexpr int kRenderBoundMs = 60000;
    NameVoices voices(runtime, processes, {cache.path(), RENDER_TEXT_SCRIPT, kRenderBoundMs});
    voices.setOnRenderFailed([this](const QString& text, const QString& reason) {
        failures.append(text + ": " + reason);
    });

    voices.renderAll(Language::Italian, {"Niccolò Bàrberi"});
    waitUntilDone(voices, 1, kRenderBoundMs);

    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
    const std::optional<QString> file = voices.fileFor(Language::Italian, "Niccolò Bàrberi");
    ASSERT_TRUE(file);
    QString whyNot;
    const std::optional<platform::PcmSound> sound = platform::loadSoundFile(*file, &whyNot);
    ASSERT_TRUE(sound) << whyNot.toStdString();
    EXPECT_EQ(sound->sampleRate, 44100);
    EXPECT_EQ(sound->channelCount, 1);
    EXPECT_GT(sound->durationMs(), 300);  // a name, not a click
}

TEST_F(RealRenderTest, AScriptThatHangsIsKilledAndReported) {
    QFile hanging(cache.filePath("hang.sh"));
    ASSERT_TRUE(hanging.open(QIODevice::WriteOnly));
    hanging.write("sleep 600\n");
    hanging.close();
    constexpr int kRenderBoundMs = 200;
    NameVoices voices(runtime, processes, {cache.path(), hanging.fileName(), kRenderBoundMs});
    voices.setOnRenderFailed([this](const QString& text, const QString& reason) {
        failures.append(text + ": " + reason);
    });

    voices.renderAll(Language::English, {"Frank"});
    waitUntilDone(voices, 1, kRenderBoundMs);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("Frank: took longer")) << failures[0].toStdString();
}

}  // namespace
