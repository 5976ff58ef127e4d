// The live page's results as a page receives them: the ranking of the contest in a store
// the server follows, sent anew as each group's scores complete, whoever enters them
// through the store, and nothing of a group half entered.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWebSocket>
#include <memory>

#include "platform/time/SimulatedRuntime.h"
#include "tests/live/ResultsContest.h"
#include "tests/support/EventWait.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveDisplayServer.h"
#include "veltaro/live/LiveResultsJson.h"

namespace veltaro::live {
namespace {

using testing::flightOf;
using veltaro::testing::runEventsUntil;

class LiveResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("day.veltaro")),
                                                     testing::resultsContest());
        ASSERT_TRUE(created) << created.reason().toStdString();
        store = *created;
        server = std::make_unique<LiveDisplayServer>(feed, runtime);
        const platform::Result<quint16> served = server->start(0);
        ASSERT_TRUE(served.ok());
        port = *served;
        QObject::connect(&page, &QWebSocket::textMessageReceived, [this](const QString& message) {
            const QJsonObject object = QJsonDocument::fromJson(message.toUtf8()).object();
            if (object.contains(QStringLiteral("results"))) {
                results.append(object.value(QStringLiteral("results")));
            }
        });
    }

    void openPage() {
        page.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(port)));
        ASSERT_TRUE(runEventsUntil([&] { return page.state() == QAbstractSocket::ConnectedState; }));
    }

    void save(int round, const char* group, const scoring::PilotEntry& entry) {
        ASSERT_TRUE(store->saveEntry(round, QString::fromLatin1(group), entry, QStringLiteral("CD"), 1000));
    }

    // The latest results' row of the pilot named, in the ranking at `ranking`.
    QJsonObject rowOf(const QString& pilot, int ranking = 0) const {
        const QJsonArray rows = results.last()
                                    .toObject()
                                    .value(QStringLiteral("rankings"))
                                    .toArray()
                                    .at(ranking)
                                    .toObject()
                                    .value(QStringLiteral("rows"))
                                    .toArray();
        for (const QJsonValue& row : rows) {
            if (row.toObject().value(QStringLiteral("pilot")).toString() == pilot) {
                return row.toObject();
            }
        }
        return {};
    }
    bool anyRankings() const {
        return !results.isEmpty() &&
               !results.last().toObject().value(QStringLiteral("rankings")).toArray().isEmpty();
    }

    QTemporaryDir dir;
    platform::SimulatedRuntime runtime;
    display::DisplayFeed feed;
    std::shared_ptr<contest::ContestStore> store;
    std::unique_ptr<LiveDisplayServer> server;
    quint16 port = 0;
    QWebSocket page;
    QList<QJsonValue> results;
};

const QString kAnna = QStringLiteral("Anna <b>Rossi</b>");
const QString kScript = QStringLiteral("<script>document.title='x'</script>");
const QString kCarla = QStringLiteral("Carla Neri");

TEST_F(LiveResultsTest, AGroupShowsOnceEveryScoreOfItIsInAndAHalfEnteredOneShowsNothing) {
    server->showResultsOf(store);
    openPage();
    // A page connecting is told of the contest, with nothing to rank yet.
    ASSERT_TRUE(runEventsUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results.last().toObject().value(QStringLiteral("contest")).toString(),
              QStringLiteral("Coppa <i>Prealpi</i>"));
    EXPECT_FALSE(anyRankings());

    // Group B half entered (its one pilot with a penalty), group A whole.
    save(1, "B", flightOf(3, 200, true));
    save(1, "A", flightOf(1, 300));
    save(1, "A", flightOf(2, 150));
    ASSERT_TRUE(runEventsUntil([&] { return anyRankings(); }));
    EXPECT_EQ(rowOf(kAnna).value(QStringLiteral("points")).toArray().at(0).toString(), "1000.0");
    EXPECT_EQ(rowOf(kAnna).value(QStringLiteral("place")).toString(), "1");
    EXPECT_EQ(rowOf(kScript).value(QStringLiteral("points")).toArray().at(0).toString(), "500.0");
    // Nothing of group B yet: neither points nor the penalty.
    EXPECT_EQ(rowOf(kCarla).value(QStringLiteral("points")).toArray().at(0).toString(), "");
    EXPECT_EQ(rowOf(kCarla).value(QStringLiteral("penalties")).toInt(), 0);
    EXPECT_EQ(rowOf(kCarla).value(QStringLiteral("total")).toString(), "0.0");

    save(1, "B", flightOf(4, 100));
    ASSERT_TRUE(runEventsUntil([&] {
        return !rowOf(kCarla).value(QStringLiteral("points")).toArray().at(0).toString().isEmpty();
    }));
    const QJsonObject carla = rowOf(kCarla);
    EXPECT_EQ(carla.value(QStringLiteral("points")).toArray().at(0).toString(), "1000.0");
    EXPECT_EQ(carla.value(QStringLiteral("penalty")).toArray().at(0).toInt(), 100);
    EXPECT_EQ(carla.value(QStringLiteral("penalties")).toInt(), 100);
    EXPECT_EQ(carla.value(QStringLiteral("total")).toString(), "900.0");
    // Two classes: the contest's ranking, then each class's apart.
    const QJsonArray rankings = results.last().toObject().value(QStringLiteral("rankings")).toArray();
    ASSERT_EQ(rankings.size(), 3);
    QStringList classes;
    for (const QJsonValue& ranking : rankings) {
        classes.append(ranking.toObject().value(QStringLiteral("class")).toString());
        EXPECT_EQ(ranking.toObject().value(QStringLiteral("rows")).toArray().size(),
                  classes.last().isEmpty() ? 4 : 2);
    }
    EXPECT_EQ(classes, (QStringList{QString(), QStringLiteral("Senior"), QStringLiteral("Junior")}));
    // Two teams, as the console ranks them: each the sum of its best members' totals.
    const QJsonArray teams = results.last().toObject().value(QStringLiteral("teams")).toArray();
    ASSERT_EQ(teams.size(), 2);
    const QJsonObject nord = teams.at(0).toObject();
    EXPECT_EQ(nord.value(QStringLiteral("team")).toString(), QStringLiteral("Squadra <u>Nord</u>"));
    EXPECT_EQ(nord.value(QStringLiteral("place")).toInt(), 1);
    EXPECT_EQ(nord.value(QStringLiteral("members")).toArray(), (QJsonArray{kAnna, kCarla}));
    EXPECT_EQ(nord.value(QStringLiteral("total")).toString(), QStringLiteral("1900.0"));
    EXPECT_EQ(teams.at(1).toObject().value(QStringLiteral("total")).toString(), QStringLiteral("1000.0"));
}

// Six rounds flown: each pilot's lowest round is dropped and marked, its penalty kept.
TEST_F(LiveResultsTest, TheDroppedRoundIsMarkedOnceSixAreFlown) {
    // Entered before the page follows the store: what is there is sent at once.
    for (int round = 1; round <= 6; ++round) {
        save(round, "A", flightOf(1, round == 4 ? 150 : 300, round == 4));
        save(round, "A", flightOf(2, 200));
        save(round, "B", flightOf(3, 250));
        save(round, "B", flightOf(4, 250));
    }
    ASSERT_TRUE(store->waitUntilWritten(10'000));
    server->showResultsOf(store);
    openPage();
    ASSERT_TRUE(runEventsUntil([&] { return anyRankings(); }));
    const QJsonObject anna = rowOf(kAnna);
    EXPECT_EQ(anna.value(QStringLiteral("dropped")).toInt(), 3);
    EXPECT_EQ(anna.value(QStringLiteral("points")).toArray().at(3).toString(), "750.0");
    EXPECT_EQ(anna.value(QStringLiteral("penalties")).toInt(), 100);
    // Five rounds of 1000 less the penalty of the round dropped.
    EXPECT_EQ(anna.value(QStringLiteral("total")).toString(), "4900.0");
    // No contest followed: the pages are told there are no results.
    server->showResultsOf(nullptr);
    ASSERT_TRUE(runEventsUntil([&] { return results.last().isNull(); }));
}

// F3K.10.3: once the contest has fly-off rounds (task M) the page is sent the fly-off's
// ranking first, on its own rounds, and whether it decides: with 2 rounds the
// preliminary ranking stands, with 3 the fly-off decides places 1 and 2.
TEST(LiveResultsJson, TheFlyOffComesFirstOnItsOwnRoundsSayingWhetherItDecides) {
    for (const int flyOffRounds : {2, 3}) {
        SCOPED_TRACE(flyOffRounds);
        contest::ContestStore::Snapshot stored{testing::resultsContest(5), {}};
        for (int round = 1; round <= 5; ++round) {
            for (int pilot = 1; pilot <= 4; ++pilot) {
                stored.entries.append({{round, pilot <= 2 ? QStringLiteral("A") : QStringLiteral("B"), pilot},
                                       flightOf(pilot, 300 - 20 * pilot), {}, 0});
            }
        }
        for (int round = 6; round < 6 + flyOffRounds; ++round) {
            ASSERT_TRUE(stored.contest.addRound(QStringLiteral("M15")));
            ASSERT_TRUE(stored.contest.addGroup(round, {QStringLiteral("F"), {1, 3}}));
            stored.entries.append({{round, QStringLiteral("F"), 1}, flightOf(1, 100), {}, 0});
            stored.entries.append({{round, QStringLiteral("F"), 3}, flightOf(3, 150), {}, 0});
        }
        const QJsonObject sent =
            QJsonDocument::fromJson(liveResultsJson(stored)).object().value(QStringLiteral("results")).toObject();
        const QJsonObject flyOff = sent.value(QStringLiteral("flyOff")).toObject();
        EXPECT_EQ(flyOff.value(QStringLiteral("decides")).toBool(), flyOffRounds >= 3);
        EXPECT_EQ(flyOff.value(QStringLiteral("roundsFlown")).toInt(), flyOffRounds);
        EXPECT_EQ(flyOff.value(QStringLiteral("least")).toInt(), 3);
        EXPECT_EQ(flyOff.value(QStringLiteral("finalists")).toInt(), 2);
        const QJsonArray rankings = sent.value(QStringLiteral("rankings")).toArray();
        ASSERT_GE(rankings.size(), 2);
        const auto pilots = [](const QJsonObject& ranking) {
            QStringList names;
            for (const QJsonValue& row : ranking.value(QStringLiteral("rows")).toArray()) {
                names.append(row.toObject().value(QStringLiteral("pilot")).toString());
            }
            return names;
        };
        const QJsonObject first = rankings.at(0).toObject();
        EXPECT_TRUE(first.value(QStringLiteral("flyOff")).toBool());
        EXPECT_EQ(first.value(QStringLiteral("rounds")).toArray().size(), flyOffRounds);
        EXPECT_EQ(pilots(first), (QStringList{kCarla, kAnna}));
        EXPECT_EQ(first.value(QStringLiteral("rows")).toArray().at(0).toObject().value(QStringLiteral("total")).toString(),
                  QStringLiteral("%1.0").arg(1000 * flyOffRounds));
        // The preliminary ranking below it, on its own five rounds and in its own order.
        const QJsonObject preliminary = rankings.at(1).toObject();
        EXPECT_FALSE(preliminary.value(QStringLiteral("flyOff")).toBool());
        EXPECT_EQ(preliminary.value(QStringLiteral("rounds")).toArray().size(), 5);
        EXPECT_EQ(pilots(preliminary).mid(0, 2), (QStringList{kAnna, kCarla}));
        EXPECT_EQ(preliminary.value(QStringLiteral("rows")).toArray().at(0).toObject().value(QStringLiteral("total")).toString(),
                  QStringLiteral("5000.0"));
        // The Seniors (both finalists) in their final order, on the preliminary rounds, a
        // finalist's fly-off total beside once it decides.
        const QJsonObject seniors = rankings.at(2).toObject();
        ASSERT_EQ(seniors.value(QStringLiteral("class")).toString(), QStringLiteral("Senior"));
        const QJsonObject winner = seniors.value(QStringLiteral("rows")).toArray().at(0).toObject();
        EXPECT_EQ(winner.value(QStringLiteral("pilot")).toString(), flyOffRounds >= 3 ? kCarla : kAnna);
        EXPECT_EQ(winner.value(QStringLiteral("points")).toArray().size(), 5);
        EXPECT_EQ(winner.value(QStringLiteral("total")).toString(), QStringLiteral("5000.0"));
        EXPECT_EQ(winner.value(QStringLiteral("flyOffTotal")).toString(),
                  flyOffRounds >= 3 ? QStringLiteral("3000.0") : QString());
    }
}

}  // namespace
}  // namespace veltaro::live
