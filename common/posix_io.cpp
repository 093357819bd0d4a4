/*
 * Wraps POSIX calls so that each retries after EINTR and loops over short transfers until the
 * request is done, the input ends or an error comes. UniqueFd owns a descriptor and closes it on
 * reset or destruction. readWholeFile checks the size with fstat before it reads. File replacement
 * writes a temporary file beside the target, syncs it and renames it over the target.
 */
#include "common/posix_io.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>


namespace kov {

// Drops close's result. The close() member is the way to learn of a failure.
void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

// fd_ is set to -1 before close runs, so the descriptor is given up even when close fails and is
// never closed a second time.
int UniqueFd::close() {
    if (fd_ < 0) return 0;
    int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

long readSome(int fd, void* buffer, std::size_t size) {
    return retryInterrupted([&] { return ::read(fd, buffer, size); });
}

// A zero count means the input ended, so the loop stops short of size bytes. An error after some
// bytes came still returns -1, not the count so far.
long readFull(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        long n = readSome(fd, bytes + done, size - done);
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long>(done);
}

bool writeFull(int fd, const void* buffer, std::size_t size) {
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = retryInterrupted([&] { return ::write(fd, bytes + done, size - done); });
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Unlike readFull, an error after some bytes came returns the count so far; -1 comes only when
// nothing was read. Each try reads at position + done, so the descriptor's file offset is neither
// used nor moved.
long readAt(int fd, std::span<std::uint8_t> into, std::uint64_t position) {
    std::size_t done = 0;
    while (done < into.size()) {
        ssize_t count = retryInterrupted([&] {
            return ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(position + done));
        });
        if (count < 0) return done > 0 ? static_cast<long>(done) : -1;
        if (count == 0) break;
        done += static_cast<std::size_t>(count);
    }
    return static_cast<long>(done);
}

bool writeAt(int fd, std::span<const std::uint8_t> from, std::uint64_t position) {
    std::size_t done = 0;
    while (done < from.size()) {
        ssize_t count = retryInterrupted([&] {
            return ::pwrite(fd, from.data() + done, from.size() - done, static_cast<off_t>(position + done));
        });
        if (count < 0) return false;
        // A pwrite that takes no bytes of a nonzero request would make the loop spin. It is
        // reported as ENOSPC instead.
        if (count == 0) {
            errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

bool readLine(int fd, std::string& line, std::size_t keep) {
    line.clear();
    bool any = false;
    // Reads one byte per call, so no byte past the newline is taken. With keep 4, a 10-byte line
    // leaves its first 4 bytes in line and the input just past the newline.
    for (char c = 0; readSome(fd, &c, 1) == 1;) {
        any = true;
        if (c == '\n') break;
        if (line.size() < keep) line += c;
    }
    return any;
}

void wakeFailOk(int fd) {
    const std::uint64_t one = 1;  // eight bytes, as an eventfd wants; a pipe takes them as well
    (void)!::write(fd, &one, sizeof one);
}

void drainFailOk(int fd) {
    // Reads 64 bytes at a time until a read gives 0 or fails. On a non-blocking descriptor, a
    // failure with EAGAIN means it is empty.
    std::uint64_t bytes[8];
    while (readSome(fd, bytes, sizeof bytes) > 0) {
    }
}

long receiveSome(int socket, void* into, std::size_t size, int flags) {
    return retryInterrupted([&] { return ::recv(socket, into, size, flags); });
}

long sendSome(int socket, const void* from, std::size_t size, int flags) {
    return retryInterrupted([&] { return ::send(socket, from, size, flags | MSG_NOSIGNAL); });
}

bool sendFull(int socket, std::span<const std::uint8_t> bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        long n = sendSome(socket, bytes.data() + sent, bytes.size() - sent);
        // A send that takes zero bytes counts as a failure, so the loop cannot spin.
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

bool sendPiecesFull(int socket, std::span<iovec> pieces) {
    iovec* next = pieces.data();
    iovec* const end = pieces.data() + pieces.size();
    while (next != end && next->iov_len == 0) ++next;
    // Leading empty pieces are skipped first, so a list of only empty pieces sends nothing and
    // gives true. Each round hands sendmsg the pieces not yet fully sent. For example, with pieces
    // of 4 and 6 bytes and 7 bytes sent, the first piece is passed (3 bytes left over). The second
    // piece's start then moves 3 bytes on, leaving 3 of its bytes to send.
    while (next != end) {
        msghdr message{};
        message.msg_iov = next;
        message.msg_iovlen = static_cast<std::size_t>(end - next);
        ssize_t n = retryInterrupted([&] { return ::sendmsg(socket, &message, MSG_NOSIGNAL); });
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

int pollFor(std::span<pollfd> fds, int timeoutMilliseconds) {
    return retryInterrupted([&] { return ::poll(fds.data(), fds.size(), timeoutMilliseconds); });
}

pid_t waitForChild(pid_t child, int* status, int options) {
    return retryInterrupted([&] { return ::waitpid(child, status, options); });
}

// The fstat size sets both the limit check and the buffer. A file that grows after fstat is read
// only up to that size.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t limit) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return std::nullopt;
    if (static_cast<unsigned long long>(info.st_size) > limit) {
        errno = EFBIG;
        return std::nullopt;
    }
    std::vector<std::uint8_t> content(static_cast<std::size_t>(info.st_size));
    long n = readFull(fd.get(), content.data(), content.size());
    if (n < 0) return std::nullopt;
    content.resize(static_cast<std::size_t>(n));  // the file may have shrunk meanwhile
    return content;
}

namespace {

enum class Privacy { KeepOldMode, OwnerOnly };

// Creates a unique temporary file with mkostemp and picks the mode: the old file's permission bits
// when one is replaced under KeepOldMode, otherwise the given mode. Under OwnerOnly it hands the
// temporary file to the owner of the old file, or else of the folder. rename runs only after
// write, fchmod, fsync and close have all succeeded. Any failure unlinks the temporary file and
// leaves path as it was.
int replaceFile(const std::string& path, std::span<const std::uint8_t> content, unsigned mode, Privacy privacy) {
    std::string temporary = path + ".XXXXXX";
    // mkostemp makes the file 0600, so no other user can open it meanwhile.
    UniqueFd fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!fd) return errno;
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (privacy == Privacy::KeepOldMode && replacing) mode = old.st_mode & 07777;
    if (privacy == Privacy::OwnerOnly) {
        struct stat owner = old;
        // Keeps everything up to and including the last '/'. With no '/', npos + 1 wraps to 0 and
        // folder is empty, so "." is used.
        std::string folder = path.substr(0, path.find_last_of('/') + 1);
        if (replacing || ::stat(folder.empty() ? "." : folder.c_str(), &owner) == 0) {
            // A failed fchown is ignored, and the file then keeps the writing process's owner.
            if (owner.st_uid != ::geteuid()) (void)!::fchown(fd.get(), owner.st_uid, owner.st_gid);
        }
    }
    int error = 0;
    if (!writeFull(fd.get(), content.data(), content.size()) || ::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 ||
        ::fsync(fd.get()) != 0)
        error = errno;
    // A close error counts only when nothing failed before it, so the errno of the first failure
    // is the one returned.
    if (int closeError = fd.close(); error == 0) error = closeError;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
}

}  // namespace

int writeFileAtomically(const std::string& path, std::span<const std::uint8_t> content, unsigned mode) {
    return replaceFile(path, content, mode, Privacy::KeepOldMode);
}

int writePrivateFileAtomically(const std::string& path, std::span<const std::uint8_t> content) {
    // Mode 0600 holds for a new file and a replaced one alike, because OwnerOnly never takes the
    // old file's mode.
    return replaceFile(path, content, 0600, Privacy::OwnerOnly);
}

}  // namespace kov
