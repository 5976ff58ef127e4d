#include <gtest/gtest.h>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/day/ContestImport.h"

namespace veltaro::day {
namespace {

using contest::Contest;

// Ten pilots in two rounds of two groups of five; pilot 1 and 2 on one frequency.
const QByteArray kContest =
    "veltaro-contest;1\ncontest;Coppa\n"
    "pilot;1;Anna;;;;;;35.1\npilot;2;Bruno;;;;;;35.10\npilot;3;Carla\npilot;4;Dario\npilot;5;Elena\n"
    "pilot;6;Franco\npilot;7;Giulia\npilot;8;Ivo\npilot;9;Luca\npilot;10;Marta\n"
    "round;1;A10\ngroup;1;A;1;3;4;5;6\ngroup;1;B;2;7;8;9;10\n"
    "round;2;A10\ngroup;2;A;1;7;8;4;5\ngroup;2;B;2;3;9;6;10\n";

Contest drawn() {
    const contest::CsvImport read = contest::importContestCsv(kContest);
    EXPECT_TRUE(read.ok()) << read.message().toStdString();
    return read.contest.value_or(Contest());
}

// Each form read as its first line shows, with what it will bring; a whole contest only
// before the day, its draw checked by the rules.
TEST(ContestImport, PreviewsEachFormDirectorsHave) {
    struct Case {
        const char* what;
        QByteArray bytes;
        int firstOpen;
        ImportForm form;
        const char* refusedStarts;  // empty: taken
        const char* aLine;
        const char* aWarning;
    };
    const QByteArray vault =
        "\"Event_ID\";\"2411\"\n\"Event_Name\";\"Coppa delle Prealpi\"\n\"Start_Date\";\"05/16/26\"\n\"End_Date\";\"05/17/26\"\n"
        "\"Event_Tasks\";\"f3k_a2\"\n"
        "\"Pilot_id\";\"Pilot_Bib\";\"First_Name\";\"Last_Name\";\"Pilot_Class\";\"AMA\";\"FAI\";\"Team_Name\";\"Round_1\"\n"
        "\"1\";\"1\";\"Anna\";\"Bassi\";\"Senior\";\"\";\"\";\"\";\"A\"\n\"2\";\"2\";\"Bruno\";\"Conti\";\"Senior\";\"\";\"\";\"\";\"A\"\n"
        "\"3\";\"3\";\"Carla\";\"Dini\";\"Senior\";\"\";\"\";\"\";\"A\"\n\"4\";\"4\";\"Dario\";\"Esposito\";\"Senior\";\"\";\"\";\"\";\"A\"\n";
    QByteArray twoOnOne = kContest;
    twoOnOne.replace("group;1;A;1;3;4;5;6\ngroup;1;B;2;7;8;9;10", "group;1;A;1;2;4;5;6\ngroup;1;B;3;7;8;9;10");
    const Case cases[] = {
        {"a contest before the day", kContest, 0, ImportForm::ContestCsv, "", "gara \"Coppa\": 10 piloti, 2 round", ""},
        {"a contest once a group is called", kContest, 1, ImportForm::ContestCsv, "la gara e il sorteggio", "", ""},
        {"a contest breaking a hard rule", twoOnOne, 0, ImportForm::ContestCsv, "F3K.2.5", "", ""},
        {"the vault's export, groups of four", vault, 0, ImportForm::VaultExport, "", "1 Anna Bassi",
         "F3K.9.1: almeno 5 piloti per gruppo"},
        {"a pilots' list, late entries", "name;frequency\nanna\nZeno;2.4GHz\n", 1, ImportForm::PilotList, "",
         "già iscritto: 1 Anna", ""},
        {"a bad pilots' list", "name;bib\nZeno;x\n", 0, ImportForm::PilotList, "riga 2: il pettorale", "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const ImportPreview preview = previewImport(drawn(), row.bytes, row.firstOpen, 5);
        EXPECT_EQ(preview.form, row.form);
        if (*row.refusedStarts != '\0') {
            EXPECT_FALSE(preview.ok());
            EXPECT_TRUE(preview.refused.startsWith(QString::fromUtf8(row.refusedStarts))) << preview.refused.toStdString();
            continue;
        }
        ASSERT_TRUE(preview.ok()) << preview.refused.toStdString();
        EXPECT_TRUE(std::any_of(preview.lines.cbegin(), preview.lines.cend(),
                                [&](const QString& l) { return l.startsWith(QString::fromUtf8(row.aLine)); }))
            << preview.lines.join(u'\n').toStdString();
        if (*row.aWarning != '\0') {
            EXPECT_TRUE(std::any_of(preview.warnings.cbegin(), preview.warnings.cend(),
                                    [&](const QString& w) { return w.startsWith(QString::fromUtf8(row.aWarning)); }))
                << preview.warnings.join(u'\n').toStdString();
        }
        EXPECT_FALSE(preview.what.isEmpty());
    }
}

// The list's new pilots each go into the groups still to fly; round 1's A, called, keeps its
// pilots, and the pilot already entered is not entered twice.
TEST(ContestImport, APilotsListAddsTheNewPilotsAsLateEntries) {
    const ImportPreview preview = previewImport(drawn(), "name;bib\nAnna\nZeno;11\nUgo\n", 1, 6);
    ASSERT_TRUE(preview.ok()) << preview.refused.toStdString();
    const Contest& next = *preview.contest;
    EXPECT_EQ(next.pilots().size(), 12);
    EXPECT_EQ(next.pilot(11)->name, QStringLiteral("Zeno"));
    EXPECT_EQ(next.pilot(12)->name, QStringLiteral("Ugo"));
    EXPECT_EQ(next.rounds()[0].groups[0], drawn().rounds()[0].groups[0]);
    for (int number : {11, 12}) {
        EXPECT_TRUE(next.rounds()[0].groups[1].pilots.contains(number));
        EXPECT_TRUE(next.rounds()[1].groups[0].pilots.contains(number) || next.rounds()[1].groups[1].pilots.contains(number));
    }
    // Without a draw the pilots are only entered.
    Contest undrawn(QStringLiteral("Vuota"));
    const ImportPreview entered = previewImport(undrawn, "name;team\nZeno;Italia\n", 0, 6);
    ASSERT_TRUE(entered.ok());
    EXPECT_EQ(entered.contest->pilots().size(), 1);
    EXPECT_EQ(entered.lines, QStringList{QStringLiteral("1 Zeno · Italia")});
}

}  // namespace
}  // namespace veltaro::day
