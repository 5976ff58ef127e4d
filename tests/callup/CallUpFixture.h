#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QTemporaryDir>

#include "FakeProcessStarter.h"
#include "tests/kronel/QtPrinting.h"
#include "platform/time/SimulatedRuntime.h"
#include "veltaro/callup/NameVoices.h"

namespace callup_testing {

using veltaro::callup::NameVoices;
using veltaro::fai::Language;

inline constexpr int kRenderBoundMs = 5000;

// A voice cache in a folder of its own, in virtual time, rendering through stand-in
// processes; the failures it reports are kept as (text, reason).
class CallUpFixture : public ::testing::Test {
protected:
    NameVoices::Settings settings() const {
        return {cache.path(), QStringLiteral("/tools/render-text.sh"), kRenderBoundMs};
    }

    // The text rendered by the stand-in process as a sound of that length.
    void renderNow(Language language, const QString& text, int ms) {
        voices.renderAll(language, {text});
        processes.renderLast(ms);
    }

    QTemporaryDir cache;
    platform::SimulatedRuntime runtime;
    FakeProcessStarter processes;
    NameVoices voices{runtime, processes, settings()};
    QList<QPair<QString, QString>> failures;

    void SetUp() override {
        ASSERT_TRUE(cache.isValid());
        voices.setOnRenderFailed([this](const QString& text, const QString& reason) {
            failures.append({text, reason});
        });
    }
};

}  // namespace callup_testing
