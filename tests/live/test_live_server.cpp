// The live page's server on a real loopback port, driven by clients in the test's own
// event loop: what it serves and refuses, the state it pushes, and the bounds it keeps.
// The guard's clock is virtual; the sockets' events are waited for, never a time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <functional>
#include <memory>
#include <vector>

#include "platform/time/SimulatedRuntime.h"
#include "tests/support/EventWait.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveDisplayServer.h"

namespace veltaro::live {
namespace {

using display::DisplayState;

using testing::runEventsUntil;

DisplayState stateShowing(int secondsLeft, fai::PhaseKind phase, const char* colour) {
    DisplayState state;
    state.current.round.status = fai::RoundStatus::Running;
    state.current.round.taskId = QStringLiteral("A10");
    state.current.round.phase = phase;
    state.current.round.colour = QString::fromLatin1(colour);
    state.current.round.secondsLeft = secondsLeft;
    state.current.roundNumber = 2;
    state.current.group = QStringLiteral("B");
    state.next.roundNumber = 2;
    state.next.group = QStringLiteral("C");
    state.next.pilots = {QStringLiteral("Niccolò D'Agostino"), QStringLiteral("Anna Rossi")};
    return state;
}

// A raw HTTP exchange: what was sent, and everything received until the server closed.
struct RawExchange {
    std::unique_ptr<QTcpSocket> socket = std::make_unique<QTcpSocket>();
    QByteArray received;
    bool closed = false;

    bool open(quint16 port, const QHostAddress& from = QHostAddress(QHostAddress::LocalHost)) {
        QObject::connect(socket.get(), &QIODevice::readyRead,
                         [this] { received += socket->readAll(); });
        QObject::connect(socket.get(), &QAbstractSocket::disconnected, [this] { closed = true; });
        if (from != QHostAddress(QHostAddress::LocalHost) && !socket->bind(from)) {
            return false;
        }
        socket->connectToHost(QHostAddress::LocalHost, port);
        return runEventsUntil(
            [this] { return socket->state() == QAbstractSocket::ConnectedState; });
    }
    bool answered() const { return received.contains("\r\n\r\n"); }
    // A whole answer: its head, and as much body as it says it has.
    bool answeredWhole() const {
        const qsizetype headEnd = received.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return false;
        }
        qsizetype length = 0;
        for (const QByteArray& line : received.left(headEnd).toLower().split('\n')) {
            if (line.startsWith("content-length:")) {
                length = line.mid(15).trimmed().toLongLong();
            }
        }
        return received.size() >= headEnd + 4 + length;
    }
};

class LiveServerTest : public ::testing::Test {
protected:
    void serve(ConnectionGuard::Limits limits = {}) {
        server = std::make_unique<LiveDisplayServer>(feed, runtime, limits);
        const platform::Result<quint16> served = server->start(0);
        ASSERT_TRUE(served.ok()) << served.reason().toStdString();
        port = *served;
    }

    // GET `target` and the whole answer, once the server has given it.
    QByteArray get(const QByteArray& target, const QByteArray& method = "GET") {
        RawExchange exchange;
        EXPECT_TRUE(exchange.open(port));
        exchange.socket->write(method + " " + target + " HTTP/1.1\r\nHost: localhost\r\n\r\n");
        EXPECT_TRUE(runEventsUntil([&] { return exchange.answeredWhole() || exchange.closed; }))
            << target.toStdString();
        return exchange.received;
    }

    // A page's WebSocket, with every message it has received.
    struct Page {
        std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
        QStringList messages;
        bool closed = false;
    };
    std::unique_ptr<Page> openPage(const QString& path = QStringLiteral("/live")) {
        auto page = std::make_unique<Page>();
        Page* p = page.get();
        QObject::connect(p->socket.get(), &QWebSocket::textMessageReceived,
                         [p](const QString& message) { p->messages.append(message); });
        QObject::connect(p->socket.get(), &QWebSocket::disconnected, [p] { p->closed = true; });
        p->socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(port).arg(path)));
        EXPECT_TRUE(runEventsUntil([p] { return !p->messages.isEmpty() || p->closed; }));
        return page;
    }

    static QJsonObject current(const QString& message) {
        return QJsonDocument::fromJson(message.toUtf8()).object().value("current").toObject();
    }

    platform::SimulatedRuntime runtime;
    display::DisplayFeed feed;
    std::unique_ptr<LiveDisplayServer> server;
    quint16 port = 0;
};

TEST_F(LiveServerTest, ServesThePageAndItsAssetsFromTheProgram) {
    serve();
    struct Served {
        const char* target;
        const char* type;
        const char* holds;
    };
    for (const Served& served :
         {Served{"/", "text/html", "live.js"}, Served{"/live.css", "text/css", "font-size"},
          Served{"/live.js", "text/javascript", "new WebSocket"}}) {
        const QByteArray answer = get(served.target);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 200")) << served.target << "\n"
                                                       << answer.left(200).toStdString();
        EXPECT_TRUE(answer.toLower().contains(QByteArray("content-type: ") + served.type))
            << served.target;
        EXPECT_TRUE(answer.contains(served.holds)) << served.target;
        EXPECT_TRUE(answer.contains("X-Content-Type-Options: nosniff")) << served.target;
    }
}

// Nothing outside the page and its assets: every other path is 404, however it climbs,
// and no file of the machine or resource of the program comes back.
TEST_F(LiveServerTest, RefusesEveryOtherPathWithoutReadingAFile) {
    serve();
    for (const char* target :
         {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd",
          "/live.js/../../etc/passwd", "//etc/passwd", "/etc/passwd",
          "/..%2f..%2f..%2fetc%2fpasswd", "/index.html", "/:/veltaro/live/index.html",
          "/qrc:/veltaro/live/live.js", "/live.js%00.html", "/live.css/",
          "http://localhost/../etc/passwd", "/veltaro/resources/Clock1.properties"}) {
        const QByteArray answer = get(target);
        EXPECT_TRUE(answer.startsWith("HTTP/1.1 404")) << target << "\n" << answer.toStdString();
        EXPECT_FALSE(answer.contains("root:")) << target;
        EXPECT_FALSE(answer.contains("WebSocket")) << target;
    }
    // Only GET serves the page.
    EXPECT_FALSE(get("/", "POST").startsWith("HTTP/1.1 200"));
    EXPECT_FALSE(get("/", "DELETE").startsWith("HTTP/1.1 200"));
}

TEST_F(LiveServerTest, APageGetsTheStateOnConnectingAndEachChangeAfter) {
    feed.publish(stateShowing(45, fai::PhaseKind::TestWindow, "yellow"));
    serve();
    const auto page = openPage();
    ASSERT_EQ(page->messages.size(), 1);
    const QJsonObject first = current(page->messages[0]);
    EXPECT_EQ(first.value("timeLeft").toString(), "00:45");
    EXPECT_EQ(first.value("colour").toString(), "yellow");
    EXPECT_EQ(first.value("phase").toString(), "test_window");
    EXPECT_EQ(first.value("task").toString(), "A10");
    EXPECT_EQ(first.value("group").toString(), "B");

    feed.publish(stateShowing(44, fai::PhaseKind::TestWindow, "yellow"));
    feed.publish(stateShowing(600, fai::PhaseKind::WorkingTime, "green"));
    ASSERT_TRUE(runEventsUntil([&] { return page->messages.size() >= 2; }));
    // Two changes before the page was written to go out as the later one.
    const QJsonObject working = current(page->messages.last());
    EXPECT_EQ(working.value("timeLeft").toString(), "10:00");
    EXPECT_EQ(working.value("colour").toString(), "green");
    const QJsonObject next =
        QJsonDocument::fromJson(page->messages.last().toUtf8()).object().value("next").toObject();
    EXPECT_EQ(next.value("pilots").toArray().at(0).toString(), QString("Niccolò D'Agostino"));

    // A phase-less state names no phase.
    feed.publish(DisplayState{});
    ASSERT_TRUE(runEventsUntil([&] { return page->messages.size() >= 3; }));
    EXPECT_TRUE(current(page->messages.last()).value("phase").isNull());
    EXPECT_EQ(current(page->messages.last()).value("status").toString(), "idle");
}

// What a page sends changes nothing: the others go on getting the same states, and one
// that sends more than a few bytes is closed.
TEST_F(LiveServerTest, WhatAClientSendsChangesNothing) {
    const DisplayState shown = stateShowing(120, fai::PhaseKind::WorkingTime, "green");
    feed.publish(shown);
    serve();
    const auto talker = openPage();
    const auto listener = openPage();
    talker->socket->sendTextMessage(QStringLiteral("{\"current\":{\"secondsLeft\":0}}"));
    talker->socket->sendTextMessage(QStringLiteral("RESET"));
    talker->socket->sendBinaryMessage(QByteArray(64, '\x01'));
    talker->socket->sendTextMessage(QString(100'000, QLatin1Char('x')));
    ASSERT_TRUE(runEventsUntil([&] { return talker->closed; }));
    EXPECT_EQ(feed.current(), shown);

    feed.publish(stateShowing(119, fai::PhaseKind::WorkingTime, "green"));
    ASSERT_TRUE(runEventsUntil([&] { return listener->messages.size() == 2; }));
    EXPECT_EQ(current(listener->messages.last()).value("secondsLeft").toInt(), 119);
    EXPECT_EQ(server->clientCount(), 1);
}

TEST_F(LiveServerTest, AWebSocketElsewhereThanTheStateIsClosed) {
    serve();
    const auto page = openPage(QStringLiteral("/other"));
    ASSERT_TRUE(runEventsUntil([&] { return page->closed; }));
    EXPECT_TRUE(page->messages.isEmpty());
}

// Headers past the bound are answered 431 and closed before they are buffered whole;
// the server serves the next client as before.
TEST_F(LiveServerTest, HugeHeadersAreRefused) {
    serve();
    for (const QByteArray& request :
         {QByteArray("GET / HTTP/1.1\r\nHost: localhost\r\nX-Filler: ") + QByteArray(1 << 20, 'a'),
          QByteArray("GET / HTTP/1.1\r\n") + QByteArray("X: y\r\n").repeated(20'000),
          QByteArray("POST / HTTP/1.1\r\nContent-Length: 1000000\r\n\r\n") +
              QByteArray(1 << 18, 'b')}) {
        RawExchange exchange;
        ASSERT_TRUE(exchange.open(port));
        exchange.socket->write(request);
        ASSERT_TRUE(runEventsUntil([&] { return exchange.closed; }));
        EXPECT_TRUE(exchange.received.startsWith("HTTP/1.1 431"))
            << exchange.received.toStdString();
    }
    EXPECT_TRUE(get("/").startsWith("HTTP/1.1 200"));
}

// A client that sends request after request and reads none of the answers is dropped
// once they pile up past the bound, before its time is up; the others are served.
TEST_F(LiveServerTest, AClientThatReadsNoAnswersIsDropped) {
    ConnectionGuard::Limits limits;
    limits.unsentBytes = 64 * 1024;
    // Room for every request sent, so that it is the answers' bound that ends it.
    limits.requestBytes = 1 << 20;
    serve(limits);
    QTcpSocket greedy;
    // It takes next to nothing from the network, so the answers wait in the server.
    greedy.setReadBufferSize(1);
    greedy.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    greedy.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(runEventsUntil([&] { return greedy.state() == QAbstractSocket::ConnectedState; }));
    ASSERT_EQ(server->connectionCount(), 1);
    // A few requests at a time, each well inside the bound on what a request may hold.
    int sent = 0;
    EXPECT_TRUE(runEventsUntil([&] {
        for (int i = 0; i < 10; ++i, ++sent) {
            greedy.write("GET /live.js HTTP/1.1\r\nHost: x\r\n\r\n");
        }
        return server->connectionCount() == 0;
    })) << sent
        << " requests sent";
    EXPECT_TRUE(get("/").startsWith("HTTP/1.1 200"));
}

// The bounds on connections hold against a crowd: from one address beyond its share, and
// from all beyond the total, the extra ones are answered 503 and closed; those already in
// keep their state, and once the crowd is gone a new page connects.
TEST_F(LiveServerTest, TheConnectionBoundsHoldAndTheServerKeepsServing) {
    ConnectionGuard::Limits limits;
    limits.connections = 30;
    limits.connectionsPerAddress = 12;
    feed.publish(stateShowing(300, fai::PhaseKind::Preparation, "blue"));
    serve(limits);
    const auto page = openPage();
    ASSERT_EQ(page->messages.size(), 1);

    std::vector<std::unique_ptr<RawExchange>> crowd;
    for (int address = 1; address <= 4; ++address) {
        for (int i = 0; i < 20; ++i) {
            auto exchange = std::make_unique<RawExchange>();
            ASSERT_TRUE(
                exchange->open(port, QHostAddress(QStringLiteral("127.0.0.%1").arg(address))));
            crowd.push_back(std::move(exchange));
        }
    }
    const auto refused = [&] {
        return int(std::count_if(crowd.begin(), crowd.end(), [](const auto& e) {
            return e->closed && e->received.startsWith("HTTP/1.1 503");
        }));
    };
    // 127.0.0.1 holds the page and 11 more; 127.0.0.2 twelve; 127.0.0.3 the six left.
    ASSERT_TRUE(runEventsUntil([&] { return refused() == 80 - 29; })) << refused();
    EXPECT_EQ(server->connectionCount(), 30);
    EXPECT_FALSE(page->closed);

    feed.publish(stateShowing(299, fai::PhaseKind::Preparation, "blue"));
    ASSERT_TRUE(runEventsUntil([&] { return page->messages.size() == 2; }));

    crowd.clear();
    ASSERT_TRUE(runEventsUntil([&] { return server->connectionCount() == 1; }))
        << server->connectionCount();
    const auto another = openPage();
    EXPECT_EQ(another->messages.size(), 1);
}

// A request that has not come whole within its time is closed, however slowly its bytes
// trickle in; a page's WebSocket stays open as long as it likes.
TEST_F(LiveServerTest, ASlowRequestIsClosedAndAPageStays) {
    ConnectionGuard::Limits limits;
    serve(limits);
    const auto page = openPage();
    RawExchange slow;
    ASSERT_TRUE(slow.open(port));
    slow.socket->write("GET / HTTP/1.1\r\n");
    for (int second = 0; second * 1000 <= limits.requestMs; ++second) {
        slow.socket->write("X: y\r\n");
        runEventsUntil([&] { return slow.socket->bytesToWrite() == 0; });
        runtime.advance(1000);
    }
    ASSERT_TRUE(runEventsUntil([&] { return slow.closed; }));
    EXPECT_FALSE(slow.answered());
    runtime.advance(60'000);
    EXPECT_FALSE(page->closed);
    EXPECT_EQ(server->clientCount(), 1);
}

TEST_F(LiveServerTest, StopClosesThePagesAndAPortInUseIsRefusedWithTheReason) {
    serve();
    const auto page = openPage();
    LiveDisplayServer second(feed, runtime);
    const platform::Result<quint16> clash = second.start(port);
    ASSERT_FALSE(clash.ok());
    EXPECT_TRUE(clash.reason().contains(QString::number(port))) << clash.reason().toStdString();
    EXPECT_FALSE(second.isRunning());

    server->stop();
    ASSERT_TRUE(runEventsUntil([&] { return page->closed; }));
    EXPECT_FALSE(server->isRunning());
    // The port is free again.
    EXPECT_TRUE(second.start(port).ok());
}

}  // namespace
}  // namespace veltaro::live
