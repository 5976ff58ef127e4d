// Every serial format byte for byte, for every phase and status of a round clock, in and
// outside a contest, with and without the time of day between rounds.
#include <gtest/gtest.h>

#include "veltaro/contest/Contest.h"
#include "veltaro/display/SerialFormats.h"

namespace veltaro::display {
namespace {

using fai::PhaseKind;
using fai::RoundStatus;

struct ClockCase {
    const char* name;
    GroupClock clock;
    // Classic, mmss, extended, extended with NF/TT; the Pandora line that follows the
    // extended line in the Pandora format.
    const char* classic;
    const char* minutesSeconds;
    const char* extended;
    const char* extendedTestNoFly;
    const char* pandora;
    QTime timeOfDay = {};  // as the publisher puts it on the state between rounds
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

GroupClock clock(RoundStatus status, std::optional<PhaseKind> phase, int secondsLeft,
                 const char* task = "A10", int attempt = 0, int roundNumber = 0,
                 const char* group = "") {
    GroupClock c;
    c.round.status = status;
    c.round.phase = phase;
    c.round.secondsLeft = secondsLeft;
    c.round.taskId = task;
    c.round.attempt = attempt;
    c.round.attempts = attempt > 0 ? 3 : 0;
    c.roundNumber = roundNumber;
    c.group = group;
    c.groupNumber = veltaro::contest::groupNumber(group, 0);
    return c;
}

GroupClock running(PhaseKind phase, int secondsLeft, const char* task = "A10", int attempt = 0) {
    return clock(RoundStatus::Running, phase, secondsLeft, task, attempt);
}

class SerialFormatBytes : public ::testing::TestWithParam<ClockCase> {};

TEST_P(SerialFormatBytes, AreTheFormatsOwn) {
    const ClockCase& c = GetParam();
    EXPECT_EQ(message(SerialFormat::Classic, c.clock, c.timeOfDay), QByteArray(c.classic));
    EXPECT_EQ(message(SerialFormat::MinutesSeconds, c.clock, c.timeOfDay),
              QByteArray(c.minutesSeconds));
    EXPECT_EQ(message(SerialFormat::Extended, c.clock, c.timeOfDay), QByteArray(c.extended));
    EXPECT_EQ(message(SerialFormat::ExtendedTestNoFly, c.clock, c.timeOfDay),
              QByteArray(c.extendedTestNoFly));
    EXPECT_EQ(message(SerialFormat::Pandora, c.clock, c.timeOfDay), QByteArray(c.extended));
    EXPECT_EQ(pandoraLine(c.clock), QByteArray(c.pandora));
}

INSTANTIATE_TEST_SUITE_P(
    EveryPhaseAndStatus, SerialFormatBytes,
    ::testing::Values(
        ClockCase{"Preparation", running(PhaseKind::Preparation, 245), "A0405\r", "0405\r",
                  "R00G00T0405PT\r", "R00G00T0405PT\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        ClockCase{"TestWindow", running(PhaseKind::TestWindow, 45), "A0045\r", "0045\r",
                  "R00G00T0045PT\r", "R00G00T0045TT\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        ClockCase{"NoFly", running(PhaseKind::NoFly, 60), "A0100\r", "0100\r", "R00G00T0100PT\r",
                  "R00G00T0100NF\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        ClockCase{"WorkingTime", running(PhaseKind::WorkingTime, 600), "A1000\r", "1000\r",
                  "R00G00T1000WT\r", "R00G00T1000WT\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        ClockCase{"AttemptPreparation", running(PhaseKind::AttemptPreparation, 59, "C3", 2),
                  "A0059\r", "0059\r", "R00G00T0059PT\r", "R00G00T0059PT\r",
                  "P|00|00|2|C(3) - All up, last down 3:00*3\r"},
        ClockCase{"Launch", running(PhaseKind::Launch, 3, "C3", 1), "A0003\r", "0003\r",
                  "R00G00T0003WT\r", "R00G00T0003WT\r", "P|00|00|1|C(3) - All up, last down 3:00*3\r"},
        ClockCase{"AttemptWindow", running(PhaseKind::AttemptWindow, 180, "C3", 3), "A0300\r",
                  "0300\r", "R00G00T0300WT\r", "R00G00T0300WT\r",
                  "P|00|00|3|C(3) - All up, last down 3:00*3\r"},
        ClockCase{"LandingWindow", running(PhaseKind::LandingWindow, 1), "A0001\r", "0001\r",
                  "R00G00T0001LT\r", "R00G00T0001LT\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        ClockCase{"Stopped", clock(RoundStatus::Stopped, PhaseKind::WorkingTime, 123), "A0203\r",
                  "0203\r", "R00G00T0203ST\r", "R00G00T0203ST\r",
                  "P|00|00|0|A(10) - Last flight 10:00\r"},
        // Between rounds without a time of day: the classic round's ready time, no task.
        ClockCase{"Idle", clock(RoundStatus::Idle, std::nullopt, 30, ""), "A0030\r", "0030\r",
                  "R00G00T0030ST\r", "R00G00T0030ST\r", "P|00|00|0|\r"},
        ClockCase{"Finished", clock(RoundStatus::Finished, std::nullopt, 0), "A0000\r", "0000\r",
                  "R00G00T0000ST\r", "R00G00T0000ST\r", "P|00|00|0|A(10) - Last flight 10:00\r"},
        // Between rounds with one: the extended lines show it, the classic and mmss formats
        // the ready time as ever.
        ClockCase{"IdleAtTimeOfDay", clock(RoundStatus::Idle, std::nullopt, 30, ""), "A0030\r",
                  "0030\r", "R00G00T0905DT\r", "R00G00T0905DT\r", "P|00|00|0|\r",
                  QTime(9, 5)},
        ClockCase{"IdleAtMidnight", clock(RoundStatus::Idle, std::nullopt, 30, ""), "A0030\r",
                  "0030\r", "R00G00T0000DT\r", "R00G00T0000DT\r", "P|00|00|0|\r",
                  QTime(0, 0)},
        ClockCase{"ContestGroupLandedAtTimeOfDay",
                  clock(RoundStatus::Finished, std::nullopt, 0, "B3", 0, 3, "B"), "A0000\r",
                  "0000\r", "R03G02T2359DT\r", "R03G02T2359DT\r", "P|03|02|0|B3\r",
                  QTime(23, 59)},
        // A stopped round keeps its time, a running one its phase, whatever the time of day.
        ClockCase{"StoppedAtTimeOfDay", clock(RoundStatus::Stopped, PhaseKind::WorkingTime, 123),
                  "A0203\r", "0203\r", "R00G00T0203ST\r", "R00G00T0203ST\r",
                  "P|00|00|0|A(10) - Last flight 10:00\r", QTime(14, 30)},
        ClockCase{"NoFlyAtTimeOfDay", running(PhaseKind::NoFly, 60), "A0100\r", "0100\r",
                  "R00G00T0100PT\r", "R00G00T0100NF\r", "P|00|00|0|A(10) - Last flight 10:00\r",
                  QTime(14, 30)},
        // A classic working time of an hour and more: the minutes and seconds, as ever.
        ClockCase{"OverAnHour", running(PhaseKind::WorkingTime, 3725, ""), "A0205\r", "0205\r",
                  "R00G00T0205WT\r", "R00G00T0205WT\r", "P|00|00|0|\r"},
        ClockCase{"ContestGroupByLetter",
                  clock(RoundStatus::Running, PhaseKind::WorkingTime, 599, "B3", 0, 3, "B"),
                  "A0959\r", "0959\r", "R03G02T0959WT\r", "R03G02T0959WT\r",
                  "P|03|02|0|B3\r"},
        ClockCase{"ContestGroupByNumber",
                  clock(RoundStatus::Running, PhaseKind::Preparation, 300, "A10", 0, 12, "7"),
                  "A0500\r", "0500\r", "R12G07T0500PT\r", "R12G07T0500PT\r",
                  "P|12|07|0|A(10) - Last flight 10:00\r"},
        // Two-digit fields hold at 99; a name that is no number or letter counts as 0;
        // nothing but letters and digits of a task outside the catalogue reaches the line.
        ClockCase{
            "FieldsHeldToTheirWidth",
            clock(RoundStatus::Running, PhaseKind::LandingWindow, 30, "A1|0\r\n", 0, 120, "Verdi"),
            "A0030\r", "0030\r", "R99G00T0030LT\r", "R99G00T0030LT\r",
            "P|99|00|0|A10\r"}),
    [](const auto& info) { return std::string(info.param.name); });

// The classic format sends what the display link has always sent for the same time,
// for every minute and second the display can show, in a round and between rounds.
TEST(ClassicSerialFormat, IsTheDisplayLinksSixBytes) {
    for (int seconds = 0; seconds < 3600; ++seconds) {
        const QString text = QString::asprintf("00.%02d.%02d", seconds / 60, seconds % 60);
        const QByteArray link = classicMessage([&text] { return text; });
        ASSERT_EQ(message(SerialFormat::Classic,
                          clock(RoundStatus::Running, PhaseKind::WorkingTime, seconds), QTime()),
                  link)
            << text.toStdString();
        ASSERT_EQ(message(SerialFormat::Classic, clock(RoundStatus::Idle, std::nullopt, seconds),
                          QTime(seconds / 60 % 24, seconds % 60)),
                  link)
            << text.toStdString();
    }
}

}  // namespace
}  // namespace veltaro::display
