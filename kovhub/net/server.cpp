#include "kovhub/net/server.h"

#include <arpa/inet.h>
#include <pthread.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>
#include <system_error>

#include "common/descriptor_budget.h"
#include "common/posix_io.h"
#include "kovhub/net/connection.h"
#include "kovhub/net/socket_transport.h"

namespace kov::net {

namespace {

// When accept fails for want of descriptors or memory, wait this long (or for
// stop) before trying again, so that the accept thread does not spin.
constexpr int kAcceptRetryMilliseconds = 100;

// As many connections waiting for accept as the system allows (the kernel
// cuts the number to net.core.somaxconn): a few hundred nodes connecting
// at once must not overflow the queue, whose dropped handshakes a node only
// retries after seconds.
constexpr int kListenBacklog = 65535;

// Of the descriptors kept free from files (descriptor_budget.h), accepted
// sockets may use all but these, which stay for the listener's own needs
// and for logging.
constexpr long kAcceptMargin = kDescriptorReserve - 16;

// A connection thread's stack: the deepest road (a request through name
// resolution and an event line) uses a few pages; the default of 8 MiB
// would reserve 80 GiB of address space for 10,000 idle nodes. The
// sanitizers make every frame several times larger.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kConnectionStackSize = 2 * 1024 * 1024;
#else
constexpr std::size_t kConnectionStackSize = 256 * 1024;
#endif

std::string describe(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

Server::Server(ServerServices services, FrameLimits limits) : services_(services), limits_(limits) {
    services_.replyBudget = &replyBudget_;
    services_.loginThrottle = &loginThrottle_;
}

Server::~Server() { stop(); }

bool Server::start(const ListenerOptions& options, std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        listener_.reset();
        return false;
    };
    if (acceptThread_.joinable()) return fail("the server is already running");
    loginTimeLimit_ = options.loginTimeLimit;
    stalledReaderLimit_ = options.stalledReaderLimit;
    replyBudget_.setLimit(options.replyMemoryBudget);
    reserveDescriptors(kDescriptorReserve);
    maxConnections_ = options.maxConnections;

    std::optional<Ipv4Address> address = listenAddress(options.address, services_.resolver);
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
    UniqueFd accepted(socket);
    if (beyondDescriptorCeiling(socket, kAcceptMargin)) {
        services_.events.log(event_class::kThreads, "Connection refused: out of file descriptors");
        return;  // the event comes first, then the close
    }
    std::unique_lock lock(mutex_);
    if (connections_.size() >= maxConnections_) {
        lock.unlock();
        services_.events.log(event_class::kThreads,
                             "Connection refused: " + std::to_string(maxConnections_) + " connections already");
        return;  // the event comes first, then the close
    }
    Connection& record = connections_.emplace_back();
    record.socket = std::move(accepted);
    record.peerAddress = peerAddress;
    record.server = this;
    record.place = std::prev(connections_.end());

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kConnectionStackSize);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    int failure = pthread_create(&thread, &attributes, &Server::connectionThread, &record);
    pthread_attr_destroy(&attributes);
    if (failure != 0) {
        connections_.erase(record.place);
        lock.unlock();
        services_.events.log(event_class::kAlways, "Cannot start a connection thread");
    }
}

void* Server::connectionThread(void* record) {
    auto& connection = *static_cast<Connection*>(record);
    connection.server->runConnection(connection);
    return nullptr;
}

void Server::runConnection(Connection& connection) {
    int socket = -1;
    {
        std::lock_guard lock(mutex_);
        active_.fetch_add(1);
        socket = connection.socket.get();
    }
    activeChanged_.notify_all();
    SocketTransport transport(socket, loginTimeLimit_, stalledReaderLimit_);
    serveConnection(transport, connection.peerAddress, services_, limits_);
    // The last step: after the record is gone and the lock given back, this
    // thread touches nothing of the server, which stop() may then destroy.
    std::lock_guard lock(mutex_);
    active_.fetch_sub(1);
    connections_.erase(connection.place);
    activeChanged_.notify_all();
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
        // No thread adds connections now; each one removes its own record.
        std::unique_lock lock(mutex_);
        for (Connection& connection : connections_) ::shutdown(connection.socket.get(), SHUT_RDWR);
        activeChanged_.wait(lock, [&] { return connections_.empty(); });
    }
    listener_.reset();
    stopRead_.reset();
    stopWrite_.reset();
}

}  // namespace kov::net
