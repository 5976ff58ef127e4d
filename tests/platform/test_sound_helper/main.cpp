// Runs the real player in a process of its own, so that tests can see it exit and can
// restart the sound server under it. Prints how the run went on standard output.
//
//   sound_test_helper FILE...   plays each file, one after the other, lets the last one
//                               sound and exits; prints "longest-play-us N", the longest
//                               time a play() call held the caller
//   sound_test_helper           plays each file named on a line of standard input as the
//                               line arrives, answering "played FILE"; exits at the end
//                               of the input
//
// Tests use the first to see that the player neither blocks nor keeps the process from
// ending, whatever the files and whether or not a sound server is there; the second to
// play at moments of their own choosing.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <unistd.h>

#include "platform/sound/PulseSoundPlayer.h"

namespace {

constexpr int kGapMs = 150;

void playEachInTurn(QCoreApplication& app, platform::PulseSoundPlayer& player, QStringList files,
                    qint64& longestPlayUs) {
    auto* next = new QTimer(&app);
    next->setInterval(kGapMs);
    QObject::connect(next, &QTimer::timeout, [&app, &player, &longestPlayUs, files, next]() mutable {
        if (files.isEmpty()) {
            next->stop();
            app.quit();
            return;
        }
        QElapsedTimer took;
        took.start();
        player.play(files.takeFirst());
        longestPlayUs = std::max(longestPlayUs, took.nsecsElapsed() / 1000);
    });
    next->start();
}

void playEachLineOfInput(QCoreApplication& app, platform::PulseSoundPlayer& player) {
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
    auto* line = new QByteArray;
    QObject::connect(input, &QSocketNotifier::activated, [&app, &player, input, line] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input->setEnabled(false);
            delete line;
            app.quit();
            return;
        }
        line->append(buffer, got);
        for (qsizetype end; (end = line->indexOf('\n')) >= 0; line->remove(0, end + 1)) {
            const QString file = QString::fromUtf8(line->left(end));
            player.play(file);
            std::printf("played %s\n", qPrintable(file));
            std::fflush(stdout);
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList files = app.arguments().mid(1);
    platform::PulseSoundPlayer player;
    qint64 longestPlayUs = 0;
    if (files.isEmpty()) {
        playEachLineOfInput(app, player);
    } else {
        playEachInTurn(app, player, files, longestPlayUs);
    }
    const int status = app.exec();
    if (!files.isEmpty()) {
        std::printf("longest-play-us %lld\n", static_cast<long long>(longestPlayUs));
    }
    return status;
}
