// The text of a score card's QR code, which the console reads to jump to the card:
// written and read back for any group name, and nothing else taken for a card.
#include <gtest/gtest.h>

#include "veltaro/results/ScoreCards.h"

namespace veltaro::results {
namespace {

TEST(ScoreCardCode, IsWrittenShortAndReadBackForAnyGroupName) {
    const struct {
        CardId card;
        const char* code;
    } cases[] = {
        {{3, QStringLiteral("B"), 17}, "veltaro-card:R3:GB:P17"},
        {{99, QStringLiteral("Z"), 9999}, "veltaro-card:R99:GZ:P9999"},
        {{1, QStringLiteral("B 2"), 1}, "veltaro-card:R1:GB%202:P1"},
        {{2, QStringLiteral("A:1"), 5}, "veltaro-card:R2:GA%3A1:P5"},
        {{4, QStringLiteral("Già"), 8}, "veltaro-card:R4:GGi%C3%A0:P8"},
    };
    for (const auto& [card, code] : cases) {
        EXPECT_EQ(cardCode(card), QString::fromUtf8(code));
        EXPECT_EQ(parseCardCode(QString::fromUtf8(code)), card) << code;
    }
}

TEST(ScoreCardCode, AnythingButACardsCodeNamesNoCard) {
    for (const char* text : {"", "veltaro-card:", "veltaro-card:R3:GB", "veltaro-card:R0:GB:P17",
                             "veltaro-card:R100:GB:P17", "veltaro-card:R3:GB:P0", "veltaro-card:R3:GB:P10000",
                             "veltaro-card:R3:G:P17", "veltaro-card:R3:GB 2:P17", "veltaro-card:R3:G%2:P17",
                             "veltaro-card:R3:G%20:P17", "veltaro-card:R3:G%FF:P17", "VELTARO-CARD:R3:GB:P17",
                             "veltaro-card:R3:GB:P17\n", "http://192.168.1.10:8080/"}) {
        EXPECT_FALSE(parseCardCode(QString::fromUtf8(text))) << text;
    }
}

}  // namespace
}  // namespace veltaro::results
