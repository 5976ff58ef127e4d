// veltaro-draw: the draw of a contest made from the pilots' list, written as a contest
// CSV, with its quality against the lower bound, and as the sheet to print and exchange
// (README.md, "The draw").
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>

#include "DrawSheet.h"
#include "DrawnContest.h"
#include "veltaro/contest/PilotList.h"
#include "veltaro/contest/ContestCsv.h"
#include "veltaro/draw/DrawQuality.h"
#include "veltaro/report/ReportPage.h"

namespace {

using namespace veltaro;

constexpr int kUsage = 2;
constexpr int kRefused = 1;
// A group row holds the row kind, the round, the group's name and its pilots.
constexpr int kMostLargestGroup = contest::kMostCsvFields - 3;

int fail(int code, const QString& message) {
    std::fprintf(stderr, "veltaro-draw: %s\n", qPrintable(message));
    return code;
}

std::optional<long long> wholeNumber(const QString& text, long long least, long long most) {
    bool ok = false;
    const long long value = text.toLongLong(&ok);
    return ok && value >= least && value <= most ? std::optional(value) : std::nullopt;
}

// Whether the command asks for a PDF, which needs Qt Gui: seen before the parser, which
// needs the application.
bool asksForPdf(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArrayView argument(argv[i]);
        if (argument == "--pdf" || argument.startsWith("--pdf=")) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const std::unique_ptr<QCoreApplication> application = report::toolApplication(argc, argv, asksForPdf(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("veltaro-draw"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws a contest's rounds into groups from the pilots' list and writes the contest CSV."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PILOTS.csv"),
                                 QStringLiteral("name, FAI ID, nation, class, team, frequency, bib"));
    const QCommandLineOption rounds(QStringLiteral("rounds"), QStringLiteral("Rounds to draw (1 to 99)."),
                                    QStringLiteral("R"));
    const QCommandLineOption largest(QStringLiteral("largest-group"),
                                     QStringLiteral("The largest group (1 to %1).").arg(kMostLargestGroup),
                                     QStringLiteral("S"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("The seed, to draw a draw again (default: a random one)."),
                                  QStringLiteral("N"));
    const QCommandLineOption tasks(QStringLiteral("tasks"),
                                   QStringLiteral("The rounds' tasks, one for all or one a round (default A10)."),
                                   QStringLiteral("A10,B10,..."), QStringLiteral("A10"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("The contest CSV to write (default: standard output)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption name(QStringLiteral("name"), QStringLiteral("The contest's name."), QStringLiteral("NAME"));
    const QCommandLineOption noRest(QStringLiteral("no-rest"),
                                    QStringLiteral("Let a pilot fly the last group of a round and the first of the "
                                                   "next (a day without overlapping preparation)."));
    const QCommandLineOption pdf(QStringLiteral("pdf"), QStringLiteral("The draw to print, as a PDF."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption html(QStringLiteral("html"), QStringLiteral("The draw to print, as an HTML page."),
                                  QStringLiteral("FILE"));
    const QCommandLineOption sheetCsv(QStringLiteral("draw-csv"),
                                      QStringLiteral("The draw to exchange: groups, each pilot's groups, the "
                                                     "meetings, as CSV."),
                                      QStringLiteral("FILE"));
    parser.addOptions({rounds, largest, seed, tasks, output, name, noRest, pdf, html, sheetCsv});
    parser.process(*application);

    if (parser.positionalArguments().size() != 1) {
        return fail(kUsage, QStringLiteral("give one pilots' list (see --help)"));
    }
    const std::optional<long long> roundCount = wholeNumber(parser.value(rounds), 1, draw::kMostDrawRounds);
    if (!roundCount) {
        return fail(kUsage, QStringLiteral("--rounds takes a whole number from 1 to %1").arg(draw::kMostDrawRounds));
    }
    const std::optional<long long> largestGroup = wholeNumber(parser.value(largest), 1, kMostLargestGroup);
    if (!largestGroup) {
        return fail(kUsage, QStringLiteral("--largest-group takes a whole number from 1 to %1").arg(kMostLargestGroup));
    }
    std::uint64_t drawSeed = std::random_device{}();
    if (parser.isSet(seed)) {
        bool ok = false;
        drawSeed = parser.value(seed).toULongLong(&ok);
        if (!ok) {
            return fail(kUsage, QStringLiteral("--seed takes a whole number from 0 to 18446744073709551615"));
        }
    }

    const contest::PilotList list = contest::readPilotList(parser.positionalArguments().front());
    if (!list.ok()) {
        return fail(kRefused, QStringLiteral("%1: %2").arg(parser.positionalArguments().front(), list.message()));
    }
    const auto groups = static_cast<int>(draw::groupSizes(static_cast<int>(list.pilots.size()),
                                                          static_cast<int>(*largestGroup)).size());
    if (groups > contest::Contest::kMostGroups) {
        return fail(kRefused, QStringLiteral("%1 pilots in groups of at most %2 make %3 groups, and a contest holds "
                                             "at most %4 a round: a largest group of %5 makes few enough")
                                  .arg(list.pilots.size())
                                  .arg(*largestGroup)
                                  .arg(groups)
                                  .arg(contest::Contest::kMostGroups)
                                  .arg((list.pilots.size() + contest::Contest::kMostGroups - 1) /
                                       contest::Contest::kMostGroups));
    }
    draw::DrawRequest request =
        drawtool::drawRequest(list.pilots, static_cast<int>(*roundCount), static_cast<int>(*largestGroup), drawSeed);
    request.restAcrossRounds = !parser.isSet(noRest);
    const draw::DrawOutcome outcome = draw::makeDraw(request);
    if (!outcome.ok()) {
        return fail(kRefused, QString::fromStdString(outcome.problem));
    }
    drawtool::DrawnContest drawn = drawtool::drawnContest(
        parser.value(name), list.pilots, parser.value(tasks).split(u',', Qt::SkipEmptyParts), *outcome.draw);
    if (!drawn.contest) {
        return fail(kRefused, drawn.problem);
    }
    // Written with the draw, so that the store keeps what shows it fair.
    if (const platform::Status recorded = drawn.contest->setDrawRecord(
            {QString::number(outcome.draw->seed), QString::fromStdString(outcome.draw->method),
             QString::fromStdString(draw::qualitySummary(draw::drawQuality(request, *outcome.draw)))});
        !recorded) {
        return fail(kRefused, recorded.reason());
    }

    // The sheets first, each whole or not at all; the contest CSV only when they are written.
    if (parser.isSet(pdf) || parser.isSet(html) || parser.isSet(sheetCsv)) {
        const drawtool::DrawSheet sheet = drawtool::drawSheet(list.pilots, *drawn.contest, request, *outcome.draw);
        const QString page = drawtool::drawSheetHtml(sheet);
        const std::pair<const QCommandLineOption*, std::function<platform::Status(const QString&)>> sheets[] = {
            {&sheetCsv, [&](const QString& path) { return report::writeAtomically(path, drawtool::drawSheetCsv(sheet)); }},
            {&html, [&](const QString& path) { return report::writeAtomically(path, page.toUtf8()); }},
            {&pdf, [&](const QString& path) { return report::writePdf(path, page, sheet.title); }},
        };
        for (const auto& [option, write] : sheets) {
            if (parser.isSet(*option)) {
                if (const platform::Status written = write(parser.value(*option)); !written) {
                    return fail(kRefused, written.reason());
                }
            }
        }
    }
    const QByteArray csv = contest::exportContestCsv(*drawn.contest);
    const QByteArray report = drawtool::qualityReport(request, *outcome.draw).toUtf8();
    if (!parser.isSet(output)) {
        std::fwrite(csv.constData(), 1, static_cast<std::size_t>(csv.size()), stdout);
        std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stderr);
        return std::fflush(stdout) == 0 ? 0 : fail(kRefused, QStringLiteral("cannot write the standard output"));
    }
    if (const platform::Status written = report::writeAtomically(parser.value(output), csv); !written) {
        return fail(kRefused, written.reason());
    }
    std::fwrite(report.constData(), 1, static_cast<std::size_t>(report.size()), stdout);
    return 0;
}
