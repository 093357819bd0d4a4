/*
 * Buffers listing text in memory and writes it to a mkstemp file beside the target. commit then
 * flushes, syncs, closes and renames that file over the target, while abandon and the destructor
 * remove the temporary file.
 */
#include "kovdir/lister/listing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace kov::lister {

int ListingFile::create(const std::string& path) {
    path_ = path;
    std::vector<char> pattern(path.begin(), path.end());
    const char suffix[] = ".kovdir-XXXXXX";
    // sizeof includes the terminating NUL, which mkstemp needs at the end of the pattern.
    pattern.insert(pattern.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return errno;
    fd_.reset(fd);
    temporaryPath_ = pattern.data();
    // mkstemp makes the file private; a listing is an ordinary file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    buffer_.reserve(kBufferSize);
    return 0;
}

int ListingFile::write(std::string_view text) {
    if (!fd_) return EBADF;
    buffer_.append(text);
    // Nothing reaches the file until 64 KiB has gathered in the buffer.
    return buffer_.size() >= kBufferSize ? flushBuffer() : 0;
}

int ListingFile::flushBuffer() {
    if (!buffer_.empty() && !writeFull(fd_.get(), buffer_.data(), buffer_.size())) return errno;
    buffer_.clear();
    return 0;
}

int ListingFile::commit() {
    if (!fd_) return EBADF;
    int error = flushBuffer();
    if (error == 0 && ::fsync(fd_.get()) != 0) error = errno;
    if (error == 0) error = fd_.close();
    if (error == 0 && ::rename(temporaryPath_.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) {
        abandon();
        return error;
    }
    // Cleared so that the destructor's abandon has nothing to unlink.
    temporaryPath_.clear();
    return 0;
}

void ListingFile::abandon() {
    fd_.reset();
    if (!temporaryPath_.empty()) ::unlink(temporaryPath_.c_str());
    temporaryPath_.clear();
    buffer_.clear();
}

}  // namespace kov::lister
