#include "common/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kov {

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

int UniqueFd::close() {
    if (fd_ < 0) return 0;
    int result = ::close(std::exchange(fd_, -1));
    return result == 0 ? 0 : errno;
}

long readFull(int fd, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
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
        ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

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
        std::string folder = path.substr(0, path.find_last_of('/') + 1);
        if (replacing || ::stat(folder.empty() ? "." : folder.c_str(), &owner) == 0) {
            if (owner.st_uid != ::geteuid()) (void)!::fchown(fd.get(), owner.st_uid, owner.st_gid);
        }
    }
    int error = 0;
    if (!writeFull(fd.get(), content.data(), content.size()) || ::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0 ||
        ::fsync(fd.get()) != 0)
        error = errno;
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
    return replaceFile(path, content, 0600, Privacy::OwnerOnly);
}

}  // namespace kov
