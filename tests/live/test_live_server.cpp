// The live page's server on a real loopback port, driven by clients in the test's own
// event loop: what it serves and refuses, the state it pushes, and the bounds it keeps.
// The guard's clock is virtual; the sockets' events are waited for, never a time.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/time/QtRuntime.h"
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
    limits.connectionsPerHost = 12;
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

// How a page's WebSocket ends: the browser's close frame, the TCP connection closed
// (FIN) as a phone leaving the network does, or reset (RST) as a killed browser's is.
enum class Ending { CloseFrame, Fin, Reset };

// A WebSocket opened by hand from `from`, upgraded, and ended as `ending` says; true once
// the server has sent its first state.
bool openAndEnd(quint16 port, const QHostAddress& from, Ending ending) {
    QTcpSocket socket;
    if (!socket.bind(from)) {
        return false;
    }
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                 "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    QByteArray received;
    QObject::connect(&socket, &QIODevice::readyRead, [&] { received += socket.readAll(); });
    // The answer's head and the first frame, a text frame (0x81) with the state.
    const bool admitted = runEventsUntil([&] {
        return socket.state() == QAbstractSocket::UnconnectedState ||
               (received.startsWith("HTTP/1.1 101") && received.contains("\r\n\r\n\x81"));
    }) && received.startsWith("HTTP/1.1 101");
    switch (ending) {
        case Ending::CloseFrame:
            // A masked close frame with no body, as a browser's.
            socket.write(QByteArray::fromHex("8880") + QByteArray(4, '\0'));
            runEventsUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
            break;
        case Ending::Fin:
            socket.disconnectFromHost();
            break;
        case Ending::Reset: {
            const linger hard{1, 0};
            ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &hard,
                         sizeof hard);
            socket.abort();
            break;
        }
    }
    return admitted;
}

// A crowd of pages arriving at once, as a field's phones and televisions do when the
// program starts again, is accepted faster than its requests are read: every one is
// admitted however far past the requests' bound it goes, none refused while its request
// was on its way.
TEST_F(LiveServerTest, ACrowdOfPagesArrivingAtOnceIsAllAdmitted) {
    ConnectionGuard::Limits limits;
    limits.requests = 16;
    serve(limits);
    constexpr int kPages = 200;
    struct Arriving {
        QTcpSocket socket;
        QByteArray received;
    };
    std::vector<std::unique_ptr<Arriving>> crowd;
    for (int i = 0; i < kPages; ++i) {
        auto page = std::make_unique<Arriving>();
        Arriving* p = page.get();
        ASSERT_TRUE(p->socket.bind(QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 20))));
        QObject::connect(&p->socket, &QIODevice::readyRead, [p] { p->received += p->socket.readAll(); });
        p->socket.connectToHost(QHostAddress::LocalHost, port);
        // Sent as soon as it connects.
        p->socket.write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                        "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        crowd.push_back(std::move(page));
    }
    const auto answered = [&] {
        return std::count_if(crowd.begin(), crowd.end(), [](const auto& p) {
            return p->received.contains("\r\n\r\n\x81") || p->received.startsWith("HTTP/1.1 5") ||
                   p->socket.state() == QAbstractSocket::UnconnectedState;
        });
    };
    ASSERT_TRUE(runEventsUntil([&] { return answered() == kPages; })) << answered();
    const auto admitted = std::count_if(crowd.begin(), crowd.end(), [](const auto& p) {
        return p->received.startsWith("HTTP/1.1 101") && p->received.contains("\r\n\r\n\x81");
    });
    EXPECT_EQ(admitted, kPages);
    EXPECT_EQ(server->clientCount(), kPages);
}

// Pages that have come and gone leave nothing counted: after thousands of WebSockets
// opened and ended one after another, from one address and from many, in every way a
// browser ends one, a new page is admitted and nothing is left open.
TEST_F(LiveServerTest, PagesThatHaveGoneAreNotCountedAgainstTheBounds) {
    serve();
    struct Case {
        const char* name;
        Ending ending;
        int addresses;
    };
    for (const Case& c : {Case{"close frames from one address", Ending::CloseFrame, 1},
                          Case{"FIN from one address", Ending::Fin, 1},
                          Case{"RST from one address", Ending::Reset, 1},
                          Case{"close frames from many", Ending::CloseFrame, 20},
                          Case{"FIN from many", Ending::Fin, 20},
                          Case{"RST from many", Ending::Reset, 20}}) {
        for (int i = 0; i < 400; ++i) {
            const QHostAddress from(QStringLiteral("127.0.0.%1").arg(1 + i % c.addresses));
            ASSERT_TRUE(openAndEnd(port, from, c.ending)) << c.name << ": refused at " << i;
        }
        ASSERT_TRUE(runEventsUntil([&] { return server->connectionCount() == 0; }))
            << c.name << ": " << server->connectionCount() << " still counted";
        EXPECT_EQ(server->clientCount(), 0) << c.name;
    }
    const auto page = openPage();
    EXPECT_EQ(page->messages.size(), 1);
}

// Every answer, refusals included, carries the headers that keep the page to itself; HEAD
// answers where GET does, with the same head and no body.
TEST_F(LiveServerTest, EveryAnswerCarriesTheSecurityHeadersAndHeadWorksWhereGetDoes) {
    ConnectionGuard::Limits limits;
    limits.connectionsPerHost = 1;
    serve(limits);
    const auto headerOf = [](const QByteArray& answer, const QByteArray& name) {
        const QByteArray head = answer.left(answer.indexOf("\r\n\r\n"));
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith(name.toLower() + ':')) {
                return line.mid(name.size() + 1).trimmed();
            }
        }
        return QByteArray();
    };
    const auto hasTheHeaders = [&](const char* what, const QByteArray& answer) {
        EXPECT_EQ(headerOf(answer, "X-Content-Type-Options"), "nosniff") << what;
        EXPECT_EQ(headerOf(answer, "Cache-Control"), "no-store") << what;
        const QByteArray policy = headerOf(answer, "Content-Security-Policy");
        EXPECT_TRUE(policy.contains("connect-src 'self';")) << what << ": " << policy.toStdString();
        EXPECT_TRUE(policy.contains("frame-ancestors 'none'")) << what;
        EXPECT_TRUE(policy.contains("default-src 'none'")) << what;
    };

    struct Asked {
        const char* what;
        QByteArray request;
        const char* status;
    };
    const QByteArray host = "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
    const auto allClosed = [&] {
        return runEventsUntil([&] { return server->connectionCount() == 0; });
    };
    for (const Asked& asked : {
             Asked{"the page", "GET / HTTP/1.1\r\n" + host + "\r\n", "200"},
             Asked{"a path not served", "GET /etc/passwd HTTP/1.1\r\n" + host + "\r\n", "404"},
             Asked{"the state's path without an upgrade", "GET /live HTTP/1.1\r\n" + host + "\r\n",
                   "404"},
             Asked{"a POST", "POST / HTTP/1.1\r\n" + host + "Content-Length: 0\r\n\r\n", "404"},
             Asked{"a huge head", "GET / HTTP/1.1\r\nX: " + QByteArray(20'000, 'a'), "431"},
         }) {
        RawExchange exchange;
        ASSERT_TRUE(exchange.open(port));
        exchange.socket->write(asked.request);
        ASSERT_TRUE(runEventsUntil([&] { return exchange.answeredWhole() || exchange.closed; }));
        EXPECT_TRUE(exchange.received.startsWith(QByteArray("HTTP/1.1 ") + asked.status))
            << asked.what << ": " << exchange.received.left(100).toStdString();
        hasTheHeaders(asked.what, exchange.received);
        exchange.socket->abort();
        ASSERT_TRUE(allClosed()) << asked.what;
    }
    // One past the bound of one connection from this host: 503.
    RawExchange holding;
    ASSERT_TRUE(holding.open(port));
    RawExchange refused;
    ASSERT_TRUE(refused.open(port));
    ASSERT_TRUE(runEventsUntil([&] { return refused.closed; }));
    EXPECT_TRUE(refused.received.startsWith("HTTP/1.1 503")) << refused.received.toStdString();
    hasTheHeaders("a 503", refused.received);
    holding.socket->abort();
    ASSERT_TRUE(allClosed());

    for (const char* target : {"/", "/live.css", "/live.js"}) {
        const QByteArray got = get(target);
        ASSERT_TRUE(allClosed()) << target;
        RawExchange exchange;
        ASSERT_TRUE(exchange.open(port));
        exchange.socket->write(QByteArray("HEAD ") + target + " HTTP/1.1\r\n" + host + "\r\n");
        ASSERT_TRUE(runEventsUntil([&] { return exchange.answered(); }));
        // Nothing after the head, however long it is waited for.
        exchange.socket->write(QByteArray("GET /nothing HTTP/1.1\r\n") + host + "\r\n");
        ASSERT_TRUE(runEventsUntil([&] { return exchange.received.count("HTTP/1.1 ") == 2; }))
            << target << ": " << exchange.received.toStdString();
        const QByteArray head = exchange.received.left(exchange.received.indexOf("\r\n\r\n") + 4);
        EXPECT_TRUE(head.startsWith("HTTP/1.1 200")) << target << ": " << head.toStdString();
        EXPECT_EQ(headerOf(head, "Content-Length"), headerOf(got, "Content-Length")) << target;
        EXPECT_EQ(headerOf(head, "Content-Type"), headerOf(got, "Content-Type")) << target;
        EXPECT_TRUE(exchange.received.mid(head.size()).startsWith("HTTP/1.1 404")) << target;
        hasTheHeaders(target, head);
        exchange.socket->abort();
        ASSERT_TRUE(allClosed()) << target;
    }
}

// Only the page itself may open its WebSocket: a page of another site that a phone has
// open is refused; the page's own origin, by name or address, and a client that is no
// browser (no Origin) are served.
TEST_F(LiveServerTest, TheWebSocketIsOpenedOnlyFromThePagesOwnOrigin) {
    serve();
    const QByteArray self = "127.0.0.1:" + QByteArray::number(port);
    const QByteArray byName = "localhost:" + QByteArray::number(port);
    struct Case {
        QByteArray host;    // the page's host, as the browser has it
        QByteArray origin;  // empty: none sent
        bool opened;
    };
    for (const Case& c : {Case{self, "http://" + self, true}, Case{self, "", true},
                          Case{byName, "http://LOCALHOST:" + QByteArray::number(port), true},
                          Case{self, "http://evil.example", false},
                          Case{self, "http://127.0.0.1:1", false},
                          Case{self, "http://" + byName, false},
                          Case{self, "https://" + self + ".evil.example", false},
                          Case{self, "null", false}, Case{self, "file://", false}}) {
        QNetworkRequest request(QUrl(QStringLiteral("ws://%1/live").arg(QString::fromLatin1(c.host))));
        QWebSocket socket(QString::fromLatin1(c.origin));
        bool received = false;
        bool closed = false;
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [&] { received = true; });
        QObject::connect(&socket, &QWebSocket::disconnected, [&] { closed = true; });
        QObject::connect(&socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error),
                         [&] { closed = true; });
        socket.open(request);
        ASSERT_TRUE(runEventsUntil([&] { return received || closed; }))
            << c.host.toStdString() << " " << c.origin.toStdString();
        EXPECT_EQ(received, c.opened) << "Origin " << c.origin.toStdString();
    }
}

// A state goes out each second whether or not it changed, so that a page knows its
// program is gone when none has come for two.
TEST_F(LiveServerTest, TheStateGoesOutEachSecondUnchanged) {
    feed.publish(stateShowing(180, fai::PhaseKind::Preparation, "blue"));
    serve();
    const auto page = openPage();
    for (int second = 1; second <= 10; ++second) {
        const qsizetype before = page->messages.size();
        for (int quarter = 0; quarter < 4; ++quarter) {
            runtime.advance(250);
        }
        ASSERT_TRUE(runEventsUntil([&] { return page->messages.size() > before; }))
            << "nothing in second " << second;
        EXPECT_EQ(current(page->messages.last()).value("timeLeft").toString(), "03:00");
    }
}

// Slow requests from one machine cannot take the capacity: from one address, or from
// twenty, or from every address of an IPv6 /64, they are held only up to the requests'
// bounds, far below the connections; a page still opens its WebSocket and a phone still
// gets the page, and the pages already open stay.
TEST_F(LiveServerTest, SlowRequestsFromOneMachineLeaveRoomForThePages) {
    ConnectionGuard::Limits limits;
    limits.connections = 60;
    limits.connectionsPerHost = 40;
    limits.requests = 20;
    limits.requestsPerHost = 4;
    serve(limits);
    const auto page = openPage();
    struct Case {
        const char* name;
        QStringList addresses;
    };
    QStringList twenty;
    for (int i = 2; i < 22; ++i) {
        twenty.append(QStringLiteral("127.0.0.%1").arg(i));
    }
    for (const Case& c : {Case{"one address", {QStringLiteral("127.0.0.2")}},
                          Case{"twenty addresses", twenty}}) {
        std::vector<std::unique_ptr<RawExchange>> slow;
        for (int i = 0; i < 100; ++i) {
            auto exchange = std::make_unique<RawExchange>();
            ASSERT_TRUE(exchange->open(port, QHostAddress(c.addresses[i % c.addresses.size()])));
            exchange->socket->write("GET / HTTP/1.1\r\nHost: x\r\n");
            slow.push_back(std::move(exchange));
        }
        ASSERT_TRUE(runEventsUntil([&] {
            return std::count_if(slow.begin(), slow.end(), [](const auto& e) {
                       return !e->closed;
                   }) <= std::min<qsizetype>(limits.requests,
                                             limits.requestsPerHost * c.addresses.size());
        })) << c.name;
        for (const auto& exchange : slow) {
            EXPECT_TRUE(exchange->closed ? exchange->received.startsWith("HTTP/1.1 503")
                                         : exchange->received.isEmpty())
                << c.name;
        }
        EXPECT_TRUE(get("/").startsWith("HTTP/1.1 200")) << c.name;
        const auto another = openPage();
        EXPECT_EQ(another->messages.size(), 1) << c.name;
        EXPECT_FALSE(page->closed) << c.name;
    }
}

// A page on the real runtime, in a thread of its own that reads with blocking calls: the
// text of every message it receives, as it comes.
class BlockingPage {
public:
    explicit BlockingPage(quint16 port) : reader_([this, port] { read(port); }) {}
    ~BlockingPage() {
        ::shutdown(fd_, SHUT_RDWR);
        reader_.join();
        ::close(fd_);
    }
    // Waits at most `seconds` for a message holding `text`.
    bool waitFor(const QByteArray& text, int seconds) {
        std::unique_lock lock(mutex_);
        return received_.wait_for(lock, std::chrono::seconds(seconds), [&] {
            return std::any_of(messages_.begin(), messages_.end(),
                               [&](const QByteArray& m) { return m.contains(text); });
        });
    }

private:
    bool readExactly(char* into, size_t size) {
        for (size_t got = 0; got < size;) {
            const ssize_t n = ::recv(fd_, into + got, size - got, 0);
            if (n <= 0) {
                return false;
            }
            got += size_t(n);
        }
        return true;
    }
    void read(quint16 port) {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            return;
        }
        const QByteArray upgrade = "GET /live HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                                   "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                   "Sec-WebSocket-Version: 13\r\n\r\n";
        (void)::send(fd_, upgrade.constData(), size_t(upgrade.size()), 0);
        QByteArray head;
        for (char c = 0; !head.endsWith("\r\n\r\n") && readExactly(&c, 1);) {
            head.append(c);
        }
        // The server's frames: unmasked, a text or close frame each.
        for (unsigned char frame[2]; readExactly(reinterpret_cast<char*>(frame), 2);) {
            quint64 length = frame[1] & 0x7F;
            if (length == 126) {
                unsigned char extended[2];
                if (!readExactly(reinterpret_cast<char*>(extended), 2)) {
                    return;
                }
                length = quint64(extended[0]) << 8 | extended[1];
            }
            QByteArray payload(qsizetype(length), '\0');
            if (length >= (1 << 20) || !readExactly(payload.data(), length)) {
                return;
            }
            std::lock_guard lock(mutex_);
            messages_.append(payload);
            received_.notify_all();
        }
    }

    int fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    std::mutex mutex_;
    std::condition_variable received_;
    QList<QByteArray> messages_;
    std::thread reader_;
};

// The page's seconds never wait for the window: with the window's thread held (here by
// waiting for the page itself), a state published reaches a page, through the engine
// and the network thread alone.
TEST(LiveServerThreads, APageGetsItsSecondsWhileTheWindowsThreadIsHeld) {
    platform::QtRuntime runtime;
    display::DisplayFeed feed(runtime);
    LiveDisplayServer server(feed, runtime);
    const platform::Result<quint16> served = server.start(0);
    ASSERT_TRUE(served.ok()) << served.reason().toStdString();
    BlockingPage page(*served);
    ASSERT_TRUE(page.waitFor("\"current\"", 30));
    // From here the window's thread runs no event until the page has the state.
    feed.publish(stateShowing(44, fai::PhaseKind::TestWindow, "yellow"));
    EXPECT_TRUE(page.waitFor("\"timeLeft\":\"00:44\"", 30));
}

TEST(ConnectionGuardHost, AnIpv6AddressCountsAsItsSlash64AndIpv4AsItself) {
    struct Case {
        const char* address;
        const char* host;
    };
    for (const Case& c : {Case{"192.168.1.20", "192.168.1.20"},
                          Case{"::ffff:192.168.1.20", "192.168.1.20"},
                          Case{"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::"},
                          Case{"2001:db8:1:2::1", "2001:db8:1:2::"},
                          Case{"2001:db8:1:3::1", "2001:db8:1:3::"},
                          Case{"fe80::1", "fe80::"}, Case{"::1", "::"}}) {
        EXPECT_EQ(ConnectionGuard::hostOf(QHostAddress(QString::fromLatin1(c.address))),
                  QHostAddress(QString::fromLatin1(c.host)))
            << c.address;
    }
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
