// Saves entries into a contest store one after another, as a director types them from
// the cards, while the day's signals are flushed and a progress row written beside them,
// and prints how long each took from the save to the answer on the caller's thread (the
// commit on the disk): what typing a flight waits for.
//
//   store-bench [ENTRIES] [--dir DIR]
//
// The store is made in DIR (the current folder by default: the bench means the disk the
// contests are kept on, not a tmpfs).
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "veltaro/contest/ContestStore.h"

using namespace veltaro;

namespace {

constexpr int kTargetP99Ms = 50;

contest::Contest benchContest() {
    contest::Contest contest(QStringLiteral("Bench"));
    for (int pilot = 1; pilot <= 150; ++pilot) {
        (void)contest.addPilot({pilot, QStringLiteral("Pilota %1").arg(pilot)});
    }
    for (int round = 1; round <= 20; ++round) {
        (void)contest.addRound(QStringLiteral("F10"));
        for (int group = 0; group < 15; ++group) {
            contest::Group drawn{QString(QChar(u'A' + group)), {}};
            for (int i = 1; i <= 10; ++i) {
                drawn.pilots.append(group * 10 + i);
            }
            (void)contest.addGroup(round, drawn);
        }
    }
    return contest;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    int entries = 500;
    QString folder = QDir::currentPath();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--dir" && i + 1 < arguments.size()) {
            folder = arguments[++i];
        } else {
            entries = std::max(1, arguments[i].toInt());
        }
    }
    QTemporaryDir dir(folder + QStringLiteral("/store-bench-XXXXXX"));
    auto store = contest::ContestStore::create(dir.filePath(QStringLiteral("bench.veltaro")), benchContest());
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(store.reason()));
        return 2;
    }

    // The day beside the entries: a signal every 100 ms, flushed at once, a progress row a second.
    qint64 dayMs = 0;
    QTimer day;
    QObject::connect(&day, &QTimer::timeout, [&] {
        dayMs += 100;
        (*store)->log({dayMs, contest::SignalKind::Cue, QStringLiteral("seconds_%1").arg(dayMs / 1000)});
        (*store)->flush();
        if (dayMs % 1000 == 0) {
            (*store)->recordProgress({1, QStringLiteral("A"), fai::PhaseKind::WorkingTime, dayMs});
        }
    });
    day.start(100);

    std::vector<double> milliseconds;
    QElapsedTimer clock;
    int typed = 0;
    std::function<void()> typeNext = [&] {
        if (typed == entries) {
            QCoreApplication::quit();
            return;
        }
        const int round = typed / 150 % 20 + 1;
        const int pilot = typed % 150 + 1;
        scoring::PilotEntry entry{pilot, {}, {}, scoring::Verdict::Scored};
        for (int flight = 0; flight < 3; ++flight) {
            entry.entry.flights.append(scoring::Flight{static_cast<scoring::Tenths>(600 + (typed * 37 + flight) % 1200)});
        }
        ++typed;
        clock.start();
        const platform::Status saved = (*store)->saveEntry(
            round, QString(QChar(u'A' + (pilot - 1) / 10)), entry, QStringLiteral("bench"), typed, &application,
            [&](const platform::Result<contest::ScoreChange>&) {
                milliseconds.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
                typeNext();
            });
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.reason()));
            QCoreApplication::exit(2);
        }
    };
    QTimer::singleShot(0, typeNext);
    if (const int status = QCoreApplication::exec(); status != 0) {
        return status;
    }
    std::ranges::sort(milliseconds);
    const auto at = [&](double share) {
        return milliseconds[std::min(milliseconds.size() - 1, static_cast<std::size_t>(share * milliseconds.size()))];
    };
    std::printf("saving an entry, to the commit on the disk (%zu entries, the day's rows beside them):\n",
                milliseconds.size());
    std::printf("min %.2f ms, median %.2f ms, p99 %.2f ms, max %.2f ms (target p99 under %d ms)\n",
                milliseconds.front(), at(0.5), at(0.99), milliseconds.back(), kTargetP99Ms);
    return at(0.99) < kTargetP99Ms ? 0 : 1;
}
