/*
 * Makes two translations: errno values to FileErrorKind, and kinds to status codes. Several errno
 * values share one kind, and three kinds share kAccessDenied, so detail is lost at each step. Any
 * errno not listed becomes Other, whose status is the default the calling operation supplies.
 */
#include "common/file_error.h"

#include <cerrno>

#include "common/file_status.h"

namespace kov {

FileErrorKind fileErrorKindFromErrno(int error) {
    switch (error) {
    case 0:
        return FileErrorKind::None;
    case ENOENT:
        return FileErrorKind::NotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return FileErrorKind::BadPath;
    case EMFILE:
    case ENFILE:
        return FileErrorKind::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // opening a directory as a file is refused as access on the node's side
        return FileErrorKind::AccessDenied;
    case ETXTBSY:
    case EBUSY:
        return FileErrorKind::SharingViolation;
    case EAGAIN:
    case EDEADLK:
        return FileErrorKind::LockViolation;
    case EBADF:
        return FileErrorKind::InvalidFile;
    case EMLINK:
        return FileErrorKind::DirectoryFull;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileErrorKind::DiskFull;
    default:
        return FileErrorKind::Other;
    }
}

Status statusForFileError(FileErrorKind kind, Status operationDefault) {
    using namespace file_status;
    switch (kind) {
    case FileErrorKind::None:
        return kSuccess;
    case FileErrorKind::NotFound:
        return kFileNotFound;
    case FileErrorKind::BadPath:
        return kBadPath;
    case FileErrorKind::TooManyOpenFiles:
        return kTooManyOpenFiles;
    case FileErrorKind::AccessDenied:
    // Sharing and lock violations have no status of their own and report as access denied.
    case FileErrorKind::SharingViolation:
    case FileErrorKind::LockViolation:
        return kAccessDenied;
    case FileErrorKind::InvalidFile:
        return kInvalidChannel;
    case FileErrorKind::DirectoryFull:
        return kDirectoryFull;
    case FileErrorKind::DiskFull:
        return kDiskFull;
    // Other leaves the switch so the operation's own default is returned. For example, an unlisted
    // errno such as EIO yields whatever status the caller passed.
    case FileErrorKind::Other:
        break;
    }
    // Also reached by an enum value outside the listed ones, which then reports the operation's
    // default too.
    return operationDefault;
}

}  // namespace kov
