// The listener, the accept thread and one thread per connection. The server
// can be stopped in order at any time: it stops accepting, shuts down every
// connection's socket so that its thread leaves its read, and joins them all.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "common/posix_io.h"
#include "kovhub/net/listen_address.h"
#include "kovhub/net/services.h"
#include "kovhub/net/wire.h"

namespace kov::net {

inline constexpr std::uint16_t kDefaultPort = 2;
inline constexpr int kListenBacklog = 5;

struct ListenerOptions {
    std::string address = "any";
    std::uint16_t port = kDefaultPort;  // 0: any free port (see Server::port)
};

class Server {
public:
    Server(ServerServices services, FrameLimits limits = {});
    ~Server();  // stops the server
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Sets up the listener and starts the accept thread. False with a
    // message in `error` when the listener cannot be set up.
    bool start(const ListenerOptions& options, std::string* error, HostResolver& resolver = systemResolver());
    // The bound port, once started.
    std::uint16_t port() const { return port_; }

    // Connections between accept and the end of their thread (shown by the control window).
    std::int32_t activeConnections() const { return active_.load(); }
    // Waits until exactly `count` connections are active; false when `limit` passed first.
    bool waitForActiveConnections(std::int32_t count, std::chrono::milliseconds limit);

    // Stops accepting, ends every connection and joins every thread. Idempotent.
    void stop();

private:
    struct Connection {
        UniqueFd socket;  // guarded by mutex_; reset by its thread at the end
        std::thread thread;
        std::atomic<bool> finished{false};
    };

    void acceptLoop();
    // Blocks until a connection comes (its socket) or stop is asked (-1).
    int acceptNext(std::uint32_t& peerAddress);
    void startConnection(int socket, std::uint32_t peerAddress);
    void runConnection(Connection& connection, std::uint32_t peerAddress);
    void joinFinishedConnections();

    ServerServices services_;
    FrameLimits limits_;
    UniqueFd listener_;
    UniqueFd stopRead_;
    UniqueFd stopWrite_;
    std::uint16_t port_ = 0;
    std::thread acceptThread_;
    std::atomic<std::int32_t> active_{0};

    std::mutex mutex_;
    std::condition_variable activeChanged_;
    std::list<std::unique_ptr<Connection>> connections_;  // changed by the accept thread only
};

}  // namespace kov::net
