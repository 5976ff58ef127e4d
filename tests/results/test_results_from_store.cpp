// veltaro-results reading a contest store: the same contest, its entries saved in a
// store and given in the vault's import form, ranks the same through the tool; and a
// fly-off round's results as the tool publishes them.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/VaultCsv.h"

namespace veltaro::results {
namespace {

// The tool's standard output for these arguments; a run that fails fails the test.
QByteArray resultsOf(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(VELTARO_RESULTS_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60'000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return tool.readAllStandardOutput();
}

TEST(ResultsFromStore, AContestRanksTheSameFromItsStoreAsFromTheVaultsImportForm) {
    QFile csv(QStringLiteral(SMALL_CONTEST_VAULT));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const VaultRead read = readVaultImport(csv.readAll());
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const ScoredContest& scored = *read.contest;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("prealpi.veltaro"));
    {
        auto store = contest::ContestStore::create(path, scored.contest);
        ASSERT_TRUE(store) << store.reason().toStdString();
        for (qsizetype r = 0; r < scored.entries.size(); ++r) {
            for (const contest::Group& group : scored.contest.rounds()[r].groups) {
                const QHash<int, scoring::PilotEntry> entries = scored.entries[r].value(group.name);
                for (const scoring::PilotEntry& entry : entries) {
                    ASSERT_TRUE((*store)->saveEntry(static_cast<int>(r) + 1, group.name, entry,
                                                    QStringLiteral("CD"), 1'000));
                }
            }
        }
        ASSERT_TRUE((*store)->waitUntilWritten(20'000));
        // Read while the program holds the store open.
        for (const char* form : {"--csv", "--json"}) {
            SCOPED_TRACE(form);
            const QByteArray fromVault = resultsOf({QStringLiteral(SMALL_CONTEST_VAULT), QLatin1String(form)});
            EXPECT_FALSE(fromVault.isEmpty());
            EXPECT_EQ(resultsOf({path, QLatin1String(form)}), fromVault);
        }
        const QByteArray round = resultsOf({path, QStringLiteral("--round"), QStringLiteral("4"), QStringLiteral("--csv")});
        EXPECT_EQ(round, resultsOf({QStringLiteral(SMALL_CONTEST_VAULT), QStringLiteral("--round"), QStringLiteral("4"),
                                    QStringLiteral("--csv")}));
    }
    // And once the program has closed it.
    EXPECT_EQ(resultsOf({path, QStringLiteral("--csv")}), resultsOf({QStringLiteral(SMALL_CONTEST_VAULT), QStringLiteral("--csv")}));
}

// A fly-off round's results are published group by group as any round's, before the
// fly-off has the three rounds that make it decide.
TEST(ResultsReport, AFlyOffRoundIsPublishedBeforeTheFlyOffDecides) {
    ScoredContest scored;
    for (int number = 1; number <= 3; ++number) {
        ASSERT_TRUE(scored.contest.addPilot({number, QStringLiteral("Pilota %1").arg(number)}));
    }
    for (int round = 1; round <= 7; ++round) {
        const bool flyOff = round > 5;
        ASSERT_TRUE(scored.contest.addRound(flyOff ? QStringLiteral("M15") : QStringLiteral("A10")));
        const QList<int> pilots = flyOff ? QList<int>{1, 2} : QList<int>{1, 2, 3};
        ASSERT_TRUE(scored.contest.addGroup(round, {flyOff ? QStringLiteral("F") : QStringLiteral("A"), pilots}));
        QHash<int, scoring::PilotEntry> entries;
        for (int pilot : pilots) {
            scoring::PilotEntry entry;
            entry.pilot = pilot;
            entry.entry.flights = {scoring::Flight{(100 + 10 * pilot) * 10}};
            entries.insert(pilot, entry);
        }
        scored.entries.append({{flyOff ? QStringLiteral("F") : QStringLiteral("A"), entries}});
    }
    const scoring::Results results = scoring::rankContest(scoresOf(scored));
    ASSERT_FALSE(results.flyOffDecides);
    const QString text = reportText({scored, results, 7});
    EXPECT_TRUE(text.contains(QStringLiteral("Round 7, task M15, group F"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("published once all are in"))) << text.toStdString();
    const QString json = QString::fromUtf8(reportJson({scored, results, 7}));
    EXPECT_TRUE(json.contains(QStringLiteral("\"published\": true"))) << json.toStdString();
}

}  // namespace
}  // namespace veltaro::results
