#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>
#include <optional>

#include "platform/time/QtRuntime.h"
#include "platform/ui/QtDialogs.h"
#include "test_ui_application.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

class QtDialogsTest : public WithApplication {
protected:
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir_.filePath(name);
        writeTestFile(path, content);
        return path;
    }

    QTemporaryDir dir_;
};

// The box is opened inside a ticker's tick and answered from later ticks of that same
// ticker: no ticker stops while a box is open, wherever it was opened from.
TEST_F(QtDialogsTest, MessageBoxOpenedInATickShowsItsTextAndMapsTheButtonPressed) {
    struct Case {
        MessageButtons buttons;
        MessageIcon icon;
        QMessageBox::StandardButton press;
        MessageAnswer expected;
        QMessageBox::Icon qtIcon;
    };
    const Case cases[] = {
        {MessageButtons::Ok, MessageIcon::Critical, QMessageBox::Ok, MessageAnswer::Ok,
         QMessageBox::Critical},
        {MessageButtons::OkCancel, MessageIcon::Information, QMessageBox::Cancel,
         MessageAnswer::Cancel, QMessageBox::Information},
        {MessageButtons::YesNo, MessageIcon::None, QMessageBox::No, MessageAnswer::No,
         QMessageBox::NoIcon},
        {MessageButtons::YesNoCancel, MessageIcon::Exclamation, QMessageBox::Yes,
         MessageAnswer::Yes, QMessageBox::Warning},
        {MessageButtons::YesNo, MessageIcon::Question, QMessageBox::Yes, MessageAnswer::Yes,
         QMessageBox::Question},
    };
    QtRuntime runtime;
    QtDialogs dialogs(dir_.filePath("none.ini"));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        QEventLoop loop;
        bool opened = false;
        std::optional<MessageAnswer> answer;
        int ticksUnderBox = 0;
        QString seenText, seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        Qt::WindowModality seenModality = Qt::NonModal;
        auto ticker = runtime.createTicker();
        ticker->setInterval(1);
        ticker->setOnTick([&] {
            if (!opened) {
                opened = true;
                dialogs.openMessageBox(nullptr, "La porta non è disponibile", "InfoPort", c.buttons,
                                       c.icon, [&](MessageAnswer given) {
                                           answer = given;
                                           loop.quit();
                                       });
                return;
            }
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || ++ticksUnderBox < 3) {
                return;
            }
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            seenModality = box->windowModality();
            box->button(c.press)->click();
        });
        // A box that stopped the ticker would never be answered.
        auto giveUp = runtime.createTicker();
        giveUp->setInterval(10'000);
        giveUp->setOnTick([&] { loop.quit(); });
        ticker->setEnabled(true);
        giveUp->setEnabled(true);
        loop.exec();
        ticker->setEnabled(false);
        EXPECT_EQ(answer, c.expected);
        EXPECT_GE(ticksUnderBox, 3);
        EXPECT_EQ(seenText, "La porta non è disponibile");
        EXPECT_EQ(seenTitle, "InfoPort");
        EXPECT_EQ(seenIcon, c.qtIcon);
        EXPECT_EQ(seenModality, Qt::ApplicationModal);
    }
}

TEST_F(QtDialogsTest, MessageBoxGoesWithItsParentWithoutAnswering) {
    QtDialogs dialogs(dir_.filePath("none.ini"));
    auto* parent = new QWidget;
    parent->show();
    bool answered = false;
    dialogs.openMessageBox(parent, "Errore Errata Ora", "Clock", MessageButtons::Ok,
                           MessageIcon::Critical, [&](MessageAnswer) { answered = true; });
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_FALSE(box.isNull());
    delete parent;
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.isNull());
    EXPECT_FALSE(answered);
}

// The chooser is open while the caller's code goes on, and answers once it closes: the
// file accepted, or none when cancelled.
TEST_F(QtDialogsTest, FileChooserReturnsAtOnceAndAnswersWhenClosed) {
    QtDialogs dialogs(dir_.filePath("none.ini"));
    const QString existing = writeFile("gara.veltaro", "x");
    struct Case {
        FileChoice choice;
        bool accept;
        QString typed;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {FileChoice::Open, true, existing, existing},
        {FileChoice::Save, true, dir_.filePath("nuova"), dir_.filePath("nuova.veltaro")},
        {FileChoice::Open, false, existing, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        int answers = 0;
        std::optional<QString> answer;
        dialogs.chooseFile(nullptr, {c.choice, "Gara", dir_.path(), "Gare (*.veltaro)", "veltaro"},
                           [&](std::optional<QString> path) {
                               ++answers;
                               answer = std::move(path);
                           });
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(answers, 0);
        EXPECT_EQ(chooser->acceptMode(),
                  c.choice == FileChoice::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        chooser->selectFile(c.typed);
        // QFileDialog::accept, which checks the name typed, through its public base.
        QDialog& asDialog = *chooser;
        c.accept ? asDialog.accept() : asDialog.reject();
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(QtDialogsTest, KeepOnTopTogglesTheHintWithoutMovingTheWindow) {
    QtDialogs dialogs(dir_.filePath("none.ini"));
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    window.show();
    const QRect before = window.geometry();

    for (const bool onTop : {true, true, false}) {
        dialogs.keepOnTop(&window, onTop);
        EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), before);
    }

    QWidget hidden;
    dialogs.keepOnTop(&hidden, true);
    EXPECT_FALSE(hidden.isVisible());
    EXPECT_TRUE(hidden.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(QtDialogsTest, ReadsConfigurationValuesByKeyPathWithoutRegardToCase) {
    const QString store = writeFile("registry.ini",
                                    "[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                    "PATH=/usr/bin/hardinfo\n"
                                    "[SOFTWARE\\Microsoft\\Shared Tools Location]\n"
                                    "MSINFO=/opt/a, b\n");
    QtDialogs dialogs(store);
    EXPECT_EQ(dialogs.readConfigValue("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
              "/usr/bin/hardinfo");
    EXPECT_EQ(dialogs.readConfigValue("software\\microsoft\\shared tools\\msinfo", "path"),
              "/usr/bin/hardinfo");
    EXPECT_EQ(dialogs.readConfigValue("SOFTWARE\\Microsoft\\Shared Tools Location", "MSINFO"),
              "/opt/a, b");
    EXPECT_FALSE(dialogs.readConfigValue("SOFTWARE\\Microsoft\\Shared Tools", "MSINFO"));
    EXPECT_FALSE(QtDialogs(dir_.filePath("missing.ini")).readConfigValue("A", "B"));
}

TEST_F(QtDialogsTest, StartsOnlyAnExistingExecutableFile) {
    QtDialogs dialogs(dir_.filePath("none.ini"));
    const QString plain = writeFile("plain.txt", "not a program");
    const Status missing = dialogs.startProgram(dir_.filePath("nothing"), {});
    const Status folder = dialogs.startProgram(dir_.path(), {});
    const Status notExecutable = dialogs.startProgram(plain, {});
    for (const Status* refused : {&missing, &folder, &notExecutable}) {
        EXPECT_FALSE(refused->ok());
        EXPECT_FALSE(refused->reason().isEmpty());
    }
    EXPECT_TRUE(dialogs.startProgram("/bin/true", {"ignored"}).ok());
}

// A stored PATH=tool.sh would start whatever tool.sh lies in the folder the program
// was started from.
TEST_F(QtDialogsTest, StartsNoProgramByARelativePath) {
    const QString tool = writeFile("tool.sh", "#!/bin/sh\n");
    ASSERT_TRUE(QFile::setPermissions(tool, QFile::ReadOwner | QFile::ExeOwner));
    const QString startFolder = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir_.path()));
    QtDialogs dialogs(dir_.filePath("none.ini"));
    const Status relative = dialogs.startProgram("tool.sh", {});
    const Status dotted = dialogs.startProgram("./tool.sh", {});
    QDir::setCurrent(startFolder);
    EXPECT_FALSE(relative.ok());
    EXPECT_FALSE(dotted.ok());
    EXPECT_TRUE(relative.reason().contains("tool.sh"));
}

}  // namespace
}  // namespace platform
