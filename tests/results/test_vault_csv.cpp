// The exchange with the online results vault: its import form written and read back
// with the same ranking, its F3K export read into pilots and the draw, and a file the
// rules cannot have refused at its line.
#include <gtest/gtest.h>

#include <algorithm>

#include "veltaro/results/VaultCsv.h"

namespace veltaro::results {
namespace {

using scoring::PilotEntry;
using scoring::Tenths;

// Turns seconds of zero or more into tenths. The half added before the cast makes its cut a
// rounding, so a product that falls just short of a whole tenth does not lose one.
constexpr Tenths s(double seconds) { return static_cast<Tenths>(seconds * 10 + 0.5); }

// Every task the vault has a code for, two groups a round, more flights than count,
// penalties (two safety penalties on one flight: the higher counts), an unsigned card
// and a pilot not scored yet in the last round.
ScoredContest everyVaultTask() {
    ScoredContest scored;
    // The name holds quotes, a comma and a semicolon, so the writer has to quote the field and
    // double its quotes, and the reader has to undo both.
    scored.contest = contest::Contest(QStringLiteral("Coppa \"Alpi\", Prealpi; 2026"));
    scored.firstDay = QDate(2026, 5, 16);
    scored.lastDay = QDate(2026, 5, 17);
    scored.vaultEventId = 2411;
    const char* names[] = {"Anna Bassi", "Bruno Conti", "Carla D'Ini", "Dario Elia"};
    for (int number = 1; number <= 4; ++number) {
        contest::Pilot pilot{number, QString::fromUtf8(names[number - 1])};
        pilot.pilotClass = number == 2 ? QStringLiteral("Junior") : QStringLiteral("Senior");
        pilot.frequency = QStringLiteral("2.4GHz");
        // The even pilots' team holds a comma: left unquoted, it would shift the fields after it
        // in the pilot's row.
        pilot.team = number % 2 ? QStringLiteral("Italia") : QStringLiteral("Alpi, B");
        EXPECT_TRUE(scored.contest.addPilot(pilot));
    }
    // Pilots 2 and 4 have no vault id. The maps are compared whole after the reading, so an id
    // made up for either would show.
    scored.vaultPilotIds = {{1, 1201}, {3, 877}};
    // This order is also that of the codes expected in the written file, so a change here needs
    // the same change there. A7 and A10 become f3k_a and f3k_a2, whereas B7 and B10 become f3k_b2
    // and f3k_b. M15 stands last and is ranked as the fly-off.
    const char* tasks[] = {"A7", "A10", "B7", "B10", "C3", "C4", "C5", "D10", "E10",
                           "E15", "F10", "G10", "H10", "I10", "J10", "K10", "L10", "M15"};
    for (const char* taskId : tasks) {
        // Taken before the round is added, so it is the number the new round will get: rounds are
        // numbered from 1, while the lists of rounds and entries are indexed from 0.
        const int round = static_cast<int>(scored.contest.rounds().size()) + 1;
        EXPECT_TRUE(scored.contest.addRound(QString::fromLatin1(taskId)));
        EXPECT_TRUE(scored.contest.addGroup(round, {QStringLiteral("A"), {1, 2}}));
        EXPECT_TRUE(scored.contest.addGroup(round, {QStringLiteral("B"), {3, 4}}));
        const scoring::TaskRules& task = *scoring::taskRules(QString::fromLatin1(taskId));
        QHash<int, PilotEntry> entries;
        for (int pilot = 1; pilot <= 4; ++pilot) {
            PilotEntry made;
            made.pilot = pilot;
            const bool poker = task.counting == scoring::Counting::Poker;
            // A poker task gets one flight for each target it allows, another task one for each
            // launch it allows, and a task with no launch limit (0) gets six.
            const int launches = poker ? task.mostTargets : task.mostLaunches > 0 ? task.mostLaunches : 6;
            // Shares the working time among one flight more than is flown, which leaves room for
            // the extra time each pilot gets. With 420 s and six launches, 420 / 7 - 1 is 59 s:
            // 590 tenths, plus 37 for pilot 1 and 148 for pilot 4.
            const Tenths each = std::min<Tenths>(s(task.workingSeconds / (launches + 1) - 1) + pilot * 37,
                                                 s(task.workingSeconds + 30));
            for (int i = 0; i < launches; ++i) {
                // Each flight is 4.1 s shorter than the one before, so the flights of a card all
                // differ. Only poker flights carry a target, from 61 s for pilot 1 to 64 s for
                // pilot 4; elsewhere it is 0.
                made.entry.flights.append({each - i * 41, poker ? s(60 + pilot) : 0, false});
            }
            entries.insert(pilot, made);
        }
        // Pilot 3 gets both penalties on the first flight of every round, so each round must cost
        // him 300 and not 400.
        entries[3].penalties = {{scoring::PenaltyKind::SafetyArea, 100, 1, {}},
                                {scoring::PenaltyKind::SafetyArea, 300, 1, {}}};
        contest::RoundEntries byGroup;
        for (const auto& [pilot, entry] : entries.asKeyValueRange()) {
            byGroup[pilot <= 2 ? QStringLiteral("A") : QStringLiteral("B")].insert(pilot, entry);
        }
        // One append for each added round keeps entries[r] in step with rounds()[r], which is how
        // a round's entries are found.
        scored.entries.append(byGroup);
    }
    scored.entries[1][QStringLiteral("B")][4].verdict = scoring::Verdict::NotSigned;
    // Pilot 2 stays in the draw of round 18 and only his entry goes, so the group is left waiting
    // for him.
    scored.entries.last()[QStringLiteral("A")].remove(2);
    return scored;
}

// The contest goes out through writeVaultImport and back through readVaultImport, then both copies
// are ranked. Task scores and points are compared round by round as well as in total, so a failure
// names the pilot and the round where the copies part.
TEST(VaultCsv, TheImportFormReadsBackToTheSameScoresAndRanking) {
    const ScoredContest scored = everyVaultTask();
    const scoring::ContestScores scores = scoresOf(scored);
    // The rules must accept every made entry first; otherwise a later refusal could come from the
    // test's own data and not from the form.
    for (qsizetype r = 0; r < scores.rounds.size(); ++r) {
        for (const scoring::GroupScores& group : scores.rounds[r].groups) {
            for (const PilotEntry& made : group.entries) {
                ASSERT_TRUE(scoring::checkPilotEntry(scores, int(r), group.name, made).ok())
                    << "round " << r + 1 << " pilot " << made.pilot << ": "
                    << scoring::checkPilotEntry(scores, int(r), group.name, made).reason().toStdString();
            }
        }
    }
    const auto written = writeVaultImport(scored);
    ASSERT_TRUE(written.ok()) << written.reason().toStdString();
    // The event line holds the vault's event id, the name, the first and last day as
    // month/day/year, and the event type.
    EXPECT_TRUE(written->startsWith("2411,\"Coppa \"\"Alpi\"\", Prealpi; 2026\",05/16/2026,05/17/2026,f3k\n"))
        << written->left(120).toStdString();
    EXPECT_TRUE(written->contains("\nf3k_a,f3k_a2,f3k_b2,f3k_b,f3k_c,f3k_c2,f3k_c3,f3k_d2,f3k_e2,f3k_e3,f3k_f,f3k_g,"
                                  "f3k_h,f3k_i,f3k_j,f3k_k,f3k_l,f3k_m\n"));
    // A pilot's row opens with his vault id, name, class, frequency and team; his group in round 1
    // comes next.
    EXPECT_TRUE(written->contains("\n1201,Anna Bassi,Senior,2.4GHz,Italia,A,"));

    const VaultRead read = readVaultImport(*written);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const ScoredContest& again = *read.contest;
    EXPECT_EQ(again.contest.name(), scored.contest.name());
    EXPECT_EQ(again.firstDay, scored.firstDay);
    EXPECT_EQ(again.lastDay, scored.lastDay);
    EXPECT_EQ(again.vaultEventId, 2411);
    EXPECT_EQ(again.vaultPilotIds, scored.vaultPilotIds);
    ASSERT_EQ(again.contest.pilots().size(), 4);
    for (qsizetype p = 0; p < 4; ++p) {
        EXPECT_EQ(again.contest.pilots()[p], scored.contest.pilots()[p]);
    }
    ASSERT_EQ(again.contest.rounds().size(), scored.contest.rounds().size());
    for (qsizetype r = 0; r < scored.contest.rounds().size(); ++r) {
        EXPECT_EQ(again.contest.rounds()[r], scored.contest.rounds()[r]);
    }
    EXPECT_FALSE(again.entries.last().value(QStringLiteral("A")).contains(2)) << "a pilot with no entry yet stays without one";

    const scoring::Results before = scoring::rankContest(scoresOf(scored));
    const scoring::Results after = scoring::rankContest(scoresOf(again));
    ASSERT_EQ(after.final.size(), before.final.size());
    for (qsizetype i = 0; i < before.final.size(); ++i) {
        EXPECT_EQ(after.final[i].pilot, before.final[i].pilot);
        EXPECT_EQ(after.final[i].total, before.final[i].total);
        EXPECT_EQ(after.final[i].penalties, before.final[i].penalties);
        for (qsizetype r = 0; r < before.final[i].rounds.size(); ++r) {
            EXPECT_EQ(after.final[i].rounds[r].taskScore, before.final[i].rounds[r].taskScore)
                << "pilot " << before.final[i].pilot << " round " << r + 1;
            EXPECT_EQ(after.final[i].rounds[r].points, before.final[i].rounds[r].points);
        }
    }
    EXPECT_EQ(scoring::rankContest(scoresOf(again)).roundsFlown, 17);
    // The last round (task M) is the fly-off's, its penalty on the fly-off's ranking.
    const auto third = std::ranges::find(after.final, 3, &scoring::Standing::pilot);
    // 17 rounds at 300 make 5100, where adding the 100s as well would make 6800. The lowest round
    // is dropped from the points, but its penalty still counts.
    EXPECT_EQ(third->penalties, 17 * 300) << "the higher safety penalty of each round";
    ASSERT_TRUE(after.flyOff.has_value());
    EXPECT_EQ(std::ranges::find(after.flyOff->standings, 3, &scoring::Standing::pilot)->penalties, 300);
}

TEST(VaultCsv, ATaskTheVaultHasNoCodeForOrAnEventWithoutDaysIsNotWritten) {
    ScoredContest scored;
    ASSERT_TRUE(scored.contest.addRound(QStringLiteral("A10")));
    ASSERT_TRUE(scored.contest.addRound(QStringLiteral("N10")));
    // The days are set so that they cannot be the cause of the refusal: N10 has to be, and it is
    // reported as round 2, counted from 1.
    scored.firstDay = scored.lastDay = QDate(2026, 5, 16);
    const auto noCode = writeVaultImport(scored);
    ASSERT_FALSE(noCode.ok());
    EXPECT_EQ(noCode.reason(), QStringLiteral("round 2: the vault has no code for task N10"));
    EXPECT_EQ(vaultTaskCode(u"L7"), QString());
    scored.lastDay = {};
    EXPECT_FALSE(writeVaultImport(scored).ok());
}

TEST(VaultCsv, AnImportFileWithAnEntryTheRulesRefuseIsRefusedAtItsLine) {
    const QByteArray head = "0,Coppa,05/16/2026,05/16/2026,f3k\nf3k_a2,f3k_b\n0,Anna,Open,,,A,100,,A,100,100,\n";
    const struct {
        QByteArray text;
        // Counted from 1; 0 marks a fault of the file as a whole, as when the round list is
        // absent.
        int line;
        const char* reason;
    } cases[] = {
        {head + "0,Bruno,Open,,,A,abc,,A,1,1,\n", 4, "round 1: \"abc\" non è un tempo di volo"},
        {head + "0,Bruno,Open,,,A,99999,,A,1,1,\n", 4, "più lungo di ogni tempo operativo"},
        {head + "0,Bruno,Open,,,A,-5,,A,1,1,\n", 4, "è negativo"},
        {head + "0,Bruno,Open,,,A,10,,A,240,240,x\n", 4, "round 2: \"x\" is not a penalty"},
        {head + "0,Bruno,Open,,,A,10,,,200,100,\n", 4, "round 2: flights of pilot 2, who flies in no group of it"},
        {head + "0,Bruno,Open,,,A,10,,A,5:00,5:00,\n", 4, "non stanno in 10 minuti"},
        {head + "x,Bruno,Open,,,A,10,,A,1,1,\n", 4, "\"x\" is not a pilot id"},
        {head + "0,,Open,,,A,10,,A,1,1,\n", 4, "il nome del pilota 2 è vuoto"},
        {"0,Coppa,05/16/2026,05/16/2026,f3k\nf3k_a2,f3k_d\n", 2, "\"f3k_d\" is not a task code of the rules flown now"},
        {"0,Coppa,05/16/2026,05/16/2026,f3f\nf3k_a2\n", 1, "not an F3K event line"},
        {"0,Coppa,16.05.2026,05/16/2026,f3k\nf3k_a2\n", 1, "not dates"},
        {"0,Coppa,05/16/2026,05/16/2026,f3k\n", 0, "no event line and round list"},
    };
    // The two flights of 5:00 add up to exactly the 10 minutes of B10 and are still refused.
    // Flights given for a round without a group are refused too, not passed over.
    for (const auto& c : cases) {
        const VaultRead read = readVaultImport(c.text);
        ASSERT_FALSE(read.ok()) << c.reason;
        EXPECT_EQ(read.line, c.line) << read.message().toStdString();
        EXPECT_TRUE(read.reason.contains(QString::fromUtf8(c.reason))) << read.message().toStdString();
    }
    EXPECT_TRUE(readVaultImport(head).ok());
}

TEST(VaultCsv, TheF3KExportGivesThePilotsAndTheDraw) {
    // As the vault writes it, with semicolons and a blank line before the header.
    const QByteArray exported =
        "\"Event_ID\";\"2411\"\n"
        "\"Event_Name\";\"Coppa delle Prealpi\"\n"
        "\"Event_Location\";\"Campo di volo\"\n"
        "\"Start_Date\";\"05/16/26\"\n"
        "\"End_Date\";\"05/17/26\"\n"
        "\"Contest_Director\";\"Elena Ferri\"\n"
        "\"Event_Type\";\"FAI F3K\"\n"
        "\"Number_Rounds\";\"2\"\n"
        "\n"
        "\"Event_Tasks\";\"f3k_a2\";\"f3k_c3\"\n"
        "\n"
        "\"Pilot_id\";\"Pilot_Bib\";\"First_Name\";\"Last_Name\";\"Pilot_Class\";\"AMA\";\"FAI\";\"Team_Name\";"
        "\"Round_1\";\"Round_2\"\n"
        "\n"
        "\"1201\";\"7\";\"Anna\";\"Bassi\";\"Senior\";\"\";\"ITA-1201\";\"Italia\";\"A\";\"B\"\n"
        "\n"
        "\"877\";\"3\";\"Bruno\";\"Conti\";\"Junior\";\"\";\"\";\"\";\"B\";\"B\"\n"
        "\n"
        "\"902\";\"12\";\"Carla\";\"Dini\";\"Senior\";\"\";\"\";\"Italia\";\"A\";\"\"\n";
    const VaultRead read = readVaultExport(exported);
    ASSERT_TRUE(read.ok()) << read.message().toStdString();
    const ScoredContest& scored = *read.contest;
    EXPECT_EQ(scored.contest.name(), QStringLiteral("Coppa delle Prealpi"));
    // The export writes the year with two digits: 05/16/26 must be read as 2026, not 1926.
    EXPECT_EQ(scored.firstDay, QDate(2026, 5, 16));
    EXPECT_EQ(scored.vaultEventId, 2411);
    ASSERT_EQ(scored.contest.pilots().size(), 3);
    const contest::Pilot* anna = scored.contest.pilot(7);
    ASSERT_NE(anna, nullptr) << "numbered by bib";
    EXPECT_EQ(anna->name, QStringLiteral("Anna Bassi"));
    EXPECT_EQ(anna->faiId, QStringLiteral("ITA-1201"));
    EXPECT_EQ(anna->team, QStringLiteral("Italia"));
    EXPECT_EQ(anna->bib, 7);
    EXPECT_EQ(scored.contest.pilot(3)->pilotClass, QStringLiteral("Junior"));
    // The key is the pilot's number in the contest, taken from bib 12; the value is the vault's
    // own id.
    EXPECT_EQ(scored.vaultPilotIds.value(12), 902);
    ASSERT_EQ(scored.contest.rounds().size(), 2);
    EXPECT_EQ(scored.contest.rounds()[1].taskId, QStringLiteral("C5"));
    EXPECT_EQ(scored.contest.rounds()[0].groups,
              (QList<contest::Group>{{QStringLiteral("A"), {7, 12}}, {QStringLiteral("B"), {3}}}));
    // Pilots stand in a group in the order of their rows, not of their numbers, so 7 comes before
    // 3. Carla's field for round 2 is empty, so she is drawn in no group there.
    EXPECT_EQ(scored.contest.rounds()[1].groups, (QList<contest::Group>{{QStringLiteral("B"), {7, 3}}}));

    QByteArray noTasks = exported;
    // The text must match the tasks line exactly: if nothing were removed, the copy would read
    // well and the next check would fail.
    noTasks.replace("\"Event_Tasks\";\"f3k_a2\";\"f3k_c3\"\n", "");
    EXPECT_TRUE(readVaultExport(noTasks).reason.contains(QStringLiteral("names no tasks")));
    EXPECT_FALSE(readVaultExport("Pilot_id,Name\n").ok());
}

// Names are matched without regard to letter case or repeated spaces, so "anna  BASSI" finds Anna
// Bassi.
TEST(VaultCsv, ThePilotsDetailsComeFromTheRegistrationByNameOrNotAtAll) {
    ScoredContest scored = everyVaultTask();
    contest::Contest registration;
    const char* names[] = {"anna  BASSI", "Bruno Conti", "Carla D'Ini", "Dario Elia"};
    for (int number = 1; number <= 4; ++number) {
        // Numbers 41 to 44 and another team differ from what the scores hold, so a field that must
        // not be taken over shows if it is.
        contest::Pilot pilot{40 + number, QString::fromUtf8(names[number - 1])};
        pilot.faiId = QStringLiteral("FAI-%1").arg(number);
        pilot.nation = QStringLiteral("ITA");
        pilot.bib = 40 + number;
        pilot.team = QStringLiteral("Elsewhere");
        ASSERT_TRUE(registration.addPilot(pilot));
    }
    ASSERT_TRUE(takePilotDetails(scored, registration).ok());
    const contest::Pilot& anna = scored.contest.pilots()[0];
    EXPECT_EQ(anna.faiId, QStringLiteral("FAI-1"));
    EXPECT_EQ(anna.bib, 41);
    EXPECT_EQ(anna.team, QStringLiteral("Italia")) << "the scores' own team stays";
    EXPECT_EQ(anna.number, 1) << "the scores keep their numbers";

    // A fresh copy is needed, since the first has already taken the details and could not show
    // that a refusal changes nothing.
    ScoredContest again = everyVaultTask();
    // The registration itself accepts a second name that differs only in case and spacing; the
    // clash comes up when the details are taken.
    ASSERT_TRUE(registration.addPilot({45, QStringLiteral("Bruno  conti")}));
    const platform::Status twice = takePilotDetails(again, registration);
    EXPECT_EQ(twice.reason(), QStringLiteral("\"Bruno Conti\" is registered more than once"));
    // Anna has a single match and comes before Bruno, yet she too must be unchanged: the details
    // are taken for all pilots or for none.
    EXPECT_EQ(again.contest, everyVaultTask().contest) << "nothing taken";
}

}  // namespace
}  // namespace veltaro::results
