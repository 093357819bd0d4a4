#include "kovhub/net/socket_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <array>
#include "common/posix_io.h"
#include "kovhub/net/wire.h"

namespace kov::net {

long SocketTransport::receive(std::uint8_t* into, std::size_t size) { return receiveSome(socket_, into, size); }

long SocketTransport::send(const std::uint8_t* from, std::size_t size) { return sendSome(socket_, from, size); }

bool SocketTransport::sendPieces(std::span<const SendPiece> pieces) {
    // The reply header and two pieces per output buffer.
    std::array<iovec, 1 + 2 * kMaxOutputBuffers> vector{};
    if (pieces.size() > vector.size()) return Transport::sendPieces(pieces);
    std::size_t count = 0;
    for (const SendPiece& piece : pieces)
        if (piece.size != 0) vector[count++] = {const_cast<std::uint8_t*>(piece.data), piece.size};
    return sendPiecesFull(socket_, {vector.data(), count});
}

void SocketTransport::loginCompleted() {
    int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace kov::net
