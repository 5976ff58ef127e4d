// A burst of score changes into a contest store, for the test that cuts the power under
// it: `score-burst STORE` saves, replaces, removes and takes back entries of round 1 one
// after another without waiting, and prints "committed ID" for each change once it is
// on the disk, until it is killed.
#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

#include "veltaro/contest/ContestStore.h"

using namespace veltaro;

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: score-burst STORE\n", stderr);
        return 2;
    }
    auto store = contest::ContestStore::open(QString::fromLocal8Bit(argv[1]));
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(store.reason()));
        return 1;
    }
    const contest::Group& group = (*store)->contest().rounds().constFirst().groups.constFirst();
    const auto told = [](const platform::Result<contest::ScoreChange>& change) {
        if (change) {
            std::printf("committed %lld\n", static_cast<long long>(change->id));
            std::fflush(stdout);
        }
    };
    qint64 change = 0;
    QTimer next;
    QObject::connect(&next, &QTimer::timeout, [&] {
        ++change;
        const int pilot = group.pilots[change % group.pilots.size()];
        const QString by = QStringLiteral("burst");
        if (change % 7 == 0) {
            (*store)->undoLastChange(by, change, &application, told);
        } else if (change % 11 == 0) {
            (*store)->removeEntry({1, group.name, pilot}, by, change, &application, told);
        } else {
            const scoring::PilotEntry entry{pilot, {{{static_cast<scoring::Tenths>(change % 3000)}}}, {}, {}};
            if (platform::Status saved = (*store)->saveEntry(1, group.name, entry, by, change, &application, told);
                !saved) {
                std::fprintf(stderr, "%s\n", qPrintable(saved.reason()));
                QCoreApplication::exit(1);
            }
        }
    });
    next.start(0);
    return QCoreApplication::exec();
}
