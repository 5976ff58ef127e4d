/*
 * Checks how NameVoices turns texts into cached sound files, with recorded processes in place of
 * real ones and a clock moved by hand. A request goes in through renderAll and shows up as an
 * entry in processes.started. The test then ends that process with renderLast or finishLast, or
 * lets its time run out with runtime.advance. The outcome is read back from fileFor or from the
 * failures list, whose entries pair a text with its reason.
 */
#include <QFileInfo>
#include <QRegularExpression>

#include "CallUpFixture.h"
#include "tests/support/ScopedEnvironment.h"

namespace callup_testing {
namespace {

using NameVoicesTest = CallUpFixture;

TEST_F(NameVoicesTest, RendersEachTextOnceOneAtATimeThroughTheScript) {
    voices.renderAll(Language::Italian, {"Niccolò Bàrberi", "Anna Rossi", "Anna Rossi"});

    // Two different texts were asked for, but the second waits for the first to end.
    ASSERT_EQ(processes.started.size(), 1);
    EXPECT_EQ(processes.started[0].program, "bash");
    // The text travels as one argument of its own, so its space does not split it.
    EXPECT_EQ(processes.started[0].arguments,
              QStringList({"/tools/render-text.sh", "it", "Niccolò Bàrberi",
                           voices.cachePath(Language::Italian, "Niccolò Bàrberi")}));
    // The path is known from the start, but fileFor gives nothing until the render has ended well.
    EXPECT_FALSE(voices.fileFor(Language::Italian, "Niccolò Bàrberi"));

    processes.renderLast(600);
    EXPECT_EQ(voices.fileFor(Language::Italian, "Niccolò Bàrberi"),
              voices.cachePath(Language::Italian, "Niccolò Bàrberi"));
    ASSERT_EQ(processes.started.size(), 2);
    EXPECT_EQ(processes.started[1].arguments[2], "Anna Rossi");

    // Asked again while it renders: still once.
    voices.renderAll(Language::Italian, {"Anna Rossi"});
    // Ends the render of Anna Rossi. The count stays at 2, so neither the duplicate in the first
    // list nor the repeated request was left queued.
    processes.renderLast(500);
    EXPECT_EQ(processes.started.size(), 2);
    EXPECT_FALSE(voices.isBusy());
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(NameVoicesTest, ACachedTextIsNotRenderedAgainNotEvenByAnotherCache) {
    renderNow(Language::English, "Round 2, group 3", 900);
    voices.renderAll(Language::English, {"Round 2, group 3"});

    // A second object that did not do the render itself: it can only know of the file through what
    // the first left in the cache folder.
    NameVoices later(runtime, processes, settings());
    later.renderAll(Language::English, {"Round 2, group 3"});

    EXPECT_EQ(processes.started.size(), 1);
    EXPECT_TRUE(later.fileFor(Language::English, "Round 2, group 3"));
}

TEST_F(NameVoicesTest, TheLanguageIsPartOfTheKey) {
    renderNow(Language::Italian, "Marco", 400);

    EXPECT_FALSE(voices.fileFor(Language::English, "Marco"));
    voices.renderAll(Language::English, {"Marco"});
    ASSERT_EQ(processes.started.size(), 2);
    EXPECT_EQ(processes.started[1].arguments[1], "en");
    EXPECT_NE(voices.cachePath(Language::English, "Marco"),
              voices.cachePath(Language::Italian, "Marco"));
}

TEST_F(NameVoicesTest, TheFileNameIsAHashNeverTheText) {
    const QRegularExpression hashName("^[0-9a-f]{64}\\.wav$");
    for (const char* text : {"../../etc/passwd", "$(reboot)", "-v en", "Zoë; rm -rf ~"}) {
        const QFileInfo path(voices.cachePath(Language::Italian, QString::fromUtf8(text)));
        // A slash kept from "../../etc/passwd" would move the file to another folder and change
        // this path.
        EXPECT_EQ(path.absolutePath(), QFileInfo(cache.path()).absoluteFilePath()) << text;
        EXPECT_TRUE(hashName.match(path.fileName()).hasMatch()) << path.fileName().toStdString();
    }
}

// How a render ends, and the reason the report gives.
struct FailedRender {
    const char* what;
    // True is not enough for a good render: two of the cases succeed and still fail for lack of
    // usable sound.
    bool succeeded;
    QByteArray output;
    QString errors;
    // A fragment to look for, not the whole reason.
    const char* reasonHas;
};

class NameVoicesFailureTest : public CallUpFixture,
                              public ::testing::WithParamInterface<FailedRender> {};

TEST_P(NameVoicesFailureTest, IsReportedWithTheTextAndTheNextTextStillRenders) {
    const FailedRender& failed = GetParam();
    voices.renderAll(Language::Italian, {"Luca Bianchi", "Sara Neri"});

    // Ending the first render also starts the next, with no step of the clock between.
    processes.finishLast(failed.succeeded, failed.output, failed.errors);

    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].first, "Luca Bianchi");
    EXPECT_TRUE(failures[0].second.contains(failed.reasonHas))
        << failures[0].second.toStdString();
    EXPECT_FALSE(voices.fileFor(Language::Italian, "Luca Bianchi"));
    EXPECT_FALSE(QFileInfo::exists(voices.cachePath(Language::Italian, "Luca Bianchi")));
    ASSERT_EQ(processes.started.size(), 2);
    EXPECT_EQ(processes.started[1].arguments[2], "Sara Neri");
}

// The first case finds its reason in the process's error text; the second has no such text and
// needs a general one. The name of each case becomes part of the test's name, so it must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Renders, NameVoicesFailureTest,
    ::testing::Values(
        FailedRender{"ToolMissing", false, {}, "render-text.sh: espeak-ng is missing", "espeak-ng"},
        FailedRender{"FailsSilently", false, {}, {}, "failed"},
        FailedRender{"WritesNothing", true, {}, {}, "no usable sound"},
        FailedRender{"WritesNoSound", true, "not a sound at all", {}, "no usable sound"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(NameVoicesTest, ARenderThatHangsIsKilledAtTheBoundAndReported) {
    voices.renderAll(Language::English, {"Stuck", "Next"});

    // One millisecond short of the bound, nothing may have happened yet.
    runtime.advance(kRenderBoundMs - 1);
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_FALSE(*processes.started[0].killed);

    runtime.advance(1);
    EXPECT_TRUE(*processes.started[0].killed);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].first, "Stuck");
    ASSERT_EQ(processes.started.size(), 2);

    // The next render has a bound of its own, from its start.
    processes.renderLast(300);
    // Next has already finished, so a whole bound passing must not report it as late.
    runtime.advance(kRenderBoundMs);
    EXPECT_EQ(failures.size(), 1);
    EXPECT_TRUE(voices.fileFor(Language::English, "Next"));
}

TEST_F(NameVoicesTest, TextsNoScriptShouldSpeakAreReportedWithoutAProcess) {
    // One character over the longest text accepted.
    const QString tooLong(NameVoices::kMaxTextLength + 1, QLatin1Char('a'));
    voices.renderAll(Language::Italian, {"", "   ", tooLong});

    EXPECT_TRUE(processes.started.isEmpty());
    ASSERT_EQ(failures.size(), 3);
    // Failures come in the order asked, and the text is reported uncut.
    EXPECT_EQ(failures[2].first, tooLong);
}

TEST_F(NameVoicesTest, TheDefaultCacheFolderFollowsXdgCacheHome) {
    const ScopedEnvironment cacheHome("XDG_CACHE_HOME", "/var/cache/someone");
    EXPECT_EQ(NameVoices::defaultCacheFolder(), "/var/cache/someone/veltaro/voices");
}

}  // namespace
}  // namespace callup_testing
