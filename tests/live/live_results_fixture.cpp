// The live page's server on a contest store, for the browser test of the results: the
// server as the program runs it (on the real runtime's network thread), a small contest in
// a store of its own, and the scores entered through the store as the console enters
// them, one a line on standard input:
//   save ROUND GROUP PILOT SECONDS [penalty]   answered "saved ROUND GROUP PILOT" once
//                                             the entry is committed
//   quit
// The port served is the first line written ("port N"). The contest has one round, or
// with arguments ROUNDS FLY_OFF_ROUNDS that many, then that many fly-off rounds (task M,
// group F of pilots 1 and 3).
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <unistd.h>

#include <cstdio>

#include "platform/time/QtRuntime.h"
#include "tests/live/ResultsContest.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveDisplayServer.h"

using namespace veltaro;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const int rounds = argc > 2 ? QByteArray(argv[1]).toInt() : 1;
    const int flyOffRounds = argc > 2 ? QByteArray(argv[2]).toInt() : 0;
    contest::Contest contest = live::testing::resultsContest(rounds);
    for (int round = rounds + 1; round <= rounds + flyOffRounds; ++round) {
        (void)contest.addRound(QStringLiteral("M15"));
        (void)contest.addGroup(round, {QStringLiteral("F"), {1, 3}});
    }
    auto created = contest::ContestStore::create(dir.filePath(QStringLiteral("day.veltaro")), contest);
    if (!created) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(created.reason()));
        return 1;
    }
    const std::shared_ptr<contest::ContestStore> store = *created;
    platform::QtRuntime runtime;
    display::DisplayFeed feed;
    live::LiveDisplayServer server(feed, runtime);
    const platform::Result<quint16> served = server.start(0);
    if (!served) {
        std::fprintf(stderr, "fixture: %s\n", qPrintable(served.reason()));
        return 1;
    }
    server.showResultsOf(store);
    std::printf("port %u\n", unsigned(*served));
    std::fflush(stdout);

    // Lines as they come: what one read brings may hold several, or part of one.
    QByteArray pending;
    const auto run = [&](const QList<QByteArray>& words) {
        if (words.size() < 5 || words[0] != "save") {
            return;
        }
        const int round = words[1].toInt();
        const QString group = QString::fromLatin1(words[2]);
        const int pilot = words[3].toInt();
        const bool penalised = words.size() > 5 && words[5] == "penalty";
        const auto tell = [round, group, pilot](bool saved) {
            std::printf("%s %d %s %d\n", saved ? "saved" : "refused", round, qPrintable(group), pilot);
            std::fflush(stdout);
        };
        const platform::Status checked = store->saveEntry(
            round, group, live::testing::flightOf(pilot, words[4].toInt(), penalised),
            QStringLiteral("test"), 1000, &application,
            [tell](const platform::Result<contest::ScoreChange>& change) { tell(change.ok()); });
        if (!checked) {
            tell(false);
        }
    };
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        char bytes[4096];
        const ssize_t got = ::read(0, bytes, sizeof bytes);
        if (got <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(bytes, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QList<QByteArray> words = pending.left(end).simplified().split(' ');
            pending.remove(0, end + 1);
            if (words.value(0) == "quit") {
                QCoreApplication::quit();
                return;
            }
            run(words);
        }
    });
    return QCoreApplication::exec();
}
