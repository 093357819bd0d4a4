// File metadata read from the host file system (statx), with the node's
// attributes derived from it. Links are followed; a link whose target is
// missing is described as the link itself (a system entry).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "common/file_metadata.h"

namespace kov {

// Entries whose name begins with "." are hidden, except "." and "..".
bool isHiddenName(std::string_view name);

// The user and groups that the kernel checks a file's permission bits
// against: the effective user, the effective group and the supplementary
// groups.
struct ProcessIdentity {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
    std::vector<std::uint32_t> supplementaryGroups;
};

// The process's identity, read once: the programs never change it.
const ProcessIdentity& processIdentity();

// Whether a file of this mode, owner and group is read-only for the
// identity, decided from the permission bits as the kernel decides a plain
// write-permission check: the owner's bits for the owner, else the group's
// for a member of its group, else the others' bits. Root is never read-only
// here. (Access control lists and read-only mounts are not seen.)
bool readOnlyFor(const ProcessIdentity& identity, std::uint32_t mode, std::uint32_t owner, std::uint32_t group);

// The entry `name` of the open folder `folderFd` (AT_FDCWD: relative to the
// current directory).
FileErrorKind readFileMetadataAt(int folderFd, const std::string& name, FileMetadata& out);

FileErrorKind readFileMetadata(const std::string& hostPath, FileMetadata& out);

}  // namespace kov
