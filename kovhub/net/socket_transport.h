// A connected stream socket as a Transport. Interrupted calls are retried;
// a send to a peer that has gone fails instead of raising SIGPIPE. A large
// reply goes out through one gathering call rather than in 8 KiB calls: the
// bytes on the wire are the same, but the kernel copies them in once and
// cuts them into full-size segments, which is what moves a 1 MiB read fast.
// A piece that lies in a file goes by sendfile, straight from the page
// cache; the pieces before it are held back (MSG_MORE) to leave with its
// first bytes.
#pragma once

#include <chrono>
#include <optional>

#include "kovhub/net/transport.h"

namespace kov::net {

class SocketTransport final : public Transport {
public:
    // Until loginCompleted(), receives fail once `loginTimeLimit` has passed
    // since construction, however the bytes trickle in. A send that gets no
    // byte out for `stalledReaderLimit` fails, which ends the connection.
    explicit SocketTransport(int socket,
                             std::chrono::milliseconds loginTimeLimit = std::chrono::milliseconds::max(),
                             std::chrono::milliseconds stalledReaderLimit = std::chrono::milliseconds::max());

    long receive(std::uint8_t* into, std::size_t size) override;
    bool loginTimedOut() const override { return timedOut_; }
    // Ends early when the peer closes or the server shuts the socket down;
    // bytes the peer sends meanwhile do not end it.
    void pause(std::chrono::milliseconds time) override;
    long send(const std::uint8_t* from, std::size_t size) override;
    // Switches Nagle's algorithm off so that small replies leave at once.
    void loginCompleted() override;
    // Loops until every byte is out: a blocking socket comes back short only
    // when a signal broke in, and the reply must still go out whole.
    bool sendPieces(std::span<const SendPiece> pieces) override;
    bool sendsFromFiles() const override { return true; }
    bool waitForData(std::chrono::milliseconds time) override;

private:
    using Clock = std::chrono::steady_clock;
    static std::optional<Clock::time_point> deadlineAfter(std::chrono::milliseconds limit);
    // Waits until the socket is readable before the login deadline; false when it passed.
    bool waitBeforeDeadline();
    // The memory pieces in one gathering call, or in as few as the socket
    // takes; with `more`, held back for what follows (MSG_MORE).
    bool sendMemory(std::span<const SendPiece> pieces, bool more);
    bool sendFile(const SendPiece& piece);

    int socket_;  // owned by the caller
    std::optional<Clock::time_point> loginDeadline_;  // none once logged in
    bool timedOut_ = false;
};

}  // namespace kov::net
