// veltaro-results: the ranking or a round's results of a contest, printed or written,
// for scripts and for publishing from a second machine.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

#include "veltaro/contest/ContestCsv.h"
#include "veltaro/results/ResultsReport.h"
#include "veltaro/results/VaultCsv.h"

namespace {

using namespace veltaro;

constexpr int kRefused = 1;
constexpr int kUsage = 2;

const char kUsageText[] =
    "usage: veltaro-results STORE_OR_CSV [--csv|--html|--pdf|--json] [--round N] [--output FILE]\n"
    "                       [--pilots CONTEST_CSV]\n"
    "  STORE_OR_CSV  a contest store, or a contest in the results vault's import form (CSV, with\n"
    "                its flights)\n"
    "  --csv --html --json  the form printed (or written with --output); plain text without one\n"
    "  --pdf         a PDF, written to --output FILE\n"
    "  --round N     round N's results instead of the ranking\n"
    "  --output FILE written whole or not at all\n"
    "  --pilots CONTEST_CSV  the pilots' FAI IDs, nations and bibs from a contest file, by name\n";

int fail(int status, const QString& message) {
    std::fprintf(stderr, "veltaro-results: %s\n", qPrintable(message));
    return status;
}

enum class Form { Text, Csv, Html, Json, Pdf };

struct Arguments {
    QString input;
    Form form = Form::Text;
    int round = 0;
    QString output;
    QString pilots;
    QString problem;
};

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
        if ((argument == u"--round" || argument == u"--output" || argument == u"--pilots") &&
            i + 1 < arguments.size()) {
            const QString value = arguments[++i];
            if (argument == u"--output" || argument == u"--pilots") {
                (argument == u"--output" ? parsed.output : parsed.pilots) = value;
                continue;
            }
            bool ok = false;
            parsed.round = value.toInt(&ok);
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
    if (parsed.form == Form::Pdf && parsed.output.isEmpty() && parsed.problem.isEmpty()) {
        parsed.problem = QStringLiteral("--pdf writes to a file: give it with --output FILE");
    }
    return parsed;
}

// The contest with its scores, or why it cannot be read.
std::optional<results::ScoredContest> readContest(const QString& path, QString& problem) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QByteArray bytes = file.read(16 * 1024 * 1024 + 1);
    if (bytes.startsWith(QByteArrayLiteral("SQLite format 3"))) {
        // Read as it is, beside the program that may hold it open.
        const platform::Result<contest::ContestStore::Snapshot> stored = contest::ContestStore::read(path);
        if (!stored) {
            problem = stored.reason();
            return std::nullopt;
        }
        int leftOut = 0;
        results::ScoredContest scored = results::scoredOf(*stored, &leftOut);
        if (leftOut > 0) {
            std::fprintf(stderr, "veltaro-results: %s: %d entries left out, of pilots no longer drawn in their group\n",
                         qPrintable(path), leftOut);
        }
        return scored;
    }
    if (bytes.startsWith("veltaro-contest") || bytes.startsWith("\xEF\xBB\xBFveltaro-contest")) {
        problem = QStringLiteral("%1 is a contest file, which holds no scores; give the contest in the results "
                                 "vault's import form")
                      .arg(path);
        return std::nullopt;
    }
    if (bytes.startsWith("\"Event_ID\"")) {
        problem = QStringLiteral("%1 is the results vault's export, which holds the pilots and the draw but no "
                                 "scores; give the contest in the vault's import form")
                      .arg(path);
        return std::nullopt;
    }
    const results::VaultRead read = results::readVaultImport(bytes);
    if (!read.ok()) {
        problem = QStringLiteral("%1: %2").arg(path, read.message());
        return std::nullopt;
    }
    return read.contest;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Only the PDF needs Qt Gui; it renders offscreen, with no display.
    bool pdf = false;
    for (int i = 1; i < argc; ++i) {
        pdf = pdf || QByteArrayView(argv[i]) == "--pdf";
    }
    if (pdf && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    std::unique_ptr<QCoreApplication> application =
        pdf ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);

    const Arguments arguments = parse(QCoreApplication::arguments());
    if (!arguments.problem.isEmpty()) {
        std::fputs(kUsageText, stderr);
        return fail(kUsage, arguments.problem);
    }
    QString problem;
    std::optional<results::ScoredContest> scored = readContest(arguments.input, problem);
    if (!scored) {
        return fail(kRefused, problem);
    }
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
    if (ranked.roundsFlown == 0 && ranked.flyOffRoundsFlown == 0) {
        return fail(kRefused, QStringLiteral("%1: cannot be scored: no round has every pilot's score yet")
                                  .arg(arguments.input));
    }
    if (arguments.round > scored->contest.rounds().size()) {
        return fail(kRefused, QStringLiteral("%1 has %2 rounds, not round %3")
                                  .arg(arguments.input)
                                  .arg(scored->contest.rounds().size())
                                  .arg(arguments.round));
    }
    for (const QString& note : ranked.notes) {
        std::fprintf(stderr, "veltaro-results: %s\n", qPrintable(note));
    }
    const results::Report report{*scored, ranked, arguments.round};
    if (arguments.form == Form::Pdf) {
        const platform::Status written = results::writePdf(arguments.output, results::reportHtml(report),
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
    case Form::Pdf:
        bytes = results::reportText(report).toUtf8();
        break;
    }
    if (arguments.output.isEmpty()) {
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        return std::fflush(stdout) == 0 ? 0 : fail(kRefused, QStringLiteral("cannot write the standard output"));
    }
    const platform::Status written = results::writeAtomically(arguments.output, bytes);
    return written ? 0 : fail(kRefused, written.reason());
}
