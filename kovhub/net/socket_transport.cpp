#include "kovhub/net/socket_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <poll.h>
#include <sys/uio.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "kovhub/net/wire.h"

namespace kov::net {

std::optional<SocketTransport::Clock::time_point> SocketTransport::deadlineAfter(std::chrono::milliseconds limit) {
    if (limit == std::chrono::milliseconds::max()) return std::nullopt;
    return Clock::now() + limit;
}

bool SocketTransport::waitBeforeDeadline() {
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*loginDeadline_ - Clock::now());
        if (left.count() <= 0) break;
        pollfd wait{socket_, POLLIN, 0};
        int ready = ::poll(&wait, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 60'000)));
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true;  // let the receive report it
    }
    timedOut_ = true;
    return false;
}

long SocketTransport::receive(std::uint8_t* into, std::size_t size) {
    if (loginDeadline_ && !waitBeforeDeadline()) return -1;
    for (;;) {
        ssize_t n = ::recv(socket_, into, size, 0);
        if (n < 0 && errno == EINTR) continue;
        return static_cast<long>(n);
    }
}

long SocketTransport::send(const std::uint8_t* from, std::size_t size) {
    for (;;) {
        ssize_t n = ::send(socket_, from, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;  // nothing went out yet: try again
        return static_cast<long>(n);
    }
}

bool SocketTransport::sendPieces(std::span<const SendPiece> pieces) {
    // The reply header and two pieces per output buffer.
    std::array<iovec, 1 + 2 * kMaxOutputBuffers> vector{};
    if (pieces.size() > vector.size()) return Transport::sendPieces(pieces);
    std::size_t count = 0;
    for (const SendPiece& piece : pieces)
        if (piece.size != 0) vector[count++] = {const_cast<std::uint8_t*>(piece.data), piece.size};

    iovec* next = vector.data();
    iovec* const end = vector.data() + count;
    while (next != end) {
        msghdr message{};
        message.msg_iov = next;
        message.msg_iovlen = static_cast<std::size_t>(end - next);
        ssize_t n = ::sendmsg(socket_, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // Past the pieces that went out whole, into the one that went out in part.
        auto sent = static_cast<std::size_t>(n);
        while (next != end && sent >= next->iov_len) sent -= (next++)->iov_len;
        if (next != end) {
            next->iov_base = static_cast<std::uint8_t*>(next->iov_base) + sent;
            next->iov_len -= sent;
        }
    }
    return true;
}

void SocketTransport::loginCompleted() {
    loginDeadline_.reset();
    int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace kov::net
