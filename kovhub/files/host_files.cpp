/*
 * Opens host files for channels in two steps. openRegular opens through the HostFileSystem and
 * refuses anything but a regular file. enterShareTable then takes a share lease keyed by the
 * file's device and inode. The descriptor moves into OpenedFile only after both steps succeed; on
 * a failure the local UniqueFd closes the file on return.
 */
#include "kovhub/files/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


namespace kov::hub {
namespace {

// O_NONBLOCK keeps the open itself from waiting on a pipe; it has no effect
// on the regular files that are kept.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// `info` is the opened file's status, which the share table and a lookup's
// length take from here rather than asking again.
FileErrorKind openRegular(HostFileSystem& disk, const ConfinedName& name, int flags, UniqueFd& file,
                          struct stat& info) {
    // The mode 0666 matters only when O_CREAT creates the file, and the process umask still
    // applies.
    if (int error = disk.open(name, flags | kOpenFlags, 0666, file)) return fileErrorKindFromErrno(error);
    // The status comes from the opened descriptor, so the checks apply to the file actually
    // opened, not to whatever the name points to later.
    if (::fstat(file.get(), &info) != 0) return fileErrorKindFromErrno(errno);
    if (!S_ISREG(info.st_mode)) {
        file.reset();
        return FileErrorKind::AccessDenied;
    }
    return FileErrorKind::None;
}

FileErrorKind enterShareTable(ShareTable& shares, const struct stat& info, ShareMode mode, OpenedFile& opened) {
    const FileIdentity identity{info.st_dev, info.st_ino};
    std::optional<ShareTable::Lease> lease = shares.acquire(identity, mode);
    // When another holder's mode refuses this one, nothing in opened has been changed yet.
    if (!lease) return FileErrorKind::SharingViolation;
    opened.identity = identity;
    opened.share = std::move(*lease);
    opened.size = static_cast<std::uint64_t>(info.st_size);
    return FileErrorKind::None;
}

}  // namespace

FileErrorKind openSharedFile(HostFileSystem& disk, ShareTable& shares, const ConfinedName& path, bool readOnly,
                             OpenedFile& opened) {
    UniqueFd file;
    struct stat info {};
    if (FileErrorKind kind = openRegular(disk, path, readOnly ? O_RDONLY : O_RDWR, file, info);
        kind != FileErrorKind::None)
        return kind;
    if (FileErrorKind kind = enterShareTable(shares, info, ShareMode::Shared, opened); kind != FileErrorKind::None)
        return kind;
    opened.file = std::move(file);
    return FileErrorKind::None;
}

FileErrorKind createExclusiveFile(HostFileSystem& disk, ShareTable& shares, const ConfinedName& path,
                                  OpenedFile& opened) {
    UniqueFd file;
    struct stat info {};
    if (FileErrorKind kind = openRegular(disk, path, O_WRONLY | O_CREAT, file, info); kind != FileErrorKind::None)
        return kind;
    if (FileErrorKind kind = enterShareTable(shares, info, ShareMode::Exclusive, opened); kind != FileErrorKind::None)
        return kind;
    if (::ftruncate(file.get(), 0) != 0) {
        int error = errno;
        // The lease is given back at once, so a failed create does not keep other openers out.
        opened.share.release();
        return fileErrorKindFromErrno(error);
    }
    // The length taken from fstat predates the truncation, so it is set to 0 here.
    opened.size = 0;
    opened.file = std::move(file);
    return FileErrorKind::None;
}

}  // namespace kov::hub
