// The score cards: the text of a card's QR code, which the console reads to jump to the
// card, written and read back for any group name, and nothing else taken for a card; the
// cards printed from the store the program running the day holds.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"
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

// The director prints the next round's cards while the timer has the store open: the
// tool reads it without its lock, and the timer goes on writing to it.
TEST(ScoreCards, ArePrintedFromTheStoreTheRunningProgramHolds) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const contest::CsvImport sample = contest::readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    ASSERT_TRUE(sample.ok()) << sample.message().toStdString();
    auto running = contest::ContestStore::create(dir.filePath(QStringLiteral("contest.veltaro")), *sample.contest);
    ASSERT_TRUE(running) << running.reason().toStdString();

    QProcess tool;
    tool.start(QStringLiteral(VELTARO_RESULTS_TOOL),
               {(*running)->path(), QStringLiteral("--cards"), dir.filePath(QStringLiteral("cards.pdf")),
                QStringLiteral("--round"), QStringLiteral("2")});
    ASSERT_TRUE(tool.waitForFinished(60'000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile(dir.filePath(QStringLiteral("cards.pdf"))).size() > 0);

    (*running)->recordProgress({2, QStringLiteral("A"), fai::PhaseKind::Preparation, 1000});
    EXPECT_TRUE((*running)->waitUntilWritten(20'000));
    EXPECT_TRUE((*running)->writeState().problem.isEmpty());
}

}  // namespace
}  // namespace veltaro::results
