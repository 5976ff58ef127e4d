#include "platform/sound/PulseSoundPlayer.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <QHash>
#include <QSet>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <numbers>
#include <utility>

namespace platform {
namespace {

// Two short descending tones, loud enough to notice that a cue file is missing.
PcmSound synthesiseAlertTone() {
    constexpr int kRate = 44100;
    constexpr int kToneMs = 120;
    constexpr int kRampMs = 5;  // fades each tone in and out so it does not click
    constexpr double kAmplitude = 0.6 * 32767;
    constexpr double kFrequencies[] = {880.0, 660.0};

    PcmSound tone;
    tone.sampleRate = kRate;
    tone.channelCount = 1;
    const int toneFrames = kRate * kToneMs / 1000;
    const int rampFrames = kRate * kRampMs / 1000;
    tone.samples.resize(qsizetype(std::size(kFrequencies)) * toneFrames *
                        qsizetype(sizeof(qint16)));
    auto* out = reinterpret_cast<qint16*>(tone.samples.data());
    for (double frequency : kFrequencies) {
        for (int i = 0; i < toneFrames; ++i) {
            const double ramp =
                std::min({1.0, double(i) / rampFrames, double(toneFrames - 1 - i) / rampFrames});
            *out++ = qint16(std::lround(kAmplitude * ramp *
                                        std::sin(2 * std::numbers::pi * frequency * i / kRate)));
        }
    }
    return tone;
}

// The stream's buffer at the server: what carries a sound over a busy moment of the
// output thread, and the most of an old sound a flush has to drop. Short, because the
// server sizes its sink's latency from it: behind a sink that feeds another stream (a
// loopback to a delayed output, a network or Bluetooth speaker) a cue after a flush
// sounds some 20 ms late with 100 ms or more, up to 8 ms late after a few seconds of
// quiet with 40 ms, and on time with 20 ms.
constexpr int kStreamBufferMs = 20;
// What the output thread hands the server at a time: between two pieces it looks for a
// newer request, so a new cue cuts in this soon.
constexpr int kPieceMs = 20;
constexpr int kDecodingThreads = 2;
// How long the player's end waits for its threads before it leaves them behind.
constexpr auto kExitWait = std::chrono::seconds(2);

using SoundRef = std::shared_ptr<const PcmSound>;

SoundRef alertToneRef() {
    return SoundRef(SoundRef(), &PulseSoundPlayer::alertTone());  // not owned: a static
}

// One stream to the sound server, opened for one sample format at a time.
class PulseStream {
public:
    // reachable: told whether the server took each connection (1) or not (0).
    explicit PulseStream(std::atomic<int>& reachable) : reachable_(reachable) {}
    ~PulseStream() { close(); }

    // Opens the stream for the sound's format, unless it is open for it already.
    bool openFor(const PcmSound& sound) {
        const pa_sample_spec format{PA_SAMPLE_S16NE, uint32_t(sound.sampleRate),
                                    uint8_t(sound.channelCount)};
        if (stream_ && pa_sample_spec_equal(&format, &streamFormat_)) {
            return true;
        }
        close();
        const uint32_t bufferBytes = uint32_t(pa_usec_to_bytes(kStreamBufferMs * 1000, &format));
        // No pre-buffering: a sound starts with its first piece, however short it is.
        const pa_buffer_attr attributes{uint32_t(-1), bufferBytes, 0, uint32_t(-1), uint32_t(-1)};
        int error = 0;
        stream_ = pa_simple_new(nullptr, "Veltaro", PA_STREAM_PLAYBACK, nullptr, "cue", &format,
                                nullptr, &attributes, &error);
        if (!stream_) {
            reportUnreachable(error);
            return false;
        }
        streamFormat_ = format;
        serverWasAway_ = false;
        reachable_ = 1;
        return true;
    }

    // False when the server has gone away: the stream is closed then, for the next
    // sound to connect again.
    bool write(const char* data, size_t bytes) {
        int error = 0;
        if (pa_simple_write(stream_, data, bytes, &error) == 0) {
            return true;
        }
        reportUnreachable(error);
        close();
        return false;
    }

    // Drops what the server still holds of the sound that was playing.
    void flush() {
        int error = 0;
        if (stream_ && pa_simple_flush(stream_, &error) != 0) {
            close();
        }
    }

    void close() {
        if (stream_) {
            pa_simple_free(stream_);
            stream_ = nullptr;
        }
    }

private:
    // Once per outage, not once per cue.
    void reportUnreachable(int error) {
        reachable_ = 0;
        if (!serverWasAway_) {
            std::fprintf(stderr, "sound: the sound server is not reachable (%s)\n",
                         pa_strerror(error));
            serverWasAway_ = true;
        }
    }

    std::atomic<int>& reachable_;
    pa_simple* stream_ = nullptr;
    pa_sample_spec streamFormat_{};
    bool serverWasAway_ = false;
};

}  // namespace

// What the player shares with its threads. Held by each thread too, so that a thread
// left behind at the end still finds it.
struct SoundPlayerState {
    struct DecodeJob {
        QString fileName;
        quint64 request;  // 0: decoded ahead, played by no one yet
    };

    std::mutex mutex;
    std::condition_variable changed;
    bool ending = false;
    int runningThreads = 0;

    // The newest request and, once its file is decoded, its sound.
    quint64 latestRequest = 0;
    quint64 readyRequest = 0;
    SoundRef readySound;

    // The first sound decoded ahead, for the output thread to connect with before any
    // cue; taken by it.
    SoundRef connectFor;
    bool connectionAsked = false;

    std::deque<DecodeJob> jobs;  // requested files at the front, those decoded ahead behind
    QHash<QString, SoundRef> decoded;
    QSet<QString> reported;  // the reasons already told on standard error
    std::atomic<int> serverReachable{-1};  // -1 before the first connection

    // Called with the mutex held.
    void setReady(quint64 request, SoundRef sound) {
        if (request == latestRequest) {
            readyRequest = request;
            readySound = std::move(sound);
            changed.notify_all();
        }
    }

    void decodeFiles();
    void playRequests();
    void threadEnded() {
        const std::lock_guard lock(mutex);
        --runningThreads;
        changed.notify_all();
    }
};

void SoundPlayerState::decodeFiles() {
    std::unique_lock lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return ending || !jobs.empty(); });
        if (ending) {
            return;
        }
        const DecodeJob job = jobs.front();
        jobs.pop_front();
        if (auto known = decoded.constFind(job.fileName); known != decoded.constEnd()) {
            setReady(job.request, *known);
            continue;
        }
        lock.unlock();
        QString whyNot;
        std::optional<PcmSound> sound = loadSoundFile(job.fileName, &whyNot);
        lock.lock();
        if (sound) {
            // Failures are not remembered: a file copied into place later plays from then on.
            const SoundRef ref = std::make_shared<const PcmSound>(std::move(*sound));
            decoded.insert(job.fileName, ref);
            setReady(job.request, ref);
            if (job.request == 0 && !connectionAsked) {
                connectionAsked = true;
                connectFor = ref;
                changed.notify_all();
            }
        } else {
            if (!reported.contains(whyNot)) {
                reported.insert(whyNot);
                std::fprintf(stderr, "sound: cannot play %s; the alert tone sounds instead\n",
                             qPrintable(whyNot));
            }
            setReady(job.request, alertToneRef());
        }
    }
}

void SoundPlayerState::playRequests() {
    PulseStream stream(serverReachable);
    quint64 played = 0;
    std::unique_lock lock(mutex);
    const auto cutIn = [this, &played] { return ending || readyRequest != played; };
    for (;;) {
        changed.wait(lock, [&] { return cutIn() || connectFor; });
        if (ending) {
            return;
        }
        if (const SoundRef first = std::exchange(connectFor, nullptr); first && !cutIn()) {
            lock.unlock();
            stream.openFor(*first);
            lock.lock();
            continue;
        }
        played = readyRequest;
        const SoundRef sound = readySound;
        lock.unlock();

        stream.flush();
        const qsizetype frameBytes = qsizetype(sound->channelCount) * qsizetype(sizeof(qint16));
        const qsizetype piece = qsizetype(sound->sampleRate) * kPieceMs / 1000 * frameBytes;
        // A stream left open while the server restarted fails on its first write; one
        // fresh connection then plays the sound whole.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!stream.openFor(*sound)) {
                break;
            }
            qsizetype at = 0;
            bool failed = false;
            while (at < sound->samples.size()) {
                const qsizetype length = std::min(piece, sound->samples.size() - at);
                if (!stream.write(sound->samples.constData() + at, size_t(length))) {
                    failed = true;
                    break;
                }
                at += length;
                const std::lock_guard check(mutex);
                if (cutIn()) {
                    break;
                }
            }
            if (!failed || at > 0) {
                break;
            }
        }
        lock.lock();
    }
}

PulseSoundPlayer::PulseSoundPlayer() : state_(std::make_shared<SoundPlayerState>()) {
    const auto start = [this](void (SoundPlayerState::*work)()) {
        ++state_->runningThreads;
        threads_.emplace_back([state = state_, work] {
            (state.get()->*work)();
            state->threadEnded();
        });
    };
    start(&SoundPlayerState::playRequests);
    for (int i = 0; i < kDecodingThreads; ++i) {
        start(&SoundPlayerState::decodeFiles);
    }
}

PulseSoundPlayer::~PulseSoundPlayer() {
    std::unique_lock lock(state_->mutex);
    state_->ending = true;
    state_->changed.notify_all();
    const bool allEnded =
        state_->changed.wait_for(lock, kExitWait, [this] { return state_->runningThreads == 0; });
    lock.unlock();
    for (std::thread& thread : threads_) {
        if (allEnded) {
            thread.join();
        } else {
            thread.detach();
        }
    }
}

const PcmSound& PulseSoundPlayer::alertTone() {
    static const PcmSound tone = synthesiseAlertTone();
    return tone;
}

std::optional<bool> PulseSoundPlayer::serverReachable() const {
    const int reachable = state_->serverReachable;
    return reachable < 0 ? std::nullopt : std::optional<bool>(reachable == 1);
}

void PulseSoundPlayer::preload(const QStringList& fileNames) {
    const std::lock_guard lock(state_->mutex);
    for (const QString& fileName : fileNames) {
        state_->jobs.push_back({fileName, 0});
    }
    state_->changed.notify_all();
}

void PulseSoundPlayer::play(const QString& fileName) {
    const std::lock_guard lock(state_->mutex);
    const quint64 request = ++state_->latestRequest;
    if (auto known = state_->decoded.constFind(fileName); known != state_->decoded.constEnd()) {
        state_->setReady(request, *known);
    } else {
        state_->jobs.push_front({fileName, request});
        state_->changed.notify_all();
    }
}

}  // namespace platform
