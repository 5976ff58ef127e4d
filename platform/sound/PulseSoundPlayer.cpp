#include "platform/sound/PulseSoundPlayer.h"

#include <pulse/error.h>
#include <pulse/pulseaudio.h>

#include <QHash>
#include <QSet>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/time/MonotonicClock.h"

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

// How far ahead of the moment being heard the output thread keeps the stream written:
// what carries a sound over a busy moment of the machine (the output thread, the
// server's threads or the sound server itself held up), and how far ahead a cue handed
// early is placed. What is written but not yet heard is written again when a newer
// sound cuts in or a cue is taken back.
constexpr qint64 kAheadUs = 200'000;
// How often the output thread tops the stream up while there is something to play.
constexpr qint64 kTopUpUs = 40'000;
// The server's timing is asked for this often while there is something to play; the
// sound card's clock and the computer's drift apart by some tens of parts per million.
constexpr qint64 kTimingUs = 500'000;
// A sound asked for now starts at the sample the server reads next, a little later than
// that for the request to reach it.
constexpr qint64 kNowMarginUs = 2'000;
// The stream's own target buffer: the server sizes the sink's latency from it, so it
// stays short (behind a sink that feeds another stream, a loopback to a delayed output,
// a longer one makes the sound late by some tens of milliseconds). The player writes
// past it by absolute position.
constexpr int kStreamBufferMs = 20;
constexpr int kDecodingThreads = 2;
// How long the player's end waits for its threads before it leaves them behind.
constexpr auto kExitWait = std::chrono::seconds(2);

using SoundRef = std::shared_ptr<const PcmSound>;

SoundRef alertToneRef() {
    return SoundRef(SoundRef(), &PulseSoundPlayer::alertTone());  // not owned: a static
}

// The sound in the stream's format: channels mixed down or repeated, the rate changed by
// linear interpolation (a voice pack in one format, as the generated ones are, is never
// converted).
SoundRef convertedTo(const SoundRef& sound, const pa_sample_spec& format) {
    const int channels = format.channels;
    if (sound->sampleRate == int(format.rate) && sound->channelCount == channels) {
        return sound;
    }
    const auto* in = reinterpret_cast<const qint16*>(sound->samples.constData());
    const qsizetype inFrames = sound->samples.size() / qsizetype(sizeof(qint16)) /
                               sound->channelCount;
    const qsizetype outFrames = inFrames * qsizetype(format.rate) / sound->sampleRate;
    auto out = std::make_shared<PcmSound>();
    out->sampleRate = int(format.rate);
    out->channelCount = channels;
    out->samples.resize(outFrames * channels * qsizetype(sizeof(qint16)));
    auto* to = reinterpret_cast<qint16*>(out->samples.data());
    const auto monoAt = [&](qsizetype frame, int channel) -> double {
        if (sound->channelCount == channels) {
            return in[frame * channels + channel];
        }
        double sum = 0;  // mixed down, then repeated on every channel
        for (int c = 0; c < sound->channelCount; ++c) {
            sum += in[frame * sound->channelCount + c];
        }
        return sum / sound->channelCount;
    };
    for (qsizetype i = 0; i < outFrames; ++i) {
        const double at = double(i) * sound->sampleRate / format.rate;
        const qsizetype frame = qsizetype(at);
        const qsizetype next = std::min(frame + 1, inFrames - 1);
        const double weight = at - double(frame);
        for (int c = 0; c < channels; ++c) {
            to[i * channels + c] =
                qint16(std::lround((1 - weight) * monoAt(frame, c) + weight * monoAt(next, c)));
        }
    }
    return out;
}

}  // namespace

// What the player shares with its threads. Held by each thread too, so that a thread
// left behind at the end still finds it.
struct SoundPlayerState {
    struct DecodeJob {
        QString fileName;
        quint64 request;  // 0: decoded ahead, played by no one yet
    };
    // A request as the output thread takes it.
    struct Request {
        quint64 id;
        std::optional<qint64> atUs;  // on the monotonic clock; none: now
        SoundRef sound;              // none until its file is decoded
    };

    std::mutex mutex;
    std::condition_variable changed;
    bool ending = false;
    int runningThreads = 0;
    pa_mainloop* outputLoop = nullptr;  // the output thread's, to wake it

    quint64 lastRequest = 0;
    std::vector<Request> requests;  // not yet taken by the output thread
    std::vector<quint64> cancelled;
    // The sounds of requests whose file was decoded after the request.
    std::vector<std::pair<quint64, SoundRef>> decodedLate;

    // The first sound decoded ahead, for the output thread to connect with before any
    // cue; taken by it.
    SoundRef connectFor;
    bool connectionAsked = false;

    std::deque<DecodeJob> jobs;  // requested files at the front, those decoded ahead behind
    QHash<QString, SoundRef> decoded;
    QSet<QString> reported;  // the reasons already told on standard error

    // Called with the mutex held.
    void wakeOutput() {
        if (outputLoop) {
            pa_mainloop_wakeup(outputLoop);
        }
    }
    quint64 request(const QString& fileName, std::optional<qint64> atUs) {
        const quint64 id = ++lastRequest;
        SoundRef sound;
        if (auto known = decoded.constFind(fileName); known != decoded.constEnd()) {
            sound = *known;
        } else {
            jobs.push_front({fileName, id});
            changed.notify_all();
        }
        requests.push_back({id, atUs, std::move(sound)});
        wakeOutput();
        return id;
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
            if (job.request != 0) {
                decodedLate.emplace_back(job.request, *known);
                wakeOutput();
            }
            continue;
        }
        lock.unlock();
        QString whyNot;
        std::optional<PcmSound> sound = loadSoundFile(job.fileName, &whyNot);
        lock.lock();
        SoundRef ref;
        if (sound) {
            // Failures are not remembered: a file copied into place later plays from then on.
            ref = std::make_shared<const PcmSound>(std::move(*sound));
            decoded.insert(job.fileName, ref);
            if (job.request == 0 && !connectionAsked) {
                connectionAsked = true;
                connectFor = ref;
                wakeOutput();
            }
        } else {
            if (!reported.contains(whyNot)) {
                reported.insert(whyNot);
                std::fprintf(stderr, "sound: cannot play %s; the alert tone sounds instead\n",
                             qPrintable(whyNot));
            }
            ref = alertToneRef();
        }
        if (job.request != 0) {
            decodedLate.emplace_back(job.request, ref);
            wakeOutput();
        }
    }
}

namespace {

// The output: one stream to the sound server, and the sounds asked for laid out on the
// monotonic clock. The stream runs without pre-buffering, so its read position moves on
// with the sound card's clock whether or not anything is written: a sample written at
// an absolute position is heard at the moment that position is played, and the part of
// a sound whose moment has passed is dropped. The output writes each sound at the
// position heard at its moment, up to kAheadUs ahead, and writes again what a change
// moved (a cut, a cue taken back).
class PulseOutput {
public:
    explicit PulseOutput(pa_mainloop* loop) : loop_(loop) {}
    ~PulseOutput() { disconnect(); }

    // A new request; its sound may come later.
    void add(const SoundPlayerState::Request& request) {
        entries_.push_back({request.id, request.atUs, std::nullopt, request.sound});
        wanted_ = true;
        if (request.sound) {
            formatFrom(*request.sound);
        }
    }
    void soundFor(quint64 id, const SoundRef& sound) {
        for (Entry& entry : entries_) {
            if (entry.id == id && !entry.sound) {
                entry.sound = sound;
                formatFrom(*sound);
            }
        }
    }
    void cancel(quint64 id) {
        const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                        [id](const Entry& e) { return e.id == id; });
        if (entry == entries_.end() || (entry->start && *entry->start <= playedTo())) {
            return;  // gone, or begun to sound
        }
        if (entry->start) {
            rewriteFrom(*entry->start);
        }
        entries_.erase(entry);
    }
    // Connects first, so that the first cue does not wait for it.
    void connectAhead(const PcmSound& sound) {
        formatFrom(sound);
        wanted_ = true;
    }

    // Connects, writes what is due and returns how long the output may sleep (-1: until
    // woken).
    qint64 pump() {
        if (lost_) {  // not inside the server's callbacks
            disconnect();
        }
        if (!context_ && wanted_ && format_) {
            connect();
        }
        if (!ready()) {
            return -1;  // woken by the server's answers
        }
        const qint64 nowUs = monotonicUs();
        if (!timingAsked_ && nowUs - timingAt_ >= kTimingUs) {
            askTiming();
        }
        if (!mapping_) {
            return -1;
        }
        place(nowUs);
        write(nowUs);
        dropFinished();
        // Idle, only the timing to keep up to date.
        return entries_.empty() && writtenTo_ >= writtenEnd_ ? kTimingUs : kTopUpUs;
    }

    // The server went away: what it held is lost, the next request connects again.
    void disconnect() {
        if (stream_) {
            pa_stream_set_state_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
        if (context_) {
            pa_context_set_state_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
        lost_ = false;
        mapping_.reset();
        streamStartsUs_.clear();
        timingAsked_ = false;
        timingAt_ = 0;
        writtenTo_ = 0;
        writtenEnd_ = 0;
        entries_.clear();
        wanted_ = false;
    }

private:
    struct Entry {
        quint64 id;
        std::optional<qint64> atUs;
        std::optional<int64_t> start;  // its position in the stream, once placed
        SoundRef sound;                // in the stream's format once placed
    };
    // Where the stream's positions are heard: position `index` at atUs.
    struct Mapping {
        int64_t index;
        qint64 atUs;
    };
    // The last timing answers, each as the moment the stream's start is heard: one
    // answer can be some ms off (the server reads its position and its sink's latency
    // at two instants), the median of a few is not.
    static constexpr size_t kTimingAnswers = 7;

    bool ready() const { return stream_ && pa_stream_get_state(stream_) == PA_STREAM_READY; }

    void formatFrom(const PcmSound& sound) {
        if (!format_) {
            format_ = pa_sample_spec{PA_SAMPLE_S16NE, uint32_t(sound.sampleRate),
                                     uint8_t(sound.channelCount)};
        }
    }

    int64_t frameBytes() const { return int64_t(pa_frame_size(&*format_)); }
    // The stream's position heard at the moment, to the frame.
    int64_t positionAt(qint64 atUs) const {
        const int64_t bytes = int64_t(pa_usec_to_bytes(
            pa_usec_t(std::abs(atUs - mapping_->atUs)), &*format_));
        return mapping_->index + (atUs >= mapping_->atUs ? bytes : -bytes);
    }
    int64_t playedTo() const { return mapping_ ? positionAt(monotonicUs()) : 0; }

    void connect() {
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Veltaro");
        pa_context_set_state_callback(context_, &PulseOutput::onContextState, this);
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
            reportUnreachable(pa_context_errno(context_));
            disconnect();
        }
    }

    static void onContextState(pa_context* context, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        switch (pa_context_get_state(context)) {
            case PA_CONTEXT_READY:
                output->openStream();
                break;
            case PA_CONTEXT_FAILED:
            case PA_CONTEXT_TERMINATED:
                output->reportUnreachable(pa_context_errno(context));
                output->lost_ = true;
                break;
            default:
                break;
        }
    }

    void openStream() {
        const uint32_t bufferBytes = uint32_t(pa_usec_to_bytes(kStreamBufferMs * 1000, &*format_));
        // No pre-buffering: the stream plays from the start and never stops on its own.
        const pa_buffer_attr attributes{uint32_t(-1), bufferBytes, 0, uint32_t(-1), uint32_t(-1)};
        stream_ = pa_stream_new(context_, "cue", &*format_, nullptr);
        if (!stream_) {
            reportUnreachable(pa_context_errno(context_));
            return;
        }
        pa_stream_set_state_callback(stream_, &PulseOutput::onStreamState, this);
        if (pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0) {
            reportUnreachable(pa_context_errno(context_));
        }
    }

    static void onStreamState(pa_stream* stream, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                output->serverWasAway_ = false;
                output->askTiming();
                break;
            case PA_STREAM_FAILED:
            case PA_STREAM_TERMINATED:
                output->reportUnreachable(pa_context_errno(output->context_));
                output->lost_ = true;
                break;
            default:
                break;
        }
    }

    void askTiming() {
        if (pa_operation* asked =
                pa_stream_update_timing_info(stream_, &PulseOutput::onTiming, this)) {
            timingAsked_ = true;
            pa_operation_unref(asked);
        }
    }

    // The position the server reads next was current at the info's time stamp (on the
    // wall clock), and is heard the sink's latency after that.
    static void onTiming(pa_stream* stream, int success, void* self) {
        auto* output = static_cast<PulseOutput*>(self);
        output->timingAsked_ = false;
        const pa_timing_info* info = success ? pa_stream_get_timing_info(stream) : nullptr;
        if (!info || info->read_index_corrupt) {
            return;
        }
        const qint64 nowUs = monotonicUs();
        timeval wallNow{};
        pa_gettimeofday(&wallNow);
        const qint64 ageUs = qint64(pa_timeval_diff(&wallNow, &info->timestamp)) *
                             (pa_timeval_cmp(&wallNow, &info->timestamp) >= 0 ? 1 : -1);
        const qint64 readHeardAtUs = nowUs - ageUs + qint64(info->sink_usec);
        const pa_sample_spec& format = *output->format_;
        const qint64 readUs = qint64(pa_bytes_to_usec(uint64_t(std::max<int64_t>(info->read_index, 0)), &format));
        std::deque<qint64>& starts = output->streamStartsUs_;
        starts.push_back(readHeardAtUs - readUs);
        if (starts.size() > kTimingAnswers) {
            starts.pop_front();
        }
        std::vector<qint64> sorted(starts.begin(), starts.end());
        std::nth_element(sorted.begin(), sorted.begin() + ptrdiff_t(sorted.size() / 2), sorted.end());
        output->mapping_ = Mapping{0, sorted[sorted.size() / 2]};
        output->timingAt_ = nowUs;
        if (starts.size() < kTimingAnswers) {
            output->askTiming();  // a few answers soon after connecting
        }
    }

    // Gives each sound its position: a cue at its moment's, one asked for now (or whose
    // moment has passed) the first the server has not read yet.
    void place(qint64 nowUs) {
        const pa_timing_info* info = pa_stream_get_timing_info(stream_);
        const qint64 sinkUs = info ? qint64(info->sink_usec) : 0;
        const int64_t earliest =
            roundedToFrame(positionAt(nowUs + sinkUs + kNowMarginUs));
        for (Entry& entry : entries_) {
            if (entry.start || !entry.sound) {
                continue;
            }
            entry.sound = convertedTo(entry.sound, *format_);
            const int64_t at =
                entry.atUs ? roundedToFrame(positionAt(*entry.atUs)) : earliest;
            entry.start = std::max(at, earliest);
            rewriteFrom(*entry.start);
        }
        // The sound that starts last is heard; on the same position, the one asked last.
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
            return a.start.value_or(INT64_MAX) < b.start.value_or(INT64_MAX);
        });
    }

    int64_t roundedToFrame(int64_t index) const {
        const int64_t frame = frameBytes();
        return (index >= 0 ? index : index - frame + 1) / frame * frame;
    }

    // What is written from this position on is to be written again.
    void rewriteFrom(int64_t index) { writtenTo_ = std::min(writtenTo_, index); }

    // Writes the sounds from where the written part ends (or the position being heard,
    // when that is further) to kAheadUs ahead, silence between them; stops where the
    // last sound ends unless silence has to replace what was written before.
    void write(qint64 nowUs) {
        const int64_t heard = positionAt(nowUs);
        const int64_t from = std::max(writtenTo_, roundedToFrame(heard));
        int64_t to = roundedToFrame(positionAt(nowUs + kAheadUs));
        int64_t lastEnd = writtenEnd_;
        for (const Entry& entry : entries_) {
            if (entry.start) {
                lastEnd = std::max(lastEnd, *entry.start + int64_t(entry.sound->samples.size()));
            }
        }
        to = std::min(to, lastEnd);
        if (to <= from) {
            writtenTo_ = std::max(writtenTo_, from);
            return;
        }
        QByteArray bytes(qsizetype(to - from), '\0');
        for (qsizetype i = 0; i < qsizetype(entries_.size()); ++i) {
            const Entry& entry = entries_[size_t(i)];
            if (!entry.start) {
                break;  // sorted: the rest are not placed yet
            }
            const int64_t begin = *entry.start;
            int64_t end = begin + int64_t(entry.sound->samples.size());
            if (i + 1 < qsizetype(entries_.size()) && entries_[size_t(i + 1)].start) {
                end = std::min(end, *entries_[size_t(i + 1)].start);  // cut by the next
            }
            const int64_t lo = std::max(begin, from);
            const int64_t hi = std::min(end, to);
            if (lo < hi) {
                std::memcpy(bytes.data() + (lo - from),
                            entry.sound->samples.constData() + (lo - begin), size_t(hi - lo));
            }
        }
        if (pa_stream_write(stream_, bytes.constData(), size_t(bytes.size()), nullptr, from,
                            PA_SEEK_ABSOLUTE) < 0) {
            reportUnreachable(pa_context_errno(context_));
            disconnect();
            return;
        }
        writtenTo_ = to;
        writtenEnd_ = std::max(writtenEnd_, to);
    }

    // The sounds heard to their end or cut by a later one that has begun.
    void dropFinished() {
        const int64_t heard = playedTo();
        std::erase_if(entries_, [&](const Entry& entry) {
            return entry.start && *entry.start + int64_t(entry.sound->samples.size()) <= heard;
        });
        while (entries_.size() > 1 && entries_[1].start && *entries_[1].start <= heard) {
            entries_.erase(entries_.begin());
        }
    }

    // Once per outage, not once per cue.
    void reportUnreachable(int error) {
        if (!serverWasAway_) {
            std::fprintf(stderr, "sound: the sound server is not reachable (%s)\n",
                         pa_strerror(error));
            serverWasAway_ = true;
        }
    }

    pa_mainloop* loop_;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::optional<pa_sample_spec> format_;  // the first sound's
    std::optional<Mapping> mapping_;
    std::deque<qint64> streamStartsUs_;
    bool timingAsked_ = false;
    qint64 timingAt_ = 0;
    int64_t writtenTo_ = 0;   // the written sounds are up to date up to here
    int64_t writtenEnd_ = 0;  // the end of what the server holds
    std::vector<Entry> entries_;  // by position once placed; those not placed at the end
    bool wanted_ = false;         // a sound was asked for since the connection was lost
    bool lost_ = false;           // the server went away; disconnected at the next pump
    bool serverWasAway_ = false;
};

}  // namespace

void SoundPlayerState::playRequests() {
    pa_mainloop* loop = pa_mainloop_new();
    {
        PulseOutput output(loop);
        std::unique_lock lock(mutex);
        outputLoop = loop;
        for (;;) {
            if (ending) {
                break;
            }
            const SoundRef first = std::exchange(connectFor, nullptr);
            std::vector<Request> taken = std::exchange(requests, {});
            std::vector<quint64> takenBack = std::exchange(cancelled, {});
            std::vector<std::pair<quint64, SoundRef>> late = std::exchange(decodedLate, {});
            lock.unlock();

            if (first) {
                output.connectAhead(*first);
            }
            for (const Request& request : taken) {
                output.add(request);
            }
            for (const auto& [id, sound] : late) {
                output.soundFor(id, sound);
            }
            for (const quint64 id : takenBack) {
                output.cancel(id);
            }
            const qint64 sleepUs = output.pump();
            // Woken by a request (pa_mainloop_wakeup), an answer of the server or the
            // time to top the stream up.
            if (pa_mainloop_prepare(loop, int(sleepUs)) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0) {
                lock.lock();
                break;
            }
            lock.lock();
        }
        outputLoop = nullptr;
    }
    pa_mainloop_free(loop);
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
    state_->wakeOutput();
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

void PulseSoundPlayer::preload(const QStringList& fileNames) {
    const std::lock_guard lock(state_->mutex);
    for (const QString& fileName : fileNames) {
        state_->jobs.push_back({fileName, 0});
    }
    state_->changed.notify_all();
}

void PulseSoundPlayer::play(const QString& fileName) {
    const std::lock_guard lock(state_->mutex);
    state_->request(fileName, std::nullopt);
}

SoundPlayer::CueId PulseSoundPlayer::playAt(const QString& fileName, quint32 atTick) {
    const std::lock_guard lock(state_->mutex);
    return state_->request(fileName, monotonicUsOfTick(atTick));
}

void PulseSoundPlayer::cancel(CueId cue) {
    const std::lock_guard lock(state_->mutex);
    state_->cancelled.push_back(cue);
    state_->wakeOutput();
}

}  // namespace platform
