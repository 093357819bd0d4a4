// The kinds of failure of file calls, and the one place where errno values
// are sorted into them and kinds are turned into status codes.
#pragma once

#include "common/status.h"

namespace kov {

enum class FileErrorKind {
    None,
    NotFound,
    BadPath,
    TooManyOpenFiles,
    AccessDenied,
    SharingViolation,
    LockViolation,
    InvalidFile,
    DirectoryFull,
    DiskFull,
    Other,
};

FileErrorKind fileErrorKindFromErrno(int error);

// The status of a kind; `operationDefault` stands for Other (each operation
// has its own), and None is success.
Status statusForFileError(FileErrorKind kind, Status operationDefault);

}  // namespace kov
