#include "veltaro/live/LiveDisplayServer.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QUrl>
#include <QWebSocket>

#include "veltaro/display/DisplayFeed.h"
#include "platform/time/Runtime.h"
#include "veltaro/live/LiveStateJson.h"
#include "veltaro/live/SecurityHeaders.h"

namespace veltaro::live {

namespace {

// The only things served: each path and the resource it names. A request names one of
// these or gets 404; no part of it is ever used as a file name.
struct Asset {
    const char* path;
    const char* resource;
    const char* mimeType;
};
constexpr Asset kAssets[] = {
    {"/", ":/veltaro/live/index.html", "text/html; charset=utf-8"},
    {"/live.css", ":/veltaro/live/live.css", "text/css; charset=utf-8"},
    {"/live.js", ":/veltaro/live/live.js", "text/javascript; charset=utf-8"},
};

// What a client may send on its WebSocket: nothing is expected, a ping's few bytes are
// answered; anything larger closes it.
constexpr qint64 kIncomingFrameBytes = 125;

// A state goes out at least this often, changed or not, so that a page that has had none
// for twice as long knows it has lost the program; checked this often.
constexpr quint32 kHeartbeatMs = 1000;
constexpr int kHeartbeatCheckMs = 250;

QByteArray resourceBytes(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An answer with the headers every answer carries; to HEAD the same head without the
// body.
void answer(const QHttpServerRequest& request, QHttpServerResponder& responder,
            QHttpServerResponder::StatusCode status, const QByteArray& mimeType = {},
            const QByteArray& body = {}) {
    responder.writeStatusLine(status);
    for (const auto& [name, value] : securityHeaders()) {
        responder.writeHeader(name, value);
    }
    if (!mimeType.isEmpty()) {
        responder.writeHeader("Content-Type", mimeType);
    }
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    // The body written ends the head, even when it is none.
    responder.writeBody(request.method() == QHttpServerRequest::Method::Head ? QByteArray() : body);
}

// Whether a WebSocket's request comes from the page itself: a browser names the page
// that opens a WebSocket in Origin, and only a page served from this host and port may
// open it. A request without Origin is no browser's; the state is public to it anyway.
bool fromThePage(const QHttpServerRequest& request) {
    const QByteArray origin = request.value("origin");
    if (origin.isEmpty()) {
        return true;
    }
    const QUrl page(QString::fromLatin1(origin));
    const QUrl host(QStringLiteral("http://") + QString::fromLatin1(request.value("host")));
    return page.isValid() && host.isValid() && page.scheme() == QStringLiteral("http") &&
           page.path().isEmpty() && !host.host().isEmpty() &&
           page.host().compare(host.host(), Qt::CaseInsensitive) == 0 &&
           page.port(80) == host.port(80);
}

}  // namespace

LiveDisplayServer::LiveDisplayServer(display::DisplayFeed& feed, platform::Runtime& runtime,
                                     ConnectionGuard::Limits limits)
    : runtime_(runtime), limits_(limits), stateJson_(liveStateJson(feed.current())) {
    // The feed outlives no one's subscription: a server already gone is passed over.
    feed.subscribe([self = QPointer<LiveDisplayServer>(this)](const display::DisplayState& state) {
        if (self) {
            self->publish(state);
        }
    });
}

LiveDisplayServer::~LiveDisplayServer() {
    stop();
}

platform::Result<quint16> LiveDisplayServer::start(quint16 port) {
    stop();
    auto http = std::make_unique<QHttpServer>();
    constexpr QHttpServerRequest::Methods kRead =
        QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Head;
    for (const Asset& asset : kAssets) {
        const QByteArray body = resourceBytes(asset.resource);
        const QByteArray mimeType = asset.mimeType;
        http->route(QString::fromLatin1(asset.path), kRead,
                    [body, mimeType](const QHttpServerRequest& request,
                                     QHttpServerResponder&& responder) {
                        answer(request, responder, QHttpServerResponder::StatusCode::Ok, mimeType,
                               body);
                    });
    }
    // Qt upgrades to a WebSocket only a request that a route takes without answering:
    // this one, on the state's path, from the page; a plain GET of it is not found.
    http->route(QString::fromLatin1(kStatePath), kRead,
                [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0 ||
                        request.method() != QHttpServerRequest::Method::Get) {
                        answer(request, responder, QHttpServerResponder::StatusCode::NotFound);
                    } else if (!fromThePage(request)) {
                        answer(request, responder, QHttpServerResponder::StatusCode::Forbidden);
                    }
                });
    http->setMissingHandler([](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        answer(request, responder, QHttpServerResponder::StatusCode::NotFound);
    });
    auto* guard = new ConnectionGuard(runtime_, limits_, http.get());
    if (!guard->listen(QHostAddress::Any, port)) {
        return platform::Status::failure(
            QStringLiteral("port %1: %2").arg(port).arg(guard->errorString()));
    }
    http->bind(guard);
    connect(http.get(), &QHttpServer::newWebSocketConnection, this,
            &LiveDisplayServer::acceptClients);
    guard_ = guard;
    http_ = std::move(http);
    heartbeat_ = runtime_.createTicker();
    heartbeat_->setInterval(kHeartbeatCheckMs);
    heartbeat_->setOnTick([this] {
        if (quint32(runtime_.tickCount() - lastSentAt_) >= kHeartbeatMs - kHeartbeatCheckMs) {
            sendState();
        }
    });
    heartbeat_->setEnabled(true);
    return guard->serverPort();
}

void LiveDisplayServer::stop() {
    // Each client goes before the HTTP server, whose guard holds the client's socket.
    for (QWebSocket* client : std::as_const(clients_)) {
        client->disconnect(this);
        client->abort();
        delete client;
    }
    clients_.clear();
    heartbeat_.reset();
    http_.reset();
}

int LiveDisplayServer::connectionCount() const {
    return guard_ ? guard_->connectionCount() : 0;
}

void LiveDisplayServer::acceptClients() {
    while (http_ && http_->hasPendingWebSocketConnections()) {
        QWebSocket* client = http_->nextPendingWebSocketConnection().release();
        client->setParent(this);
        client->setMaxAllowedIncomingFrameSize(kIncomingFrameBytes);
        client->setMaxAllowedIncomingMessageSize(kIncomingFrameBytes);
        client->setReadBufferSize(kIncomingFrameBytes);
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            clients_.removeOne(client);
            client->deleteLater();
        });
        guard_->upgraded(client);
        clients_.append(client);
        client->sendTextMessage(QString::fromUtf8(stateJson_));
    }
}

void LiveDisplayServer::publish(const display::DisplayState& state) {
    stateJson_ = liveStateJson(state);
    if (sendPending_ || clients_.isEmpty()) {
        return;
    }
    sendPending_ = true;
    QMetaObject::invokeMethod(this, &LiveDisplayServer::sendState, Qt::QueuedConnection);
}

void LiveDisplayServer::sendState() {
    sendPending_ = false;
    lastSentAt_ = runtime_.tickCount();
    const QString message = QString::fromUtf8(stateJson_);
    for (QWebSocket* client : std::as_const(clients_)) {
        client->sendTextMessage(message);
    }
}

}  // namespace veltaro::live
