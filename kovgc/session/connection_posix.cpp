#include "kovgc/session/connection_posix.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "common/ipv4_address.h"
#include "common/posix_io.h"
#include "kovgc/session/link_status.h"
#include "kovgc/session/session_start.h"
#include "kovgc/session/site_address.h"

namespace kov {

// IPv4 or IPv6, with the port.
struct ConnectTarget {
    sockaddr_storage address{};
    socklen_t length = 0;

    int family() const { return address.ss_family; }
};

namespace {

// A host that stops reading cannot hold the GUI thread in a send for longer.
constexpr timeval kSendTimeout{5, 0};

bool setBlocking(int socket, bool blocking) {
    int flags = ::fcntl(socket, F_GETFL);
    if (flags < 0) return false;
    flags = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
    return ::fcntl(socket, F_SETFL, flags) == 0;
}

// The addresses of the host, in the order to try them: a dotted quad as it
// stands, else what a lookup gives (IPv6 addresses, written or looked up,
// included). Digits and dots that are no dotted quad are no name either.
Status resolve(const std::string& host, std::uint16_t port, std::vector<ConnectTarget>& out) {
    if (auto quad = parseDottedQuad(host)) {
        ConnectTarget target;
        auto* inet = reinterpret_cast<sockaddr_in*>(&target.address);
        inet->sin_family = AF_INET;
        inet->sin_port = htons(port);
        std::memcpy(&inet->sin_addr, quad->data(), quad->size());
        target.length = sizeof(sockaddr_in);
        out.push_back(target);
        return kSuccess;
    }
    if (looksLikeAddress(host)) return link::kUnknownHost;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr)
        return link::kUnknownHost;
    for (const addrinfo* entry = found; entry != nullptr; entry = entry->ai_next) {
        if ((entry->ai_family != AF_INET && entry->ai_family != AF_INET6) || entry->ai_addrlen > sizeof(sockaddr_storage))
            continue;
        ConnectTarget target;
        std::memcpy(&target.address, entry->ai_addr, entry->ai_addrlen);
        target.length = entry->ai_addrlen;
        out.push_back(target);
    }
    ::freeaddrinfo(found);
    return out.empty() ? link::kUnknownHost : kSuccess;
}

}  // namespace

Connection::Connection(ReceivePath& receive, ConnectionEvents& events)
    : receive_(receive), events_(events), stage_(receive),
      cancelEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

Connection::~Connection() { disconnect(); }

void Connection::connect(const ConnectRequest& request) {
    disconnect();
    cancelled_ = false;
    drainFailOk(cancelEvent_.get());
    connecter_ = std::thread(&Connection::runConnect, this, request);
}

void Connection::cancelConnect() {
    if (!connecter_.joinable()) return;
    cancelled_ = true;
    wakeFailOk(cancelEvent_.get());
    connecter_.join();
}

void Connection::disconnect() {
    cancelConnect();
    std::thread receiver;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (socket_) ::shutdown(socket_.get(), SHUT_RDWR);
        receiver = std::move(receiver_);
    }
    receive_.gate.stop();
    if (receiver.joinable()) receiver.join();
    receive_.gate.restart();
    std::lock_guard lock(mutex_);
    socket_.reset();
    stopping_ = false;
}

std::size_t Connection::sendRaw(std::span<const std::uint8_t> bytes) {
    std::lock_guard lock(mutex_);
    if (!socket_ || bytes.empty()) return 0;
    const long sent = sendSome(socket_.get(), bytes.data(), bytes.size(), MSG_DONTWAIT);
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

bool Connection::connected() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(socket_);
}

void Connection::runConnect(ConnectRequest request) {
    UniqueFd socket;
    ConnectOutcome outcome = openSocket(request, socket);
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        if (outcome.status == kSuccess) {
            socket_ = std::move(socket);
            // Set before the receiver starts, which alone reads it afterwards.
            stage_.setLinkCoding(request.profile == gc::HostProfile::Kov32);
            receiver_ = std::thread(&Connection::runReceiver, this, socket_.get());
        }
    }
    events_.connectEnded(outcome);
}

ConnectOutcome Connection::openSocket(const ConnectRequest& request, UniqueFd& socket) {
    SiteAddress address;
    if (Status status = parseSiteAddress(request.address, request.telnet, address); status != kSuccess)
        return {status, 0};
    // A failed lookup ends the attempt here: connecting to no address would
    // reach this machine instead.
    std::vector<ConnectTarget> targets;
    if (Status status = resolve(address.host, address.port, targets); status != kSuccess) return {status, 0};
    // Each address in turn, until one takes the connection.
    ConnectOutcome outcome;
    for (const ConnectTarget& target : targets) {
        if (cancelled_) return {link::kCancelled, 0};
        outcome = connectTo(target, socket);
        if (outcome.status == kSuccess || outcome.status == link::kCancelled) break;
    }
    if (outcome.status != kSuccess) return outcome;
    if (!setBlocking(socket.get(), true)) return {link::kHostUnreachable, errno};
    ::setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &kSendTimeout, sizeof kSendTimeout);
    // A Telnet host sends its Synch (IAC DM, when the user interrupts) as
    // urgent data. Read apart from the stream, one of its two bytes went
    // missing and the other showed as text; read inline, the Telnet layer
    // takes the whole command.
    if (request.telnet) {
        const int on = 1;
        ::setsockopt(socket.get(), SOL_SOCKET, SO_OOBINLINE, &on, sizeof on);
    }

    // The session start record goes before anything the sender produces.
    if (!request.telnet && !sendFull(socket.get(), buildSessionStart())) return {link::kHostUnreachable, errno};
    return {kSuccess, 0};
}

ConnectOutcome Connection::connectTo(const ConnectTarget& target, UniqueFd& socket) {
    socket.reset(::socket(target.family(), SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket) return {link::kNoSocket, errno};
    // Connect without blocking, so that a cancel can end the wait.
    if (!setBlocking(socket.get(), false)) return {link::kHostUnreachable, errno};
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&target.address), target.length) == 0)
        return {kSuccess, 0};
    if (errno != EINPROGRESS) return {link::kHostUnreachable, errno};
    std::array<pollfd, 2> waits{{{socket.get(), POLLOUT, 0}, {cancelEvent_.get(), POLLIN, 0}}};
    if (pollFor(waits, -1) < 0) return {link::kHostUnreachable, errno};
    if (waits[1].revents != 0) return {link::kCancelled, 0};
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error != 0) return {link::kHostUnreachable, error};
    return {kSuccess, 0};
}

void Connection::runReceiver(int socket) {
    ReceiveGate& gate = receive_.gate;
    std::array<std::uint8_t, link::kReceiveChunk> chunk;
    bool lost = false;
    std::atomic<bool>& inFlight = receive_.hostBytesInFlight;
    while (gate.waitOpen()) {
        long count = receiveSome(socket, chunk.data(), chunk.size(), MSG_DONTWAIT);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The host has sent nothing more yet: the tick need not wait for us.
            inFlight.store(false, std::memory_order_release);
            count = receiveSome(socket, chunk.data(), chunk.size());
        }
        if (count <= 0) {
            lost = true;
            break;
        }
        inFlight.store(true, std::memory_order_release);
        bool open = true;
        // Between bytes too: one chunk of run-length bytes can hold more than
        // the receive ring, and the printer ring must be able to hold us back.
        std::span<const std::uint8_t> rest(chunk.data(), static_cast<std::size_t>(count));
        while (!rest.empty() && open) {
            open = gate.isOpen() || gate.waitOpen();
            if (open) rest = rest.subspan(stage_.take(rest));
        }
        if (!open) break;
    }
    inFlight.store(false, std::memory_order_release);
    bool raise;
    {
        std::lock_guard lock(mutex_);
        raise = lost && !stopping_;
        socket_.reset();
    }
    if (raise) events_.serverDisconnected();
}

}  // namespace kov
