// File metadata read from the host file system (statx), with the node's
// attributes derived from it. Links are followed; a link whose target is
// missing is described as the link itself (a system entry).
#pragma once

#include <string>
#include <string_view>

#include "common/file_error.h"
#include "common/file_metadata.h"

namespace kov {

// Entries whose name begins with "." are hidden, except "." and "..".
bool isHiddenName(std::string_view name);

// The entry `name` of the open folder `folderFd` (AT_FDCWD: relative to the
// current directory).
FileErrorKind readFileMetadataAt(int folderFd, const std::string& name, FileMetadata& out);

FileErrorKind readFileMetadata(const std::string& hostPath, FileMetadata& out);

}  // namespace kov
