// veltaro-draw: the pilots' list read as directors keep it, and the real tool's contest
// CSV read back by the contest's own reader.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include "DrawSheet.h"
#include "DrawnContest.h"
#include "veltaro/contest/PilotList.h"
#include "tests/support/TestFiles.h"
#include "veltaro/contest/ContestCsv.h"

namespace veltaro::drawtool {
namespace {

const QByteArray kPilots =
    "name;FAI ID;nation;class;team;frequency;bib\n"
    "Nicolò Bianchi;ITA-1001;ITA;Senior;ITA;2.4 GHz;7\n"
    "\"Rossi; \"\"il Bello\"\", Mario\";ITA-1002;ITA;Junior;ITA;35.100;\n"
    "Gaël Martin;FRA-2001;FRA;Senior;FRA;35,10 MHz;3\n"
    "Anna Novak;SLO-3001;SLO;Senior;;;\n"
    "Jan Horak;CZE-4001;CZE;Senior;CZE;;\n"
    "Petr Dvorak;CZE-4002;CZE;Junior;CZE;;\n"
    "Luca Verdi;ITA-1003;ITA;Senior;;;\n"
    "Sofia Neri;;ITA;Senior;;40.665;\n"
    "Marco Gialli;;ITA;Senior;;40.665;\n"
    "Élise Dubois;FRA-2002;FRA;Senior;FRA;;\n"
    "Tomas Kral;CZE-4003;CZE;Senior;;;\n"
    "Maja Kos;SLO-3002;SLO;Junior;;;\n"
    "Ivo Zupan;SLO-3003;SLO;Senior;;;\n"
    "Ana Zupan;SLO-3004;SLO;Senior;;;\n"
    "Karl Huber;AUT-5001;AUT;Senior;;;\n";

// A pilot as the list enters it: no number yet.
contest::Pilot listedPilot(const QString& name, const QString& faiId, const QString& nation,
                           const QString& pilotClass, const QString& team,
                           const QString& frequency, int bib) {
    contest::Pilot pilot(0, name);
    pilot.faiId = faiId;
    pilot.nation = nation;
    pilot.pilotClass = pilotClass;
    pilot.team = team;
    pilot.frequency = frequency;
    pilot.bib = bib;
    return pilot;
}

TEST(PilotList, ReadsTheListsDirectorsKeep) {
    struct Case {
        const char* what;
        QByteArray text;
        contest::Pilot second;
    };
    const Case cases[] = {
        {"semicolons, every column", kPilots,
         listedPilot(QStringLiteral("Rossi; \"il Bello\", Mario"), QStringLiteral("ITA-1002"), QStringLiteral("ITA"),
                 QStringLiteral("Junior"), QStringLiteral("ITA"), QStringLiteral("35.100"), 0)},
        {"commas, columns in another order and spelling, a byte-order mark and CRLF",
         "\xEF\xBB\xBF" "Bib,Name,fai_id,Frequency\r\n1,Zoè,X-1,\r\n2, \"Ugo, il Grande\" ,X-2,35.1\r\n",
         listedPilot(QStringLiteral("Ugo, il Grande"), QStringLiteral("X-2"), {}, {}, {}, QStringLiteral("35.1"), 2)},
        {"only names, blank rows and padding", "name;;\n\nZoè;;\nUgo\n;;\n", listedPilot(QStringLiteral("Ugo"), {}, {}, {}, {}, {}, 0)},
    };
    for (const Case& c : cases) {
        const contest::PilotList list = contest::parsePilotList(c.text);
        ASSERT_TRUE(list.ok()) << c.what << ": " << list.message().toStdString();
        ASSERT_GE(list.pilots.size(), 2) << c.what;
        const contest::Pilot& got = list.pilots[1];
        EXPECT_EQ(std::tuple(got.name, got.faiId, got.nation, got.pilotClass, got.team, got.frequency, got.bib),
                  std::tuple(c.second.name, c.second.faiId, c.second.nation, c.second.pilotClass, c.second.team,
                             c.second.frequency, c.second.bib))
            << c.what;
    }
}

// In the language the program speaks, Italian unless English is chosen, every part of a
// refusal in it.
TEST(PilotList, RefusesAListAtTheLineAtFault) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"name;frequence\nZoè;35.1\n", "riga 1: \"frequence\" non è una colonna"},
        {"team;bib\nITA;1\n", "riga 1: l'intestazione non ha la colonna \"name\""},
        {"name;Name\nZoè;Ugo\n", "riga 1: la colonna \"Name\" è data due volte"},
        {"name;bib\nZoè;1\nUgo;x\n", "riga 3: il pettorale \"x\" non è un numero da 1 a 9999"},
        {"name;bib\nZoè;0\n", "riga 2: il pettorale \"0\" non è un numero"},
        {"name;team\n;ITA\n", "riga 2: il pilota non ha nome"},
        {"name\nZo\"è\n", "riga 2: una virgoletta dentro un campo senza virgolette"},
        {"name\n\"Zoè\n", "riga 2: un campo tra virgolette non è chiuso"},
        {"name;team\nZoè;ITA;35.1\n", "riga 2: la riga ha più campi delle colonne dell'intestazione"},
        {"", "il file non ha la riga d'intestazione"},
        {"name\n\xFF\n", "il file non è in UTF-8"},
    };
    for (const auto& [text, said] : cases) {
        const contest::PilotList list = contest::parsePilotList(text);
        ASSERT_FALSE(list.ok()) << said;
        EXPECT_TRUE(list.message().startsWith(QString::fromUtf8(said))) << list.message().toStdString();
    }
}

TEST(DrawnContest, RefusesWhatTheContestCannotHold) {
    const contest::PilotList list = contest::parsePilotList("name;bib\nA;1\nB;2\nC;3\nD;4\nE;5\nF;1\n");
    ASSERT_TRUE(list.ok());
    const draw::DrawOutcome outcome = draw::makeDraw(drawRequest(list.pilots, 2, 10, 1));
    ASSERT_TRUE(outcome.ok()) << outcome.problem;
    const std::pair<QStringList, const char*> cases[] = {
        {{QStringLiteral("A10"), QStringLiteral("B10"), QStringLiteral("C3")}, "3 tasks for 2 rounds"},
        {{QStringLiteral("Z9")}, "il numero di pilota 1 è dato due volte"},
    };
    for (const auto& [tasks, said] : cases) {
        const DrawnContest drawn = drawnContest({}, list.pilots, tasks, *outcome.draw);
        ASSERT_FALSE(drawn.contest.has_value()) << said;
        EXPECT_TRUE(drawn.problem.startsWith(QString::fromUtf8(said))) << drawn.problem.toStdString();
    }
    const contest::PilotList distinct = contest::parsePilotList("name\nA\nB\nC\nD\nE\nF\n");
    const DrawnContest badTask = drawnContest({}, distinct.pilots, {QStringLiteral("Z9")}, *outcome.draw);
    EXPECT_EQ(badTask.problem, QStringLiteral("\"Z9\" non è una prova del catalogo"));
}

struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral(VELTARO_DRAW_BINARY), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000)) << "veltaro-draw did not finish";
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardOutput(),
            tool.readAllStandardError()};
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DrawTool, WritesAContestTheContestReaderTakes) {
    QTemporaryDir dir;
    const QString pilots = dir.filePath(QStringLiteral("pilots.csv"));
    writeTestFile(pilots, kPilots);
    const QString drawn = dir.filePath(QStringLiteral("contest.csv"));
    const QStringList arguments{pilots,        QStringLiteral("--rounds"),        QStringLiteral("4"),
                                QStringLiteral("--largest-group"), QStringLiteral("8"), QStringLiteral("--seed"),
                                QStringLiteral("42"), QStringLiteral("--tasks"), QStringLiteral("A10,b10,C3,E10"),
                                QStringLiteral("--name"), QStringLiteral("Trofeo; di prova"), QStringLiteral("--output"),
                                drawn};
    const ToolRun run = runTool(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Seed: 42")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("most ")) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains("the least possible")) << run.out.toStdString();

    const contest::CsvImport imported = contest::readContestCsv(drawn);
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    const contest::Contest& contest = *imported.contest;
    EXPECT_EQ(contest.name(), QStringLiteral("Trofeo; di prova"));
    // What shows the draw fair goes with it into the store.
    EXPECT_EQ(contest.drawRecord().seed, QStringLiteral("42"));
    EXPECT_TRUE(contest.drawRecord().method.startsWith(QStringLiteral("veltaro-draw 3: ")));
    EXPECT_TRUE(contest.drawRecord().quality.startsWith(QStringLiteral("most "))) << contest.drawRecord().quality.toStdString();
    ASSERT_EQ(contest.pilots().size(), 15);
    // Bibs kept; the pilots without one numbered from the lowest number no bib takes.
    EXPECT_EQ(contest.pilots()[0], (contest::Pilot{7, QStringLiteral("Nicolò Bianchi"), {}}));
    EXPECT_EQ(contest.pilots()[1].number, 1);
    EXPECT_EQ(contest.pilots()[1].name, QStringLiteral("Rossi; \"il Bello\", Mario"));
    EXPECT_EQ(contest.pilots()[2].number, 3);
    EXPECT_EQ(contest.pilots()[3].number, 2);
    ASSERT_EQ(contest.rounds().size(), 4);
    EXPECT_EQ(contest.rounds()[1].taskId, QStringLiteral("B10"));
    const QMap<int, QString> frequency{{1, QStringLiteral("35.1")}, {3, QStringLiteral("35.1")},
                                       {8, QStringLiteral("40.665")}, {9, QStringLiteral("40.665")}};
    for (const contest::Round& round : contest.rounds()) {
        ASSERT_EQ(round.groups.size(), 2);
        EXPECT_EQ(round.groups[0].name, QStringLiteral("A"));
        EXPECT_EQ(round.groups[0].pilots.size() + round.groups[1].pilots.size(), 15);
        for (const contest::Group& group : round.groups) {
            QStringList seen;
            for (int number : group.pilots) {
                if (frequency.contains(number)) {
                    EXPECT_FALSE(seen.contains(frequency[number])) << "two on " << frequency[number].toStdString();
                    seen.append(frequency[number]);
                }
            }
        }
    }

    // The same seed draws the same contest, to standard output.
    const ToolRun again = runTool(arguments.mid(0, arguments.size() - 2));
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(again.out, fileBytes(drawn));
    EXPECT_TRUE(again.err.contains("Seed: 42"));
}

TEST(DrawTool, RefusesInWordsAndWritesNothing) {
    QTemporaryDir dir;
    const QString pilots = dir.filePath(QStringLiteral("pilots.csv"));
    writeTestFile(pilots, "name;frequency\nA;35.1\nB;35.100\nC;\nD;\nE;\nF;\n");
    QByteArray field = "name\n";
    for (int i = 1; i <= 30; ++i) {
        field += "Pilot " + QByteArray::number(i) + "\n";
    }
    const QString many = dir.filePath(QStringLiteral("many.csv"));
    writeTestFile(many, field);
    const QString noName = dir.filePath(QStringLiteral("noname.csv"));
    writeTestFile(noName, "name;team\n;ITA\n");
    const QString drawn = dir.filePath(QStringLiteral("contest.csv"));
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* said;
    };
    const Case cases[] = {
        {{pilots, QStringLiteral("--rounds"), QStringLiteral("3"), QStringLiteral("--largest-group"),
          QStringLiteral("10")},
         1,
         "F3K.2.5: no two pilots on one frequency in a group, but 2 pilots fly on 35.1 (A, B) and 6 pilots make a "
         "single group; a largest group of at most 5 (2 groups of 3), or another frequency for 1 of them, would "
         "make the draw possible"},
        {{pilots, QStringLiteral("--largest-group"), QStringLiteral("10")}, 2, "--rounds takes a whole number"},
        {{pilots, QStringLiteral("--rounds"), QStringLiteral("3"), QStringLiteral("--largest-group"),
          QStringLiteral("0")},
         2,
         "--largest-group takes a whole number from 1 to 61"},
        {{dir.filePath(QStringLiteral("missing.csv")), QStringLiteral("--rounds"), QStringLiteral("3"),
          QStringLiteral("--largest-group"), QStringLiteral("6")},
         1,
         "cannot read"},
        {{many, QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("--largest-group"), QStringLiteral("1")},
         1,
         "30 pilots in groups of at most 1 make 30 groups, and a contest holds at most 26 a round: a largest group "
         "of 2 makes few enough"},
        {{many, QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("--largest-group"), QStringLiteral("10"),
          QStringLiteral("--pdf"), dir.filePath(QStringLiteral("missing/draw.pdf"))},
         1,
         "cannot write"},
        // The reader's and the contest's own refusals, in the tool's English too.
        {{noName, QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("--largest-group"),
          QStringLiteral("10")},
         1,
         "noname.csv: line 2: the pilot has no name"},
        {{many, QStringLiteral("--rounds"), QStringLiteral("2"), QStringLiteral("--largest-group"), QStringLiteral("10"),
          QStringLiteral("--tasks"), QStringLiteral("Z9")},
         1,
         "\"Z9\" is not a task of the catalogue"},
    };
    for (const Case& c : cases) {
        const ToolRun run = runTool(c.arguments + QStringList{QStringLiteral("--output"), drawn});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.said;
        EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(drawn)) << c.said;
    }
}

// The draw's sheet as CSV: its facts by name, and its tables by title, each its rows
// after the headers.
struct SheetRead {
    QMap<QString, QStringList> facts;
    QMap<QString, QList<QStringList>> tables;
};

SheetRead readSheet(const QByteArray& csv) {
    SheetRead sheet;
    QString title;
    bool atHeaders = false;
    for (const QByteArray& line : csv.split('\n')) {
        const contest::SplitRow row = contest::readRow(line, u',');
        EXPECT_TRUE(row.problem.isEmpty()) << line.toStdString();
        if (row.fields.isEmpty() || row.fields == QStringList{QString()}) {
            title.clear();
        } else if (title.isEmpty() && row.fields.size() == 1) {
            title = row.fields.front();
            atHeaders = true;
        } else if (title.isEmpty()) {
            sheet.facts[row.fields.front()].append(row.fields.value(1));
        } else if (atHeaders) {
            atHeaders = false;
        } else {
            sheet.tables[title].append(row.fields);
        }
    }
    return sheet;
}

// Rows as the lines of a CSV-like text, for a comparison that reads.
std::string lines(const QList<QStringList>& rows) {
    QStringList text;
    for (const QStringList& row : rows) {
        text.append(row.join(u'|'));
    }
    return text.join(u'\n').toStdString();
}

QString pdfText(const QString& path) { return ::pdfText(QStringLiteral(VELTARO_PDFTOTEXT), path); }

TEST(DrawTool, WritesTheDrawToPrintAndExchange) {
    QTemporaryDir dir;
    const QString pilots = dir.filePath(QStringLiteral("pilots.csv"));
    writeTestFile(pilots, kPilots);
    const QString contestCsv = dir.filePath(QStringLiteral("contest.csv"));
    const QString sheetCsv = dir.filePath(QStringLiteral("draw.csv"));
    const QString html = dir.filePath(QStringLiteral("draw.html"));
    const QString pdf = dir.filePath(QStringLiteral("draw.pdf"));
    // 15 pilots in groups of at most 4 make groups under 5, which the sheet warns of.
    const ToolRun run = runTool({pilots, QStringLiteral("--rounds"), QStringLiteral("3"), QStringLiteral("--largest-group"),
                                 QStringLiteral("4"), QStringLiteral("--seed"), QStringLiteral("9"), QStringLiteral("--tasks"),
                                 QStringLiteral("A10,B10,C3"), QStringLiteral("--name"), QStringLiteral("Coppa Ticino"),
                                 QStringLiteral("--output"), contestCsv, QStringLiteral("--draw-csv"), sheetCsv,
                                 QStringLiteral("--html"), html, QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const contest::CsvImport imported = contest::readContestCsv(contestCsv);
    ASSERT_TRUE(imported.ok()) << imported.message().toStdString();
    const contest::Contest& contest = *imported.contest;
    const contest::PilotList entered = contest::parsePilotList(kPilots);

    const SheetRead sheet = readSheet(fileBytes(sheetCsv));
    EXPECT_EQ(sheet.facts.value(QStringLiteral("Seed")), QStringList{QStringLiteral("9")});
    EXPECT_TRUE(sheet.facts.value(QStringLiteral("Method")).value(0).startsWith(u"veltaro-draw 3: "));
    const QStringList warnings = sheet.facts.value(QStringLiteral("Warning"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith(u"F3K.9.1: groups of at least 5 pilots")) << warnings[0].toStdString();

    // Each round's groups as the contest has them, with each pilot's name, team and
    // frequency; each pilot's own groups and who met whom counted from the contest.
    QMap<int, contest::Pilot> byNumber;
    for (qsizetype i = 0; i < contest.pilots().size(); ++i) {
        byNumber[contest.pilots()[i].number] = entered.pilots[i];
    }
    QMap<int, QStringList> groupsOf;
    QMap<std::pair<int, int>, int> met;
    for (qsizetype r = 0; r < contest.rounds().size(); ++r) {
        const contest::Round& round = contest.rounds()[r];
        const QString title = QStringLiteral("Round %1, task %2").arg(r + 1).arg(round.taskId);
        QList<QStringList> expected;
        for (const contest::Group& group : round.groups) {
            for (int number : group.pilots) {
                const contest::Pilot& pilot = byNumber[number];
                expected.append({group.name, QString::number(number), pilot.name, pilot.team, pilot.frequency});
                // A CSV row ends at its last field that holds something.
                while (expected.back().back().isEmpty()) {
                    expected.back().removeLast();
                }
                groupsOf[number].append(group.name);
                for (int other : group.pilots) {
                    met[{number, other}] += number == other ? 0 : 1;
                }
            }
        }
        EXPECT_EQ(lines(sheet.tables.value(title)), lines(expected)) << title.toStdString();
    }
    const QList<QStringList> own = sheet.tables.value(QStringLiteral("Each pilot's groups"));
    ASSERT_EQ(own.size(), 15);
    for (qsizetype i = 0; i < own.size(); ++i) {
        const int number = own[i].value(0).toInt();
        EXPECT_EQ(own[i].mid(4).join(u','), groupsOf[number].join(u',')) << own[i].join(u',').toStdString();
        EXPECT_EQ(own[i].value(1), byNumber[number].name);
        if (i > 0) {
            EXPECT_LE(own[i - 1][1].compare(own[i][1], Qt::CaseInsensitive), 0) << "by name";
        }
    }
    const QList<QStringList> matrix = sheet.tables.value(QStringLiteral("Who met whom"));
    ASSERT_EQ(matrix.size(), 15);
    QMap<int, qint64> pairsMeeting;
    for (qsizetype a = 0; a < matrix.size(); ++a) {
        ASSERT_EQ(matrix[a].size(), 2 + 15);
        const int number = matrix[a][0].toInt();
        for (qsizetype b = 0; b < matrix.size(); ++b) {
            const int other = matrix[b][0].toInt();
            const QString cell = matrix[a][2 + b];
            EXPECT_EQ(cell, a == b ? QStringLiteral("-") : QString::number(met[{number, other}]))
                << number << " and " << other;
            pairsMeeting[cell.toInt()] += a < b ? 1 : 0;
        }
    }
    // The counts of pairs by meetings, and the even spread's, each over all 105 pairs.
    qint64 pairs = 0;
    qint64 even = 0;
    for (const QStringList& row : sheet.tables.value(QStringLiteral("Pair meetings against the bound"))) {
        EXPECT_EQ(row.value(1).toLongLong(), pairsMeeting.value(row.value(0).toInt())) << row.value(0).toStdString();
        pairs += row.value(1).toLongLong();
        even += row.value(2).toLongLong();
    }
    EXPECT_EQ(std::pair(pairs, even), std::pair(qint64{105}, qint64{105}));

    const QByteArray page = fileBytes(html);
    EXPECT_TRUE(page.contains("@media print"));
    EXPECT_TRUE(page.contains("<p class=\"note\">Warning: F3K.9.1: groups of at least 5 pilots"));
    EXPECT_TRUE(page.contains("Rossi; &quot;il Bello&quot;, Mario"));

    const QString text = pdfText(pdf);
    for (const char* said : {"The draw: Coppa Ticino", "Seed: 9", "Warning: F3K.9.1:", "Round 3, task C3",
                             "Each pilot's groups", "Pair meetings against the bound", "Who met whom"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(said))) << said;
    }
    for (const contest::Pilot& pilot : entered.pilots) {
        EXPECT_TRUE(text.contains(pilot.name.normalized(QString::NormalizationForm_KC))) << pilot.name.toStdString();
    }
    // Written atomically: nothing left beside the files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5);
}

TEST(DrawSheet, PrintsWhoMetWhomInBlocksThatFitThePage) {
    QByteArray list = "name\n";
    for (int i = 1; i <= 40; ++i) {
        list += "Pilot " + QByteArray::number(i) + "\n";
    }
    const contest::PilotList field = contest::parsePilotList(list);
    const draw::DrawRequest request = drawRequest(field.pilots, 2, 10, 3);
    const draw::DrawOutcome outcome = draw::makeDraw(request);
    ASSERT_TRUE(outcome.ok());
    const DrawnContest drawn = drawnContest({}, field.pilots, {QStringLiteral("A10")}, *outcome.draw);
    ASSERT_TRUE(drawn.contest.has_value());
    const QString page = drawSheetHtml(drawSheet(field.pilots, *drawn.contest, request, *outcome.draw));
    EXPECT_TRUE(page.contains(u"<h2>Who met whom (part 1 of 2)</h2>"));
    EXPECT_TRUE(page.contains(u"<h2>Who met whom (part 2 of 2)</h2>"));
    EXPECT_FALSE(page.contains(u"part 3"));
    // The two rounds, each pilot's groups, the counts, and the blocks: the number and
    // name, then 25 columns and 15.
    EXPECT_EQ(page.count(u"<th>"), 2 * 5 + (4 + 2) + 3 + (2 + 25) + (2 + 15));
}

}  // namespace
}  // namespace veltaro::drawtool
