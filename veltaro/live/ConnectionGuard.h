#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <memory>

class QTcpSocket;
class QWebSocket;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::live {

// Accepts the live page's connections for the HTTP server bound to it and keeps them
// within the bounds that QHttpServer 6.4 has none of: connections in all and from one
// host, requests not yet upgraded to a WebSocket (in all and from one host, well below
// the connections, so that the rest stay for the pages' WebSockets), the size of what a
// client may send before it is answered, how long a request may take to arrive, and how
// much a client that does not read may leave unsent. A host is an IPv4 address or an
// IPv6 /64, the block one machine is given. What is counted is what is open now: a
// connection leaves the count as it closes, however it closes. A connection past a bound
// is answered with its status line, where there is one, and closed; the others go on as
// they were. A crowd arriving at once (a thousand pages reconnecting after a restart) is
// accepted faster than its requests are read: past the requests' bound a new one waits,
// unread, for a request to leave, rather than refusing one still on its way to an
// answer; only a request that has had its chance (one older than kRequestChanceMs, or
// one whose bytes so far stop short of a whole head) makes room for it.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT
public:
    struct Limits {
        // A thousand pages, and room for the requests of those arriving.
        int connections = 1200;
        int connectionsPerHost = 64;
        // Connections that have not become a WebSocket: requests for the page and its
        // assets, each answered in milliseconds, and any slow ones. One past the bound
        // from all hosts takes the place of the oldest, whose request is the slowest.
        int requests = 128;
        int requestsPerHost = 16;
        // What is buffered of a request at most: its head and any body together. A
        // request for the page or an upgrade to the WebSocket is a few hundred bytes.
        int requestBytes = 8 * 1024;
        // A connection that is not a WebSocket by then is closed: HTTP requests come
        // whole or not at all, however slowly their bytes are sent.
        int requestMs = 10'000;
        // Left unsent to one client (a WebSocket that stopped reading) before it is dropped.
        int unsentBytes = 256 * 1024;
    };

    // The answer refusing a connection past a bound: the status line, the headers every
    // answer of the page carries, and nothing more.
    static QByteArray refusal(const QByteArray& statusLine);
    // The host a peer's address counts against: the address itself for IPv4 (an
    // IPv4-mapped IPv6 address is its IPv4), the /64 for IPv6.
    static QHostAddress hostOf(const QHostAddress& address);

    ConnectionGuard(platform::Runtime& runtime, Limits limits, QObject* parent = nullptr);
    ~ConnectionGuard() override;

    // The HTTP server has upgraded one of the guard's connections to this WebSocket:
    // from now on it counts as a page's, until the WebSocket ends.
    void upgraded(QWebSocket* client);

    int connectionCount() const { return int(connections_.size()); }

    // A request younger than this with nothing sent yet, or a whole head, is on its way
    // to an answer: it is not refused to make room for a newer one.
    static constexpr quint32 kRequestChanceMs = 1000;

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QHostAddress host;
        quint32 acceptedAt;
        bool webSocket = false;
        // Waiting, unread, for room among the requests.
        bool waiting = false;
        // What it has sent so far stopped short of a whole head.
        bool partialHead = false;
    };

    void refuse(QTcpSocket* socket, const QByteArray& statusLine);
    void admit(QTcpSocket* socket, const QHostAddress& host, bool waits);
    void inspect(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    // Refuses the oldest request that has had its chance, to make room for a new one.
    bool closeOldestRequest();
    // Hands the waiting connections on, the oldest first, while there is room.
    void admitWaiting();
    // Makes room for the waiting from the requests that have had their chance.
    void makeRoomForWaiting();
    void close(const Connection& connection);
    void sweep();
    void giveMemoryBack();

    platform::Runtime& runtime_;
    Limits limits_;
    QHash<QTcpSocket*, Connection> connections_;
    QHash<QHostAddress, int> perHost_;
    QHash<QHostAddress, int> requestsPerHost_;
    int requests_ = 0;
    QList<QTcpSocket*> waiting_;  // oldest first
    QHash<QTcpSocket*, quint32> closing_;  // refused, and when
    qsizetype mostHeld_ = 0;               // since memory was last given back
    std::unique_ptr<platform::Ticker> sweeper_;
};

}  // namespace veltaro::live
