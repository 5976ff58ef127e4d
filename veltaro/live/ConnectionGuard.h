#pragma once

#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <memory>

class QTcpSocket;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::live {

// Accepts the live page's connections for the HTTP server bound to it and keeps them
// within the bounds that QHttpServer 6.4 has none of: connections in all and from one
// address, the size of what a client may send before it is answered, how long a request
// may take to arrive, and how much a client that does not read may leave unsent. A
// connection past a bound is answered with its status line, where there is one, and
// closed; the others go on as they were.
class ConnectionGuard : public QTcpServer {
    Q_OBJECT
public:
    struct Limits {
        int connections = 1000;
        int connectionsPerAddress = 64;
        // What is buffered of a request at most: its head and any body together. A
        // request for the page or an upgrade to the WebSocket is a few hundred bytes.
        int requestBytes = 8 * 1024;
        // A connection that is not a WebSocket by then is closed: HTTP requests come
        // whole or not at all, however slowly their bytes are sent.
        int requestMs = 10'000;
        // Left unsent to one client (a WebSocket that stopped reading) before it is dropped.
        int unsentBytes = 256 * 1024;
    };

    ConnectionGuard(platform::Runtime& runtime, Limits limits, QObject* parent = nullptr);
    ~ConnectionGuard() override;

    int connectionCount() const { return int(connections_.size()); }

protected:
    void incomingConnection(qintptr handle) override;

private:
    struct Connection {
        QPointer<QTcpSocket> socket;
        QHostAddress address;
        quint32 acceptedAt;
        bool webSocket = false;
    };

    void refuse(QTcpSocket* socket, const QByteArray& statusLine);
    void admit(QTcpSocket* socket);
    void inspect(QTcpSocket* socket);
    void forget(QTcpSocket* socket);
    void sweep();

    platform::Runtime& runtime_;
    Limits limits_;
    QHash<QTcpSocket*, Connection> connections_;
    QHash<QHostAddress, int> perAddress_;
    QHash<QTcpSocket*, quint32> closing_;  // refused, and when
    std::unique_ptr<platform::Ticker> sweeper_;
};

}  // namespace veltaro::live
