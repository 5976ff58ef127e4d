/*
 * Checks that sound files in many encodings decode to 16-bit samples at their own rate and channel
 * count, and that what is not a usable sound is refused with a reason. Most checks are tables of
 * cases, each feeding one parameterised test. Encoded tones are written by sox or libsndfile and
 * read back from disk through loadSoundFile, while hand-built WAV bytes go to decodeSound straight
 * from memory. Tests that need files use a temporary folder of their own, so they share only
 * constant format and sample bytes. The last tests cover the built-in alert tone and the player
 * that logs requests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sound/PulseSoundPlayer.h"
#include "platform/sound/RecordingSoundPlayer.h"
#include "platform/sound/SoundFile.h"
#include "tests/platform/test_sound_files.h"
#include "tests/support/TestFiles.h"

namespace platform {
namespace {

using namespace testwav;

// The loudest sample, of the whole sound or from one sample to another.
qint16 peakOf(const PcmSound& sound, qsizetype from = 0, qsizetype to = -1) {
    const auto* samples = reinterpret_cast<const qint16*>(sound.samples.constData());
    // The bounds count 16-bit samples, not bytes or frames, hence the division by two; a negative
    // end means the whole sound.
    const auto count = to < 0 ? sound.samples.size() / 2 : to;
    qint16 peak = 0;
    for (qsizetype i = from; i < count; ++i) {
        peak = std::max<qint16>(peak, qint16(std::abs(samples[i])));
    }
    return peak;
}

// A 300 ms sine at 70 % of full scale, decoded whole: the file's rate and channels, its
// length, and scaled to 16 bits, not wrapped round or left at the source's scale. A lossy
// codec rings at the tone's abrupt start, so its level is read in the middle third.
enum class Coding { Exact, Lossy };
// The assertion returns from this helper only, so callers invoke it as their last step.
void expectToneDecoded(const QString& path, int rate, int channels, Coding coding = Coding::Exact) {
    QString why;
    const auto sound = loadSoundFile(path, &why);
    ASSERT_TRUE(sound.has_value()) << why.toStdString();
    EXPECT_EQ(sound->sampleRate, rate);
    EXPECT_EQ(sound->channelCount, channels);
    // ADPCM pads its last block.
    EXPECT_NEAR(sound->durationMs(), 300, 50);
    const qsizetype samples = sound->samples.size() / 2;
    const qint16 peak = coding == Coding::Exact ? peakOf(*sound)
                                                : peakOf(*sound, samples / 3, 2 * samples / 3);
    // The accepted peak is 22937 give or take 1638. A sound left at 8-bit scale would peak far
    // below that, and a clipped one would reach 32767.
    EXPECT_NEAR(peak, 0.7 * 32767, 0.05 * 32767);
}

// Files written by sox in each format; the name's ending is what sox writes unless the
// options say otherwise (-t), and the player reads the content, not the name.
struct EncodedCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters and
    // digits.
    const char* name;
    const char* suffix;
    QStringList soxOptions;
    int rate, channels;
};

// GoogleTest finds this by argument type and prints the case's name in failures; without it the
// struct would show as raw bytes. It has to stay in the namespace of the struct.
void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundFileDecodes : public testing::TestWithParam<EncodedCase> {};

TEST_P(SoundFileDecodes, AnyEncodingToFullLength16BitSamples) {
    // The reference stays valid for the whole test, since GoogleTest owns the parameter.
    const EncodedCase& c = GetParam();
    if (QStandardPaths::findExecutable("sox").isEmpty()) {
        GTEST_SKIP() << "sox not found";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.") + c.suffix);
    QProcess sox;
    // With no input file (-n), the options before the path describe the output. The effects after
    // it make 0.3 s of a 440 Hz sine and scale it to 0.7, the length and level that
    // expectToneDecoded looks for.
    sox.start("sox",
              QStringList{"-n", "-r", QString::number(c.rate), "-c", QString::number(c.channels)} +
                  c.soxOptions + QStringList{path, "synth", "0.3", "sine", "440", "vol", "0.7"});
    // Also false when sox could not be started, and the exit code means something only once the
    // process has ended.
    ASSERT_TRUE(sox.waitForFinished(20000));
    ASSERT_EQ(sox.exitCode(), 0) << sox.readAllStandardError().toStdString();
    expectToneDecoded(path, c.rate, c.channels);
}

// AiffNamedWav has AIFF content under a .wav name, so a loader that trusted the ending would fail
// it. Names and rates are independent of each other: each case states the rate and channels that
// sox is told to write and that the decoded sound must report. The function at the end supplies
// the readable test name in place of an index.
INSTANTIATE_TEST_SUITE_P(
    Encodings, SoundFileDecodes,
    testing::Values(EncodedCase{"Pcm16", "wav", {"-b", "16"}, 44100, 1},
                    EncodedCase{"Pcm8Stereo", "wav", {"-b", "8"}, 22050, 2},
                    EncodedCase{"Pcm24", "wav", {"-b", "24"}, 48000, 1},
                    EncodedCase{"Pcm32", "wav", {"-b", "32"}, 44100, 1},
                    EncodedCase{"Float32", "wav", {"-e", "floating-point", "-b", "32"}, 44100, 1},
                    EncodedCase{"MuLaw", "wav", {"-e", "u-law"}, 8000, 1},
                    EncodedCase{"ALaw", "wav", {"-e", "a-law"}, 8000, 1},
                    EncodedCase{"ImaAdpcm", "wav", {"-e", "ima-adpcm"}, 22050, 1},
                    EncodedCase{"MsAdpcm", "wav", {"-e", "ms-adpcm"}, 22050, 1},
                    EncodedCase{"Aiff", "aiff", {"-b", "16"}, 44100, 2},
                    EncodedCase{"AiffNamedWav", "wav", {"-t", "aiff", "-b", "16"}, 44100, 1},
                    EncodedCase{"Au", "au", {"-b", "16"}, 8000, 1},
                    EncodedCase{"Flac", "flac", {}, 44100, 2},
                    EncodedCase{"OggVorbis", "ogg", {}, 44100, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Opus, which Debian's sox cannot write: written through libsndfile's own encoder, at
// 48 kHz (the rate Opus codes at), under a name that does not say what it is.
TEST(SoundFile, DecodesOpus) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    // For writing, libsndfile needs rate, channels and format filled in before the file is opened.
    SF_INFO info{};
    info.samplerate = 48000;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // With no handle to ask, sf_strerror(nullptr) gives the reason of the failed open.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // 48000 * 3 / 10 is 14400 samples, which is 300 ms in mono.
    std::vector<short> tone(info.samplerate * 3 / 10);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        tone[i] = short(std::lround(0.7 * 32767 *
                                    std::sin(2 * std::numbers::pi * 440 * double(i) / info.samplerate)));
    }
    EXPECT_EQ(sf_writef_short(file, tone.data(), sf_count_t(tone.size())), sf_count_t(tone.size()));
    // Closing finishes the encoded stream, so it must come before the file is read back.
    ASSERT_EQ(sf_close(file), 0);
    // Lossy limits the level check to samples 4800 to 9600, clear of the abrupt start and end.
    expectToneDecoded(path, 48000, 1, Coding::Lossy);
}

QByteArray extensibleFmtBody(quint16 subFormat) {
    // The base is 16 bytes, and the extension adds its own size field and the 22 bytes that field
    // announces: 2 for the valid bits, 4 for the channel mask and 16 for the sub-format. The tag
    // says only that an extension follows; the real format code is the first two bytes of the
    // sub-format, so passing 1 means PCM.
    Fmt f;
    f.tag = 0xFFFE;
    return fmtBody(f) + u16(22) + u16(16) + u32(0x4) + u16(subFormat) +
           QByteArray::fromHex("000000001000800000aa00389b71");
}

const QByteArray kSamples(400, '\x10');  // 200 frames of 16-bit mono
// The defaults of Fmt: PCM, 44100 Hz, mono, 16 bits. Cases built on it therefore expect 44100 and
// 1.
const QByteArray kGoodFmt = chunk("fmt ", fmtBody({}));

// Headers as editors and careless writers leave them: played for what they hold.
struct HeaderCase {
    const char* name;
    QByteArray bytes;
    int rate, channels;
    qsizetype sampleBytes;  // decoded, at 16 bits
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundHeaderAccepted : public testing::TestWithParam<HeaderCase> {};

TEST_P(SoundHeaderAccepted, DecodesFormatAndSamples) {
    const HeaderCase& c = GetParam();
    QString why;
    const auto sound = decodeSound(c.bytes, &why);
    ASSERT_TRUE(sound.has_value()) << why.toStdString();
    EXPECT_EQ(sound->sampleRate, c.rate);
    EXPECT_EQ(sound->channelCount, c.channels);
    EXPECT_EQ(sound->samples.size(), c.sampleBytes);
}

// The expected sizes follow from the 400 bytes of kSamples. Read as 8-bit they are 400 samples,
// which take 800 bytes at 16 bits. One byte more in 16-bit mono is half a frame and is dropped,
// leaving 400, but in 8-bit it is a whole sample: 401 samples give 802 bytes, and the padding byte
// after them must not be counted. CutShort loses its last 100 bytes and plays the 300 left. A
// declared size beyond the end, 500 or the largest 32-bit value, is cut to the 400 bytes present.
INSTANTIATE_TEST_SUITE_P(
    Headers, SoundHeaderAccepted,
    testing::Values(
        HeaderCase{"Mono16bit44k", riff(kGoodFmt + chunk("data", kSamples)), 44100, 1, 400},
        HeaderCase{"Stereo8bit22k",
                   riff(chunk("fmt ", fmtBody({.channels = 2, .rate = 22050, .bits = 8})) +
                        chunk("data", kSamples)),
                   22050, 2, 800},
        HeaderCase{
            "Stereo16bit48k",
            riff(chunk("fmt ", fmtBody({.channels = 2, .rate = 48000})) + chunk("data", kSamples)),
            48000, 2, 400},
        HeaderCase{"ExtensiblePcm",
                   riff(chunk("fmt ", extensibleFmtBody(1)) + chunk("data", kSamples)), 44100, 1,
                   400},
        // Written by a tool that streams and never fixes the size up.
        HeaderCase{"UnsetDataSizeTakesTheRest",
                   riff(kGoodFmt + chunk("data", kSamples, 0xFFFFFFFFu)), 44100, 1, 400},
        HeaderCase{"DropsHalfFrameAtTheEnd", riff(kGoodFmt + chunk("data", kSamples + "\x01")),
                   44100, 1, 400},
        HeaderCase{"CutShort", riff(kGoodFmt + chunk("data", kSamples)).chopped(100), 44100, 1,
                   300},
        HeaderCase{"DataSizeBeyondTheEnd",
                   riff(kGoodFmt + chunk("data", kSamples, quint32(kSamples.size() + 100))), 44100,
                   1, 400},
        HeaderCase{"OddSizedChunkPadded",
                   riff(kGoodFmt + chunk("LIST", "INFOabc") + chunk("data", kSamples)), 44100, 1,
                   400},
        HeaderCase{"OddSizedDataChunkThenMore",
                   riff(chunk("fmt ", fmtBody({.bits = 8})) + chunk("data", kSamples + "\x80") +
                        chunk("LIST", "INFOabc")),
                   44100, 1, 802},
        // The 18-byte format chunk of many writers, its extension empty.
        HeaderCase{"FormatChunkWithEmptyExtension",
                   riff(chunk("fmt ", fmtBody({}) + u16(0)) + chunk("data", kSamples)), 44100, 1,
                   400}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    QByteArray bytes;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundHeaderRefused : public testing::TestWithParam<BadCase> {};

// Refusal needs both an empty result and a message, so a decoder that fails silently does not
// pass.
TEST_P(SoundHeaderRefused, WithAReason) {
    QString why;
    EXPECT_FALSE(decodeSound(GetParam().bytes, &why).has_value());
    EXPECT_FALSE(why.isEmpty());
}

// The two short format chunks differ in what they declare: one honestly says 10 bytes, too few for
// the fields, the other promises 16 while the file ends after 6. SixChannels and ZeroRate are
// complete in structure and are refused for their values alone.
INSTANTIATE_TEST_SUITE_P(
    Headers, SoundHeaderRefused,
    testing::Values(
        BadCase{"Empty", {}}, BadCase{"Text", "this is not a sound, just some text\n"},
        BadCase{"TruncatedRiffHeader", "RIFF\x24\0\0\0WA"},
        BadCase{"RiffButNotWave", "RIFF" + u32(4) + "AVI " + kGoodFmt},
        BadCase{"HeaderOnly", riff({})}, BadCase{"NoFormatChunk", riff(chunk("data", kSamples))},
        BadCase{"NoDataChunk", riff(kGoodFmt)},
        BadCase{"TruncatedFormatChunk", riff(chunk("fmt ", fmtBody({}).left(10)))},
        BadCase{"FormatChunkCutByEndOfFile", riff("fmt " + u32(16) + fmtBody({}).left(6))},
        BadCase{"NoSamples", riff(kGoodFmt + chunk("data", {}))},
        BadCase{"SixChannels",
                riff(chunk("fmt ", fmtBody({.channels = 6})) + chunk("data", kSamples))},
        BadCase{"ZeroRate", riff(chunk("fmt ", fmtBody({.rate = 0})) + chunk("data", kSamples))}),
    [](const auto& info) { return std::string(info.param.name); });

// Entries of the sound folder that are not sounds. Each is refused, naming the file,
// without blocking and without reading more than the size cap.
struct RefusedCase {
    const char* name;
    // Puts the entry at the path the test then loads, or nothing for Missing. An assertion that
    // fails in here leaves only this function, and the test goes on to load whatever is there.
    std::function<void(const QString& path)> make;
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundFileRefuses : public testing::TestWithParam<RefusedCase> {};

TEST_P(SoundFileRefuses, NamingTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("cue.wav");
    GetParam().make(path);
    QString why;
    EXPECT_FALSE(loadSoundFile(path, &why).has_value());
    EXPECT_TRUE(why.startsWith(path + ": ")) << why.toStdString();
    // The 2 is the length of the colon and space, so something must follow the prefix.
    EXPECT_GT(why.size(), path.size() + 2) << "no reason given";
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SoundFileRefuses,
    testing::Values(
        RefusedCase{"Missing", [](const QString&) {}},
        RefusedCase{"Empty", [](const QString& p) { writeTestFile(p, {}); }},
        RefusedCase{"Text", [](const QString& p) { writeTestFile(p, "this is not a sound\n"); }},
        RefusedCase{"Directory", [](const QString& p) { ASSERT_TRUE(QDir().mkdir(p)); }},
        // Would read until the memory runs out.
        RefusedCase{"LinkToDevZero",
                    [](const QString& p) { ASSERT_TRUE(QFile::link("/dev/zero", p)); }},
        // Would block the reader until someone writes to it.
        RefusedCase{"Fifo",
                    [](const QString& p) {
                        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
                    }},
        RefusedCase{"LinkToFifo",
                    [](const QString& p) {
                        // The pipe lies beside the link, so it is found out only by looking at the
                        // link's target and not at the link itself.
                        const QString fifo = p + ".fifo";
                        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
                        ASSERT_TRUE(QFile::link(fifo, p));
                    }},
        // Sparse: refused by its size, before a byte of it is read.
        RefusedCase{"LargerThanTheCap",
                    [](const QString& p) {
                        QFile file(p);
                        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                        // A valid WAV start, so that the size is the only ground for refusal.
                        file.write(toneWav(440, 10));
                        // One byte over the cap, to catch a limit that is off by more than that.
                        // Growing the file adds a hole, not written data.
                        ASSERT_TRUE(file.resize(kMaxSoundFileBytes + 1));
                    }},
        // Small on disk, more than the cap decoded: 200 s of silence, run-length coded.
        RefusedCase{"LongerThanTheCapDecoded",
                    [](const QString& p) {
                        QProcess sox;
                        // The null input is endless, so trim ends it at 200 s; at 44100 Hz in
                        // 16-bit mono that decodes to 17,640,000 bytes. The -t flac is needed
                        // because the path ends in .wav.
                        sox.start("sox", {"-n", "-r", "44100", "-c", "1", "-t", "flac", p, "trim",
                                          "0", "200"});
                        ASSERT_TRUE(sox.waitForFinished(60000));
                        ASSERT_EQ(sox.exitCode(), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused links: a link is judged by what it leads to, not refused for
// being one.
TEST(SoundFile, ALinkToASoundIsPlayed) {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("real.wav"), toneWav(440, 100));
    ASSERT_TRUE(QFile::link(dir.filePath("real.wav"), dir.filePath("cue.wav")));
    QString why;
    EXPECT_TRUE(loadSoundFile(dir.filePath("cue.wav"), &why).has_value()) << why.toStdString();
}

TEST(SoundFile, AlertToneIsAShortAudibleSound) {
    // The peak must pass 10000 of 32767 to count as audible, while the first sample must stay
    // under 100, near silence.
    const PcmSound& tone = PulseSoundPlayer::alertTone();
    EXPECT_GT(tone.durationMs(), 100);
    EXPECT_LT(tone.durationMs(), 1000);
    EXPECT_GT(peakOf(tone), 10000);
    // Faded in, so the first sample does not click.
    const auto* samples = reinterpret_cast<const qint16*>(tone.samples.constData());
    EXPECT_LT(std::abs(samples[0]), 100);
}

TEST(RecordingSoundPlayer, LogsEachRequestWithTimeAndWhetherTheAlertWouldSound) {
    QTemporaryDir dir;
    const QString good = dir.filePath("5.wav");
    const QString corrupt = dir.filePath("4.wav");
    const QString missing = dir.filePath("3.wav");
    writeTestFile(good, riff(kGoodFmt + chunk("data", kSamples)));
    writeTestFile(corrupt, "RIFF");

    qint64 now = 100;
    // The clock captures the variable by reference, so each later change to it sets the time of
    // the requests that follow.
    RecordingSoundPlayer player([&now] { return now; });
    player.play(good);
    now = 250;
    player.play(corrupt);
    player.play(missing);

    // The flag is true where the file could not be played: the corrupt one holds just four bytes
    // and the missing one is never written. Order matters, as the two requests at 250 share their
    // time.
    const QList<RecordingSoundPlayer::Request> expected = {
        {100, good, false}, {250, corrupt, true}, {250, missing, true}};
    EXPECT_EQ(player.requests(), expected);
    player.clear();
    EXPECT_TRUE(player.requests().isEmpty());
}

}  // namespace
}  // namespace platform
