#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "platform/component/ComponentHost.h"
#include "platform/power/RecordingInhibitor.h"
#include "platform/serial/RecordingSerialPort.h"
#include "platform/sound/RecordingSoundPlayer.h"
#include "platform/time/SimulatedRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "veltaro/window/AboutBox.h"
#include "veltaro/window/MainWindow.h"
#include "veltaro/widgets/NotifyingLabel.h"
#include "veltaro/fai/CueProfile.h"

#ifndef KRONEL_LIBRARY_PATH
#error "KRONEL_LIBRARY_PATH must name the built control library"
#endif

namespace veltaro::testing {

// A control of a window, found by its object name as the window names it; a control
// that is not there fails the test.
template <typename Control>
Control* findControl(const QWidget* window, const char* name) {
    auto* control = window ? window->findChild<Control*>(name) : nullptr;
    if (!control) {
        throw std::logic_error(std::string("no control named ") + name);
    }
    return control;
}

// The main window on the simulated desktop: virtual time, recorded sound and
// serial output, scripted message boxes, and the real Clock control from the
// built library (registered in a private registry, never the user's).
//
// SetUp() creates the window, runs its load and presses OK in the about box, so
// a test starts in the ready state at virtual time 0 with the start-up message
// already recorded. Derived fixtures may change the conditions before the load in
// their constructor: pressAboutOk, serial.failOpenOf(n), dialogs answers, a second
// display port (secondSerial).
class VeltaroFixture : public ::testing::Test {
protected:
    VeltaroFixture()
        : sound([this] { return now(); }), serial([this] { return now(); }), dialogs(&runtime) {}

    void SetUp() override {
        ASSERT_TRUE(registryDir.isValid());
        const QString registryFile = registryDir.filePath("component-registry.ini");
        // The library registers itself in the registry the environment names.
        qputenv("COMPONENT_REGISTRY", registryFile.toLocal8Bit());
        host = std::make_unique<platform::component::ComponentHost>(
            platform::component::ComponentRegistry(registryFile));
        const platform::Status registered = host->registerLibrary(KRONEL_LIBRARY_PATH);
        ASSERT_TRUE(registered.ok()) << registered.reason().toStdString();

        openMainWindow();
    }

    // Closes the program's window and starts it again, on the same desktop.
    void restartProgram() {
        mainWindow_.reset();
        openMainWindow();
    }

    void TearDown() override {
        mainWindow_.reset();
        host.reset();
        qunsetenv("COMPONENT_REGISTRY");
    }

    // Runs the simulated world forward: tickers, clock counts, message boxes.
    void advance(qint64 ms) { runtime.advance(ms); }
    qint64 now() const { return runtime.elapsed(); }

    MainWindow& mainWindow() { return *mainWindow_; }

    // The main window's controls by their object names.
    template <typename Control = QWidget>
    Control* control(const char* name) {
        return findControl<Control>(mainWindow_.get(), name);
    }
    QPushButton* button(const char* name) { return control<QPushButton>(name); }
    QCheckBox* checkBox(const char* name) { return control<QCheckBox>(name); }
    QRadioButton* option(const char* name) { return control<QRadioButton>(name); }
    NotifyingLabel* bigDisplay() { return control<NotifyingLabel>("bigDisplay"); }
    QLabel* statusLine() { return control<QLabel>("statusLine"); }
    QComboBox* portChoice() { return control<QComboBox>("portChoice"); }

    // The bytes of every serial write, in order.
    QList<QByteArray> serialMessages() const {
        QList<QByteArray> messages;
        for (const auto& write : serial.writes()) {
            messages.append(write.bytes);
        }
        return messages;
    }

    bool pressAboutOk = true;
    QString soundFolder = QStringLiteral("/voicepack");
    QString faiVoiceFolder = QStringLiteral("/fai-voicepacks");
    QString soundOverrideFolder;
    fai::CueProfile cueProfile = fai::CueProfile::standard();
    platform::RecordingInhibitor inhibitor;
    platform::SerialPort* secondSerial = nullptr;  // none: the DISPLAY panel offers port 1 only
    QString settingsFile;  // none: the panels keep nothing
    // The contests' stores and rendered call-ups in `folder`, rendered by `renders`: set
    // before SetUp, for the tests that run a contest.
    void useContestFolders(const QTemporaryDir& folder, callup::ProcessStarter& renders) {
        contestFolder = folder.filePath("contests");
        voiceCacheFolder = folder.filePath("voices");
        renderScript = QStringLiteral("/tools/render-text.sh");
        processes = &renders;
    }

    // The contest's call-ups and stores; none by default, as the classic round needs none.
    callup::ProcessStarter* processes = nullptr;
    QString renderScript;
    QString voiceCacheFolder;
    QString contestFolder;

    platform::SimulatedRuntime runtime;
    platform::RecordingSoundPlayer sound;
    platform::RecordingSerialPort serial;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir registryDir;
    std::unique_ptr<platform::component::ComponentHost> host;

private:
    void openMainWindow() {
        mainWindow_ = std::make_unique<MainWindow>(
            VeltaroServices{runtime, sound, serial, dialogs, *host, soundFolder, faiVoiceFolder,
                            soundOverrideFolder, cueProfile, &inhibitor, secondSerial,
                            settingsFile, processes, renderScript, voiceCacheFolder,
                            contestFolder});
        mainWindow_->load();
        if (pressAboutOk) {
            ASSERT_NE(mainWindow_->aboutBox(), nullptr);
            findControl<QPushButton>(mainWindow_->aboutBox(), "okButton")->click();
        }
    }

    std::unique_ptr<MainWindow> mainWindow_;
};

}  // namespace veltaro::testing
