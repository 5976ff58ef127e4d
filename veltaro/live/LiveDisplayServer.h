#pragma once

#include <memory>

#include "platform/Status.h"
#include "veltaro/live/ConnectionGuard.h"

namespace platform {
class Runtime;
class WorkQueue;
}  // namespace platform

namespace veltaro::contest {
class ContestStore;
}

namespace veltaro::display {
class DisplayFeed;
}  // namespace veltaro::display

namespace veltaro::live {

// The live display page's server: the page and its two assets over HTTP, from the
// program's resources, and on the WebSocket "/live" the display state as JSON
// (liveStateJson), sent on connecting and after each change, and the contest's results
// (liveResultsJson), sent on connecting and whenever a group's scores complete them
// anew. Read-only: what a client sends is read only as far as the bounds let it and
// changes nothing. The state goes out at least once a second, changed or not, so that a
// page knows within two that it has lost the program.
//
// Everything of it runs on the runtime's network thread, never on the engine's or the
// window's: the engine only leaves each state it publishes in a mailbox here (the latest
// one wins, so a slow page never holds a state back) after the serial displays have
// written theirs, and the ranking is read from the store and computed there too. This
// object is the window's handle on it; its calls wait only for the network thread.
class LiveDisplayServer {
public:
    // The path of the WebSocket the page opens.
    static constexpr auto kStatePath = "/live";

    LiveDisplayServer(display::DisplayFeed& feed, platform::Runtime& runtime,
                      ConnectionGuard::Limits limits = {});
    ~LiveDisplayServer();
    LiveDisplayServer(const LiveDisplayServer&) = delete;
    LiveDisplayServer& operator=(const LiveDisplayServer&) = delete;

    // Serves on `port` of every address (0: a free port the system picks); the port
    // served, or why it cannot be.
    platform::Result<quint16> start(quint16 port);
    // Closes every connection and the port.
    void stop();
    bool isRunning() const;

    int clientCount() const;
    // The connections open now, WebSockets and HTTP alike.
    int connectionCount() const;

    // The results view follows the contest of this store from now on: its ranking as the
    // scores are committed, whoever enters them. Null: no contest, no results.
    void showResultsOf(const std::shared_ptr<contest::ContestStore>& store);

private:
    class Service;
    struct Mailbox;

    platform::WorkQueue& network_;
    std::shared_ptr<Mailbox> mailbox_;
    std::unique_ptr<Service> service_;  // made, used and ended on the network thread
    std::weak_ptr<contest::ContestStore> followed_;
};

}  // namespace veltaro::live
