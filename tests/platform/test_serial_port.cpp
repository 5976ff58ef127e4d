// The real port against pseudo-terminal pairs: the port under test opens one end
// through VELTARO_COM<n>, the test reads the other.

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/serial/QtSerialPort.h"
#include "tests/platform/test_ui_application.h"
#include "tests/support/ScopedEnvironment.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kPort = 3;
constexpr char kPortVariable[] = "VELTARO_COM3";

TEST(SerialDevicePath, DefaultsToTheOnBoardPortsAndFollowsTheEnvironment) {
    ScopedEnvironment noOverride("VELTARO_COM2", QString());
    qunsetenv("VELTARO_COM2");
    EXPECT_EQ(QtSerialPort::devicePathFor(1).left(9), "/dev/ttyS");
    EXPECT_EQ(QtSerialPort::devicePathFor(2), "/dev/ttyS1");
    {
        ScopedEnvironment chosen("VELTARO_COM2", "/dev/ttyUSB0");
        EXPECT_EQ(QtSerialPort::devicePathFor(2), "/dev/ttyUSB0");
    }
    ScopedEnvironment empty("VELTARO_COM4", "");
    EXPECT_EQ(QtSerialPort::devicePathFor(4), "/dev/ttyS3");
}

class QtSerialPortOnPty : public WithApplication {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("socat").isEmpty()) {
            GTEST_SKIP() << "socat is not installed";
        }
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(startSocat());
        env_ = std::make_unique<ScopedEnvironment>(kPortVariable, programEnd());
        ASSERT_TRUE(port_.setPortNumber(kPort).ok());
    }

    void TearDown() override {
        (void)port_.close();
        reader_.close();
        stopSocat();
    }

    QString programEnd() const { return dir_.filePath("ttyA"); }

    bool startSocat() {
        socat_.start("socat", {"-d", "-d", "pty,raw,echo=0,link=" + programEnd(),
                               "pty,raw,echo=0,link=" + dir_.filePath("ttyB")});
        if (!socat_.waitForStarted(5000)) {
            return false;
        }
        // socat announces the pair on stderr once both links exist.
        QDeadlineTimer deadline(5000);
        while (!(QFileInfo::exists(programEnd()) && QFileInfo::exists(dir_.filePath("ttyB")))) {
            if (deadline.hasExpired() || socat_.state() != QProcess::Running) {
                return false;
            }
            socat_.waitForReadyRead(10);
        }
        reader_.setPortName(dir_.filePath("ttyB"));
        return reader_.open(QIODevice::ReadOnly);
    }

    void stopSocat() {
        reader_.close();
        if (socat_.state() != QProcess::NotRunning) {
            socat_.kill();
            socat_.waitForFinished(5000);
        }
        QFile::remove(programEnd());
        QFile::remove(dir_.filePath("ttyB"));
    }

    // What the far end receives, until `count` bytes or a quiet second.
    QByteArray receive(qsizetype count) {
        QByteArray got;
        QDeadlineTimer deadline(2000);
        while (got.size() < count && !deadline.hasExpired()) {
            if (reader_.waitForReadyRead(50)) {
                got += reader_.readAll();
            }
        }
        return got;
    }

    QTemporaryDir dir_;
    QProcess socat_;
    QSerialPort reader_;
    std::unique_ptr<ScopedEnvironment> env_;
    QtSerialPort port_;
};

TEST_F(QtSerialPortOnPty, TheFarEndReadsExactlyTheBytesWritten) {
    ASSERT_TRUE(port_.setSettings("9600,n,8,1").ok());
    const Status opened = port_.open();
    ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
    EXPECT_TRUE(port_.isOpen());

    QByteArray everyByte;
    for (int b = 0; b < 256; ++b) {
        everyByte += char(b);
    }
    const QList<QByteArray> messages = {"A0935\r", "A0000\r", everyByte};
    QByteArray sent;
    for (const QByteArray& message : messages) {
        const Status written = port_.write(message);
        ASSERT_TRUE(written.ok()) << written.reason().toStdString();
        sent += message;
    }
    EXPECT_EQ(receive(sent.size()), sent);
    EXPECT_EQ(receive(1), QByteArray()) << "nothing more arrives";
}

TEST_F(QtSerialPortOnPty, OpenAndWriteFailWithReasons) {
    const Status notOpen = port_.write("A0000\r");
    EXPECT_FALSE(notOpen.ok());
    EXPECT_TRUE(notOpen.reason().contains("not open")) << notOpen.reason().toStdString();

    ASSERT_TRUE(port_.open().ok());
    const Status twice = port_.open();
    EXPECT_FALSE(twice.ok());
    EXPECT_TRUE(twice.reason().contains("already open")) << twice.reason().toStdString();
    EXPECT_FALSE(port_.setPortNumber(1).ok()) << "the number of an open port cannot change";

    QtSerialPort other;
    ASSERT_TRUE(other.setPortNumber(kPort).ok());
    const Status inUse = other.open();
    EXPECT_FALSE(inUse.ok());
    EXPECT_TRUE(inUse.reason().contains("in use")) << inUse.reason().toStdString();

    ASSERT_TRUE(port_.close().ok());
    EXPECT_FALSE(port_.isOpen());
    EXPECT_TRUE(port_.close().ok()) << "closing a closed port is harmless";

    const ScopedEnvironment missing(kPortVariable, dir_.filePath("nothing-here"));
    const Status absent = port_.open();
    EXPECT_FALSE(absent.ok());
    EXPECT_TRUE(absent.reason().contains("no such device")) << absent.reason().toStdString();
    EXPECT_TRUE(absent.reason().contains("nothing-here")) << absent.reason().toStdString();
    EXPECT_FALSE(port_.isOpen());
}

// Another program holding the device (a second copy of this one, which keeps its lock
// file elsewhere) keeps the port from opening; once it lets go, the port opens.
TEST_F(QtSerialPortOnPty, ADeviceAnotherProgramHoldsIsRefusedAsInUse) {
    if (QStandardPaths::findExecutable("flock").isEmpty()) {
        GTEST_SKIP() << "flock is not installed";
    }
    QProcess holder;
    // The lock is flock's own (--close): killing it lets go, and its command ends with the
    // pipe it reads.
    holder.start("flock",
                 {"--exclusive", "--close", programEnd(), "--command", "echo held; exec cat"});
    ASSERT_TRUE(holder.waitForReadyRead(10'000)) << "the holder did not take the device";
    const Status held = port_.open();
    EXPECT_FALSE(held.ok());
    EXPECT_TRUE(held.reason().contains("in use by another program")) << held.reason().toStdString();
    EXPECT_FALSE(port_.isOpen());
    holder.kill();
    holder.closeWriteChannel();
    holder.waitForFinished(5'000);
    const Status free = port_.open();
    EXPECT_TRUE(free.ok()) << free.reason().toStdString();
}

TEST_F(QtSerialPortOnPty, InvalidSettingsAreRefusedAndKeepTheOldOnes) {
    const Status bad = port_.setSettings("9600,n,9,1");
    EXPECT_FALSE(bad.ok());
    EXPECT_EQ(port_.settings(), "9600,n,8,1");
    EXPECT_FALSE(port_.setPortNumber(0).ok());
    EXPECT_FALSE(port_.setPortNumber(17).ok());
    EXPECT_EQ(port_.portNumber(), kPort);

    ASSERT_TRUE(port_.open().ok());
    // Only the speed: a pseudo-terminal keeps no parity, so it would refuse the rest.
    const Status changed = port_.setSettings("19200,n,8,1");
    EXPECT_TRUE(changed.ok()) << changed.reason().toStdString();
    EXPECT_EQ(port_.settings(), "19200,n,8,1");
}

TEST_F(QtSerialPortOnPty, AVanishedDeviceFailsTheWriteAndAReopenWorksOnceItIsBack) {
    ASSERT_TRUE(port_.open().ok());
    ASSERT_TRUE(port_.write("A0010\r").ok());
    EXPECT_EQ(receive(6), "A0010\r");

    stopSocat();
    Status written = Status::success();
    // The kernel may take the first bytes after the hang-up; the loss shows by the next.
    for (int attempt = 0; attempt < 5 && written.ok(); ++attempt) {
        written = port_.write("A0009\r");
    }
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.reason().isEmpty());
    EXPECT_FALSE(port_.isOpen()) << "a failed write closes the port";
    EXPECT_FALSE(port_.open().ok()) << "the device is gone";

    ASSERT_TRUE(startSocat());
    const Status reopened = port_.open();
    ASSERT_TRUE(reopened.ok()) << reopened.reason().toStdString();
    ASSERT_TRUE(port_.write("A0008\r").ok());
    EXPECT_EQ(receive(6), "A0008\r");
}

// A line whose far end has stopped reading: the test holds the master of a
// pseudo-terminal and fills the line until the kernel takes no more, as a display
// that hangs does over the hours of a contest day.
class QtSerialPortOnStoppedLine : public WithApplication {
protected:
    void SetUp() override {
        ASSERT_EQ(::openpty(&master_, &line_, nullptr, nullptr, nullptr), 0);
        termios raw{};
        ASSERT_EQ(::tcgetattr(line_, &raw), 0);
        ::cfmakeraw(&raw);
        ASSERT_EQ(::tcsetattr(line_, TCSANOW, &raw), 0);
        env_ = std::make_unique<ScopedEnvironment>(kPortVariable, ::ttyname(line_));
        ASSERT_TRUE(port_.setPortNumber(kPort).ok());
        const Status opened = port_.open();
        ASSERT_TRUE(opened.ok()) << opened.reason().toStdString();
        fillLine();
    }

    void TearDown() override {
        (void)port_.close();
        ::close(line_);
        ::close(master_);
    }

    // Writes filler through the test's own descriptor of the line until the kernel
    // has taken all it will hold and the line stays unwritable.
    void fillLine() {
        ::fcntl(line_, F_SETFL, ::fcntl(line_, F_GETFL) | O_NONBLOCK);
        const char filler = '.';
        pollfd writable{line_, POLLOUT, 0};
        do {
            while (::write(line_, &filler, 1) == 1) {
            }
        } while (::poll(&writable, 1, 100) > 0);
    }

    // Everything the far end reads until the line has been quiet for half a second,
    // after the filler. Qt's event loop runs meanwhile, as it does in the program.
    QByteArray drainPastTheFiller() {
        QByteArray got;
        char buffer[4096];
        pollfd readable{master_, POLLIN, 0};
        for (int quiet = 0; quiet < 10;) {
            QCoreApplication::processEvents();
            if (::poll(&readable, 1, 50) <= 0) {
                ++quiet;
                continue;
            }
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) {
                break;
            }
            got.append(buffer, qsizetype(n));
            quiet = 0;
        }
        got.remove(0, got.lastIndexOf('.') + 1);
        return got;
    }

    int master_ = -1;
    int line_ = -1;
    std::unique_ptr<ScopedEnvironment> env_;
    QtSerialPort port_;
};

TEST_F(QtSerialPortOnStoppedLine, DropsWhatTheLineDoesNotTakeAndSendsNoBacklogOnceItReadsAgain) {
    // Sixteen seconds of a round while the display reads nothing.
    QList<QByteArray> sent;
    for (int second = 16; second > 0; --second) {
        sent.append(QStringLiteral("A00%1\r").arg(second, 2, 10, QLatin1Char('0')).toLatin1());
        (void)port_.write(sent.last());
        EXPECT_TRUE(port_.isOpen()) << "a busy line is no reason to give the port up";
    }

    const QByteArray stale = drainPastTheFiller();
    EXPECT_LE(stale.size(), 2 * 6) << "arrived after the line freed: " << stale.toStdString();
    EXPECT_TRUE(stale.isEmpty() || sent.contains(stale.left(6))) << stale.toStdString();

    // The next second goes out whole, and nothing before it.
    const Status written = port_.write("A0000\r");
    EXPECT_TRUE(written.ok()) << written.reason().toStdString();
    const QByteArray next = drainPastTheFiller();
    EXPECT_TRUE(next.endsWith("A0000\r")) << next.toStdString();
    EXPECT_LE(next.size(), 2 * 6) << next.toStdString();
}

}  // namespace
}  // namespace platform
