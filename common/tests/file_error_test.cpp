/*
 * Checks the two-step mapping from a host errno to a FileErrorKind, and from that kind to a
 * Status. Each row names an errno, the kind fileErrorKindFromErrno must give, and the status
 * statusForFileError must give for that kind. Several errno values share one kind, and several
 * kinds share kAccessDenied.
 */
#include "common/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/file_status.h"

namespace kov {
namespace {

// The fallback status handed to statusForFileError. Rows whose kind is Other expect exactly this
// value back, so the caller's fallback passes through unchanged.
constexpr Status kDefault = 0x30010032;

struct ErrnoCase {
    int error;
    FileErrorKind kind;
    Status status;
};

TEST(FileError, MapsErrnoToKindsAndKindsToStatuses) {
    using namespace file_status;
    const ErrnoCase cases[] = {
        {0, FileErrorKind::None, kSuccess},
        {ENOENT, FileErrorKind::NotFound, kFileNotFound},
        {ENOTDIR, FileErrorKind::BadPath, kBadPath},
        {ENAMETOOLONG, FileErrorKind::BadPath, kBadPath},
        {ELOOP, FileErrorKind::BadPath, kBadPath},
        {EMFILE, FileErrorKind::TooManyOpenFiles, kTooManyOpenFiles},
        {ENFILE, FileErrorKind::TooManyOpenFiles, kTooManyOpenFiles},
        {EACCES, FileErrorKind::AccessDenied, kAccessDenied},
        {EPERM, FileErrorKind::AccessDenied, kAccessDenied},
        {EROFS, FileErrorKind::AccessDenied, kAccessDenied},
        {EISDIR, FileErrorKind::AccessDenied, kAccessDenied},
        {ETXTBSY, FileErrorKind::SharingViolation, kAccessDenied},
        {EAGAIN, FileErrorKind::LockViolation, kAccessDenied},
        {EBADF, FileErrorKind::InvalidFile, kInvalidChannel},
        {EMLINK, FileErrorKind::DirectoryFull, kDirectoryFull},
        {ENOSPC, FileErrorKind::DiskFull, kDiskFull},
        {EDQUOT, FileErrorKind::DiskFull, kDiskFull},
        {EEXIST, FileErrorKind::Other, kDefault},
        {EIO, FileErrorKind::Other, kDefault},
    };
    // SCOPED_TRACE labels each failure with the errno of its row.
    for (const ErrnoCase& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(fileErrorKindFromErrno(c.error), c.kind);
        EXPECT_EQ(statusForFileError(c.kind, kDefault), c.status);
    }
}

}  // namespace
}  // namespace kov
