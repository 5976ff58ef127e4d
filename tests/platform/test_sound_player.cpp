// The real player against a PulseAudio null sink: what the sink's monitor hears.
// Runs only with a sound server named by PULSE_SERVER (scripts/test.sh starts one). Where
// the test command has named one, every means of hearing it must work: a recorder that
// cannot start, a server without the null sink or no audio within 10 s fails the test,
// never skips it, so a broken recording cannot pass as green.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/sound/PulseSoundPlayer.h"
#include "tests/platform/test_sound_files.h"
#include "tests/platform/test_ui_application.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

using testwav::toneWav;

constexpr int kRate = 44100;
constexpr int kWindowFrames = kRate / 100;  // 10 ms analysis windows
constexpr int kAudible = 1000;              // peak level that counts as sound

// Energy of one frequency in a window (Goertzel).
double energyAt(const qint16* samples, int count, double frequency) {
    const double k = 2 * std::cos(2 * std::numbers::pi * frequency / kRate);
    double s1 = 0, s2 = 0;
    for (int i = 0; i < count; ++i) {
        const double s0 = samples[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

// Records the null sink's monitor with parec, keeping when each sample arrived.
class MonitorRecorder {
public:
    // Records the server at PULSE_SERVER unless another is named. Empty once sound
    // arrives, else why the recording does not work.
    QString start(const QString& server = {}) {
        const QString parec = QStandardPaths::findExecutable("parec");
        if (parec.isEmpty()) {
            return QStringLiteral("parec is not installed");
        }
        process_.setProgram(parec);
        process_.setArguments({"-d", "null.monitor", "--raw", "--format=s16le",
                               QStringLiteral("--rate=%1").arg(kRate), "--channels=1",
                               "--latency-msec=2"});
        if (!server.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PULSE_SERVER", server);
            process_.setProcessEnvironment(env);
        }
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { take(); });
        clock_.start();
        process_.start();
        if (!process_.waitForStarted(5000)) {
            return QStringLiteral("parec did not start: ") + process_.errorString();
        }
        // parec takes a second or two to deliver its first bytes; it ends at once when
        // the server has no null sink or cannot be reached.
        pumpUntil([this] { return !pcm_.isEmpty() || process_.state() == QProcess::NotRunning; },
                  10000);
        if (!pcm_.isEmpty()) {
            return {};
        }
        if (process_.state() == QProcess::NotRunning) {
            return QStringLiteral("parec ended without recording null.monitor: ") +
                   QString::fromLocal8Bit(process_.readAllStandardError()).trimmed();
        }
        return QStringLiteral("no audio from null.monitor within 10 s");
    }

    ~MonitorRecorder() {
        process_.kill();
        process_.waitForFinished(5000);
    }

    qint64 now() const { return clock_.elapsed(); }
    // The runtime's tick count (the monotonic clock's ms) at a moment of now()'s clock.
    quint32 tickAt(qint64 ms) const { return quint32(clock_.msecsSinceReference() + ms); }
    qint64 frameCount() const { return pcm_.size() / 2; }

    template <typename Done>
    bool pumpUntil(Done done, int timeoutMs) {
        QDeadlineTimer deadline(timeoutMs);
        while (!done()) {
            if (deadline.hasExpired()) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            process_.waitForReadyRead(5);
            take();
        }
        return true;
    }
    void pumpFor(int ms) {
        QElapsedTimer t;
        t.start();
        pumpUntil([&] { return t.elapsed() >= ms; }, ms + 1000);
    }

    // The first audible frame at or after `from`, or -1.
    qint64 firstAudibleFrame(qint64 from) const {
        const auto* s = samples();
        for (qint64 i = from; i < frameCount(); ++i) {
            if (std::abs(s[i]) > kAudible) {
                return i;
            }
        }
        return -1;
    }
    // When a frame was played, estimated from when its bytes arrived.
    qint64 msOfFrame(qint64 frame) const {
        for (const Arrival& a : arrivals_) {
            if (a.endFrame > frame) {
                return a.atMs - (a.endFrame - frame) * 1000 / kRate;
            }
        }
        return -1;
    }

    // When a frame was played, on the sink's sample clock: the recording runs at the
    // sink's rate without a break, so each arrival of the second around the frame bounds
    // the frame's moment from above, and the least delayed one bounds it closest. Holds
    // however late the test's thread read some of the arrivals.
    double msOfFrameBySampleClock(qint64 frame) const {
        double atMs = std::numeric_limits<double>::max();
        for (const Arrival& a : arrivals_) {
            if (std::abs(a.endFrame - frame) <= kRate) {
                atMs = std::min(atMs, double(a.atMs) - double(a.endFrame - frame) * 1000 / kRate);
            }
        }
        return atMs;
    }

    // One label per 10 ms window from `from`: '.' silence, the index (as a digit) of the
    // clearly strongest of the given frequencies, or '?' when none stands out.
    std::string windows(qint64 from, const std::vector<double>& frequencies) const {
        std::string out;
        const auto* s = samples();
        for (qint64 w = from; w + kWindowFrames <= frameCount(); w += kWindowFrames) {
            const qint16* begin = s + w;
            const bool audible = std::any_of(begin, begin + kWindowFrames,
                                             [](qint16 v) { return std::abs(v) > kAudible; });
            if (!audible) {
                out += '.';
                continue;
            }
            std::vector<double> energies;
            for (double frequency : frequencies) {
                energies.push_back(energyAt(begin, kWindowFrames, frequency));
            }
            const auto strongest = std::max_element(energies.begin(), energies.end());
            const int best = int(strongest - energies.begin());
            *strongest = -*strongest;
            const double runnerUp = *std::max_element(energies.begin(), energies.end());
            // A window that is mostly silence (a sound's edge) has no clear frequency.
            if (-*strongest < 4 * runnerUp) {
                out += '?';
                continue;
            }
            out += char('0' + best);
        }
        return out;
    }

private:
    struct Arrival {
        qint64 atMs;
        qint64 endFrame;
    };
    const qint16* samples() const { return reinterpret_cast<const qint16*>(pcm_.constData()); }
    void take() {
        const QByteArray bytes = process_.readAllStandardOutput();
        if (!bytes.isEmpty()) {
            pcm_ += bytes;
            arrivals_.push_back({clock_.elapsed(), frameCount()});
        }
    }

    QProcess process_;
    QElapsedTimer clock_;
    QByteArray pcm_;
    std::vector<Arrival> arrivals_;
};

class SoundPlayerOnNullSink : public WithApplication {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
            GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
        }
        const QString broken = recorder_.start();
        ASSERT_TRUE(broken.isEmpty()) << "cannot record the null sink at PULSE_SERVER ("
                                      << qgetenv("PULSE_SERVER").constData()
                                      << "): " << broken.toStdString();
        ASSERT_TRUE(dir_.isValid());
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        writeTestFile(path, bytes);
        return path;
    }

    // Plays and returns the frame count at the moment of the request.
    qint64 playNow(PulseSoundPlayer& player, const QString& file) {
        recorder_.pumpUntil([] { return true; }, 0);
        const qint64 at = recorder_.frameCount();
        player.play(file);
        return at;
    }

    MonitorRecorder recorder_;
    QTemporaryDir dir_;
};

TEST_F(SoundPlayerOnNullSink, ARequestIsHeardSoon) {
    const QString beep = write("beep.wav", toneWav(1000, 60));
    PulseSoundPlayer player;
    player.preload({beep});

    constexpr int kRequests = 20;
    std::vector<qint64> latencies;
    for (int i = 0; i < kRequests; ++i) {
        recorder_.pumpFor(100);
        const qint64 requestedAt = recorder_.now();
        const qint64 fromFrame = recorder_.frameCount();
        player.play(beep);
        qint64 onset = -1;
        ASSERT_TRUE(recorder_.pumpUntil(
            [&] { return (onset = recorder_.firstAudibleFrame(fromFrame)) >= 0; }, 3000))
            << "request " << i << " was never heard";
        latencies.push_back(recorder_.msOfFrame(onset) - requestedAt);
        recorder_.pumpFor(100);
    }
    std::sort(latencies.begin(), latencies.end());
    const std::string summary = "play-to-onset ms: p50 " +
                                std::to_string(latencies[latencies.size() / 2]) + ", max " +
                                std::to_string(latencies.back());
    RecordProperty("onset", summary);
    std::printf("%s\n", summary.c_str());
}

TEST_F(SoundPlayerOnNullSink, ASoundPlaysWholeToItsEnd) {
    const QString tone = write("second.wav", toneWav(700, 1000));
    PulseSoundPlayer player;
    const qint64 from = playNow(player, tone);
    recorder_.pumpFor(1600);

    const std::string heard = recorder_.windows(from, {700});
    const auto audible = std::count(heard.begin(), heard.end(), '0');
    // 100 windows, give or take one at each edge; no gap in between.
    EXPECT_GE(audible, 99) << heard;
    EXPECT_LE(audible, 101) << heard;
    EXPECT_EQ(heard.find('.', heard.find('0')), heard.find_last_of('0') + 1) << heard;
}

TEST_F(SoundPlayerOnNullSink, ABusyCallerLeavesNoGapInTheSound) {
    const QString tone = write("second.wav", toneWav(700, 1000));
    PulseSoundPlayer player;
    player.preload({tone});
    const qint64 from = playNow(player, tone);
    // The requesting thread held up by a long piece of work, well past the stream's buffer.
    QThread::msleep(400);
    recorder_.pumpFor(1200);

    const std::string heard = recorder_.windows(from, {700});
    const auto first = heard.find('0');
    ASSERT_NE(first, std::string::npos) << heard;
    EXPECT_EQ(heard.find('.', first), heard.find_last_of('0') + 1) << heard;
}

TEST_F(SoundPlayerOnNullSink, ANewRequestCutsTheSoundStillPlaying) {
    // 500 Hz for 2 s, cut after 300 ms by 1500 Hz for 200 ms.
    const QString longTone = write("long.wav", toneWav(500, 2000));
    const QString shortTone = write("short.wav", toneWav(1500, 200));
    PulseSoundPlayer player;
    player.preload({longTone, shortTone});

    const qint64 from = playNow(player, longTone);
    recorder_.pumpFor(300);
    player.play(shortTone);
    recorder_.pumpFor(1200);

    const std::string heard = recorder_.windows(from, {500, 1500});
    const auto firstShort = heard.find('1');
    ASSERT_NE(firstShort, std::string::npos) << heard;
    EXPECT_LT(heard.find('0'), firstShort) << "the first sound never played: " << heard;
    // Nothing of the first sound after the second one started, and the second is whole
    // (give or take one window at each edge).
    const std::string after = heard.substr(firstShort);
    EXPECT_EQ(after.find('0'), std::string::npos) << heard;
    const auto shortWindows = std::count(after.begin(), after.end(), '1');
    EXPECT_GE(shortWindows, 19) << heard;
    EXPECT_LE(shortWindows, 21) << heard;
}

// A cue handed 300 ms ahead of its moment, its caller then held up well past it: each
// is heard at its moment, where playing it when handed or when the caller comes back
// would be hundreds of ms off. The monitor has a sample when the sink renders it, which
// is the sink's latency (a few ms, for the recorder's 2 ms fragments) before it is
// heard: so a little early, never late.
TEST_F(SoundPlayerOnNullSink, ACueHandedAheadIsHeardAtItsTickThoughItsCallerIsLate) {
    const QString beep = write("beep.wav", toneWav(1000, 60));
    PulseSoundPlayer player;
    player.preload({beep});
    recorder_.pumpFor(300);

    std::vector<double> offsets;
    for (int i = 0; i < 8; ++i) {
        recorder_.pumpFor(100);
        const qint64 fromFrame = recorder_.frameCount();
        const qint64 atMs = recorder_.now() + 300;
        player.playAt(beep, recorder_.tickAt(atMs));
        QThread::msleep(500);
        qint64 onset = -1;
        ASSERT_TRUE(recorder_.pumpUntil(
            [&] { return (onset = recorder_.firstAudibleFrame(fromFrame)) >= 0; }, 3000))
            << "cue " << i << " was never heard";
        offsets.push_back(recorder_.msOfFrameBySampleClock(onset) - double(atMs));
        recorder_.pumpFor(100);
    }
    std::string summary = "onset off its tick, ms:";
    for (const double offset : offsets) {
        summary += " " + std::to_string(std::lround(offset * 10) / 10.0).substr(0, 5);
    }
    RecordProperty("offsets", summary);
    std::printf("%s\n", summary.c_str());
    for (const double offset : offsets) {
        EXPECT_GE(offset, -8.0) << summary;
        EXPECT_LE(offset, 3.0) << summary;
    }
}

// A cue handed ahead and taken back once it is written into the stream ahead of its
// moment: nothing of it is heard, and a sound playing meanwhile goes on whole.
TEST_F(SoundPlayerOnNullSink, ACueTakenBackIsNotHeard) {
    const QString longTone = write("long.wav", toneWav(500, 1500));
    const QString cue = write("cue.wav", toneWav(1500, 300));
    for (const bool overASound : {false, true}) {
        SCOPED_TRACE(overASound ? "over a sound" : "over silence");
        PulseSoundPlayer player;
        player.preload({longTone, cue});
        recorder_.pumpFor(300);
        const qint64 from = overASound ? playNow(player, longTone) : recorder_.frameCount();
        recorder_.pumpFor(200);
        const SoundPlayer::CueId id = player.playAt(cue, recorder_.tickAt(recorder_.now() + 300));
        recorder_.pumpFor(200);  // well inside what the player writes ahead
        player.cancel(id);
        recorder_.pumpFor(1800);

        const std::string heard = recorder_.windows(from, {500, 1500});
        EXPECT_EQ(heard.find('1'), std::string::npos) << heard;
        if (overASound) {
            const auto first = heard.find('0');
            ASSERT_NE(first, std::string::npos) << heard;
            // No silence inside the sound (its last window may hold its end and silence).
            EXPECT_GT(heard.find('.', first), heard.find_last_of('0')) << heard;
            const auto windows = std::count(heard.begin(), heard.end(), '0');
            EXPECT_GE(windows, 149) << heard;
            EXPECT_LE(windows, 151) << heard;
        } else {
            EXPECT_EQ(heard.find_first_not_of('.'), std::string::npos) << heard;
        }
    }
}

// A cue handed ahead cuts the sound playing at its moment, not when it was handed.
TEST_F(SoundPlayerOnNullSink, ACueHandedAheadCutsTheSoundPlayingAtItsMoment) {
    const QString longTone = write("long.wav", toneWav(500, 2000));
    const QString cue = write("cue.wav", toneWav(1500, 200));
    PulseSoundPlayer player;
    player.preload({longTone, cue});
    recorder_.pumpFor(300);
    const qint64 from = playNow(player, longTone);
    recorder_.pumpFor(200);
    const qint64 atMs = recorder_.now() + 300;
    player.playAt(cue, recorder_.tickAt(atMs));
    QThread::msleep(500);
    recorder_.pumpFor(1000);

    const std::string heard = recorder_.windows(from, {500, 1500});
    const auto firstCue = heard.find('1');
    ASSERT_NE(firstCue, std::string::npos) << heard;
    // The window the switch falls in, or the one after it when the switch is near its end.
    const double cutMs =
        recorder_.msOfFrameBySampleClock(from + qint64(firstCue) * kWindowFrames) - double(atMs);
    EXPECT_GE(cutMs, -15.0) << heard;
    EXPECT_LE(cutMs, 15.0) << heard;
    const std::string after = heard.substr(firstCue);
    EXPECT_EQ(after.find('0'), std::string::npos) << heard;
    const auto cueWindows = std::count(after.begin(), after.end(), '1');
    EXPECT_GE(cueWindows, 19) << heard;
    EXPECT_LE(cueWindows, 21) << heard;
}

TEST_F(SoundPlayerOnNullSink, AnUnplayableFileSoundsTheAlertTone) {
    const QString corrupt = write("corrupt.wav", "RIFF\x10\0\0\0WAVEfmt ");
    const QString text = write("text.wav", "not a sound at all");
    const QStringList cases = {dir_.filePath("missing.wav"), corrupt, text};
    PulseSoundPlayer player;
    for (const QString& file : cases) {
        SCOPED_TRACE(file.toStdString());
        const qint64 from = playNow(player, file);
        recorder_.pumpFor(600);
        // The two tones of the alert, high then low, and nothing else.
        std::string heard = recorder_.windows(from, {880, 660, 1000});
        std::erase_if(heard, [](char c) { return c == '.' || c == '?'; });
        ASSERT_FALSE(heard.empty()) << "nothing was heard";
        EXPECT_EQ(heard.find('2'), std::string::npos) << heard;
        const auto high = std::count(heard.begin(), heard.end(), '0');
        const auto low = std::count(heard.begin(), heard.end(), '1');
        EXPECT_GE(high, 10) << heard;
        EXPECT_GE(low, 10) << heard;
        EXPECT_LT(heard.rfind('0'), heard.find('1')) << heard;
    }
}

// How a helper process ended and what it said, for the failure messages.
std::string howItEnded(const QProcess& helper, const QByteArray& out, const QByteArray& err) {
    const std::string ended = helper.state() != QProcess::NotRunning ? "still running"
                              : helper.exitStatus() == QProcess::CrashExit
                                  ? "killed by signal " + std::to_string(helper.exitCode())
                                  : "exit code " + std::to_string(helper.exitCode());
    return ended + "; stdout: " + out.toStdString() + "; stderr: " + err.toStdString();
}

// The player in a process of its own must exit on its own, with or without a server.
class SoundPlayerProcess : public testing::TestWithParam<const char*> {};

TEST_P(SoundPlayerProcess, ExitsAfterPlayingBadAndGoodFiles) {
    QTemporaryDir dir;
    const auto write = [&dir](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Entries that once blocked the player's thread for good: a pipe named like a cue,
    // and a link to a device that never ends.
    const QString fifo = dir.filePath("fifo.wav");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath("zero.wav");
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    const QStringList files = {write("corrupt.wav", "RIFF\x10\0\0\0WAVE"),
                               write("empty.wav", {}),
                               fifo,
                               zero,
                               write("good.wav", toneWav(800, 300)),
                               dir.filePath("missing.wav"),
                               write("text.wav", "hello")};

    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString server = GetParam();
    if (server == "inherited") {
        if (!env.contains("PULSE_SERVER")) {
            GTEST_SKIP() << "no sound server (PULSE_SERVER is not set)";
        }
    } else {
        env.insert("PULSE_SERVER", "unix:" + dir.filePath("no-server-here.sock"));
    }
    helper.setProcessEnvironment(env);
    helper.start(SOUND_TEST_HELPER, files);
    ASSERT_TRUE(helper.waitForStarted(5000));
    const bool exited = helper.waitForFinished(20000);
    if (!exited) {
        helper.kill();
        helper.waitForFinished(5000);
    }
    const QByteArray out = helper.readAllStandardOutput();
    const QByteArray err = helper.readAllStandardError();
    const std::string said = howItEnded(helper, out, err);
    ASSERT_TRUE(exited) << "the player kept its process from exiting; " << said;
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(helper.exitCode(), 0) << said;
    // It got to the end of main().
    EXPECT_TRUE(out.contains("longest-play-us ")) << said;
    // Each bad file named once, with the reason.
    for (const QString& bad : {fifo, zero, dir.filePath("text.wav")}) {
        EXPECT_EQ(err.count(QFile::encodeName(bad) + ": "), 1) << bad.toStdString() << "; " << said;
    }
    std::printf("%s: %s\n", GetParam(), out.trimmed().constData());
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundPlayerProcess, testing::Values("inherited", "missing"));

// A sound server of the test's own, which it can stop and start again on the same socket.
class PrivateSoundServer {
public:
    explicit PrivateSoundServer(const QString& folder) : folder_(folder) {}
    ~PrivateSoundServer() { stop(); }

    QString address() const { return "unix:" + folder_ + "/pulse.sock"; }

    // True once the server answers.
    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"}) {
            env.insert(name, folder_);
        }
        process_.setProcessEnvironment(env);
        process_.start(
            "pulseaudio",
            {"-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1", "--disallow-exit",
             "-L", "module-native-protocol-unix socket=" + folder_ + "/pulse.sock auth-anonymous=1",
             "-L", "module-null-sink sink_name=null rate=44100"});
        if (!process_.waitForStarted(5000)) {
            return false;
        }
        env.insert("PULSE_SERVER", address());
        QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QProcess pactl;
            pactl.setProcessEnvironment(env);
            pactl.start("pactl", {"info"});
            if (pactl.waitForFinished(5000) && pactl.exitCode() == 0) {
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }

    // Holds the whole server still for a while (SIGSTOP), as a loaded machine can: its
    // sink then catches up at once on what the stream holds.
    void holdStill(int ms) {
        const auto pid = pid_t(process_.processId());
        ::kill(pid, SIGSTOP);
        QThread::msleep(ulong(ms));
        ::kill(pid, SIGCONT);
    }

    void stop() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QString folder_;
    QProcess process_;
};

// The tests that start a sound server of their own.
class WithPrivateServer : public testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"pulseaudio", "pactl", "parec"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                // Where the test command set a sound server up, its tools are there to use.
                if (!qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
                    FAIL() << tool << " not found, though PULSE_SERVER is set";
                }
                GTEST_SKIP() << tool << " not found";
            }
        }
    }
};

class SoundServerHeldStill : public WithPrivateServer {};

// The sound server held still for 150 ms in the middle of a sound, longer than the
// stream's own buffer: the sound goes on without a gap, since the player keeps the
// stream written well ahead of what is heard.
TEST_F(SoundServerHeldStill, LeavesNoGapInTheSound) {
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    writeTestFile(tone, toneWav(700, 1000));
    PrivateSoundServer server(dir.path());
    ASSERT_TRUE(server.start());
    const QByteArray inherited = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", server.address().toUtf8());
    {
        MonitorRecorder recorder;
        const QString broken = recorder.start(server.address());
        ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
        PulseSoundPlayer player;
        player.preload({tone});
        recorder.pumpFor(300);
        const qint64 from = recorder.frameCount();
        player.play(tone);
        recorder.pumpFor(300);
        server.holdStill(150);
        recorder.pumpFor(1200);

        const std::string heard = recorder.windows(from, {700});
        const auto first = heard.find('0');
        ASSERT_NE(first, std::string::npos) << heard;
        EXPECT_EQ(heard.find('.', first), heard.find_last_of('0') + 1) << heard;
        const auto windows = std::count(heard.begin(), heard.end(), '0');
        EXPECT_GE(windows, 99) << heard;
    }
    if (inherited.isNull()) {
        qunsetenv("PULSE_SERVER");
    } else {
        qputenv("PULSE_SERVER", inherited);
    }
}

struct OutageCase {
    const char* name;
    bool duringACue;   // the server goes while a sound plays, else while the player is idle
    bool cueInOutage;  // a cue is requested while the server is away
};

void PrintTo(const OutageCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundServerRestart : public WithPrivateServer,
                           public testing::WithParamInterface<OutageCase> {};

TEST_P(SoundServerRestart, TheNextCueIsHeard) {
    const OutageCase& c = GetParam();
    QTemporaryDir dir;
    const QString tone = dir.filePath("tone.wav");
    {
        QFile file(tone);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toneWav(1000, c.duringACue ? 2000 : 200));
    }
    PrivateSoundServer server(dir.path());
    ASSERT_TRUE(server.start());

    QProcess helper;  // plays the file each time a line names it
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", server.address());
    helper.setProcessEnvironment(env);
    helper.start(SOUND_TEST_HELPER, {});
    ASSERT_TRUE(helper.waitForStarted(5000));
    QByteArray out;
    const auto playAndConfirm = [&] {
        const qsizetype answers = out.count('\n');
        helper.write((tone + "\n").toUtf8());
        QDeadlineTimer deadline(5000);
        while (out.count('\n') == answers &&
               helper.waitForReadyRead(int(deadline.remainingTime()))) {
            out += helper.readAllStandardOutput();
        }
        return out.count('\n') > answers;
    };

    {
        MonitorRecorder before;
        const QString broken = before.start(server.address());
        ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
        const qint64 from = before.frameCount();
        ASSERT_TRUE(playAndConfirm());
        ASSERT_TRUE(before.pumpUntil([&] { return before.firstAudibleFrame(from) >= 0; }, 5000))
            << "the first cue was never heard";
        if (!c.duringACue) {
            before.pumpFor(400);  // past its end
        }
    }
    server.stop();
    if (c.cueInOutage) {
        ASSERT_TRUE(playAndConfirm());
    }
    ASSERT_TRUE(server.start());

    MonitorRecorder after;
    const QString broken = after.start(server.address());
    ASSERT_TRUE(broken.isEmpty()) << broken.toStdString();
    const qint64 from = after.frameCount();
    ASSERT_TRUE(playAndConfirm());
    const bool heard = after.pumpUntil([&] { return after.firstAudibleFrame(from) >= 0; }, 5000);

    helper.closeWriteChannel();
    const bool exited = helper.waitForFinished(10000);
    out += helper.readAllStandardOutput();
    const std::string said = howItEnded(helper, out, helper.readAllStandardError());
    EXPECT_TRUE(heard) << "no sound after the server came back; " << said;
    EXPECT_TRUE(exited) << said;
}

INSTANTIATE_TEST_SUITE_P(Outages, SoundServerRestart,
                         testing::Values(OutageCase{"GoneDuringACueWithACueInTheOutage", true,
                                                    true},
                                         OutageCase{"GoneWhileIdle", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform
