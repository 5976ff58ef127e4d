#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <optional>

#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "test_ui_application.h"

namespace platform {
namespace {

TEST(ScriptedDialogs, AnswersFromTheQueueThenByTheKindOfBox) {
    ScriptedDialogs dialogs;
    dialogs.queueAnswer(MessageAnswer::No);
    dialogs.queueAnswer(MessageAnswer::Cancel);
    const auto ask = [&](MessageButtons buttons) {
        std::optional<MessageAnswer> answer;
        dialogs.openMessageBox(nullptr, "t", "T", buttons, MessageIcon::None,
                               [&](MessageAnswer given) { answer = given; });
        return answer;
    };
    EXPECT_EQ(ask(MessageButtons::YesNo), MessageAnswer::No);
    EXPECT_EQ(ask(MessageButtons::OkCancel), MessageAnswer::Cancel);
    EXPECT_EQ(ask(MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_EQ(ask(MessageButtons::OkCancel), MessageAnswer::Ok);
    EXPECT_EQ(ask(MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(ask(MessageButtons::YesNoCancel), MessageAnswer::Yes);
    EXPECT_EQ(dialogs.shown().size(), 6);
    EXPECT_FALSE(dialogs.hasOpenBox());
}

TEST(ScriptedDialogs, AnswersFileChoosersFromTheQueueThenAsCancelled) {
    ScriptedDialogs dialogs;
    dialogs.queueFile(QStringLiteral("/gare/a.veltaro"));
    std::optional<QString> chosen = QStringLiteral("not answered");
    const auto choose = [&] {
        dialogs.chooseFile(nullptr, {FileChoice::Save, "Esporta", "/gare", "CSV (*.csv)"},
                           [&](std::optional<QString> path) { chosen = std::move(path); });
        return chosen;
    };
    EXPECT_EQ(choose(), QStringLiteral("/gare/a.veltaro"));
    EXPECT_EQ(choose(), std::nullopt);
    ASSERT_EQ(dialogs.fileRequests().size(), 2);
    EXPECT_EQ(dialogs.fileRequests()[0].title, QStringLiteral("Esporta"));
}

// The operator takes a while to answer; the round goes on beneath the box, and a box
// opened meanwhile is answered as usual.
TEST(ScriptedDialogs, HeldBoxWaitsForItsAnswerWhileTimeRunsOn) {
    SimulatedRuntime runtime;
    ScriptedDialogs dialogs(&runtime);
    int ticks = 0;
    auto ticker = runtime.createTicker();
    ticker->setInterval(10);
    ticker->setOnTick([&] { ++ticks; });
    ticker->setEnabled(true);
    runtime.advance(25);

    dialogs.holdOpen();
    std::optional<MessageAnswer> answer;
    dialogs.openMessageBox(nullptr, "Vuoi uscire da programma?", "Veltaro ", MessageButtons::YesNo,
                           MessageIcon::None, [&](MessageAnswer given) { answer = given; });
    runtime.advance(1000);
    EXPECT_EQ(ticks, 102);
    EXPECT_TRUE(dialogs.hasOpenBox());
    EXPECT_FALSE(answer);
    bool innerAnswered = false;
    dialogs.openMessageBox(nullptr, "inner", "T", MessageButtons::Ok, MessageIcon::Information,
                           [&](MessageAnswer) { innerAnswered = true; });
    EXPECT_TRUE(innerAnswered);

    dialogs.answerOpenBox(MessageAnswer::No);
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_FALSE(dialogs.hasOpenBox());
    ASSERT_EQ(dialogs.shown().size(), 2);
    const ScriptedDialogs::Shown& box = dialogs.shown().front();
    EXPECT_EQ(box.atMs, 25);
    EXPECT_EQ(box.text, "Vuoi uscire da programma?");
    EXPECT_EQ(box.title, "Veltaro ");
    EXPECT_EQ(box.buttons, MessageButtons::YesNo);
    EXPECT_EQ(box.icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown()[1].atMs, 1025);
}

class ScriptedDialogsOnWidgets : public WithApplication {};

TEST_F(ScriptedDialogsOnWidgets, HeldBoxGoesWithItsParentWithoutAnswering) {
    ScriptedDialogs dialogs;
    auto parent = std::make_unique<QWidget>();
    bool answered = false;
    dialogs.holdOpen();
    dialogs.openMessageBox(parent.get(), "Errore Errata Ora", "Clock", MessageButtons::Ok,
                           MessageIcon::Critical, [&](MessageAnswer) { answered = true; });
    parent.reset();
    dialogs.answerOpenBox(MessageAnswer::Ok);
    EXPECT_FALSE(answered);
}

TEST(ScriptedDialogs, ConfigurationStoreAndProgramStarts) {
    ScriptedDialogs dialogs;
    dialogs.setConfigValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", "/usr/bin/info");
    EXPECT_EQ(dialogs.readConfigValue("software\\microsoft\\shared tools\\msinfo", "path"),
              "/usr/bin/info");
    EXPECT_FALSE(dialogs.readConfigValue("SOFTWARE\\Microsoft\\Shared Tools", "MSINFO"));

    dialogs.setProgramExists("/usr/bin/info");
    EXPECT_TRUE(dialogs.startProgram("/usr/bin/info", {"-a"}).ok());
    EXPECT_FALSE(dialogs.startProgram("/usr/bin/other", {}).ok());
    dialogs.setProgramExists("/usr/bin/info", false);
    EXPECT_FALSE(dialogs.startProgram("/usr/bin/info", {}).ok());
    ASSERT_EQ(dialogs.programStarts().size(), 3);
    EXPECT_EQ(dialogs.programStarts()[0].arguments, QStringList({"-a"}));
}

}  // namespace
}  // namespace platform
