#include "veltaro/live/LiveDisplayServer.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QWebSocket>

#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveStateJson.h"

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

QByteArray resourceBytes(const char* name) {
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    for (const Asset& asset : kAssets) {
        const QByteArray body = resourceBytes(asset.resource);
        const QByteArray mimeType = asset.mimeType;
        http->route(QString::fromLatin1(asset.path), QHttpServerRequest::Method::Get,
                    [body, mimeType] { return QHttpServerResponse(mimeType, body); });
    }
    // Qt upgrades to a WebSocket only a request that a route takes without answering:
    // this one, on the state's path; a plain GET of it is not found.
    http->route(QString::fromLatin1(kStatePath), QHttpServerRequest::Method::Get,
                [](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) != 0) {
                        responder.write(QHttpServerResponder::StatusCode::NotFound);
                    }
                });
    http->afterRequest([](QHttpServerResponse&& response) {
        response.setHeader("Cache-Control", "no-store");
        response.setHeader("X-Content-Type-Options", "nosniff");
        response.setHeader("Content-Security-Policy",
                           "default-src 'none'; script-src 'self'; style-src 'self'; "
                           "connect-src 'self' ws: wss:; img-src 'self'");
        return std::move(response);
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
    const QString message = QString::fromUtf8(stateJson_);
    for (QWebSocket* client : std::as_const(clients_)) {
        client->sendTextMessage(message);
    }
}

}  // namespace veltaro::live
