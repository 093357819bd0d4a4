// File specifications turned into host paths.
//
// "X:" names a drive of the drive table; the rest of the text is taken from
// that drive's folder whether it begins with "\" or not. A name without a
// drive is relative to the process's current directory, or to the current
// drive's folder when it begins with "\". "\" and "/" separate components;
// "." is skipped and ".." goes up, never above the drive's folder. For each
// component the exact host name is used when it exists, else the first name
// of the folder (in byte order) that equals it without regard to the case of
// a-z, else the text as given (the path then names something missing).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/drive_table.h"
#include "common/file_error.h"

namespace kov {

// Longest file specification accepted; longer ones are bad paths.
inline constexpr std::size_t kMaxSpecificationLength = 4096;

struct HostPath {
    std::string path;          // absolute host path
    bool parentFound = false;  // the folder that should hold the last component exists
    bool driveRoot = false;    // the path is its drive's folder itself
};

// Turns a file specification into a host path. Fails with BadPath for a node
// name ("NODE::", "\\"), a drive that is not mapped, a device that is not
// a drive letter, a NUL byte or a text longer than the limit; with Other
// when the current directory cannot be had.
FileErrorKind resolveFileSpecification(const DriveTable& drives, std::string_view fileSpecification, HostPath& out);

// `name` inside the host folder `folder`.
std::string joinHostPath(const std::string& folder, std::string_view name);

// The kind of a failed call on a resolved path: a name that is missing
// because a folder above it is missing is a bad path, not a missing file.
FileErrorKind fileErrorKindForPath(int error, const HostPath& path);

}  // namespace kov
