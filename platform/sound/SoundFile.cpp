#include "platform/sound/SoundFile.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr int kMinSampleRate = 4000;
constexpr int kMaxSampleRate = 192000;
constexpr int kBytesPerSample = 2;

std::optional<PcmSound> refuse(QString* whyNot, const QString& reason) {
    if (whyNot) {
        *whyNot = reason;
    }
    return std::nullopt;
}

// libsndfile reads the file from memory through these, so that it never opens a path
// itself (the file was opened and checked with care) and never reads past what is there.
struct MemoryFile {
    const QByteArray& bytes;
    sf_count_t at = 0;
};

sf_count_t memoryLength(void* file) {
    return static_cast<MemoryFile*>(file)->bytes.size();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t base = whence == SEEK_CUR ? file->at
                            : whence == SEEK_END ? file->bytes.size()
                                                 : 0;
    const sf_count_t to = base + offset;
    if (to < 0 || to > file->bytes.size()) {
        return -1;
    }
    return file->at = to;
}

sf_count_t memoryRead(void* out, sf_count_t count, void* data) {
    auto* file = static_cast<MemoryFile*>(data);
    const sf_count_t taken = std::clamp<sf_count_t>(file->bytes.size() - file->at, 0, count);
    std::memcpy(out, file->bytes.constData() + file->at, size_t(taken));
    file->at += taken;
    return taken;
}

sf_count_t memoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t memoryTell(void* file) {
    return static_cast<MemoryFile*>(file)->at;
}

struct CloseSndFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

struct FileDescriptor {
    int fd;
    ~FileDescriptor() { ::close(fd); }
};

// Opens without waiting for a writer (a pipe) or a device, and keeps the descriptor only
// for a regular file of at most kMaxSoundFileBytes.
std::optional<QByteArray> readRegularFile(const QString& path, QString* whyNot) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refuse(whyNot, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    const FileDescriptor closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        refuse(whyNot, QString::fromLocal8Bit(std::strerror(errno)));
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        refuse(whyNot, QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    if (info.st_size > kMaxSoundFileBytes) {
        refuse(whyNot, QStringLiteral("larger than %1 MiB").arg(kMaxSoundFileBytes >> 20));
        return std::nullopt;
    }
    // Never more than the cap, even from a file that grows while it is read.
    QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            refuse(whyNot, QString::fromLocal8Bit(std::strerror(errno)));
            return std::nullopt;
        }
        if (n == 0) {
            break;  // shrank meanwhile: decode what there is
        }
        got += n;
    }
    bytes.truncate(got);
    return bytes;
}

}  // namespace

qint64 PcmSound::durationMs() const {
    const qint64 bytesPerSecond = qint64(sampleRate) * channelCount * kBytesPerSample;
    return bytesPerSecond > 0 ? samples.size() * 1000 / bytesPerSecond : 0;
}

std::optional<PcmSound> decodeSound(const QByteArray& bytes, QString* whyNot) {
    if (bytes.isEmpty()) {
        return refuse(whyNot, QStringLiteral("the file is empty"));
    }
    SF_VIRTUAL_IO io{memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    MemoryFile file{bytes};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, CloseSndFile> sound(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sound) {
        return refuse(whyNot, QString::fromUtf8(sf_strerror(nullptr)));
    }
    if (info.channels != 1 && info.channels != 2) {
        return refuse(whyNot, QStringLiteral("%1 channels are not supported").arg(info.channels));
    }
    if (info.samplerate < kMinSampleRate || info.samplerate > kMaxSampleRate) {
        return refuse(whyNot,
                      QStringLiteral("sample rate %1 Hz is not supported").arg(info.samplerate));
    }
    PcmSound pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channelCount = info.channels;
    const qsizetype frameBytes = qsizetype(info.channels) * kBytesPerSample;
    const qsizetype maxFrames = kMaxDecodedSoundBytes / frameBytes;
    // Read as floats, which libsndfile scales to full scale = 1 from any encoding, and
    // brought to 16 bits here: read as shorts, float files would come out near silent.
    // The header's frame count may be missing or wrong (a file cut short), so the reading
    // goes on until the decoder runs dry, one frame past the cap to see it overflow.
    constexpr qsizetype kBlockFrames = 16384;
    std::vector<float> block(size_t(kBlockFrames * info.channels));
    qsizetype frames = 0;
    for (;;) {
        const qsizetype want = std::min(kBlockFrames, maxFrames + 1 - frames);
        if (want <= 0) {
            break;
        }
        const qsizetype got = qsizetype(std::max<sf_count_t>(
            sf_readf_float(sound.get(), block.data(), sf_count_t(want)), 0));
        pcm.samples.resize((frames + got) * frameBytes);
        auto* out = reinterpret_cast<qint16*>(pcm.samples.data()) + frames * info.channels;
        for (qsizetype i = 0; i < got * info.channels; ++i) {
            out[i] = qint16(std::clamp(std::lround(block[size_t(i)] * 32768.0f), -32768L, 32767L));
        }
        frames += got;
        if (got < want) {
            break;
        }
    }
    if (frames > maxFrames) {
        return refuse(whyNot, QStringLiteral("longer than %1 s")
                                  .arg(maxFrames / info.samplerate));
    }
    pcm.samples.squeeze();
    if (pcm.samples.isEmpty()) {
        return refuse(whyNot, QStringLiteral("no samples"));
    }
    return pcm;
}

std::optional<PcmSound> loadSoundFile(const QString& path, QString* whyNot) {
    QString reason;
    std::optional<PcmSound> sound;
    if (const auto bytes = readRegularFile(path, &reason)) {
        sound = decodeSound(*bytes, &reason);
    }
    if (!sound) {
        return refuse(whyNot, QStringLiteral("%1: %2").arg(path, reason));
    }
    return sound;
}

}  // namespace platform
