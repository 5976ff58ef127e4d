// The contest file a director exports from a spreadsheet: read whole or refused with
// the line at fault, and written back in the form it reads.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "veltaro/contest/ContestCsv.h"

namespace veltaro::contest {
namespace {

QByteArray sampleBytes() {
    QFile file(QStringLiteral(SAMPLE_CONTEST_CSV));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

TEST(ContestCsv, ImportsTheSampleContest) {
    const CsvImport imported = readContestCsv(QStringLiteral(SAMPLE_CONTEST_CSV));
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    const Contest& contest = *imported.contest;
    EXPECT_EQ(contest.name(), QStringLiteral("Trofeo delle Dolomiti F3K"));
    ASSERT_EQ(contest.pilots().size(), 12);
    EXPECT_EQ(contest.pilots()[0], (Pilot{1, QStringLiteral("Nicolò Bianchi"), {}}));
    EXPECT_EQ(*contest.pilot(9),
              (Pilot{9, QStringLiteral("Niccolò D'Agostino"), QStringLiteral("Niccolò Dagostino")}));
    EXPECT_EQ(contest.pilot(11)->name, QStringLiteral("Tommaso \"Tom\" Greco"));
    ASSERT_EQ(contest.rounds().size(), 4);
    EXPECT_EQ(contest.rounds()[2].taskId, QStringLiteral("C3"));
    for (const Round& round : contest.rounds()) {
        ASSERT_EQ(round.groups.size(), 3);
        EXPECT_EQ(round.groups[1].name, QStringLiteral("B"));
    }
    EXPECT_EQ(contest.rounds()[1].groups[2].pilots, (QList<int>{3, 4, 8, 11}));
}

TEST(ContestCsv, ReadsWhatSpreadsheetsWrite) {
    struct Case {
        const char* what;
        QByteArray text;
        Pilot pilot;  // the contest's first pilot
        const char* firstTask;
    };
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
        ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
        ASSERT_FALSE(imported.contest->pilots().isEmpty());
        EXPECT_EQ(imported.contest->pilots()[0], row.pilot);
        EXPECT_EQ(imported.contest->rounds()[0].taskId, QLatin1String(row.firstTask));
    }
}

TEST(ContestCsv, RefusesABadRowWithItsLineAndImportsNothing) {
    const QByteArray head = "veltaro-contest;1\npilot;1;Anna\npilot;2;Bruno\nround;1;A10\n";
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
        {head + "pilot;3\n", 5, "una riga pilot ha da 3 a 4 campi"},
        {head + "pilot;3;Carla;Carla;extra\n", 5, "da 3 a 4 campi"},
        {head + "pilot;3;\"Carla\n", 5, "un campo tra virgolette non è chiuso"},
        {head + "pilot;3;\"Carla\"x\n", 5, "c'è del testo dopo un campo tra virgolette"},
        {head + "pilot;3;Car\"la\n", 5, "una virgoletta dentro un campo senza virgolette"},
        {head + "pilot;3;Car\tla\n", 5, "carattere di controllo"},
        {head + "pilot;3;Car\xC3la\n", 5, "non è in UTF-8"},
        {head + "pilot;3;" + QByteArray(201, 'a') + "\n", 5, "più lungo di 200 caratteri"},
        {head + "\n\nround;3;A10\n", 7, "round \"3\" dove viene il round 2"},
        {head + "round;2;X10\n", 5, "\"X10\" non è una prova"},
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
        SCOPED_TRACE(row.text.left(120).toStdString());
        const CsvImport imported = importContestCsv(row.text);
        EXPECT_FALSE(imported.ok());
        EXPECT_EQ(imported.line, row.line);
        EXPECT_TRUE(imported.reason.contains(QString::fromUtf8(row.reason))) << imported.reason.toStdString();
        EXPECT_TRUE(imported.message().startsWith(QStringLiteral("riga %1: ").arg(row.line)));
    }
}

TEST(ContestCsv, RefusesTooManyPilotsAndTooManyBytesAtTheLineThatPassesThem) {
    QByteArray pilots = "veltaro-contest;1\n";
    for (int number = 1; number <= Contest::kMostPilots + 1; ++number) {
        pilots += "pilot;" + QByteArray::number(number) + ";P\n";
    }
    const CsvImport tooMany = importContestCsv(pilots);
    EXPECT_EQ(tooMany.line, Contest::kMostPilots + 2);
    EXPECT_TRUE(tooMany.reason.contains(QStringLiteral("più di %1 piloti").arg(Contest::kMostPilots)));

    // One row that runs past the bound: refused for its size, before its field's length.
    const QByteArray big = "veltaro-contest;1\npilot;1;" + QByteArray(kMostCsvBytes, 'a') + "\n";
    const CsvImport tooBig = importContestCsv(big);
    EXPECT_EQ(tooBig.line, 2);
    EXPECT_TRUE(tooBig.reason.contains(QStringLiteral("più grande di")));
}

TEST(ContestCsv, RefusesAFileThatCannotBeReadAsLineZero) {
    const CsvImport missing = readContestCsv(QStringLiteral("/nonexistent/contest.csv"));
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.line, 0);
    EXPECT_TRUE(missing.message().contains(QStringLiteral("/nonexistent/contest.csv")));
}

TEST(ContestCsv, ExportsWhatItImports) {
    const CsvImport sample = importContestCsv(sampleBytes());
    ASSERT_TRUE(sample.ok());
    Contest tricky(QStringLiteral(" Coppa; \"Italia\", 2026 "));
    ASSERT_TRUE(tricky.addPilot({1, QStringLiteral("Robert'); DROP TABLE pilots;--"), {}}));
    ASSERT_TRUE(tricky.addPilot({2, QStringLiteral(" Zoè \"Z\""), QStringLiteral("zo, è")}));
    ASSERT_TRUE(tricky.addRound(QStringLiteral("M15")));
    ASSERT_TRUE(tricky.addRound(QStringLiteral("A7")));
    ASSERT_TRUE(tricky.addGroup(1, {QStringLiteral("uno; due"), {2, 1}}));

    for (const Contest& contest : {*sample.contest, tricky, Contest()}) {
        const QByteArray written = exportContestCsv(contest);
        const CsvImport again = importContestCsv(written);
        ASSERT_TRUE(again.ok()) << again.message().toStdString() << "\n" << written.toStdString();
        EXPECT_EQ(*again.contest, contest) << written.toStdString();
    }
}

}  // namespace
}  // namespace veltaro::contest
