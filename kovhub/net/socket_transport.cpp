#include "kovhub/net/socket_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <array>
#include <cerrno>

#include "kovhub/net/wire.h"

namespace kov::net {

long SocketTransport::receive(std::uint8_t* into, std::size_t size) {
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
    int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace kov::net
