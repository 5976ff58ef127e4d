// veltaro-results: the ranking or a round's results of a contest, printed or written,
// for scripts and for publishing from a second machine; and the score cards of its draw.
#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/report/ReportPage.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/ScoreCards.h"
#include "veltaro/results/VaultCsv.h"

namespace {

using namespace veltaro;

// Exit status for a command that was understood but whose contest could not be read, published or
// written.
constexpr int kRefused = 1;
// Exit status for a command line parse() could not accept, so a script can tell its own mistake
// from a contest that is not ready.
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: veltaro-results STORE_OR_CSV [--csv|--html|--pdf|--json] [--round N] [--output FILE]\n"
    "                       [--pilots CONTEST_CSV]\n"
    "       veltaro-results CONTEST --cards FILE.pdf [--round N]\n"
    "  STORE_OR_CSV  a contest in the results vault's import form (CSV, with its flights)\n"
    "  --csv --html --json  the form printed (or written with --output); plain text without one\n"
    "  --pdf         a PDF, written to --output FILE\n"
    "  --round N     round N's results instead of the ranking\n"
    "  --output FILE written whole or not at all\n"
    "  --pilots CONTEST_CSV  the pilots' FAI IDs, nations and bibs from a contest file, by name\n"
    "  --cards FILE.pdf  the score cards of the draw (of round N, or of every round), from a\n"
    "                contest store, a contest file or either of the results vault's forms\n";

// Hands the status back so that callers can report and leave main in one return. Messages go to
// the error stream because the standard output may be carrying the report.
int fail(int status, const QString& message) {
    std::fprintf(stderr, "veltaro-results: %s\n", qPrintable(message));
    return status;
}

enum class Form { Text, Csv, Html, Json, Pdf };

// When problem is filled the other members may be half set; main looks at it before using them.
struct Arguments {
    QString input;
    Form form = Form::Text;
    // 0 means no --round was given: the ranking, or for --cards the whole draw.
    int round = 0;
    QString output;
    QString pilots;
    QString cards;
    QString problem;
};

// Goes through the words once, then checks the options against each other. Inside the loop a later
// problem replaces an earlier one; the checks after it speak up only when the loop found none, so
// they do not hide a more direct message.
Arguments parse(const QStringList& arguments) {
    Arguments parsed;
    bool formGiven = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const std::pair<const char*, Form> forms[] = {
            {"--csv", Form::Csv}, {"--html", Form::Html}, {"--json", Form::Json}, {"--pdf", Form::Pdf}};
        bool matched = false;
        for (const auto& [flag, form] : forms) {
            if (argument == QLatin1String(flag)) {
                // The same form given twice is refused too, since just the fact that one was given
                // is remembered.
                if (formGiven) {
                    parsed.problem = QStringLiteral("one of --csv, --html, --pdf and --json at most");
                }
                parsed.form = form;
                formGiven = matched = true;
            }
        }
        if (matched) {
            continue;
        }
        // An option that takes a value but stands last on the line fails this test and is reported
        // below as not understood. The word after such an option is taken as its value even if it
        // starts with a dash.
        if ((argument == u"--round" || argument == u"--output" || argument == u"--pilots" ||
             argument == u"--cards") &&
            i + 1 < arguments.size()) {
            const QString value = arguments[++i];
            if (argument != u"--round") {
                (argument == u"--output" ? parsed.output : argument == u"--pilots" ? parsed.pilots : parsed.cards) =
                    value;
                continue;
            }
            bool ok = false;
            parsed.round = value.toInt(&ok);
            // With 0 and negative numbers refused here, round 0 is free to mean that none was
            // asked for. Whether the contest has that many rounds is checked after it is read.
            if (!ok || parsed.round < 1) {
                parsed.problem = QStringLiteral("--round takes a round number from 1, not \"%1\"").arg(value);
            }
        } else if (argument.startsWith(u'-') || !parsed.input.isEmpty()) {
            parsed.problem = QStringLiteral("\"%1\" is not understood").arg(argument);
        } else {
            parsed.input = argument;
        }
    }
    if (parsed.input.isEmpty() && parsed.problem.isEmpty()) {
        parsed.problem = QStringLiteral("no contest given");
    }
    // The cards need the draw and not the scores, so a report form, an output file or registration
    // details would have no effect on them; they are refused rather than ignored.
    if (!parsed.cards.isEmpty() && (formGiven || !parsed.output.isEmpty() || !parsed.pilots.isEmpty()) &&
        parsed.problem.isEmpty()) {
        parsed.problem = QStringLiteral("--cards takes --round N only");
    }
    // main hands the PDF to writePdf with a file name and has no way of printing it.
    if (parsed.form == Form::Pdf && parsed.output.isEmpty() && parsed.problem.isEmpty()) {
        parsed.problem = QStringLiteral("--pdf writes to a file: give it with --output FILE");
    }
    return parsed;
}

// The kind of file is told by its first bytes and not by its name. An SQLite database starts with
// this text.
bool isStore(const QByteArray& bytes) { return bytes.startsWith(QByteArrayLiteral("SQLite format 3")); }
// The bytes are tested as they come from the file, so the byte order mark some editors put first
// needs a test of its own.
bool isContestFile(const QByteArray& bytes) {
    return bytes.startsWith("veltaro-contest") || bytes.startsWith("\xEF\xBB\xBFveltaro-contest");
}
bool isVaultExport(const QByteArray& bytes) { return bytes.startsWith("\"Event_ID\""); }

// The first bytes of the file (as many as any form reads), or why it cannot be read.
std::optional<QByteArray> readInput(const QString& path, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    // At most 16,777,217 bytes, one over 16 MiB. A store or a contest file needs only its start
    // here, as it is opened again by path; the vault's forms are read from these very bytes.
    return file.read(16 * 1024 * 1024 + 1);
}

// The contest with its scores, or why it cannot be read.
std::optional<results::ScoredContest> readContest(const QString& path, QString& problem) {
    // Tries the kinds in turn: store, contest file, vault export, and whatever is left as the
    // import form. The two kinds without scores are caught before the last step so that the
    // message says what to give instead, where the import reader would merely complain about the
    // event line.
    const std::optional<QByteArray> bytes = readInput(path, problem);
    if (!bytes) {
        return std::nullopt;
    }
    if (isStore(*bytes)) {
        // Read as it is, beside the program that may hold it open.
        const platform::Result<contest::ContestStore::Snapshot> stored = contest::ContestStore::read(path);
        if (!stored) {
            problem = stored.reason();
            return std::nullopt;
        }
        int leftOut = 0;
        results::ScoredContest scored = results::scoredOf(*stored, &leftOut);
        // Entries left out do not stop the report. The count goes to the error stream, where it
        // cannot mix with a form printed for a script.
        if (leftOut > 0) {
            std::fprintf(stderr, "veltaro-results: %s: %d entries left out, of pilots no longer drawn in their group\n",
                         qPrintable(path), leftOut);
        }
        return scored;
    }
    if (isContestFile(*bytes)) {
        problem = QStringLiteral("%1 is a contest file, which holds no scores; give the contest in the results "
                                 "vault's import form")
                      .arg(path);
        return std::nullopt;
    }
    if (isVaultExport(*bytes)) {
        problem = QStringLiteral("%1 is the results vault's export, which holds the pilots and the draw but no "
                                 "scores; give the contest in the vault's import form")
                      .arg(path);
        return std::nullopt;
    }
    // Nothing has recognised the file by now, so a file of some other kind is refused here with
    // the import reader's reason.
    const results::VaultRead read = results::readVaultImport(*bytes);
    if (!read.ok()) {
        problem = QStringLiteral("%1: %2").arg(path, read.message());
        return std::nullopt;
    }
    return read.contest;
}

// The pilots and the draw, from any form that has them, or why it cannot be read.
std::optional<contest::Contest> readDraw(const QString& path, QString& problem) {
    // Like readContest, but a contest file and the vault's export are welcome, since score cards
    // need no scores.
    const std::optional<QByteArray> bytes = readInput(path, problem);
    if (!bytes) {
        return std::nullopt;
    }
    if (isStore(*bytes)) {
        // Read without holding it: the program running the day may have it open.
        platform::Result<contest::ContestStore::Snapshot> stored = contest::ContestStore::read(path);
        if (!stored) {
            problem = stored.reason();
            return std::nullopt;
        }
        return stored->contest;
    }
    if (isContestFile(*bytes)) {
        const contest::CsvImport read = contest::readContestCsv(path);
        if (!read.ok()) {
            problem = QStringLiteral("%1: %2").arg(path, read.message());
            return std::nullopt;
        }
        return *read.contest;
    }
    const results::VaultRead read =
        isVaultExport(*bytes) ? results::readVaultExport(*bytes) : results::readVaultImport(*bytes);
    if (!read.ok()) {
        problem = QStringLiteral("%1: %2").arg(path, read.message());
        return std::nullopt;
    }
    // Just the pilots and the draw go on; the flights an import form may hold are dropped.
    return read.contest->contest;
}

}  // namespace

// Chooses the kind of application, reads the command line, then takes one of two ways: score cards
// from the draw alone, or a report that is read, completed with pilot details, ranked, checked for
// publishing and written. Each failure leaves at once with its own message and status.
int main(int argc, char* argv[]) {
    // Only the PDF needs Qt Gui; it renders offscreen, with no display.
    bool pdf = false;
    // The raw words are searched because the application has to be made before parse() can ask it
    // for its arguments, and its kind cannot be changed afterwards.
    for (int i = 1; i < argc; ++i) {
        pdf = pdf || QByteArrayView(argv[i]) == "--pdf" || QByteArrayView(argv[i]) == "--cards";
    }
    const std::unique_ptr<QCoreApplication> application = report::toolApplication(argc, argv, pdf);

    const Arguments arguments = parse(QCoreApplication::arguments());
    if (!arguments.problem.isEmpty()) {
        // The usage goes out first, so the reason is the last thing on the screen.
        std::fputs(kUsageText, stderr);
        return fail(kUsage, arguments.problem);
    }
    QString problem;
    // This way ends inside the block, so a draw without a single score can still have its cards
    // printed.
    if (!arguments.cards.isEmpty()) {
        const std::optional<contest::Contest> drawn = readDraw(arguments.input, problem);
        if (!drawn) {
            return fail(kRefused, problem);
        }
        const platform::Status written = results::writeScoreCards(arguments.cards, *drawn, arguments.round);
        return written ? 0 : fail(kRefused, QStringLiteral("%1: %2").arg(arguments.input, written.reason()));
    }
    std::optional<results::ScoredContest> scored = readContest(arguments.input, problem);
    if (!scored) {
        return fail(kRefused, problem);
    }
    // Done before scoresOf() and the report, so both work from the completed pilots. Any failure
    // here stops the run; no report goes out with details missing that were asked for.
    if (!arguments.pilots.isEmpty()) {
        const contest::CsvImport registration = contest::readContestCsv(arguments.pilots);
        if (!registration.ok()) {
            return fail(kRefused, QStringLiteral("%1: %2").arg(arguments.pilots, registration.message()));
        }
        if (platform::Status taken = results::takePilotDetails(*scored, *registration.contest); !taken) {
            return fail(kRefused, QStringLiteral("%1: %2").arg(arguments.pilots, taken.reason()));
        }
    }
    const scoring::Results ranked = scoring::rankContest(results::scoresOf(*scored));
    // Comes before the publishing test below, so that test is asked about a round the contest has.
    // With 5 rounds, 5 passes and 6 is refused.
    if (arguments.round > scored->contest.rounds().size()) {
        return fail(kRefused, QStringLiteral("%1 has %2 rounds, not round %3")
                                  .arg(arguments.input)
                                  .arg(scored->contest.rounds().size())
                                  .arg(arguments.round));
    }
    // A round is published group by group, as each group's scores are all in; the ranking
    // once a round is.
    if (arguments.round > 0 && !results::anyGroupPublished({*scored, ranked, arguments.round})) {
        return fail(kRefused, QStringLiteral("%1: round %2 cannot be published: no group of it has every "
                                             "pilot's score yet")
                                  .arg(arguments.input)
                                  .arg(arguments.round));
    }
    // Either kind of round is enough for a ranking; it is refused only when both counts are 0.
    if (arguments.round == 0 && ranked.roundsFlown == 0 && ranked.flyOffRoundsFlown == 0) {
        return fail(kRefused, QStringLiteral("%1: cannot be scored: no round has every pilot's score yet")
                                  .arg(arguments.input));
    }
    // Written once the report is known to be publishable, and to the error stream, so that a
    // printed CSV or JSON holds the report alone.
    for (const QString& note : ranked.notes) {
        std::fprintf(stderr, "veltaro-results: %s\n", qPrintable(note));
    }
    // The forms below are made from this one report, so they differ in layout and not in the
    // results behind them.
    const results::Report report{*scored, ranked, arguments.round};
    // The PDF is made from the same HTML that --html gives, so a change to reportHtml() shows in
    // both. It returns here, before the forms that end up as bytes.
    if (arguments.form == Form::Pdf) {
        const platform::Status written = report::writePdf(arguments.output, results::reportHtml(report),
                                                           scored->contest.name());
        return written ? 0 : fail(kRefused, written.reason());
    }
    QByteArray bytes;
    switch (arguments.form) {
    case Form::Csv:
        bytes = results::reportCsv(report);
        break;
    case Form::Html:
        bytes = results::reportHtml(report).toUtf8();
        break;
    case Form::Json:
        bytes = results::reportJson(report);
        break;
    case Form::Text:
    // Not reached for a PDF, which has returned above; the label keeps the switch complete for the
    // enum.
    case Form::Pdf:
        bytes = results::reportText(report).toUtf8();
        break;
    }
    if (arguments.output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        // What fwrite took may still be in the stream's buffer. Flushing now brings out an error
        // such as a full disk while the exit status can still tell of it.
        return std::fflush(stdout) == 0 ? 0 : fail(kRefused, QStringLiteral("cannot write the standard output"));
    }
    // The whole report is in memory by now, so a failure while making it leaves an existing output
    // file as it was.
    const platform::Status written = report::writeAtomically(arguments.output, bytes);
    return written ? 0 : fail(kRefused, written.reason());
}
