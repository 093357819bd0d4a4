#include "kovhub/net/transport.h"

#include <algorithm>

#include "kovhub/protocol/wire.h"

namespace kov::net {

bool receiveExactly(Transport& transport, std::uint8_t* into, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        long n = transport.receive(into + done, size - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool sendInChunks(Transport& transport, const std::uint8_t* from, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        std::size_t chunk = std::min(size - done, kSendChunk);
        long n = transport.send(from + done, chunk);
        if (n < 0 || static_cast<std::size_t>(n) != chunk) return false;
        done += chunk;
    }
    return true;
}

bool Transport::sendPieces(std::span<const SendPiece> pieces) {
    for (const SendPiece& piece : pieces)
        if (!sendInChunks(*this, piece.data, piece.size)) return false;
    return true;
}

}  // namespace kov::net
