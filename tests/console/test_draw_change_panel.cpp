#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include "veltaro/console/DrawChangePanel.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/texts/ProgramLanguage.h"

namespace veltaro::console {
namespace {

using contest::Contest;

// Fifteen pilots, two rounds of three groups of five.
Contest fieldOfFifteen() {
    Contest contest(QStringLiteral("Coppa"));
    for (int n = 1; n <= 15; ++n) {
        EXPECT_TRUE(contest.addPilot({n, QStringLiteral("Pilota %1").arg(n)}));
    }
    for (int round = 1; round <= 2; ++round) {
        EXPECT_TRUE(contest.addRound(QStringLiteral("A10")));
        for (int g = 0; g < 3; ++g) {
            QList<int> pilots;
            for (int p = 0; p < 5; ++p) {
                pilots.append(round == 1 ? g * 5 + p + 1 : p * 3 + g + 1);
            }
            EXPECT_TRUE(contest.addGroup(round, {QString(QChar(u'A' + g)), pilots}));
        }
    }
    return contest;
}

// The panel speaks the program's language, and changes with it while open: its title, its
// kinds in their order (the keyboard picks them by place) with the one chosen kept, its
// captions and buttons.
TEST(DrawChangePanel, SpeaksTheProgramsLanguageAndChangesWithIt) {
    DrawChangePanel panel({});
    panel.choose(DrawChangePanel::Kind::Redraw);
    const auto shown = [&panel] {
        QStringList texts{panel.windowTitle()};
        const auto* kinds = panel.findChild<QComboBox*>();
        for (int i = 0; i < kinds->count(); ++i) {
            texts.append(kinds->itemText(i));
        }
        texts.append(kinds->currentText());
        for (const QLabel* label : panel.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                texts.append(label->text());
            }
        }
        for (const QAbstractButton* button : panel.findChildren<QAbstractButton*>()) {
            texts.append(button->text());
        }
        return texts;
    };
    const QStringList italian = shown();
    EXPECT_EQ(italian.mid(0, 10),
              (QStringList{"Modifiche del sorteggio durante la giornata", "Iscrizione tardiva", "Ritiro",
                           "Volo ripetuto", "Nuovo sorteggio dei round da volare", "Pronuncia",
                           "Importa piloti o gara", "Rinuncia di un sorteggiato al volo ripetuto",
                           "Fly-off dei primi della classifica", "Nuovo sorteggio dei round da volare"}));
    // As the event loop tells the open panel.
    ASSERT_TRUE(texts::useLanguage(fai::Language::English));
    QCoreApplication::sendPostedEvents();
    const QStringList english = shown();
    ASSERT_TRUE(texts::useLanguage(fai::Language::Italian));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(english.mid(0, 10),
              (QStringList{"Changes of the draw during the day", "Late entry", "Withdrawal", "Re-flight",
                           "New draw of the rounds still to fly", "Pronunciation", "Import pilots or a contest",
                           "A pilot drawn for a re-flight declines", "Fly-off of the top of the ranking",
                           "New draw of the rounds still to fly"}));
    for (const char* caption : {"Change", "Pilot", "Name or pronunciation", "Pilots of the re-flight",
                                "Largest group", "Reason", "File to import", "Finalists", "Fly-off tasks", "PREVIEW",
                                "APPLY"}) {
        EXPECT_TRUE(english.contains(QString::fromUtf8(caption))) << caption;
    }
    // Nothing left in Italian but the words both languages share.
    for (qsizetype i = 0; i < english.size(); ++i) {
        if (english[i] != QLatin1String("Round")) {
            EXPECT_NE(english[i], italian[i]) << english[i].toStdString();
        }
    }
    EXPECT_EQ(shown(), italian);
}

// The panel keeps a change with its audit row and tells the day; a change refused says
// the rule on the panel's line and leaves the store as it was.
TEST(DrawChangePanel, KeepsAChangeWithItsAuditRowAndShowsARefusalWithItsRule) {
    QTemporaryDir dir;
    auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("c.veltaro")), fieldOfFifteen());
    ASSERT_TRUE(created) << created.reason().toStdString();
    std::shared_ptr<contest::ContestStore> store = *created;
    int told = 0;
    int firstOpen = 1;  // round 1's A in the air
    DrawChangePanel panel({[&] { return store; }, [&] { return firstOpen; }, [&] { ++told; }, [] { return 50'000; }});

    panel.choose(DrawChangePanel::Kind::Reflight);
    panel.round().setValue(1);
    panel.group().setText(QStringLiteral("A"));
    panel.reflyers().setText(QStringLiteral("3"));
    panel.reason().setText(QStringLiteral("collisione in volo"));
    panel.apply();
    EXPECT_TRUE(panel.outcome().startsWith(QStringLiteral("Fatto: volo ripetuto"))) << panel.outcome().toStdString();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(store->contest().rounds()[0].groups[1].reflyers, QList<int>{3});
    const auto edits = store->drawEdits();
    ASSERT_TRUE(edits && edits->size() == 1);
    EXPECT_EQ(edits->front().atMs, 50'000);
    EXPECT_EQ(edits->front().why, QStringLiteral("collisione in volo"));

    // Group B has not flown: its re-flight is refused, and nothing changes.
    const Contest before = store->contest();
    panel.group().setText(QStringLiteral("B"));
    panel.reflyers().setText(QStringLiteral("6"));
    panel.apply();
    EXPECT_TRUE(panel.outcome().startsWith(QStringLiteral("Rifiutato: F3K.9.6"))) << panel.outcome().toStdString();
    EXPECT_EQ(store->contest(), before);
    EXPECT_EQ(store->drawEdits()->size(), 1);
    EXPECT_EQ(told, 1);

    // A pronunciation fixed: the draw stays, the name is spoken otherwise.
    panel.choose(DrawChangePanel::Kind::Pronunciation);
    panel.pilotNumber().setValue(7);
    panel.pilotName().setText(QStringLiteral("Pilòta sètte"));
    panel.apply();
    EXPECT_EQ(store->contest().pilot(7)->pronunciation, QStringLiteral("Pilòta sètte"));
    EXPECT_EQ(store->contest().rounds(), before.rounds());
    EXPECT_EQ(told, 2);
}

// A pilots' list imported from the console: the preview says what it brings and changes
// nothing; applied, the new pilot is a late entry kept with its audit row.
TEST(DrawChangePanel, PreviewsAnImportAndTakesItWhenApplied) {
    QTemporaryDir dir;
    auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("c.veltaro")), fieldOfFifteen());
    ASSERT_TRUE(created) << created.reason().toStdString();
    std::shared_ptr<contest::ContestStore> store = *created;
    const QString list = dir.filePath(QStringLiteral("piloti.csv"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("name;team\nPilota 2\nZeno;Italia\n");
    file.close();
    int told = 0;
    DrawChangePanel panel({[&] { return store; }, [] { return 1; }, [&] { ++told; }, [] { return 60'000; }});
    panel.choose(DrawChangePanel::Kind::Import);
    panel.importFile().setText(list);
    panel.preview();
    EXPECT_TRUE(panel.previewText().contains(QStringLiteral("già iscritto: 2 Pilota 2"))) << panel.previewText().toStdString();
    EXPECT_TRUE(panel.previewText().contains(QStringLiteral("Zeno"))) << panel.previewText().toStdString();
    EXPECT_EQ(store->contest().pilots().size(), 15);
    panel.apply();
    EXPECT_TRUE(panel.outcome().startsWith(QStringLiteral("Fatto: importati 1 piloti: Zeno"))) << panel.outcome().toStdString();
    ASSERT_NE(store->contest().pilot(16), nullptr);
    EXPECT_EQ(store->contest().pilot(16)->team, QStringLiteral("Italia"));
    EXPECT_EQ(store->drawEdits()->size(), 1);
    EXPECT_EQ(told, 1);

    panel.importFile().setText(dir.filePath(QStringLiteral("manca.csv")));
    panel.apply();
    EXPECT_TRUE(panel.outcome().startsWith(QStringLiteral("Rifiutato: "))) << panel.outcome().toStdString();
    EXPECT_EQ(told, 1);
}

// A re-flight of four topped up by a draw, its drawn pilot declining again and again from
// the panel: each audit row keeps the seed drawn with and who declined, the register shows
// the seeds, and nobody who declined is drawn for the group again, down to the last.
TEST(DrawChangePanel, RecordsEachTopUpsSeedAndNeverDrawsAgainAPilotWhoDeclined) {
    QTemporaryDir dir;
    Contest drawn = fieldOfFifteen();
    ASSERT_TRUE(drawn.setDrawRecord({QStringLiteral("42"), QStringLiteral("veltaro-draw 1"), QString()}));
    auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("c.veltaro")), drawn);
    ASSERT_TRUE(created) << created.reason().toStdString();
    std::shared_ptr<contest::ContestStore> store = *created;
    int told = 0;
    DrawChangePanel panel({[&] { return store; }, [] { return 3; }, [&] { ++told; }, [] { return 70'000; }});
    EXPECT_TRUE(panel.trailText().startsWith(QStringLiteral("Sorteggio: seme 42, veltaro-draw 1"))) << panel.trailText().toStdString();
    panel.choose(DrawChangePanel::Kind::Reflight);
    panel.round().setValue(1);
    panel.group().setText(QStringLiteral("A"));
    panel.reflyers().setText(QStringLiteral("1 2 3 4"));
    panel.apply();
    ASSERT_TRUE(panel.outcome().startsWith(QStringLiteral("Fatto: "))) << panel.outcome().toStdString();
    const auto reflight = [&] { return store->contest().rounds()[0].groups.last(); };
    ASSERT_EQ(reflight().name, QStringLiteral("AR"));
    ASSERT_EQ(reflight().pilots.size(), 5);
    const contest::RandomDraw topUp = store->drawEdits()->last().drawn;
    EXPECT_FALSE(topUp.seed.isEmpty());
    EXPECT_EQ(topUp.round, 1);
    EXPECT_EQ(topUp.group, QStringLiteral("AR"));
    EXPECT_TRUE(panel.trailText().contains(QStringLiteral("(seme %1)").arg(topUp.seed))) << panel.trailText().toStdString();

    panel.choose(DrawChangePanel::Kind::Declined);
    panel.round().setValue(1);
    panel.group().setText(QStringLiteral("AR"));
    QList<int> declined;
    // Ten pilots of B and C may top it up: each declines in turn.
    for (int turn = 0; turn < 10; ++turn) {
        SCOPED_TRACE(turn);
        const int declining = reflight().pilots.last();
        ASSERT_FALSE(declined.contains(declining));
        ASSERT_GT(declining, 5);
        panel.pilotNumber().setValue(declining);
        panel.apply();
        ASSERT_TRUE(panel.outcome().startsWith(QStringLiteral("Fatto: il pilota %1 rinuncia").arg(declining)))
            << panel.outcome().toStdString();
        declined.append(declining);
        const contest::RandomDraw again = store->drawEdits()->last().drawn;
        EXPECT_EQ(again.declined, QList<int>{declining});
        EXPECT_EQ(again.group, QStringLiteral("AR"));
        EXPECT_TRUE(panel.trailText().contains(QStringLiteral("(seme %1)").arg(again.seed)));
    }
    EXPECT_EQ(reflight().pilots, (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(store->drawEdits()->size(), 11);
    EXPECT_EQ(told, 11);
    // A re-flyer is not among those drawn.
    panel.pilotNumber().setValue(2);
    panel.apply();
    EXPECT_TRUE(panel.outcome().startsWith(QStringLiteral("Rifiutato: F3K.9.6"))) << panel.outcome().toStdString();
}

// The fly-off added from the panel: refused while the preliminary rounds miss scores, then,
// once they are committed, the first N of the ranking in one group of each task typed, kept
// with its audit row and taken by the day.
TEST(DrawChangePanel, AddsTheFlyOffOnceThePreliminaryRoundsAreScored) {
    Contest contest(QStringLiteral("Coppa"));
    for (int n = 1; n <= 6; ++n) {
        ASSERT_TRUE(contest.addPilot({n, QStringLiteral("Pilota %1").arg(n)}));
    }
    const QStringList tasks{"A10", "B10", "D10", "F10", "I10"};
    for (int round = 1; round <= tasks.size(); ++round) {
        ASSERT_TRUE(contest.addRound(tasks[round - 1]));
        ASSERT_TRUE(contest.addGroup(round, {QStringLiteral("A"), {1, 2, 3, 4, 5, 6}}));
    }
    QTemporaryDir dir;
    auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("c.veltaro")), contest);
    ASSERT_TRUE(created) << created.reason().toStdString();
    std::shared_ptr<contest::ContestStore> store = *created;
    int told = 0;
    DrawChangePanel panel({[&] { return store; }, [] { return 5; }, [&] { ++told; }, [] { return 70'000; }});
    panel.choose(DrawChangePanel::Kind::FlyOff);
    EXPECT_TRUE(panel.finalists().isEnabled());
    EXPECT_FALSE(panel.reflyers().isEnabled());
    EXPECT_FALSE(panel.pilotNumber().isEnabled());
    panel.finalists().setValue(3);
    panel.flyOffTasks().setText(QStringLiteral("A10 B10, M15"));
    panel.apply();
    EXPECT_EQ(panel.outcome(), QStringLiteral("Rifiutato: F3K.10.3: il fly-off viene dopo i round preliminari, e solo "
                                              "0 dei 5 hanno tutti i punteggi"));
    EXPECT_EQ(store->contest(), contest);

    // Pilot 6 best, 1 last.
    for (int round = 1; round <= tasks.size(); ++round) {
        for (int pilot = 1; pilot <= 6; ++pilot) {
            ASSERT_TRUE(store->saveEntry(round, QStringLiteral("A"), {pilot, {{scoring::Flight{(100 + pilot) * 10}}}, {}, {}},
                                         QStringLiteral("CD"), 1'000));
        }
    }
    ASSERT_TRUE(store->waitUntilWritten(20'000));
    panel.reason().setText(QStringLiteral("finale"));
    panel.apply();
    EXPECT_EQ(panel.outcome().section(u'\n', 0, 0),
              QStringLiteral("Fatto: fly-off dal round 6 (A10, B10, M15), un gruppo dei primi della classifica: 6, 5, 4"))
        << panel.outcome().toStdString();
    EXPECT_EQ(told, 1);
    ASSERT_EQ(store->contest().rounds().size(), 8);
    for (int round = 6; round <= 8; ++round) {
        EXPECT_TRUE(store->contest().rounds()[round - 1].flyOff);
        EXPECT_EQ(store->contest().rounds()[round - 1].groups[0].pilots, (QList<int>{6, 5, 4}));
    }
    const auto edits = store->drawEdits();
    ASSERT_TRUE(edits && edits->size() == 1);
    EXPECT_EQ(edits->front().why, QStringLiteral("finale"));
    EXPECT_TRUE(edits->front().what.startsWith(QStringLiteral("fly-off dal round 6")));
}

}  // namespace
}  // namespace veltaro::console
