/*
 * Wraps fcntl open-file-description locks. lockRange picks the lock type from the descriptor's
 * access mode. setLock and checkRangeFree both turn an unsigned start and count into a flock
 * record through describe, then map the errno of a failed call to a FileErrorKind.
 */
#include "common/range_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <limits>

#include "common/posix_io.h"

namespace kov {
namespace {

constexpr std::uint64_t kLargestOffset = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());

// Fills the lock record; false when the range does not fit the host's offsets.
bool describe(std::uint64_t start, std::uint64_t count, short type, struct flock& lock) {
    // The count is compared with kLargestOffset - start rather than start + count being computed,
    // so the check cannot overflow. For example, start = kLargestOffset with count = 1 is refused.
    if (start > kLargestOffset || count > kLargestOffset - start) return false;
    lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = static_cast<off_t>(start);
    lock.l_len = static_cast<off_t>(count);
    lock.l_pid = 0;  // required for open-file-description locks
    return true;
}

FileErrorKind setLock(int fd, std::uint64_t start, std::uint64_t count, short type) {
    if (count == 0) return FileErrorKind::None;
    struct flock lock {};
    if (!describe(start, count, type, lock)) return FileErrorKind::Other;
    if (retryInterrupted([&] { return ::fcntl(fd, F_OFD_SETLK, &lock); }) == 0) return FileErrorKind::None;
    // fcntl reports a conflicting lock as EAGAIN or EACCES depending on the system, so both map to
    // LockViolation.
    if (errno == EAGAIN || errno == EACCES) return FileErrorKind::LockViolation;
    return fileErrorKindFromErrno(errno);
}

}  // namespace

FileErrorKind lockRange(int fd, std::uint64_t start, std::uint64_t count) {
    int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return fileErrorKindFromErrno(errno);
    // fcntl refuses a read lock without read access, so a write-only open, like a read-write one,
    // gets F_WRLCK.
    short type = (flags & O_ACCMODE) == O_RDONLY ? F_RDLCK : F_WRLCK;
    return setLock(fd, start, count, type);
}

FileErrorKind unlockRange(int fd, std::uint64_t start, std::uint64_t count) {
    return setLock(fd, start, count, F_UNLCK);
}

FileErrorKind checkRangeFree(int fd, std::uint64_t start, std::uint64_t count, bool forWrite) {
    if (count == 0) return FileErrorKind::None;
    struct flock lock {};
    if (!describe(start, count, forWrite ? F_WRLCK : F_RDLCK, lock)) return FileErrorKind::Other;
    if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return fileErrorKindFromErrno(errno);
    // F_OFD_GETLK rewrites the record: l_type becomes F_UNLCK when nothing would block the probe,
    // and otherwise it describes a conflicting lock.
    return lock.l_type == F_UNLCK ? FileErrorKind::None : FileErrorKind::LockViolation;
}

}  // namespace kov
