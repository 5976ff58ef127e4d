#include "veltaro/live/ConnectionGuard.h"

#include <sys/resource.h>
#include <sys/socket.h>
#include <QTcpSocket>

#include "platform/time/Runtime.h"

namespace veltaro::live {

namespace {

// Descriptors kept for the rest of the program (sound, serial port, X, files).
constexpr rlim_t kDescriptorsKept = 128;

// At most as many connections as the process may open descriptors for, so that an
// accept never fails for want of one.
int boundByDescriptors(int connections) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
        return connections;
    }
    const rlim_t usable = limit.rlim_cur > kDescriptorsKept ? limit.rlim_cur - kDescriptorsKept : 1;
    return int(std::min<rlim_t>(rlim_t(connections), usable));
}

// Whether the request's head is complete and asks for a WebSocket; header names and the
// token are matched without regard to case, as HTTP has them.
bool asksForWebSocket(const QByteArray& buffered) {
    const qsizetype end = buffered.indexOf("\r\n\r\n");
    if (end < 0) {
        return false;
    }
    const QByteArray head = buffered.left(end).toLower();
    for (const QByteArray& line : head.split('\n')) {
        if (line.startsWith("upgrade:") && line.contains("websocket")) {
            return true;
        }
    }
    return false;
}

constexpr int kSweepMs = 1000;
constexpr int kListenBacklog = 1024;

// A refused connection is given this long to read its answer and close.
constexpr qint64 kClosingMs = 2000;
// Refused connections left to close by themselves; past this many they are reset.
constexpr qsizetype kClosingAtMost = 256;

}  // namespace

ConnectionGuard::ConnectionGuard(platform::Runtime& runtime, Limits limits, QObject* parent)
    : QTcpServer(parent), runtime_(runtime), limits_(limits) {
    limits_.connections = boundByDescriptors(limits_.connections);
    setMaxPendingConnections(limits_.connections);
    // A crowd connecting at once is taken in and answered at once, not left to the
    // kernel's retries of connections dropped from a short accept queue.
    setListenBacklogSize(kListenBacklog);
    sweeper_ = runtime_.createTicker();
    sweeper_->setInterval(kSweepMs);
    sweeper_->setOnTick([this] { sweep(); });
    sweeper_->setEnabled(true);
}

ConnectionGuard::~ConnectionGuard() = default;

void ConnectionGuard::incomingConnection(qintptr handle) {
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle)) {
        delete socket;
        return;
    }
    const QHostAddress address = socket->peerAddress();
    if (connectionCount() >= limits_.connections ||
        perAddress_.value(address) >= limits_.connectionsPerAddress) {
        refuse(socket, "503 Service Unavailable");
        return;
    }
    admit(socket);
    addPendingConnection(socket);
}

void ConnectionGuard::refuse(QTcpSocket* socket, const QByteArray& statusLine) {
    // Whoever else reads the socket stops here: nothing more of it is handled.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->write("HTTP/1.1 " + statusLine + "\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
    socket->flush();
    if (closing_.size() >= kClosingAtMost) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Half-closed: the answer and its end go out, and what the client still sends is
    // read and dropped until it closes too (or the sweep ends it), since closing with
    // its bytes unread would reset the connection under the answer.
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    (void)socket->readAll();
    connect(socket, &QIODevice::readyRead, socket, [socket] { (void)socket->readAll(); });
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QObject::destroyed, this, [this, socket] { closing_.remove(socket); });
    closing_.insert(socket, runtime_.tickCount());
}

void ConnectionGuard::admit(QTcpSocket* socket) {
    // The socket stops reading from the network once this much waits unread, so a
    // client cannot make it hold more; inspect() then sees a full buffer.
    socket->setReadBufferSize(limits_.requestBytes);
    connections_.insert(socket, Connection{socket, socket->peerAddress(), runtime_.tickCount()});
    ++perAddress_[socket->peerAddress()];
    // Connected before the HTTP server's own handler, so it sees each read first.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { inspect(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void ConnectionGuard::inspect(QTcpSocket* socket) {
    auto found = connections_.find(socket);
    if (found == connections_.end() || found->webSocket) {
        return;
    }
    // Requests sent one after another without reading the answers pile the answers up
    // here; each request is inspected before it is answered, so this bounds the pile.
    if (socket->bytesToWrite() > limits_.unsentBytes) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    const QByteArray buffered = socket->peek(limits_.requestBytes);
    if (buffered.size() >= limits_.requestBytes) {
        forget(socket);
        refuse(socket, "431 Request Header Fields Too Large");
        return;
    }
    found->webSocket = asksForWebSocket(buffered);
}

void ConnectionGuard::forget(QTcpSocket* socket) {
    const auto found = connections_.constFind(socket);
    if (found == connections_.constEnd()) {
        return;
    }
    auto count = perAddress_.find(found->address);
    if (--*count == 0) {
        perAddress_.erase(count);
    }
    connections_.erase(found);
}

void ConnectionGuard::sweep() {
    const quint32 now = runtime_.tickCount();
    QList<QTcpSocket*> lingering;
    for (auto it = closing_.cbegin(); it != closing_.cend(); ++it) {
        if (qint64(quint32(now - it.value())) >= kClosingMs) {
            lingering.append(it.key());
        }
    }
    for (QTcpSocket* socket : std::as_const(lingering)) {
        closing_.remove(socket);
        socket->abort();
        socket->deleteLater();
    }
    QList<Connection> overdue;
    for (const Connection& connection : std::as_const(connections_)) {
        if (!connection.socket) {
            continue;
        }
        const bool slowRequest = !connection.webSocket &&
                                 qint64(quint32(now - connection.acceptedAt)) >= limits_.requestMs;
        const bool notReading = connection.socket->bytesToWrite() > limits_.unsentBytes;
        if (slowRequest || notReading) {
            overdue.append(connection);
        }
    }
    for (const Connection& connection : std::as_const(overdue)) {
        if (!connection.socket) {
            continue;
        }
        connection.socket->abort();
        // A WebSocket's socket belongs to its QWebSocket, which the server deletes when
        // it sees the socket close; the others are the guard's and the HTTP server's.
        if (!connection.webSocket) {
            connection.socket->deleteLater();
        }
    }
}

}  // namespace veltaro::live
