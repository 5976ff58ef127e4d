#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

#include "platform/Status.h"
#include "veltaro/live/ConnectionGuard.h"

class QHttpServer;
class QWebSocket;

namespace platform {
class Runtime;
class Ticker;
}  // namespace platform

namespace veltaro::display {
class DisplayFeed;
struct DisplayState;
}  // namespace veltaro::display

namespace veltaro::live {

// The live display page's server: the page and its two assets over HTTP, from the
// program's resources, and on the WebSocket "/live" the display state as JSON
// (liveStateJson), sent on connecting and after each change. Read-only: what a client
// sends is read only as far as the bounds let it and changes nothing. The state goes out
// at least once a second, changed or not, so that a page knows within two that it has
// lost the program. Everything runs on
// the user-interface thread without waiting: a state is sent after the event that
// published it has run, so the serial line's message of the same second goes first.
class LiveDisplayServer : public QObject {
    Q_OBJECT
public:
    // The path of the WebSocket the page opens.
    static constexpr auto kStatePath = "/live";

    LiveDisplayServer(display::DisplayFeed& feed, platform::Runtime& runtime,
                      ConnectionGuard::Limits limits = {});
    ~LiveDisplayServer() override;

    // Serves on `port` of every address (0: a free port the system picks); the port
    // served, or why it cannot be.
    platform::Result<quint16> start(quint16 port);
    // Closes every connection and the port.
    void stop();
    bool isRunning() const { return http_ != nullptr; }

    int clientCount() const { return int(clients_.size()); }
    // The connections open now, WebSockets and HTTP alike.
    int connectionCount() const;

private:
    void acceptClients();
    void publish(const display::DisplayState& state);
    void sendState();

    platform::Runtime& runtime_;
    ConnectionGuard::Limits limits_;
    std::unique_ptr<QHttpServer> http_;
    QPointer<ConnectionGuard> guard_;
    QList<QWebSocket*> clients_;
    std::unique_ptr<platform::Ticker> heartbeat_;
    QByteArray stateJson_;
    quint32 lastSentAt_ = 0;
    bool sendPending_ = false;
};

}  // namespace veltaro::live
