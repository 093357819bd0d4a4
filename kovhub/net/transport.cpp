/*
 * Implements the default byte-moving helpers over any Transport: receiveExactly loops receives
 * until the buffer is full, sendInChunks cuts a buffer into calls of at most kSendChunk bytes, and
 * the base sendPieces sends each piece in order, reading a file piece into a stack chunk before
 * sending it.
 */
#include "kovhub/net/transport.h"

#include <algorithm>
#include <array>

#include "common/posix_io.h"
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
        // A short send counts as failure here, unlike a short receive, so the caller drops the
        // rest of the reply instead of sending the remainder.
        if (n < 0 || static_cast<std::size_t>(n) != chunk) return false;
        done += chunk;
    }
    return true;
}

namespace {

bool sendFileInChunks(Transport& transport, const SendPiece& piece) {
    std::array<std::uint8_t, kSendChunk> chunk;
    for (std::size_t done = 0; done < piece.size;) {
        std::size_t size = std::min(piece.size - done, chunk.size());
        // A read that returns fewer bytes than asked, as when the file has shrunk, ends the whole
        // send.
        if (readAt(piece.file, {chunk.data(), size}, piece.offset + done) != static_cast<long>(size)) return false;
        if (!sendInChunks(transport, chunk.data(), size)) return false;
        done += size;
    }
    return true;
}

}  // namespace

bool Transport::sendPieces(std::span<const SendPiece> pieces) {
    for (const SendPiece& piece : pieces) {
        bool sent = piece.file >= 0 ? sendFileInChunks(*this, piece) : sendInChunks(*this, piece.data, piece.size);
        if (!sent) return false;
    }
    return true;
}

}  // namespace kov::net
