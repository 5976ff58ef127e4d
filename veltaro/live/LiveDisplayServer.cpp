#include "veltaro/live/LiveDisplayServer.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QList>
#include <QUrl>
#include <QWebSocket>
#include <atomic>
#include <mutex>
#include <optional>

#include "platform/time/Runtime.h"
#include "veltaro/contest/ContestStore.h"
#include "veltaro/display/DisplayFeed.h"
#include "veltaro/live/LiveResultsJson.h"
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
// A store that could not be read (held by another program, say) is read again this
// often until it is.
constexpr quint32 kResultsRetryMs = 2000;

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

// What the other threads leave for the service: the engine the latest display state, a
// store that its scores changed. One delivery is on its way at a time and takes all
// there is, so nothing piles up behind a busy network thread.
struct LiveDisplayServer::Mailbox {
    std::mutex mutex;
    QObject* service = nullptr;  // null once it has gone
    std::optional<display::DisplayState> state;
    QString followedStore;  // the store the results are read from; empty for none
    bool resultsChanged = false;
    bool delivering = false;

    void leaveState(const display::DisplayState& latest);
    void follow(const QString& storePath);
    // From a store followed now or before: only the one followed now is read again.
    void leaveResultsNews(const QString& storePath);
    // Under the lock.
    void deliver();
};

// The server itself, on the network thread.
class LiveDisplayServer::Service : public QObject {
public:
    Service(platform::Runtime& runtime, ConnectionGuard::Limits limits,
            std::shared_ptr<Mailbox> mailbox)
        : runtime_(runtime), limits_(limits), mailbox_(std::move(mailbox)) {
        std::lock_guard lock(mailbox_->mutex);
        mailbox_->service = this;
    }
    ~Service() override {
        {
            std::lock_guard lock(mailbox_->mutex);
            mailbox_->service = nullptr;
        }
        stop();
    }

    platform::Result<quint16> start(quint16 port);
    void stop();
    // The mailbox's contents, taken all at once.
    void takeMail();

    std::atomic<bool> running{false};
    std::atomic<int> clients{0};
    int connectionCount() const { return guard_ ? guard_->connectionCount() : 0; }

private:
    void acceptClients();
    void heartbeat();
    void sendToAll(const QByteArray& json);
    void readResults();
    void clientsChanged() { clients = int(clients_.size()); }

    platform::Runtime& runtime_;
    ConnectionGuard::Limits limits_;
    std::shared_ptr<Mailbox> mailbox_;
    std::unique_ptr<QHttpServer> http_;
    QPointer<ConnectionGuard> guard_;
    QList<QWebSocket*> clients_;
    std::unique_ptr<platform::Ticker> heartbeat_;
    QByteArray stateJson_ = liveStateJson({});
    quint32 lastSentAt_ = 0;
    // The results as sent; empty before there are any.
    QByteArray resultsJson_;
    QString resultsStore_;
    std::optional<quint32> resultsRetryFrom_;  // when a read failed, to try again
};

void LiveDisplayServer::Mailbox::leaveState(const display::DisplayState& latest) {
    std::lock_guard lock(mutex);
    state = latest;
    deliver();
}

void LiveDisplayServer::Mailbox::follow(const QString& storePath) {
    std::lock_guard lock(mutex);
    followedStore = storePath;
    resultsChanged = true;
    deliver();
}

void LiveDisplayServer::Mailbox::leaveResultsNews(const QString& storePath) {
    std::lock_guard lock(mutex);
    if (storePath == followedStore) {
        resultsChanged = true;
        deliver();
    }
}

void LiveDisplayServer::Mailbox::deliver() {
    if (delivering || service == nullptr) {
        return;
    }
    delivering = true;
    // Posted while the service is known to exist (it clears `service` under the lock
    // before it goes); an event for an object deleted since is dropped unrun.
    auto* target = static_cast<Service*>(service);
    QMetaObject::invokeMethod(target, [target] { target->takeMail(); }, Qt::QueuedConnection);
}

void LiveDisplayServer::Service::takeMail() {
    std::optional<display::DisplayState> state;
    bool resultsChanged = false;
    {
        std::lock_guard lock(mailbox_->mutex);
        state = std::exchange(mailbox_->state, std::nullopt);
        resultsChanged = std::exchange(mailbox_->resultsChanged, false);
        resultsStore_ = mailbox_->followedStore;
        mailbox_->delivering = false;
    }
    if (state) {
        stateJson_ = liveStateJson(*state);
        sendToAll(stateJson_);
    }
    if (resultsChanged) {
        readResults();
    }
}

platform::Result<quint16> LiveDisplayServer::Service::start(quint16 port) {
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
    connect(http.get(), &QHttpServer::newWebSocketConnection, this, [this] { acceptClients(); });
    guard_ = guard;
    http_ = std::move(http);
    heartbeat_ = runtime_.createTicker();
    heartbeat_->setInterval(kHeartbeatCheckMs);
    heartbeat_->setOnTick([this] { heartbeat(); });
    heartbeat_->setEnabled(true);
    running = true;
    return guard->serverPort();
}

void LiveDisplayServer::Service::stop() {
    // Each client goes before the HTTP server, whose guard holds the client's socket.
    for (QWebSocket* client : std::as_const(clients_)) {
        client->disconnect(this);
        client->abort();
        delete client;
    }
    clients_.clear();
    clientsChanged();
    heartbeat_.reset();
    http_.reset();
    running = false;
}

void LiveDisplayServer::Service::acceptClients() {
    while (http_ && http_->hasPendingWebSocketConnections()) {
        QWebSocket* client = http_->nextPendingWebSocketConnection().release();
        client->setParent(this);
        client->setMaxAllowedIncomingFrameSize(kIncomingFrameBytes);
        client->setMaxAllowedIncomingMessageSize(kIncomingFrameBytes);
        client->setReadBufferSize(kIncomingFrameBytes);
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            clients_.removeOne(client);
            clientsChanged();
            client->deleteLater();
        });
        guard_->upgraded(client);
        clients_.append(client);
        clientsChanged();
        client->sendTextMessage(QString::fromUtf8(stateJson_));
        if (!resultsJson_.isEmpty()) {
            client->sendTextMessage(QString::fromUtf8(resultsJson_));
        }
    }
}

void LiveDisplayServer::Service::heartbeat() {
    const quint32 now = runtime_.tickCount();
    if (quint32(now - lastSentAt_) >= kHeartbeatMs - kHeartbeatCheckMs) {
        sendToAll(stateJson_);
    }
    if (resultsRetryFrom_ && quint32(now - *resultsRetryFrom_) >= kResultsRetryMs) {
        readResults();
    }
}

void LiveDisplayServer::Service::sendToAll(const QByteArray& json) {
    if (json == stateJson_) {
        lastSentAt_ = runtime_.tickCount();
    }
    const QString message = QString::fromUtf8(json);
    for (QWebSocket* client : std::as_const(clients_)) {
        client->sendTextMessage(message);
        // Written now rather than when the event loop comes to each socket in turn: the
        // last of a thousand clients gets its second as soon as the first does.
        client->flush();
    }
}

void LiveDisplayServer::Service::readResults() {
    resultsRetryFrom_.reset();
    QByteArray json;
    if (resultsStore_.isEmpty()) {
        // Pages that showed a contest's results are told there are none now.
        json = resultsJson_.isEmpty() ? QByteArray() : noResultsJson();
    } else {
        const platform::Result<contest::ContestStore::Snapshot> stored =
            contest::ContestStore::read(resultsStore_);
        if (!stored) {
            // The results shown stay until the store can be read again.
            resultsRetryFrom_ = runtime_.tickCount();
            return;
        }
        json = liveResultsJson(*stored);
    }
    if (json != resultsJson_) {
        resultsJson_ = json;
        sendToAll(resultsJson_);
    }
}

LiveDisplayServer::LiveDisplayServer(display::DisplayFeed& feed, platform::Runtime& runtime,
                                     ConnectionGuard::Limits limits)
    : network_(runtime.network()), mailbox_(std::make_shared<Mailbox>()) {
    network_.call([&] { service_ = std::make_unique<Service>(runtime, limits, mailbox_); });
    // On the engine, after the serial displays (subscribed before): a second's message
    // goes to the boards before the page. The mailbox outlives the server in the feed.
    feed.subscribeOnEngine(
        [mailbox = mailbox_](const display::DisplayState& state) { mailbox->leaveState(state); });
    feed.engine().call([&] { mailbox_->leaveState(feed.engineCurrent()); });
}

LiveDisplayServer::~LiveDisplayServer() {
    network_.call([this] { service_.reset(); });
}

platform::Result<quint16> LiveDisplayServer::start(quint16 port) {
    std::optional<platform::Result<quint16>> served;
    network_.call([&] { served = service_->start(port); });
    return *served;
}

void LiveDisplayServer::stop() {
    network_.call([this] { service_->stop(); });
}

bool LiveDisplayServer::isRunning() const {
    return service_->running;
}

int LiveDisplayServer::clientCount() const {
    return service_->clients;
}

int LiveDisplayServer::connectionCount() const {
    int count = 0;
    network_.call([&] { count = service_->connectionCount(); });
    return count;
}

void LiveDisplayServer::showResultsOf(const std::shared_ptr<contest::ContestStore>& store) {
    const QString path = store ? store->path() : QString();
    if (store && store != followed_.lock()) {
        // Told on the store's writer thread; the news waits in the mailbox. A store no
        // longer followed still tells, and is passed over.
        store->watchChanges([mailbox = std::weak_ptr<Mailbox>(mailbox_), path] {
            if (const std::shared_ptr<Mailbox> open = mailbox.lock()) {
                open->leaveResultsNews(path);
            }
        });
    }
    followed_ = store;
    mailbox_->follow(path);
}

}  // namespace veltaro::live
