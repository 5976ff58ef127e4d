/*
 * Runs typed flight times through parseFlightTime and tenths through formatTenths, and compares
 * the results with tables and strings of expected values. A time that is refused must come back
 * with its reason, matched by a part of the Italian text.
 */
#include <gtest/gtest.h>

#include "veltaro/scoring/FlightTime.h"

namespace veltaro::scoring {
namespace {

struct Typed {
    const char* text;
    Tenths tenths;
};

// F3K.7: flight times are taken to a tenth of a second, truncated, never rounded.
TEST(FlightTime, EveryWayOfTypingATimeReadsToTheTenthCutNotRounded) {
    // A second dot turns the first into the minutes' separator: "1.23.4" is 1:23.4, while "1.2" is
    // 1.2 s. 15:00 is still accepted, and 15:00.1 is refused in the next test.
    const Typed cases[] = {
        {"83.4", 834},  {"1:23.4", 834}, {"1.23.4", 834}, {"83,4", 834},  {"1:23,4", 834},
        {"83.49", 834}, {"83.99", 839},  {"83", 830},     {"1:23", 830},  {" 0 ", 0},
        {"0.0", 0},     {"83.", 830},    {"15:00", 9000}, {"900", 9000},  {"1.2", 12},
    };
    for (const Typed& typed : cases) {
        const auto parsed = parseFlightTime(QString::fromUtf8(typed.text));
        ASSERT_TRUE(parsed.ok()) << typed.text << ": " << parsed.reason().toStdString();
        EXPECT_EQ(*parsed, typed.tenths) << typed.text;
    }
}

TEST(FlightTime, ABadEntryIsRefusedWithItsReason) {
    // Seconds of 60 or more are refused only after minutes: "1:75" fails, though "83" alone is
    // read.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"abc", "non è un tempo di volo"},  {"8a.4", "non è un tempo di volo"},
        {"99999", "più lungo di ogni tempo operativo"}, {"9999", "più lungo di ogni tempo operativo"},
        {"-5", "è negativo"},            {"-0:05", "è negativo"},
        {"1:75", "60 o più"},           {"", "nessun tempo di volo"},
        {"15:00.1", "più lungo di ogni tempo operativo"}, {"1:2:3", "non è un tempo di volo"},
        {"1e3", "non è un tempo di volo"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseFlightTime(QString::fromUtf8(c.text));
        ASSERT_FALSE(parsed.ok()) << c.text;
        EXPECT_TRUE(parsed.reason().contains(QString::fromUtf8(c.reason))) << c.text << ": " << parsed.reason().toStdString();
    }
}

TEST(FlightTime, TenthsAreWrittenAsSecondsWithTheirTenth) {
    EXPECT_EQ(formatTenths(834), QStringLiteral("83.4"));
    // A tenth of 0 is left off. In -1005 the sign is written once, before the seconds.
    EXPECT_EQ(formatTenths(3000), QStringLiteral("300"));
    EXPECT_EQ(formatTenths(0), QStringLiteral("0"));
    EXPECT_EQ(formatTenths(-1005), QStringLiteral("-100.5"));
}

}  // namespace
}  // namespace veltaro::scoring
