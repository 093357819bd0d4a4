// The one place where file descriptors are owned and where EINTR and short
// transfers are absorbed. Everything above it sees whole reads and writes.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kov {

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

// Reads until `size` bytes have come, the end of the file, or an error.
// Returns the count read, or -1 with errno set.
long readFull(int fd, void* buffer, std::size_t size);
// Writes all `size` bytes. Returns true, or false with errno set.
bool writeFull(int fd, const void* buffer, std::size_t size);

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
