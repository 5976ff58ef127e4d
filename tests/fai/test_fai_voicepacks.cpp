// The generated voice packs of the F3K rounds hold a sound for every cue any task's round
// sounds, in Italian and in English, each starting at once and the counts short enough
// to fit their second.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSet>

#include "platform/sound/SoundFile.h"
#include "tests/support/GeneratedVoicePack.h"
#include "veltaro/fai/RoundPlan.h"
#include "veltaro/fai/VoicePack.h"

namespace veltaro::fai {
namespace {

class FaiVoicePacks : public testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        packs_ = new testing_support::GeneratedVoicePack(FAI_VOICEPACKS_SCRIPT);
    }
    static void TearDownTestSuite() {
        delete packs_;
        packs_ = nullptr;
    }
    void SetUp() override {
        if (packs_->missingTool()) {
            GTEST_SKIP() << *packs_->missingTool() << " is not installed";
        }
        ASSERT_TRUE(packs_->generated()) << packs_->output();
    }

    // Every cue name that the standard profile sounds in a round of any task.
    static QSet<QString> everyCueSounded() {
        QSet<QString> cues;
        const QDateTime start(QDate(2026, 6, 1), QTime(10, 0));
        for (const Task& task : TaskCatalogue::tasks()) {
            for (const PlannedCue& cue : plan(task, CueProfile::standard(), start).cues) {
                cues.insert(cue.name);
            }
        }
        return cues;
    }

    static inline testing_support::GeneratedVoicePack* packs_ = nullptr;
};

TEST_P(FaiVoicePacks, SoundEveryCueOfEveryTaskAtOnceAndCountsWithinTheirSecond) {
    const QString folder = packs_->path(GetParam());
    const QSet<QString> cues = everyCueSounded();
    ASSERT_FALSE(cues.isEmpty());
    for (const QString& cue : cues) {
        SCOPED_TRACE(cue.toStdString());
        const QString path = VoicePack(folder).fileFor(cue);
        ASSERT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        QString why;
        const auto sound = platform::loadSoundFile(path, &why);
        ASSERT_TRUE(sound.has_value()) << why.toStdString();
        // Something above the trim threshold within the first 10 ms: the first audible
        // moment is the cue's time.
        const auto* samples = reinterpret_cast<const qint16*>(sound->samples.constData());
        const qsizetype firstWindow =
            std::min<qsizetype>(sound->sampleRate / 100, sound->samples.size() / 2);
        EXPECT_TRUE(std::any_of(samples, samples + firstWindow, [](qint16 v) {
            return std::abs(v) >= 160;
        })) << "starts with silence";
        if (cue.contains("count_")) {
            EXPECT_LT(sound->durationMs(), 900) << "runs into the next second's count";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, FaiVoicePacks, testing::Values("it", "en"));

}  // namespace
}  // namespace veltaro::fai
