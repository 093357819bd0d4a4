#include "kovhub/net/socket_transport.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <ctime>
#include <cstring>

#include "common/posix_io.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

SocketTransport::SocketTransport(int socket, std::chrono::milliseconds loginTimeLimit,
                                 std::chrono::milliseconds stalledReaderLimit)
    : socket_(socket), loginDeadline_(deadlineAfter(loginTimeLimit)) {
    if (stalledReaderLimit == std::chrono::milliseconds::max()) return;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(stalledReaderLimit);
    timeval limit{static_cast<time_t>(seconds.count()),
                  static_cast<suseconds_t>((stalledReaderLimit - seconds).count() * 1000)};
    ::setsockopt(socket_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

std::optional<SocketTransport::Clock::time_point> SocketTransport::deadlineAfter(std::chrono::milliseconds limit) {
    if (limit == std::chrono::milliseconds::max()) return std::nullopt;
    return Clock::now() + limit;
}

bool SocketTransport::waitBeforeDeadline() {
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*loginDeadline_ - Clock::now());
        if (left.count() <= 0) break;
        pollfd wait{socket_, POLLIN, 0};
        int ready = pollFor({&wait, 1}, static_cast<int>(std::min<std::int64_t>(left.count(), 60'000)));
        if (ready != 0) return true;  // readable, or a failure that the receive reports
    }
    timedOut_ = true;
    return false;
}

void SocketTransport::pause(std::chrono::milliseconds time) {
    const Clock::time_point end = Clock::now() + time;
    for (;;) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now());
        if (left.count() <= 0) return;
        pollfd wait{socket_, POLLRDHUP, 0};
        if (pollFor({&wait, 1}, static_cast<int>(left.count())) != 0) return;
    }
}

long SocketTransport::receive(std::uint8_t* into, std::size_t size) {
    if (loginDeadline_ && !waitBeforeDeadline()) return -1;
    return receiveSome(socket_, into, size);
}

long SocketTransport::send(const std::uint8_t* from, std::size_t size) { return sendSome(socket_, from, size); }

bool SocketTransport::waitForData(std::chrono::milliseconds time) {
    pollfd wait{socket_, POLLIN | POLLRDHUP, 0};
    return pollFor({&wait, 1}, static_cast<int>(time.count())) != 0;
}

bool SocketTransport::sendMemory(std::span<const SendPiece> pieces, bool more) {
    // The reply header and two pieces per output buffer.
    std::array<iovec, 1 + 2 * kMaxOutputBuffers> vector{};
    if (pieces.size() > vector.size()) return Transport::sendPieces(pieces);
    std::size_t count = 0, total = 0;
    for (const SendPiece& piece : pieces) {
        if (piece.size != 0) vector[count++] = {const_cast<std::uint8_t*>(piece.data), piece.size};
        total += piece.size;
    }
    if (!more) return sendPiecesFull(socket_, {vector.data(), count});
    // What goes before a file's bytes is a reply's headers: a few bytes,
    // gathered here and held back until the file's bytes follow.
    std::array<std::uint8_t, kGatherLimit> headers;
    if (total > headers.size()) return sendPiecesFull(socket_, {vector.data(), count});
    std::size_t at = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(headers.data() + at, vector[i].iov_base, vector[i].iov_len);
        at += vector[i].iov_len;
    }
    for (std::size_t sent = 0; sent < at;) {
        long n = sendSome(socket_, headers.data() + sent, at - sent, MSG_MORE);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

namespace {

// sendfile has no MSG_NOSIGNAL: to a peer that has gone it raises SIGPIPE,
// which must end no process that serves nodes (one that has not ignored the
// signal included). The signal is blocked on this thread for the call, and
// one that was raised meanwhile is taken back before the old mask returns.
class BrokenPipeHeld {
public:
    BrokenPipeHeld() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
    }
    ~BrokenPipeHeld() {
        if (raised) {
            const timespec now{};
            while (sigtimedwait(&pipe_, nullptr, &now) == SIGPIPE) {
            }
        }
        pthread_sigmask(SIG_SETMASK, &old_, nullptr);
    }
    BrokenPipeHeld(const BrokenPipeHeld&) = delete;
    BrokenPipeHeld& operator=(const BrokenPipeHeld&) = delete;
    bool raised = false;

private:
    sigset_t pipe_{}, old_{};
};

}  // namespace

bool SocketTransport::sendFile(const SendPiece& piece) {
    BrokenPipeHeld held;
    auto offset = static_cast<off_t>(piece.offset);
    for (std::size_t left = piece.size; left != 0;) {
        ssize_t sent = retryInterrupted([&] { return ::sendfile(socket_, piece.file, &offset, left); });
        // 0: the file ended before the range did (it shrank since the read looked).
        if (sent <= 0) {
            held.raised = sent < 0 && errno == EPIPE;
            return false;
        }
        left -= static_cast<std::size_t>(sent);
    }
    return true;
}

bool SocketTransport::sendPieces(std::span<const SendPiece> pieces) {
    while (!pieces.empty()) {
        std::size_t memory = 0;
        while (memory < pieces.size() && pieces[memory].file < 0) ++memory;
        const bool fileFollows = memory < pieces.size();
        if (memory != 0 && !sendMemory(pieces.first(memory), fileFollows)) return false;
        if (!fileFollows) return true;
        if (!sendFile(pieces[memory])) return false;
        pieces = pieces.subspan(memory + 1);
    }
    return true;
}

void SocketTransport::loginCompleted() {
    loginDeadline_.reset();
    int on = 1;
    ::setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}  // namespace kov::net
