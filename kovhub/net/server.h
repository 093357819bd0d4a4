// The listener, the accept thread and one thread per connection. A
// connection thread has a small stack of its own and is given back when its
// connection ends; a node must log in within a time limit, and connections
// past a cap are closed at once. The server can be stopped in order at any
// time: it stops accepting, shuts down every connection's socket so that its
// thread leaves its read, and waits until every connection thread is done.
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
#include "kovhub/protocol/wire.h"

namespace kov::net {

inline constexpr std::uint16_t kDefaultPort = 2;
inline constexpr std::chrono::milliseconds kDefaultLoginTimeLimit{30'000};
inline constexpr std::size_t kDefaultMaxConnections = 1000;
inline constexpr std::size_t kDefaultReplyMemoryBudget = 256u * 1024 * 1024;
inline constexpr std::chrono::milliseconds kDefaultStalledReaderLimit{60'000};
// File descriptors that nodes' files and searches never take: kept for
// accepting connections and for logging (descriptor_budget.h).
inline constexpr long kDescriptorReserve = 64;

struct ListenerOptions {
    std::string address = "any";
    std::uint16_t port = kDefaultPort;  // 0: any free port (see Server::port)
    // From accept to the whole login frame; the connection is closed after it.
    std::chrono::milliseconds loginTimeLimit = kDefaultLoginTimeLimit;
    // Connections served at once, logged in or not; the next one is closed at once.
    std::size_t maxConnections = kDefaultMaxConnections;
    // The output buffers of all connections together; a request past it is not served.
    std::size_t replyMemoryBudget = kDefaultReplyMemoryBudget;
    // A connection whose peer takes no byte of a reply for this long is ended.
    std::chrono::milliseconds stalledReaderLimit = kDefaultStalledReaderLimit;
};

class Server {
public:
    Server(ServerServices services, FrameLimits limits = {});
    ~Server();  // stops the server
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Sets up the listener and starts the accept thread. False with a
    // message in `error` when the listener cannot be set up.
    bool start(const ListenerOptions& options, std::string* error = nullptr);
    // The bound port, once started.
    std::uint16_t port() const { return port_; }

    // Connections between accept and the end of their thread (shown by the control window).
    std::int32_t activeConnections() const { return active_.load(); }
    // Waits until exactly `count` connections are active; false when `limit` passed first.
    bool waitForActiveConnections(std::int32_t count, std::chrono::milliseconds limit);

    // Stops accepting, ends every connection and waits for their threads. Idempotent.
    void stop();

private:
    struct Connection {
        UniqueFd socket;  // guarded by mutex_; reset by its thread at the end
        std::uint32_t peerAddress = 0;
        Server* server = nullptr;
        std::list<Connection>::iterator place;  // in connections_
    };

    void acceptLoop();
    // Blocks until a connection comes (its socket) or stop is asked (-1).
    int acceptNext(std::uint32_t& peerAddress);
    void startConnection(int socket, std::uint32_t peerAddress);
    static void* connectionThread(void* record);
    void runConnection(Connection& connection);

    ServerServices services_;
    FrameLimits limits_;
    UniqueFd listener_;
    UniqueFd stopRead_;
    UniqueFd stopWrite_;
    std::uint16_t port_ = 0;
    std::chrono::milliseconds loginTimeLimit_ = kDefaultLoginTimeLimit;
    std::chrono::milliseconds stalledReaderLimit_ = kDefaultStalledReaderLimit;
    ReplyBudget replyBudget_{kDefaultReplyMemoryBudget};
    LoginThrottle loginThrottle_;
    std::size_t maxConnections_ = kDefaultMaxConnections;
    std::thread acceptThread_;
    std::atomic<std::int32_t> active_{0};

    std::mutex mutex_;
    std::condition_variable activeChanged_;  // also: a connection ended
    // One record per connection thread, added by the accept thread and
    // removed by the connection's own thread as its last step.
    std::list<Connection> connections_;
};

}  // namespace kov::net
