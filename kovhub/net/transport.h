// The byte stream of one connection, as the connection thread sees it: a
// socket in the server, memory in tests and in the fuzzer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <chrono>
#include <thread>

namespace kov::net {

// One piece of a reply that goes out as it lies in memory, or, when `file`
// is a descriptor, `size` bytes of that file from `offset` on.
struct SendPiece {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    int file = -1;
    std::uint64_t offset = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    // Receives up to `size` bytes: the count, 0 when the peer has closed, -1 on failure.
    virtual long receive(std::uint8_t* into, std::size_t size) = 0;
    // One send call of `size` bytes: the count actually sent (perhaps fewer), or -1.
    virtual long send(const std::uint8_t* from, std::size_t size) = 0;
    // Called once the login reply is out: small replies must not wait from now on.
    virtual void loginCompleted() {}
    // Waits `time` before the connection goes on; a connection that ends
    // meanwhile ends the wait.
    virtual void pause(std::chrono::milliseconds time) { std::this_thread::sleep_for(time); }
    // True when the login frame did not come within the time limit.
    virtual bool loginTimedOut() const { return false; }
    // Waits up to `time` for the next bytes (or the peer's close); false
    // when none came. A transport that cannot wait says true at once.
    virtual bool waitForData(std::chrono::milliseconds time) {
        (void)time;
        return true;
    }
    // True when sendPieces sends file pieces straight from the file, without
    // reading them into memory first.
    virtual bool sendsFromFiles() const { return false; }
    // Sends the pieces of one large reply in order: by default each piece by
    // itself in calls of at most kSendChunk bytes (sendInChunks), a file piece
    // read in pieces of that size; a transport that can gather sends them in
    // as few calls as it can. False when a call fails or falls short (a file
    // that has shrunk included): the rest of the reply is dropped.
    virtual bool sendPieces(std::span<const SendPiece> pieces);
};

// Receives exactly `size` bytes, looping over partial receives; false when the
// peer closed or a receive failed first.
bool receiveExactly(Transport& transport, std::uint8_t* into, std::size_t size);

// Sends `size` bytes in calls of at most kSendChunk bytes; false as soon as a
// call fails or sends fewer bytes than it was given.
bool sendInChunks(Transport& transport, const std::uint8_t* from, std::size_t size);

}  // namespace kov::net
