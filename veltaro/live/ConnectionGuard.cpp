#include "veltaro/live/ConnectionGuard.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <QTcpSocket>
#include <QWebSocket>

#include "platform/time/Runtime.h"
#include "veltaro/live/SecurityHeaders.h"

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

void decrement(QHash<QHostAddress, int>& counts, const QHostAddress& host) {
    auto count = counts.find(host);
    if (count != counts.end() && --*count <= 0) {
        counts.erase(count);
    }
}

constexpr int kSweepMs = 1000;
constexpr int kListenBacklog = 1024;

// A refused connection is given this long to read its answer and close.
constexpr qint64 kClosingMs = 2000;
// Refused connections left to close by themselves; past this many they are reset.
constexpr qsizetype kClosingAtMost = 256;
// Memory is given back once what is held has fallen to this share of the most held.
constexpr qsizetype kGiveBackShare = 4;
constexpr qsizetype kGiveBackFrom = 64;

}  // namespace

QByteArray ConnectionGuard::refusal(const QByteArray& statusLine) {
    QByteArray answer = "HTTP/1.1 " + statusLine + "\r\n";
    for (const auto& [name, value] : securityHeaders()) {
        answer += name + ": " + value + "\r\n";
    }
    return answer + "Connection: close\r\nContent-Length: 0\r\n\r\n";
}

QHostAddress ConnectionGuard::hostOf(const QHostAddress& address) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    if (isIpv4) {
        return QHostAddress(ipv4);
    }
    Q_IPV6ADDR bytes = address.toIPv6Address();
    std::fill(std::begin(bytes.c) + 8, std::end(bytes.c), quint8(0));
    return QHostAddress(bytes);
}

ConnectionGuard::ConnectionGuard(platform::Runtime& runtime, Limits limits, QObject* parent)
    : QTcpServer(parent), runtime_(runtime), limits_(limits) {
    limits_.connections = boundByDescriptors(limits_.connections);
    limits_.requests = std::min(limits_.requests, limits_.connections);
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
    const QHostAddress host = hostOf(socket->peerAddress());
    if (perHost_.value(host) >= limits_.connectionsPerHost ||
        requestsPerHost_.value(host) >= limits_.requestsPerHost ||
        connectionCount() >= limits_.connections) {
        refuse(socket, "503 Service Unavailable");
        return;
    }
    // Past the requests' bound a request that has had its chance makes room, answered
    // 503 as any one refused (a page's request comes whole in milliseconds, so it is the
    // held ones that go); else the new one waits its turn behind those already waiting.
    if (requests_ >= limits_.requests) {
        closeOldestRequest();
    }
    const bool waits = requests_ >= limits_.requests || !waiting_.isEmpty();
    admit(socket, host, waits);
    if (!waits) {
        addPendingConnection(socket);
    }
}

void ConnectionGuard::refuse(QTcpSocket* socket, const QByteArray& statusLine) {
    // Whoever else reads the socket stops here: nothing more of it is handled.
    QObject::disconnect(socket, &QIODevice::readyRead, nullptr, nullptr);
    socket->write(refusal(statusLine));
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

void ConnectionGuard::admit(QTcpSocket* socket, const QHostAddress& host, bool waits) {
    // The socket stops reading from the network once this much waits unread, so a
    // client cannot make it hold more; inspect() then sees a full buffer.
    socket->setReadBufferSize(limits_.requestBytes);
    connections_.insert(socket, Connection{socket, host, runtime_.tickCount(), false, waits});
    mostHeld_ = std::max(mostHeld_, connections_.size());
    ++perHost_[host];
    ++requestsPerHost_[host];
    if (waits) {
        waiting_.append(socket);
    } else {
        ++requests_;
    }
    // Connected before the HTTP server's own handler, so it sees each read first.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { inspect(socket); });
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void ConnectionGuard::upgraded(QWebSocket* client) {
    // The HTTP server hands the socket on without a word, dropping what was connected
    // to it; the WebSocket that took it says when it ends. The socket stays the guard's
    // (the WebSocket does not take it over), so it is deleted here once the WebSocket has
    // gone, or every page that came and went would leave its socket behind.
    const QHostAddress peer = client->peerAddress();
    const quint16 peerPort = client->peerPort();
    for (auto it = connections_.begin(); it != connections_.end(); ++it) {
        QTcpSocket* socket = it->socket;
        if (!socket || socket->peerPort() != peerPort ||
            !socket->peerAddress().isEqual(peer, QHostAddress::TolerantConversion)) {
            continue;
        }
        if (!it->webSocket) {
            it->webSocket = true;
            --requests_;
            decrement(requestsPerHost_, it->host);
            admitWaiting();
        }
        QTcpSocket* const key = it.key();
        const auto ended = [this, key] {
            const auto found = connections_.constFind(key);
            if (found == connections_.constEnd()) {
                return;
            }
            // Whoever holds it after the WebSocket, nothing reads it any more.
            if (QTcpSocket* held = found->socket; held && held->parent() == this) {
                held->deleteLater();
            }
            forget(key);
        };
        connect(client, &QWebSocket::disconnected, this, ended);
        connect(client, &QObject::destroyed, this, ended);
        return;
    }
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
    found->partialHead = !buffered.isEmpty() && !buffered.contains("\r\n\r\n");
    if (found->partialHead && !waiting_.isEmpty()) {
        makeRoomForWaiting();
    }
}

void ConnectionGuard::forget(QTcpSocket* socket) {
    const auto found = connections_.constFind(socket);
    if (found == connections_.constEnd()) {
        return;
    }
    decrement(perHost_, found->host);
    bool roomMade = false;
    if (!found->webSocket) {
        decrement(requestsPerHost_, found->host);
        if (found->waiting) {
            // No one else holds a connection that never got its turn.
            waiting_.removeOne(socket);
            if (found->socket) {
                found->socket->deleteLater();
            }
        } else {
            --requests_;
            roomMade = true;
        }
    }
    connections_.erase(found);
    if (roomMade) {
        admitWaiting();
    }
}

void ConnectionGuard::admitWaiting() {
    while (!waiting_.isEmpty() && requests_ < limits_.requests) {
        QTcpSocket* socket = waiting_.takeFirst();
        connections_[socket].waiting = false;
        ++requests_;
        addPendingConnection(socket);
        emit newConnection();
        // What it sent while it waited was read by no one yet: told to the server now.
        if (socket->bytesAvailable() > 0) {
            QMetaObject::invokeMethod(
                socket, [socket] { emit socket->readyRead(); }, Qt::QueuedConnection);
        }
    }
}

void ConnectionGuard::makeRoomForWaiting() {
    while (!waiting_.isEmpty() && closeOldestRequest()) {
    }
}

bool ConnectionGuard::closeOldestRequest() {
    const quint32 now = runtime_.tickCount();
    auto oldest = connections_.cend();
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        const bool hadItsChance =
            it->partialHead || quint32(now - it->acceptedAt) >= kRequestChanceMs;
        if (!it->webSocket && !it->waiting && hadItsChance &&
            (oldest == connections_.cend() ||
             quint32(now - it->acceptedAt) > quint32(now - oldest->acceptedAt))) {
            oldest = it;
        }
    }
    if (oldest == connections_.cend()) {
        return false;
    }
    QTcpSocket* const socket = oldest.key();
    forget(socket);
    refuse(socket, "503 Service Unavailable");
    return true;
}

void ConnectionGuard::close(const Connection& connection) {
    if (!connection.socket) {
        return;
    }
    connection.socket->abort();
    // A WebSocket's socket is still read by its QWebSocket, which sees it close and ends;
    // upgraded() deletes the socket after it. The others are the guard's and the HTTP
    // server's alone.
    if (!connection.webSocket) {
        connection.socket->deleteLater();
    }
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
    QList<QTcpSocket*> gone;
    QList<Connection> overdue;
    for (auto it = connections_.cbegin(); it != connections_.cend(); ++it) {
        const Connection& connection = *it;
        if (!connection.socket ||
            connection.socket->state() == QAbstractSocket::UnconnectedState) {
            gone.append(it.key());
            continue;
        }
        const bool slowRequest = !connection.webSocket &&
                                 qint64(quint32(now - connection.acceptedAt)) >= limits_.requestMs;
        const bool notReading = connection.socket->bytesToWrite() > limits_.unsentBytes;
        if (slowRequest || notReading) {
            overdue.append(connection);
        }
    }
    for (QTcpSocket* socket : std::as_const(gone)) {
        forget(socket);
    }
    for (const Connection& connection : std::as_const(overdue)) {
        close(connection);
    }
    makeRoomForWaiting();
    giveMemoryBack();
}

void ConnectionGuard::giveMemoryBack() {
    // After a crowd or an attack has gone, the tables and the heap it grew are given back
    // to the system rather than kept for the next one.
    if (mostHeld_ < kGiveBackFrom || connections_.size() * kGiveBackShare > mostHeld_) {
        return;
    }
    connections_.squeeze();
    perHost_.squeeze();
    requestsPerHost_.squeeze();
    closing_.squeeze();
    malloc_trim(0);
    mostHeld_ = connections_.size();
}

}  // namespace veltaro::live
