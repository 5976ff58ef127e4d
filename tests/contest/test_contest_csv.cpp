// The contest file a director exports from a spreadsheet: read whole or refused with
// the line at fault, and written back in the form it reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/TestFiles.h"
#include "veltaro/contest/ContestCsv.h"

namespace veltaro::contest {
namespace {

// EXPECT_TRUE is used because the ASSERT macros leave with a bare return, which a function
// returning a value does not allow. If the file does not open, the failure is recorded and the
// caller gets empty bytes.
QByteArray sampleBytes() {
    QFile file(QStringLiteral(SAMPLE_CONTEST_CSV));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Reads the sample by its path, then picks out the values that are easiest to lose: accents, a
// separate pronunciation, quotes inside a name and the order of pilots in a group.
TEST(ContestCsv, ImportsTheSampleContest) {
    const CsvImport imported = readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    // This must end the test on failure, since the next line dereferences the optional contest.
    // The reference taken there lives only as long as imported does.
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    const Contest& contest = *imported.contest;
    EXPECT_EQ(contest.name(), QStringLiteral("Trofeo delle Dolomiti F3K"));
    ASSERT_EQ(contest.pilots().size(), 12);
    EXPECT_EQ(contest.pilots()[0], (Pilot{1, QStringLiteral("Nicolò Bianchi"), {}}));
    // pilots() is indexed by position from 0, while pilot() takes the pilot's own number, so
    // pilot(9) is the one numbered 9 and not the tenth in the list.
    EXPECT_EQ(*contest.pilot(9),
              (Pilot{9, QStringLiteral("Niccolò D'Agostino"), QStringLiteral("Niccolò Dagostino")}));
    EXPECT_EQ(contest.pilot(11)->name, QStringLiteral("Tommaso \"Tom\" Greco"));
    ASSERT_EQ(contest.rounds().size(), 4);
    EXPECT_EQ(contest.rounds()[2].taskId, QStringLiteral("C3"));
    for (const Round& round : contest.rounds()) {
        ASSERT_EQ(round.groups.size(), 3);
        EXPECT_EQ(round.groups[1].name, QStringLiteral("B"));
    }
    // Rounds are numbered from 1 in the file but indexed from 0 here, so this is round 2 and its
    // third group. Comparing lists fixes the order of the pilots as well as who they are.
    EXPECT_EQ(contest.rounds()[1].groups[2].pilots, (QList<int>{3, 4, 8, 11}));
}

TEST(ContestCsv, ReadsWhatSpreadsheetsWrite) {
    // One way of writing a small contest, with the first pilot and first task it must give. Rows
    // differ in separator, quoting and line ends, so the expected values are written out for each.
    struct Case {
        const char* what;
        QByteArray text;
        Pilot pilot;  // the contest's first pilot
        const char* firstTask;
    };
    // A doubled quote inside a quoted field stands for one quote, and separators there are plain
    // text. Spaces are trimmed outside quotes and kept inside: "  Zoè " gives "Zoè", while the
    // quoted " Zo e " keeps both outer spaces.
    const Case cases[] = {
        {"semicolons", "veltaro-contest;1\npilot;7;Zoè\nround;1;A10\n", {7, QStringLiteral("Zoè"), {}}, "A10"},
        {"commas", "veltaro-contest,1\npilot,7,Zoè,Zoe\nround,1,a10\n",
         {7, QStringLiteral("Zoè"), QStringLiteral("Zoe")}, "A10"},
        {"a byte-order mark and CRLF", "\xEF\xBB\xBFveltaro-contest;1\r\npilot;7;Zoè\r\nround;1;B7\r\n",
         {7, QStringLiteral("Zoè"), {}}, "B7"},
        {"rows padded with empty fields and blank rows",
         "veltaro-contest;1;;;\n;;;;\n\npilot;7;Zoè;;;\nround;1;A10;;\n", {7, QStringLiteral("Zoè"), {}}, "A10"},
        {"quoted fields with separators and quotes",
         "veltaro-contest;1\npilot;7;\"Rossi; \"\"il Bello\"\", Mario\"\nround;1;A10\n",
         {7, QStringLiteral("Rossi; \"il Bello\", Mario"), {}}, "A10"},
        {"spaces around fields, kept inside quotes",
         "veltaro-contest;1\npilot; 7 ;  Zoè ; \" Zo e \" \nround;1;A10\n",
         {7, QStringLiteral("Zoè"), QStringLiteral(" Zo e ")}, "A10"},
        {"no newline at the end", "veltaro-contest;1\npilot;7;Zoè\nround;1;A10", {7, QStringLiteral("Zoè"), {}},
         "A10"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        const CsvImport imported = importContestCsv(row.text);
        // Stops the test at the first form that is not read, because the lines below dereference
        // the contest and take its first pilot.
        ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
        ASSERT_FALSE(imported.contest->pilots().isEmpty());
        EXPECT_EQ(imported.contest->pilots()[0], row.pilot);
        // The comma row writes the task as a10 and expects A10, so this also checks that task
        // names are brought to capitals.
        EXPECT_EQ(imported.contest->rounds()[0].taskId, QLatin1String(row.firstTask));
    }
}

TEST(ContestCsv, RefusesABadRowWithItsLineAndImportsNothing) {
    const QByteArray head = "veltaro-contest;1\npilot;1;Anna\npilot;2;Bruno\nround;1;A10\n";
    // The reason is a fragment looked for inside the full text, so the wording around it may
    // change without breaking a row.
    struct Case {
        QByteArray text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 1, "non è un file di gara"},
        {"nome;cognome\n", 1, "non è un file di gara"},
        {"veltaro-contest\n", 1, "non è un file di gara"},
        {"veltaro-contest;2\n", 1, "non è la versione 1"},
        {"veltaro-contest;1;x\n", 1, "non è la versione 1"},
        {head + "pilota;3;Carla\n", 5, "\"pilota\" non è un tipo di riga"},
        {head + "pilot;2;Carla\n", 5, "il numero di pilota 2 è dato due volte"},
        {head + "pilot;x;Carla\n", 5, "\"x\" non è un numero di pilota"},
        {head + "pilot;-3;Carla\n", 5, "non è un numero di pilota"},
        {head + "pilot;0;Carla\n", 5, "non è tra 1"},
        {head + "pilot;3\n", 5, "una riga pilot ha da 3 a 10 campi"},
        {head + "pilot;3;Carla;;;;;;;;extra\n", 5, "da 3 a 10 campi"},
        {head + "pilot;3;Carla;;1234;IT\n", 5, "la nazione del pilota 3 è \"IT\", non tre lettere"},
        {head + "pilot;3;Carla;;1234;IT4\n", 5, "non tre lettere"},
        {head + "pilot;3;Carla;;;;;;;x\n", 5, "\"x\" non è un numero di pettorale"},
        {head + "pilot;3;Carla;;;;" + QByteArray(81, 'J') + "\n", 5, "un campo del pilota 3 è più lungo di 80"},
        {head + "pilot;3;\"Carla\n", 5, "un campo tra virgolette non è chiuso"},
        {head + "pilot;3;\"Carla\"x\n", 5, "c'è del testo dopo un campo tra virgolette"},
        {head + "pilot;3;Car\"la\n", 5, "una virgoletta dentro un campo senza virgolette"},
        {head + "pilot;3;Car\tla\n", 5, "carattere di controllo"},
        {head + "pilot;3;Car\xC3la\n", 5, "non è in UTF-8"},
        {head + "pilot;3;" + QByteArray(201, 'a') + "\n", 5, "più lungo di 200 caratteri"},
        {head + "\n\nround;3;A10\n", 7, "round \"3\" dove viene il round 2"},
        {head + "round;2;X10\n", 5, "\"X10\" non è una prova"},
        {head + "round;2;B10;finale\n", 5, "\"finale\" dopo la prova del round, dove va \"fly-off\" o nulla"},
        {head + "round;2;B10;fly-off;x\n", 5, "da 3 a 4 campi"},
        {head + "group;1;A;1;9\n", 5, "il pilota 9 del gruppo A non è un pilota"},
        {head + "group;1;A;1\ngroup;1;B;2;1\n", 6, "il pilota 1 vola due volte nel round 1"},
        {head + "group;1;A;1\ngroup;1;A;2\n", 6, "due gruppi A"},
        {head + "group;2;A;1\n", 5, "non c'è il round 2"},
        {head + "group;1;A\n", 5, "campi"},
        {head + "group;1;A;1;;2\n", 5, "\"\" non è un numero di pilota"},
        {head + "group;1;A;3\npilot;3;Carla\n", 5, "il pilota 3 del gruppo A non è un pilota"},
        {head + "contest;Coppa\n", 5, "prima dei piloti e dei round"},
        {"veltaro-contest;1\ncontest;A\ncontest;B\n", 3, "due nomi"},
        {head + "group;1;A" + QByteArray(";1").repeated(62) + "\n", 5, "più di 64 campi"},
    };
    for (const Case& row : cases) {
        // Cut to 120 bytes so that the rows with very long fields or many pilots do not flood the
        // failure output.
        SCOPED_TRACE(row.text.left(120).toStdString());
        const CsvImport imported = importContestCsv(row.text);
        EXPECT_FALSE(imported.ok());
        EXPECT_EQ(imported.line, row.line);
        // The expected fragments hold accented letters, so they are decoded as UTF-8 and not as
        // Latin-1.
        EXPECT_TRUE(imported.reason.contains(QString::fromUtf8(row.reason))) << imported.reason.toStdString();
        EXPECT_TRUE(imported.message().startsWith(QStringLiteral("riga %1: ").arg(row.line)));
    }
}

TEST(ContestCsv, ReadsThePilotsFieldsForResultsAfterThePronunciation) {
    // The first row fills all ten fields except the pronunciation, whose empty place must stay or
    // each later field would shift by one. The second row stops after the nation.
    const CsvImport imported = importContestCsv(
        "veltaro-contest;1\npilot;1;Anna Bassi;;ITA-778;ita;Junior;Italia;2.4GHz;21\npilot;2;Bruno;;;GER\n");
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    const Pilot& anna = imported.contest->pilots()[0];
    // Qt treats a null and an empty string as equal, so this holds whichever of the two the
    // importer stores.
    EXPECT_EQ(anna.pronunciation, QString());
    EXPECT_EQ(anna.faiId, QStringLiteral("ITA-778"));
    EXPECT_EQ(anna.nation, QStringLiteral("ITA")) << "in capitals";
    EXPECT_EQ(anna.pilotClass, QStringLiteral("Junior"));
    EXPECT_EQ(anna.team, QStringLiteral("Italia"));
    EXPECT_EQ(anna.frequency, QStringLiteral("2.4GHz"));
    EXPECT_EQ(anna.bib, 21);
    EXPECT_EQ(imported.contest->pilots()[1].nation, QStringLiteral("GER"));
    // A row that ends before the bib leaves it at 0, which stands for no bib given.
    EXPECT_EQ(imported.contest->pilots()[1].bib, 0);
}

// The README's limits, written out: 999 pilots, 99 rounds, 26 groups a round, 1 MiB.
TEST(ContestCsv, TakesAContestUpToEachLimitAndRefusesOneBeyondIt) {
    // The limits are repeated as numbers and not taken from the importer, so changing one there
    // makes this test fail until the promise is changed too.
    constexpr int kPromisedPilots = 999;
    constexpr int kPromisedRounds = 99;
    constexpr int kPromisedGroups = 26;
    constexpr qsizetype kPromisedBytes = 1'048'576;

    auto pilotsFile = [](int count) {
        QByteArray text = "veltaro-contest;1\n";
        for (int number = 1; number <= count; ++number) {
            text += "pilot;" + QByteArray::number(number) + ";P\n";
        }
        return text;
    };
    EXPECT_TRUE(importContestCsv(pilotsFile(kPromisedPilots)).ok());
    const CsvImport tooMany = importContestCsv(pilotsFile(kPromisedPilots + 1));
    EXPECT_EQ(tooMany.line, kPromisedPilots + 2);
    EXPECT_TRUE(tooMany.reason.contains(QStringLiteral("più di 999 piloti")));

    auto roundsFile = [](int count) {
        QByteArray text = "veltaro-contest;1\npilot;1;Anna\n";
        for (int round = 1; round <= count; ++round) {
            text += "round;" + QByteArray::number(round) + ";A10\n";
        }
        return text;
    };
    EXPECT_TRUE(importContestCsv(roundsFile(kPromisedRounds)).ok());
    const CsvImport tooManyRounds = importContestCsv(roundsFile(kPromisedRounds + 1));
    EXPECT_EQ(tooManyRounds.line, kPromisedRounds + 3);
    EXPECT_TRUE(tooManyRounds.reason.contains(QStringLiteral("più di 99 round")));

    auto groupsFile = [](int count) {
        QByteArray text = "veltaro-contest;1\n";
        for (int pilot = 1; pilot <= count; ++pilot) {
            text += "pilot;" + QByteArray::number(pilot) + ";P\n";
        }
        text += "round;1;A10\n";
        for (int group = 1; group <= count; ++group) {
            text += "group;1;G" + QByteArray::number(group) + ";" + QByteArray::number(group) + "\n";
        }
        return text;
    };
    EXPECT_TRUE(importContestCsv(groupsFile(kPromisedGroups)).ok());
    const CsvImport tooManyGroups = importContestCsv(groupsFile(kPromisedGroups + 1));
    EXPECT_EQ(tooManyGroups.line, 2 * (kPromisedGroups + 1) + 2);
    EXPECT_TRUE(tooManyGroups.reason.contains(QStringLiteral("più di 26 gruppi")));

    // A valid contest of exactly 1 MiB is taken; one whose byte 1 048 577 is a newline
    // before a second round is refused whole, read from its file as from memory.
    QByteArray contest = "veltaro-contest;1\npilot;1;Anna\nround;1;A10\n";
    const QByteArray pad = "\n";
    // The rows above take 43 bytes, so 1 048 533 newlines are added. They are blank lines, which
    // the importer skips, so only the size changes and not the contest.
    contest += pad.repeated(kPromisedBytes - contest.size());
    ASSERT_EQ(contest.size(), kPromisedBytes);
    EXPECT_TRUE(importContestCsv(contest).ok());
    const QByteArray over = contest + "\nround;2;A10\n";
    EXPECT_FALSE(importContestCsv(over).ok());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("over.csv"));
    writeTestFile(file, over);
    // The first 1 048 576 bytes of this file are a valid contest by themselves, so a reader that
    // stopped quietly at the limit would report success with round 2 missing.
    const CsvImport refused = readContestCsv(file);
    EXPECT_FALSE(refused.ok()) << "not cut at the bound into one round";
    EXPECT_TRUE(refused.message().contains(QStringLiteral("più grande di 1048576 byte")))
        << refused.message().toStdString();
}

// The forms spreadsheets export, each read as the plain file; a name with no visible
// character, or turned round by direction controls, refused with its line.
TEST(ContestCsv, ReadsWhatSpreadsheetsExportAndRefusesInvisibleNames) {
    const QString plain = QStringLiteral("veltaro-contest;1\npilot;1;Anna Bianchi\nround;1;A10\ngroup;1;A;1\n");
    // Encodes each UTF-16 unit as two bytes in the order asked for, after the matching byte-order
    // mark. A semicolon, U+003B, becomes 3B 00 in little-endian and 00 3B in big-endian.
    auto utf16 = [](const QString& text, bool littleEndian) {
        QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (const QChar c : text) {
            const char high = char(c.unicode() >> 8);
            const char low = char(c.unicode() & 0xFF);
            // The length of 1 is given explicitly because one of the two bytes is often zero, and
            // a QByteArray built from a bare pointer would stop there and lose it.
            bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                                  : QByteArray{&high, 1} + QByteArray{&low, 1};
        }
        return bytes;
    };
    struct Taken {
        const char* what;
        QByteArray bytes;
    };
    // The replacements work on copies, since QString::replace changes the string it is called on
    // and plain is the reference for the other rows.
    const Taken taken[] = {
        {"UTF-16 little-endian with its mark, CR LF (Excel's Unicode text)",
         utf16(QString(plain).replace(QStringLiteral(";"), QStringLiteral("\t")).replace(QStringLiteral("\n"), QStringLiteral("\r\n")), true)},
        {"UTF-16 big-endian with its mark", utf16(plain, false)},
        {"tab-separated", QString(plain).replace(QStringLiteral(";"), QStringLiteral("\t")).toUtf8()},
        {"Excel's sep= line", "sep=;\n" + plain.toUtf8()},
        {"every text cell quoted",
         "\"veltaro-contest\";\"1\"\n\"pilot\";\"1\";\"Anna Bianchi\"\n\"round\";\"1\";\"A10\"\n"
         "\"group\";\"1\";\"A\";\"1\"\n"},
        {"CR-only line ends", QString(plain).replace(QStringLiteral("\n"), QStringLiteral("\r")).toUtf8()},
        {"UTF-8 mark, sep=, quoted header, CR LF",
         "\xEF\xBB\xBFsep=,\r\n\"veltaro-contest\",1\r\npilot,1,Anna Bianchi\r\nround,1,A10\r\n"
         "group,1,A,1\r\n"},
    };
    // The semicolon form is the yardstick: the other forms must give an equal contest, groups
    // included, and not merely be accepted.
    const Contest expected = *importContestCsv(plain.toUtf8()).contest;
    for (const Taken& row : taken) {
        SCOPED_TRACE(row.what);
        const CsvImport imported = importContestCsv(row.bytes);
        ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
        EXPECT_EQ(*imported.contest, expected);
    }

    struct Refused {
        const char* what;
        QString name;
        const char* reason;
    };
    // The third name holds a direction override and nothing visible, and the expected reason is
    // that it is empty. Emptiness is therefore reported ahead of the direction control when both
    // apply.
    const Refused refused[] = {
        {"a zero-width space alone", QStringLiteral("\u200B"), "è vuoto"},
        {"zero-width spaces and a byte-order mark", QStringLiteral("\u200B \uFEFF\u200B"), "è vuoto"},
        {"an override around nothing", QStringLiteral("\u202E\u200B\u202C"), "è vuoto"},
        {"a name turned round", QStringLiteral("\u202EAnna\u202C"), "controllo della direzione"},
        {"an isolate around a name", QStringLiteral("\u2067Anna\u2069"), "controllo della direzione"},
    };
    for (const Refused& row : refused) {
        SCOPED_TRACE(row.what);
        const QByteArray text = "veltaro-contest;1\npilot;1;Anna\r\npilot;2;" + row.name.toUtf8() + "\n";
        const CsvImport imported = importContestCsv(text);
        EXPECT_FALSE(imported.ok());
        EXPECT_EQ(imported.line, 3);
        EXPECT_TRUE(imported.reason.contains(QString::fromUtf8(row.reason))) << imported.reason.toStdString();
    }
}

// Lines count from 1, so 0 is free to mean that no row is at fault. The message then has to name
// the file instead.
TEST(ContestCsv, RefusesAFileThatCannotBeReadAsLineZero) {
    const CsvImport missing = readContestCsv(QStringLiteral("/nonexistent/contest.csv"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.line, 0);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("/nonexistent/contest.csv")));
}

TEST(ContestCsv, ExportsWhatItImports) {
    const CsvImport sample = importContestCsv(sampleBytes());
    ASSERT_TRUE(sample.ok());
    // The name starts and ends with a space and holds a semicolon, a comma and quotes. The
    // importer trims unquoted fields and splits on separators, so the export must quote it and
    // double its quotes to get it back.
    Contest tricky(QStringLiteral(" Coppa; \"Italia\", 2026 "));
    ASSERT_TRUE(tricky.addPilot({1, QStringLiteral("Robert'); DROP TABLE pilots;--"), {}}));
    ASSERT_TRUE(tricky.addPilot({2, QStringLiteral(" Zoè \"Z\""), QStringLiteral("zo, è")}));
    Pilot detailed{3, QStringLiteral("Ada Neri")};
    detailed.faiId = QStringLiteral("ITA-12345");
    detailed.nation = QStringLiteral("ITA");
    detailed.pilotClass = QStringLiteral("Junior");
    detailed.team = QStringLiteral("Italia; A");
    detailed.frequency = QStringLiteral("2.4GHz");
    detailed.bib = 17;
    ASSERT_TRUE(tricky.addPilot(detailed));
    // Only the bib is set, so the six fields between the name and the bib must be written as
    // empty. Were they left out, the 4 would be read back as the pronunciation.
    Pilot bibOnly{4, QStringLiteral("Bo")};
    bibOnly.bib = 4;
    ASSERT_TRUE(tricky.addPilot(bibOnly));
    ASSERT_TRUE(tricky.addRound(QStringLiteral("M15")));
    ASSERT_TRUE(tricky.addRound(QStringLiteral("A7")));
    ASSERT_TRUE(tricky.addGroup(1, {QStringLiteral("uno; due"), {2, 1}}));
    // The last list marks pilot 1 as a re-flyer, which is allowed because that pilot already flies
    // in the group added just above.
    ASSERT_TRUE(tricky.addGroup(1, {QStringLiteral("R"), {3, 1, 4}, {1}}));
    // The first value is the largest unsigned 64-bit number. It is kept as text, so no signed or
    // floating-point conversion can change it.
    ASSERT_TRUE(tricky.setDrawRecord({QStringLiteral("18446744073709551615"), QStringLiteral("veltaro-draw 1: greedy; ok"),
                                      QStringLiteral("most 2 (least possible 2)")}));

    // The default contest has no name, pilots or rounds, and its export must still be a file the
    // importer takes.
    for (const Contest& contest : {*sample.contest, tricky, Contest()}) {
        const QByteArray written = exportContestCsv(contest);
        const CsvImport again = importContestCsv(written);
        ASSERT_TRUE(again.ok()) << again.message().toStdString() << "\n" << written.toStdString();
        EXPECT_EQ(*again.contest, contest) << written.toStdString();
    }
}

// A re-flyer is marked in a re-flight's row, and must have flown in an earlier group
// of the round; the draw's record is one row.
TEST(ContestCsv, ReadsReflightsAndTheDrawsRecord) {
    const QByteArray head = "veltaro-contest;1\ndraw;7;veltaro-draw 1;most 1\npilot;1;A\npilot;2;B\npilot;3;C\n"
                            "round;1;A10\ngroup;1;A;1;2\n";
    const CsvImport taken = importContestCsv(head + "reflight;1;B;3;1*\n");
    ASSERT_TRUE(taken.ok()) << taken.message().toStdString();
    EXPECT_EQ(taken.contest->drawRecord(),
              (DrawRecord{QStringLiteral("7"), QStringLiteral("veltaro-draw 1"), QStringLiteral("most 1")}));
    // The star is taken off the number and becomes an entry in the re-flyers' list, while pilot 1
    // also stays among the group's pilots in the order written.
    EXPECT_EQ(taken.contest->rounds()[0].groups[1], (Group{QStringLiteral("B"), {3, 1}, {1}}));
    // The first row marks pilot 3, who has no earlier flight to repeat. The second puts pilot 1 in
    // an ordinary group again, which only a re-flight may do.
    for (const QByteArray& bad : {QByteArray("reflight;1;B;3*;1\n"), QByteArray("group;1;B;3;1\n")}) {
        const CsvImport refused = importContestCsv(head + bad);
        EXPECT_FALSE(refused.ok()) << bad.toStdString();
        EXPECT_EQ(refused.line, 8);
    }
}

}  // namespace
}  // namespace veltaro::contest
