// The console's ranking and its exports once the contest has fly-off rounds: the fly-off
// apart and first, saying whether it decides, and the preliminary ranking below it
// saying whether it stands (F3K.10.3), as the director reads them on the screen, in the
// HTML page, the PDF and the CSV.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "tests/support/TestFiles.h"
#include "veltaro/console/ElidedLabel.h"
#include "veltaro/console/ResultsPanel.h"
#include "veltaro/contest/ContestStore.h"

namespace {

using veltaro::console::ElidedLabel;
using veltaro::console::ResultsPanel;
using veltaro::contest::Contest;
using veltaro::contest::ContestStore;

// One flight of `seconds`.
veltaro::scoring::PilotEntry flight(int pilot, int seconds) {
    veltaro::scoring::PilotEntry entry;
    entry.pilot = pilot;
    entry.entry.flights = {veltaro::scoring::Flight{seconds * 10}};
    return entry;
}

// Column `header` of each row, top to bottom.
QStringList column(const QTableWidget& table, const QString& header) {
    QStringList cells;
    for (int c = 0; c < table.columnCount(); ++c) {
        if (table.horizontalHeaderItem(c)->text() == header) {
            for (int r = 0; r < table.rowCount(); ++r) {
                cells.append(table.item(r, c)->text());
            }
        }
    }
    return cells;
}

QStringList headers(const QTableWidget& table) {
    QStringList all;
    for (int c = 0; c < table.columnCount(); ++c) {
        all.append(table.horizontalHeaderItem(c)->text());
    }
    return all;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Four pilots over five rounds, in that order, 1 and 3 Seniors, 2 and 4 Juniors; pilots 1
// and 2 go to the fly-off (task M) and 2 wins each of its rounds. With 2 fly-off rounds the preliminary ranking stands;
// with 3 the fly-off decides places 1 and 2.
TEST(ResultsPanel, TheFlyOffIsReadApartAndFirstAndThePreliminaryRankingSaysWhetherItStands) {
    const struct {
        int flyOffRounds;
        const char* flyOffHeading;  // "" for none shown
        const char* rankingHeading;
        const char* htmlTitles;  // the ranking's tables, in order
        QStringList flyOffOrder;
        const char* csvFirstRow;
    } cases[] = {
        {0, "", "", "Ranking", {}, "1,,Anna Neri,"},
        {2, "FLY-OFF: 2 ROUND COMPLETI, NE SERVONO 3: NON DECIDE ANCORA",
         "CLASSIFICA PRELIMINARE: VALE COME CLASSIFICA DELLA GARA",
         "Fly-off: 2 of its rounds complete, at least 3 are needed; it does not decide yet|"
         "Preliminary ranking: it stands as the contest's ranking",
         {"2 Bruno Conti", "1 Anna Neri"}, "1,,Anna Neri,"},
        {3, "FLY-OFF: 3 ROUND COMPLETI, DECIDE I POSTI DA 1 A 2",
         "CLASSIFICA PRELIMINARE: DOPO I FINALISTI VALE IL SUO ORDINE",
         "Fly-off: 3 rounds complete; it decides places 1 to 2|"
         "Preliminary ranking: the places after the finalists in its order",
         {"2 Bruno Conti", "1 Anna Neri"}, "1,3000.0,,Bruno Conti,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flyOffRounds);
        QTemporaryDir folder;
        Contest contest(QStringLiteral("Coppa"));
        const char* names[] = {"Anna Neri", "Bruno Conti", "Carla Ferri", "Dario Gallo"};
        for (int number = 1; number <= 4; ++number) {
            veltaro::contest::Pilot pilot(number, QString::fromUtf8(names[number - 1]));
            pilot.pilotClass = number % 2 ? QStringLiteral("Senior") : QStringLiteral("Junior");
            ASSERT_TRUE(contest.addPilot(pilot));
        }
        const char* tasks[] = {"A10", "L10", "N10", "A7", "L7"};
        for (int round = 1; round <= 5 + c.flyOffRounds; ++round) {
            ASSERT_TRUE(contest.addRound(QString::fromLatin1(round <= 5 ? tasks[round - 1] : "M15")));
            ASSERT_TRUE(contest.addGroup(round, {QStringLiteral("A"), round <= 5 ? QList<int>{1, 2, 3, 4}
                                                                                  : QList<int>{1, 2}}));
        }
        auto created = ContestStore::create(folder.filePath(QStringLiteral("coppa.veltaro")), contest);
        ASSERT_TRUE(created) << created.reason().toStdString();
        const std::shared_ptr<ContestStore> store = *created;
        for (int round = 1; round <= 5 + c.flyOffRounds; ++round) {
            const QList<int> seconds = round <= 5 ? QList<int>{200, 180, 160, 140} : QList<int>{150, 170};
            for (int pilot = 1; pilot <= seconds.size(); ++pilot) {
                ASSERT_TRUE(store->saveEntry(round, QStringLiteral("A"), flight(pilot, seconds[pilot - 1]),
                                             QStringLiteral("CD"), 1000));
            }
        }
        ASSERT_TRUE(store->waitUntilWritten(10'000));

        ResultsPanel panel([&store] { return store; });
        panel.resize(1280, 720);
        panel.show();
        panel.refresh();
        QApplication::processEvents();
        const auto* flyOffHeading = panel.findChild<ElidedLabel*>(QStringLiteral("flyOffHeading"));
        const auto* rankingHeading = panel.findChild<ElidedLabel*>(QStringLiteral("rankingHeading"));
        const bool flyOff = c.flyOffRounds > 0;
        EXPECT_EQ(flyOffHeading->isVisible(), flyOff);
        EXPECT_EQ(panel.flyOff().isVisible(), flyOff);
        EXPECT_EQ(rankingHeading->isVisible(), flyOff);
        if (flyOff) {
            EXPECT_EQ(flyOffHeading->fullText(), QString::fromUtf8(c.flyOffHeading));
            EXPECT_EQ(rankingHeading->fullText(), QString::fromUtf8(c.rankingHeading));
            EXPECT_EQ(column(panel.flyOff(), QStringLiteral("PILOTA")), c.flyOffOrder);
            EXPECT_EQ(column(panel.flyOff(), QStringLiteral("POSTO")), (QStringList{"1", "2"}));
            // The fly-off's rounds alone, no drop: 2 wins each.
            EXPECT_EQ(column(panel.flyOff(), QStringLiteral("TOTALE")).first(),
                      QStringLiteral("%1.0").arg(1000 * c.flyOffRounds));
            EXPECT_EQ(headers(panel.flyOff()).filter(QStringLiteral("M15")).size(), c.flyOffRounds);
        }
        // The preliminary ranking keeps its own order, rounds and places.
        const QTableWidget& ranking = panel.ranking();
        EXPECT_EQ(column(ranking, QStringLiteral("PILOTA")),
                  (QStringList{"1 Anna Neri", "2 Bruno Conti", "3 Carla Ferri", "4 Dario Gallo"}));
        EXPECT_EQ(column(ranking, QStringLiteral("POSTO")), (QStringList{"1", "2", "3", "4"}));
        EXPECT_EQ(column(ranking, QStringLiteral("TOTALE")).first(), QStringLiteral("5000.0"));
        EXPECT_EQ(headers(ranking).filter(QStringLiteral("M15")).size(), 0) << "no fly-off round in it";
        // Each class in its final order with the preliminary totals; once the fly-off
        // decides, a finalist's fly-off total beside.
        const QTableWidget& classes = panel.classesAndTeams();
        EXPECT_EQ(column(classes, QStringLiteral("PILOTA / SQUADRA")),
                  (QStringList{"1 Anna Neri", "3 Carla Ferri", "2 Bruno Conti", "4 Dario Gallo"}));
        EXPECT_EQ(column(classes, QStringLiteral("TOTALE")).first(), QStringLiteral("5000.0"));
        EXPECT_EQ(column(classes, QStringLiteral("FLY-OFF")),
                  c.flyOffRounds >= 3 ? (QStringList{"2647.2", "", "3000.0", ""}) : QStringList());

        // The exports read the same: the page (and the PDF printed from it) in sections,
        // the CSV in the final order, the fly-off's totals beside its finalists.
        const std::optional<QString> html = panel.exportAs(ResultsPanel::Form::Html);
        ASSERT_TRUE(html);
        const QString page = QString::fromUtf8(contents(*html));
        QStringList titles;
        for (const QString& title : QString::fromUtf8(c.htmlTitles).split(u'|')) {
            titles.append(title);
            EXPECT_TRUE(page.contains(title.toHtmlEscaped())) << title.toStdString();
        }
        if (titles.size() == 2) {
            EXPECT_LT(page.indexOf(titles[0]), page.indexOf(titles[1].toHtmlEscaped()));
        }
        const std::optional<QString> pdf = panel.exportAs(ResultsPanel::Form::Pdf);
        ASSERT_TRUE(pdf);
        const QString printed = pdfText(QStringLiteral(VELTARO_PDFTOTEXT), *pdf).simplified();
        for (const QString& title : titles) {
            EXPECT_TRUE(printed.contains(title)) << title.toStdString() << " in " << printed.toStdString();
        }
        const std::optional<QString> csv = panel.exportAs(ResultsPanel::Form::Csv);
        ASSERT_TRUE(csv);
        EXPECT_TRUE(contents(*csv).split('\n').value(1).startsWith(c.csvFirstRow)) << contents(*csv).toStdString();
    }
}

}  // namespace
