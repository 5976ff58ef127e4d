/*
 * Text, size fields and samples are joined from the inside out: a format body or samples go into a
 * chunk, and the chunks into a RIFF wrapper. Sizes are computed unless a caller overrides one to
 * make a broken file.
 */
#pragma once

// Builds WAV files byte by byte, well formed or not, for the sound tests.

#include <QByteArray>
#include <QtEndian>
#include <cmath>
#include <numbers>

namespace platform::testwav {

inline QByteArray u16(quint16 v) {
    QByteArray b(2, 0);
    qToLittleEndian(v, b.data());
    return b;
}
inline QByteArray u32(quint32 v) {
    QByteArray b(4, 0);
    qToLittleEndian(v, b.data());
    return b;
}
// Padding follows the real body length, not the declared one: a 7-byte body gets a zero byte that
// its size field leaves out.
inline QByteArray chunk(const QByteArray& id, const QByteArray& body, quint32 declaredSize) {
    QByteArray c = id + u32(declaredSize) + body;
    if (body.size() % 2) {
        c += '\0';
    }
    return c;
}
inline QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    return chunk(id, body, quint32(body.size()));
}

struct Fmt {
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 44100;
    quint16 bits = 16;
    int blockAlignDelta = 0;
};

inline QByteArray fmtBody(const Fmt& f) {
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame.
    const quint16 align = quint16(f.channels * f.bits / 8 + f.blockAlignDelta);
    return u16(f.tag) + u16(f.channels) + u32(f.rate) + u32(f.rate * align) + u16(align) +
           u16(f.bits);
}

inline QByteArray riff(const QByteArray& chunks) {
    // The size counts WAVE and the chunks, not the 8 bytes before them.
    return "RIFF" + u32(4 + chunks.size()) + "WAVE" + chunks;
}

// A sine tone as 16-bit mono PCM.
inline QByteArray toneWav(double frequency, int ms, int rate = 44100) {
    const int frames = int(qint64(rate) * ms / 1000);  // a minute overflows int
    QByteArray pcm(frames * 2, 0);
    for (int i = 0; i < frames; ++i) {
        const double v = 0.7 * 32767 * std::sin(2 * std::numbers::pi * frequency * i / rate);
        qToLittleEndian<qint16>(qint16(std::lround(v)), pcm.data() + 2 * i);
    }
    return riff(chunk("fmt ", fmtBody({.rate = quint32(rate)})) + chunk("data", pcm));
}

}  // namespace platform::testwav
