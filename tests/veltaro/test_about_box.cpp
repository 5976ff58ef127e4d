/*
 * Checks the about box that stands alone at start-up: its texts, the ways to close it, and what
 * its system information button does when a tool is found, is missing or refuses to start. The
 * fixture leaves the box open and points PATH at a temporary folder, so each case decides which
 * tools can be found. A case presses a button or key, then reads the message boxes and program
 * starts that the scripted dialogs recorded.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/veltaro/VeltaroFixture.h"

namespace veltaro::testing {
namespace {

// The window as the operator first finds it: the about box in front, OK not yet pressed.
class AboutBoxTest : public VeltaroFixture {
protected:
    // Set in the constructor because GoogleTest runs it before SetUp(), which needs the box still
    // open.
    AboutBoxTest() { pressAboutOk = false; }

    void SetUp() override {
        VeltaroFixture::SetUp();
        ASSERT_NE(mainWindow().aboutBox(), nullptr);
        // The tool search must not find programs installed on the test machine.
        savedPath_ = qgetenv("PATH");
        ASSERT_TRUE(binDir_.isValid());
        // Changes PATH for the whole test process, hence the restore in TearDown(). The folder
        // starts empty, so a search finds a tool there only after installTool() has put one in.
        qputenv("PATH", binDir_.path().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("PATH", savedPath_);
        VeltaroFixture::TearDown();
    }

    // Valid only while the box exists: once it is closed and deleted, aboutBox() returns null.
    AboutBox& about() { return *mainWindow().aboutBox(); }
    QLabel* aboutLabel(const char* name) { return findControl<QLabel>(&about(), name); }
    QPushButton* aboutButton(const char* name) { return findControl<QPushButton>(&about(), name); }

    // Creates an empty file marked executable, enough for a search of PATH to accept it. The
    // permissions are set after the open, since that is what creates the file. The returned path
    // is what a case expects in the recorded start.
    QString installTool(const QString& name) {
        const QString path = QDir(binDir_.path()).filePath(name);
        QFile tool(path);
        EXPECT_TRUE(tool.open(QIODevice::WriteOnly));
        tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        return path;
    }

    void expectUnavailableMessage() {
        // Ends this helper only, not the calling test, but keeps front() from being read on an
        // empty list.
        ASSERT_EQ(dialogs.shown().size(), 1);
        const auto& box = dialogs.shown().front();
        EXPECT_EQ(box.text, "Le informazioni sul sistema non sono attualmente disponibili.");
        EXPECT_EQ(box.title, "Veltaro");
        EXPECT_EQ(box.buttons, platform::MessageButtons::Ok);
        EXPECT_EQ(box.icon, platform::MessageIcon::None);
    }

private:
    QTemporaryDir binDir_;
    QByteArray savedPath_;
};

TEST_F(AboutBoxTest, IsTheOnlyWindowAtStartup) {
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_FALSE(about().isModal());
    EXPECT_EQ(about().windowTitle(), "Informazioni su Veltaro");
    EXPECT_EQ(aboutLabel("titleLabel")->text(), "Veltaro");
    // Only the fixed words are checked, so a new version or date does not break the test.
    EXPECT_TRUE(aboutLabel("versionLabel")->text().startsWith("Versione "));
    EXPECT_TRUE(aboutLabel("versionLabel")->text().contains(" del "));
    EXPECT_EQ(aboutLabel("descriptionLabel")->text(),
              "ATTENZIONE DISABILITARE SCREEN SAVER, E RISPARMIO ENERGETICO.");
    EXPECT_EQ(aboutButton("systemInfoButton")->text(), "&System Info...");
    EXPECT_TRUE(aboutButton("okButton")->isDefault());
}

// OK is the default and the cancel button; the box's own close button acts as OK
// too, so the operator is never left without a window.
class AboutBoxCloseTest : public AboutBoxTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Takes a std::string so that == compares the text; the parameters are plain char pointers. A
    // name other than the first three, such as "CloseButton", ends in close().
    void closeTheBox(const std::string& way) {
        if (way == "OK") {
            aboutButton("okButton")->click();
        } else if (way == "Enter") {
            QTest::keyClick(&about(), Qt::Key_Return);
        } else if (way == "Escape") {
            QTest::keyClick(&about(), Qt::Key_Escape);
        } else {
            about().close();
        }
    }
};

TEST_P(AboutBoxCloseTest, UnloadsTheBoxAndShowsTheMainWindow) {
    // A QPointer turns null when its object is deleted, so the box can be asked about after its
    // end.
    QPointer<AboutBox> box = mainWindow().aboutBox();
    closeTheBox(GetParam());
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_TRUE(box.isNull() || !box->isVisible());
    // No event loop runs here to carry out a deleteLater(), so the pending deletions are delivered
    // by hand before the box must be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    EXPECT_EQ(mainWindow().aboutBox(), nullptr);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, AboutBoxCloseTest,
                         ::testing::Values("OK", "Enter", "Escape", "CloseButton"));

TEST_F(AboutBoxTest, SystemInfoWithoutAnyToolSaysSoAndTheBoxStaysUsable) {
    aboutButton("systemInfoButton")->click();
    expectUnavailableMessage();
    EXPECT_TRUE(about().isVisible());
    EXPECT_FALSE(mainWindow().isVisible());
    aboutButton("okButton")->click();
    EXPECT_TRUE(mainWindow().isVisible());
}

TEST_F(AboutBoxTest, SystemInfoStartsTheToolTheConfigurationStoreNames) {
    // The stored value ends in a NUL character that counts in its length. The start expected below
    // has the path without it, so the NUL must be dropped on the way.
    dialogs.setConfigValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH",
                           QStringLiteral("/opt/msinfo/msinfo32") + QChar(u'\0'));
    dialogs.setProgramExists("/opt/msinfo/msinfo32");
    aboutButton("systemInfoButton")->click();
    ASSERT_EQ(dialogs.programStarts().size(), 1);
    EXPECT_EQ(dialogs.programStarts().front().path, "/opt/msinfo/msinfo32");
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AboutBoxTest, SystemInfoFindsTheToolByItsLocationWhenTheFileExists) {
    QTemporaryDir location;
    QFile tool(QDir(location.path()).filePath("MSINFO32.EXE"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    tool.close();
    // This entry names a folder, not a program: the file name MSINFO32.EXE has to be added to it
    // to give the path expected below.
    dialogs.setConfigValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO", location.path());
    dialogs.setProgramExists(tool.fileName());
    aboutButton("systemInfoButton")->click();
    ASSERT_EQ(dialogs.programStarts().size(), 1);
    EXPECT_EQ(dialogs.programStarts().front().path, tool.fileName());
}

TEST_F(AboutBoxTest, SystemInfoFallsBackToADesktopToolOnThePath) {
    // No configuration value is set in this case, so the search gets as far as PATH.
    const QString tool = installTool("gnome-system-monitor");
    dialogs.setProgramExists(tool);
    aboutButton("systemInfoButton")->click();
    ASSERT_EQ(dialogs.programStarts().size(), 1);
    EXPECT_EQ(dialogs.programStarts().front().path, tool);
    EXPECT_TRUE(dialogs.programStarts().front().arguments.isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(AboutBoxTest, SystemInfoThatFailsToStartSaysItIsUnavailable) {
    installTool("hardinfo");  // found on the path, but refuses to start
    aboutButton("systemInfoButton")->click();
    // One attempt is recorded even though it fails; the message follows from the failed start, not
    // from a missing tool.
    EXPECT_EQ(dialogs.programStarts().size(), 1);
    expectUnavailableMessage();
    EXPECT_TRUE(about().isVisible());
}

}  // namespace
}  // namespace veltaro::testing
