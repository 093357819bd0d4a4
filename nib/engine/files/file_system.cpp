/*
 * Implements the one-system-call-per-method POSIX file layer and the fs helpers that the file code
 * calls. Each PosixFileSystem method makes its call and turns the result into 0 or errno. Every fs
 * helper goes through the object that fileSystem() returns, retrying EINTR and continuing short
 * reads and writes, so a file system installed with setFileSystem takes over every helper at once.
 * The installed object is held through a plain global pointer.
 */
#include "nib/engine/files/file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace nib {

namespace {

// errno is read only for a negative result and must be taken straight after the call, before
// anything else can change it.
int errnoOf(long result) { return result < 0 ? errno : 0; }

PosixFileSystem gPosixFileSystem;
EditorFileSystem* gFileSystem = &gPosixFileSystem;

// Runs `call` again while it comes back with EINTR.
template <class Call>
int retried(Call call) {
    // Loops for as long as the call keeps returning EINTR; 0 or any other errno ends the loop.
    for (;;) {
        const int error = call();
        if (error != EINTR) return error;
    }
}

}  // namespace

int PosixFileSystem::open(const std::string& path, int flags, mode_t mode, int& fd) {
    fd = ::open(path.c_str(), flags, mode);
    return errnoOf(fd);
}

int PosixFileSystem::close(int fd) { return errnoOf(::close(fd)); }

int PosixFileSystem::readAt(int fd, void* into, std::size_t size, std::uint64_t position, std::size_t& got) {
    const ssize_t count = ::pread(fd, into, size, static_cast<off_t>(position));
    // A failed call reports 0 bytes, never a negative count.
    got = count > 0 ? static_cast<std::size_t>(count) : 0;
    return errnoOf(count);
}

int PosixFileSystem::write(int fd, const void* from, std::size_t size, std::size_t& written) {
    const ssize_t count = ::write(fd, from, size);
    written = count > 0 ? static_cast<std::size_t>(count) : 0;
    return errnoOf(count);
}

int PosixFileSystem::sync(int fd) { return errnoOf(::fsync(fd)); }
int PosixFileSystem::fileStatus(int fd, struct stat& info) { return errnoOf(::fstat(fd, &info)); }
int PosixFileSystem::status(const std::string& path, struct stat& info) { return errnoOf(::stat(path.c_str(), &info)); }
int PosixFileSystem::changeMode(int fd, mode_t mode) { return errnoOf(::fchmod(fd, mode)); }
int PosixFileSystem::changeOwner(int fd, uid_t owner, gid_t group) { return errnoOf(::fchown(fd, owner, group)); }
int PosixFileSystem::link(const std::string& from, const std::string& to) {
    return errnoOf(::link(from.c_str(), to.c_str()));
}
int PosixFileSystem::rename(const std::string& from, const std::string& to, bool replace) {
    // RENAME_NOREPLACE makes renameat2 fail with EEXIST when `to` already exists; flag 0 replaces
    // it.
    return errnoOf(::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), replace ? 0 : RENAME_NOREPLACE));
}
int PosixFileSystem::remove(const std::string& path) { return errnoOf(::unlink(path.c_str())); }

EditorFileSystem& fileSystem() { return *gFileSystem; }
// Passing nullptr puts the POSIX implementation back.
void setFileSystem(EditorFileSystem* system) { gFileSystem = system != nullptr ? system : &gPosixFileSystem; }

namespace fs {

int open(const std::string& path, int flags, mode_t mode, kov::UniqueFd& file) {
    int fd = -1;
    const int error = retried([&] { return fileSystem().open(path, flags, mode, fd); });
    // `file` is assigned only on success.
    if (error == 0) file = kov::UniqueFd(fd);
    return error;
}

// A close interrupted by a signal has closed the descriptor all the same on
// Linux: it is not tried again.
int close(kov::UniqueFd& file) {
    if (!file) return 0;
    // release() empties `file` before close runs, so the descriptor is not held again whatever
    // close returns.
    const int error = fileSystem().close(file.release());
    return error == EINTR ? 0 : error;
}

int readAt(int fd, std::span<char> into, std::uint64_t position, std::size_t& got) {
    got = 0;
    while (got < into.size()) {
        std::size_t count = 0;
        const int error = retried(
            [&] { return fileSystem().readAt(fd, into.data() + got, into.size() - got, position + got, count); });
        // An error after some bytes arrived still reports success, with `got` counting those
        // bytes; only an error before any data is returned.
        if (error != 0) return got > 0 ? 0 : error;
        // A zero count is end of file, so `got` may stay below the span's size.
        if (count == 0) break;
        got += count;
    }
    return 0;
}

int writeAll(int fd, std::span<const char> bytes) {
    while (!bytes.empty()) {
        std::size_t count = 0;
        if (const int error = retried([&] { return fileSystem().write(fd, bytes.data(), bytes.size(), count); })) {
            return error;
        }
        // A write that accepts nothing is reported as ENOSPC instead of being retried without end.
        if (count == 0) return ENOSPC;
        bytes = bytes.subspan(count);
    }
    return 0;
}

int sync(int fd) { return retried([&] { return fileSystem().sync(fd); }); }
int status(const std::string& path, struct stat& info) { return retried([&] { return fileSystem().status(path, info); }); }
int fileStatus(int fd, struct stat& info) { return retried([&] { return fileSystem().fileStatus(fd, info); }); }
int changeMode(int fd, mode_t mode) { return retried([&] { return fileSystem().changeMode(fd, mode); }); }
int changeOwner(int fd, uid_t owner, gid_t group) {
    return retried([&] { return fileSystem().changeOwner(fd, owner, group); });
}
int link(const std::string& from, const std::string& to) { return retried([&] { return fileSystem().link(from, to); }); }
int rename(const std::string& from, const std::string& to, bool replace) {
    return retried([&] { return fileSystem().rename(from, to, replace); });
}
int remove(const std::string& path) { return retried([&] { return fileSystem().remove(path); }); }

}  // namespace fs

}  // namespace nib
