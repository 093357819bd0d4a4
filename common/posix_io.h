// The one place where the programs call read, write, send, recv, poll and
// waitpid, where file descriptors are owned, and where EINTR and short
// transfers are absorbed. Everything above it sees whole reads and writes.
// A name ending in "FailOk" marks a call whose failure is expected and
// ignored on purpose (a wake-up byte that finds the pipe full, a drain that
// finds nothing); every other call reports its failure.
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kov {

// Runs `call` again for as long as a signal interrupts it (-1 with EINTR),
// and gives back its last result.
template <class Call>
auto retryInterrupted(Call call) {
    for (;;) {
        auto result = call();
        if (!(result == -1 && errno == EINTR)) return result;
    }
}

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) reset(std::exchange(other.fd_, -1));
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    // Closes the descriptor it holds; a failure of close is ignored.
    void reset(int fd = -1);
    // Closes and reports close's errno (0 when it succeeded).
    int close();

private:
    int fd_ = -1;
};

// One read of at most `size` bytes: the count (0 at the end of the input),
// or -1 with errno set.
long readSome(int fd, void* buffer, std::size_t size);
// Reads until `size` bytes have come, the end of the file, or an error.
// Returns the count read, or -1 with errno set.
long readFull(int fd, void* buffer, std::size_t size);
// Writes all `size` bytes. Returns true, or false with errno set.
bool writeFull(int fd, const void* buffer, std::size_t size);

// Reads at `position` until the span is full, the end of the file or an
// error: the count read, or -1 with errno set when nothing could be read.
long readAt(int fd, std::span<std::uint8_t> into, std::uint64_t position);
// Writes all of the span at `position`; false with errno set (ENOSPC when
// the file takes no more).
bool writeAt(int fd, std::span<const std::uint8_t> from, std::uint64_t position);

// One line read a byte at a time, so that nothing after it is taken from the
// input. The first `keep` bytes are kept in `line`, the rest of a longer line
// is read and dropped, the "\n" is not kept. False when the input ended or
// failed before a single byte came.
bool readLine(int fd, std::string& line, std::size_t keep);

// Writes one wake-up byte (or eventfd count) to a pipe or eventfd that
// another thread polls. A full pipe already holds a wake-up, so failure is
// fine. Safe in a signal handler.
void wakeFailOk(int fd);
// Reads a non-blocking pipe or eventfd until it is empty.
void drainFailOk(int fd);

// Sockets. Sends never raise SIGPIPE: a peer that has gone gives EPIPE.
// One receive: the count (0 when the peer closed), or -1 with errno set.
long receiveSome(int socket, void* into, std::size_t size, int flags = 0);
// One send: the count that went out, or -1 with errno set. With
// MSG_DONTWAIT in `flags` it takes what fits and never waits.
long sendSome(int socket, const void* from, std::size_t size, int flags = 0);
// Sends every byte; false with errno set.
bool sendFull(int socket, std::span<const std::uint8_t> bytes);
// Sends every byte of the pieces through gathering calls; the pieces are
// advanced past what went out. False with errno set.
bool sendPiecesFull(int socket, std::span<iovec> pieces);

// Waits for events on `fds`; `timeoutMilliseconds` -1 waits without limit.
// The count of ready descriptors, 0 on timeout, -1 with errno set.
int pollFor(std::span<pollfd> fds, int timeoutMilliseconds);

// waitpid that an interruption does not end.
pid_t waitForChild(pid_t child, int* status, int options);

// Reads a whole file of at most `limit` bytes. nullopt with errno set when it
// cannot be opened or read, or (EFBIG) when it is larger than the limit.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t limit);

// Replaces `path` with `content` so that a crash leaves either the old or the
// new file: write a temporary file of its own beside it (two writers never
// share one), flush, rename into place. A file that is replaced keeps its
// permissions; a new one gets `mode`.
// Returns 0 or the errno of the failure (the old file is then untouched).
int writeFileAtomically(const std::string& path, std::span<const std::uint8_t> content, unsigned mode = 0644);

// The same for a file that only its owner may read: always mode 0600, the
// owner of the file it replaces, or else of the folder it is made in. (Only
// a process run by root can give a file away; it then writes the file as
// the user whose file or folder it is, as a service's administrator must.)
int writePrivateFileAtomically(const std::string& path, std::span<const std::uint8_t> content);

}  // namespace kov
