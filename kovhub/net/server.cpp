#include "kovhub/net/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "common/posix_io.h"
#include "kovhub/net/connection.h"
#include "kovhub/net/socket_transport.h"

namespace kov::net {

namespace {

// When accept fails for want of descriptors or memory, wait this long (or for
// stop) before trying again, so that the accept thread does not spin.
constexpr int kAcceptRetryMilliseconds = 100;

std::string describe(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

Server::Server(ServerServices services, FrameLimits limits) : services_(services), limits_(limits) {}

Server::~Server() { stop(); }

bool Server::start(const ListenerOptions& options, std::string* error, HostResolver& resolver) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        listener_.reset();
        return false;
    };
    if (acceptThread_.joinable()) return fail("the server is already running");

    std::optional<Ipv4Address> address = listenAddress(options.address, resolver);
    if (!address) return fail("cannot resolve the address " + options.address);

    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(options.port);
    std::memcpy(&local.sin_addr, address->data(), address->size());

    listener_.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener_) return fail(describe("socket"));
    int on = 1;
    ::setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(listener_.get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return fail(describe("bind"));
    if (::listen(listener_.get(), kListenBacklog) != 0) return fail(describe("listen"));
    socklen_t length = sizeof local;
    if (::getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&local), &length) != 0)
        return fail(describe("getsockname"));
    port_ = ntohs(local.sin_port);

    int stopPipe[2];
    if (::pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) return fail(describe("pipe"));
    stopRead_.reset(stopPipe[0]);
    stopWrite_.reset(stopPipe[1]);

    try {
        acceptThread_ = std::thread(&Server::acceptLoop, this);
    } catch (const std::system_error& failure) {
        return fail(std::string("cannot start the accept thread: ") + failure.what());
    }
    return true;
}

void Server::acceptLoop() {
    for (;;) {
        services_.events.log(event_class::kThreads, "Accepting connection");
        std::uint32_t peerAddress = 0;
        int socket = acceptNext(peerAddress);
        if (socket < 0) return;
        joinFinishedConnections();
        startConnection(socket, peerAddress);
    }
}

int Server::acceptNext(std::uint32_t& peerAddress) {
    for (;;) {
        pollfd waits[2] = {{stopRead_.get(), POLLIN, 0}, {listener_.get(), POLLIN, 0}};
        int ready = pollFor(waits, -1);
        if (ready < 0 || waits[0].revents != 0) return -1;
        if (waits[1].revents == 0) continue;

        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        int socket = ::accept4(listener_.get(), reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
        if (socket >= 0) {
            Ipv4Address octets{};
            std::memcpy(octets.data(), &peer.sin_addr, octets.size());
            peerAddress = socketOrder(octets);
            return socket;
        }
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            pollfd stop{stopRead_.get(), POLLIN, 0};
            if (pollFor({&stop, 1}, kAcceptRetryMilliseconds) > 0) return -1;
        }
        // Any other failure (the peer gave up before accept, an interruption): go round.
    }
}

void Server::startConnection(int socket, std::uint32_t peerAddress) {
    auto connection = std::make_unique<Connection>();
    Connection& record = *connection;
    {
        std::lock_guard lock(mutex_);
        record.socket.reset(socket);
        connections_.push_back(std::move(connection));
    }
    try {
        record.thread = std::thread(&Server::runConnection, this, std::ref(record), peerAddress);
    } catch (const std::system_error&) {
        std::lock_guard lock(mutex_);
        record.socket.reset();
        record.finished = true;
    }
}

void Server::runConnection(Connection& connection, std::uint32_t peerAddress) {
    int socket = -1;
    {
        std::lock_guard lock(mutex_);
        active_.fetch_add(1);
        socket = connection.socket.get();
    }
    activeChanged_.notify_all();
    SocketTransport transport(socket);
    serveConnection(transport, peerAddress, services_, limits_);
    {
        std::lock_guard lock(mutex_);
        connection.socket.reset();
        active_.fetch_sub(1);
    }
    activeChanged_.notify_all();
    connection.finished = true;
}

void Server::joinFinishedConnections() {
    for (auto it = connections_.begin(); it != connections_.end();) {
        if ((*it)->finished) {
            if ((*it)->thread.joinable()) (*it)->thread.join();
            std::lock_guard lock(mutex_);
            it = connections_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Server::waitForActiveConnections(std::int32_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return activeChanged_.wait_for(lock, limit, [&] { return active_.load() == count; });
}

void Server::stop() {
    if (acceptThread_.joinable()) {
        wakeFailOk(stopWrite_.get());
        acceptThread_.join();
    }
    {
        std::lock_guard lock(mutex_);
        for (auto& connection : connections_)
            if (connection->socket) ::shutdown(connection->socket.get(), SHUT_RDWR);
    }
    // No thread adds connections now; each one only touches its own socket under the lock.
    for (auto& connection : connections_)
        if (connection->thread.joinable()) connection->thread.join();
    connections_.clear();
    listener_.reset();
    stopRead_.reset();
    stopWrite_.reset();
}

}  // namespace kov::net
