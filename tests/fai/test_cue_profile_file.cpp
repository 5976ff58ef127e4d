// A contest's cue profile read from its file: the standard one written out reads back
// as the standard profile, and a bad line refuses the whole file with its number.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "tests/support/TestFiles.h"
#include "veltaro/fai/CueProfileFile.h"

namespace veltaro::fai {
namespace {

// Checks how cue profiles are read, from a file with readCueProfile and from text with
// parseCueProfile. Both return a result that holds a profile or a reason, so ok() is settled
// before either is used. Accepted input is compared with profile values, while malformed lines go
// through a parameterised suite that looks at how the reason begins.
TEST(CueProfileFile, TheStandardProfileWrittenOutReadsBackAsTheStandardProfile) {
    const platform::Result<CueProfile> read = readCueProfile(FAI_STANDARD_CUE_PROFILE);
    ASSERT_TRUE(read.ok()) << read.reason().toStdString();
    // Compares whole profiles, so a change to the standard one in the code or in the file alone
    // fails here.
    EXPECT_TRUE(*read == CueProfile::standard());
}

TEST(CueProfileFile, AContestsChangesAreRead) {
    // Mixes forms the parser must accept: a comment line, spaces around key and value, a CRLF
    // ending among LF ones, and a key with nothing after its equals sign.
    const platform::Result<CueProfile> read = parseCueProfile(
        "# horns only, and a call at 45 s\n"
        "[working_time]\n"
        "  start = horn \n"
        "end = horn\r\n"
        "minutes_left = no\n"
        "calls = 45 seconds_45\n"
        "[landing_window]\n"
        "end =\n");
    ASSERT_TRUE(read.ok()) << read.reason().toStdString();
    const PhaseCues& working = read->cuesFor(PhaseKind::WorkingTime);
    EXPECT_EQ(working.atStart, "horn");
    EXPECT_EQ(working.atEnd, "horn");
    EXPECT_FALSE(working.minutesLeft);
    EXPECT_EQ(working.calls, (QList<TimedCall>{{45, "seconds_45"}}));
    EXPECT_TRUE(read->cuesFor(PhaseKind::LandingWindow) == PhaseCues{});
    EXPECT_TRUE(read->cuesFor(PhaseKind::TestWindow) == PhaseCues{})
        << "a kind not named is silent";
}

struct BadProfile {
    const char* name;
    const char* text;
    const char* line;  // the reason starts with it
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadProfile.
void PrintTo(const BadProfile& c, std::ostream* os) {
    *os << c.name;
}

class CueProfileFileRefuses : public testing::TestWithParam<BadProfile> {};

TEST_P(CueProfileFileRefuses, TheWholeFileNamingTheLine) {
    const platform::Result<CueProfile> read = parseCueProfile(GetParam().text);
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.reason().startsWith(GetParam().line)) << read.reason().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, CueProfileFileRefuses,
    testing::Values(
        BadProfile{"UnknownKind", "[working]\nstart = horn\n", "riga 1:"},
        BadProfile{"KindTwice", "[no_fly]\n[no_fly]\n", "riga 2:"},
        BadProfile{"KeyBeforeAnyKind", "start = horn\n", "riga 1:"},
        BadProfile{"NoEquals", "[no_fly]\nstart horn\n", "riga 2:"},
        BadProfile{"UnknownKey", "[no_fly]\nbegin = horn\n", "riga 2:"},
        BadProfile{"CueNameWithAPath", "[no_fly]\nstart = ../../etc/x\n", "riga 2:"},
        BadProfile{"CueNameWithCapitals", "[no_fly]\n\nstart = Horn\n", "riga 3:"},
        BadProfile{"MinutesLeftNotYesOrNo", "[working_time]\nminutes_left = true\n", "riga 2:"},
        BadProfile{"CallWithoutCue", "[working_time]\ncalls = 30\n", "riga 2:"},
        BadProfile{"CallAtZeroSeconds", "[working_time]\ncalls = 0 count_0\n", "riga 2:"},
        BadProfile{"CallNotANumber", "[working_time]\ncalls = x seconds_30\n", "riga 2:"},
        BadProfile{"CallCueWithASlash", "[working_time]\ncalls = 30 a/b\n", "riga 2:"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CueProfileFile, RefusesAMissingFileAndOneFarTooLarge) {
    QTemporaryDir dir;
    EXPECT_FALSE(readCueProfile(dir.filePath("none.ini")).ok());
    const QString large = dir.filePath("large.ini");
    // 1 << 20 is 1,048,576 bytes of '#', a single long comment line, so the refusal has to come
    // from the size and not the syntax.
    writeTestFile(large, QByteArray(1 << 20, '#'));
    EXPECT_FALSE(readCueProfile(large).ok());
}

}  // namespace
}  // namespace veltaro::fai
