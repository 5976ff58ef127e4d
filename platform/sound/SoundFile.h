#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// Decoded sound, ready to hand to an audio output as it is: interleaved signed 16-bit
// samples in the machine's byte order.
struct PcmSound {
    int sampleRate = 0;
    int channelCount = 0;
    QByteArray samples;

    qint64 durationMs() const;
};

// The most a sound file may hold, on disk and decoded: room for minutes of speech or
// beeps, and small enough that a voice pack held decoded stays well inside the program's
// memory. 16 MiB decoded is 95 s of 44.1 kHz stereo or 190 s of mono.
inline constexpr qint64 kMaxSoundFileBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxDecodedSoundBytes = 16 * 1024 * 1024;

// Decodes a whole sound file held in memory, in any format libsndfile reads (WAV of any
// sample format and its compressed variants, AIFF, AU, FLAC, Ogg Vorbis and Opus, ...),
// mono or stereo. Anything else (not a sound, no samples, more channels, longer than
// kMaxDecodedSoundBytes) is refused with the reason in *whyNot, so that no malformed
// file ever reaches the audio back end.
std::optional<PcmSound> decodeSound(const QByteArray& bytes, QString* whyNot = nullptr);

// Reads and decodes a sound file. Only a regular file is read (a symbolic link to one is
// fine), and only up to kMaxSoundFileBytes: a device, a pipe or anything larger is refused
// without reading it, so a stray entry in the sound folder can neither block the reader
// nor fill the memory. The reason names the file.
std::optional<PcmSound> loadSoundFile(const QString& path, QString* whyNot = nullptr);

}  // namespace platform
