// File specifications resolved beneath the folder of their drive, for a
// server whose nodes must never leave the folders it maps.
//
// The name is first turned into a host path (host_path.h: drive, current
// directory, case-insensitive components, ".." never above the drive's
// folder). That path is then walked one component at a time on
// descriptors, from the drive's folder down, without following any link
// by the kernel: a symbolic link met on the way is read and its target
// walked the same way, so a link that stays inside the drive keeps
// working while one that leads out (an absolute target elsewhere, or ".."
// above the drive's folder) is refused. The result is the descriptor of
// the folder that holds the last component and that component's name;
// every operation on it uses the *at calls with no link following, so
// nothing can be swapped in between the walk and the use.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/drive_table.h"
#include "common/file_error.h"
#include "common/posix_io.h"

namespace kov {

// Files that nodes may never reach, whatever name leads to them: the
// names (and the temporary names "NAME.*" beside them) in one folder,
// compared without regard to case.
class ReservedFiles {
public:
    ReservedFiles() = default;
    // The folder is taken by identity (device, inode); false when it cannot be looked at.
    bool reserve(const std::string& hostFolder, std::vector<std::string> names);

    // True when `name` in the folder open at `folderFd` is reserved.
    bool holds(int folderFd, std::string_view name) const;
    // The same for a folder already looked at.
    bool holds(dev_t device, ino_t inode, std::string_view name) const;

private:
    // True when `name` is one of the names or a temporary name beside one.
    bool namesReserved(std::string_view name) const;

    bool any_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    std::vector<std::string> names_;
};

// Whether a link that is the last component is followed (open, create,
// information, searches) or is itself what the operation works on
// (delete, rename, create directory).
enum class LastLink { Follow, Keep };

struct ConfinedName {
    UniqueFd folder;       // O_PATH descriptor of the folder that holds `name`
    std::string name;      // the last component; "." for the drive's folder itself
    std::string hostPath;  // the host path the walk ended at (links followed)
    bool exists = false;   // the last component was there when the walk ended
    bool driveRoot = false;  // the name is its drive's folder ("C:", "C:\")
};

// Resolves a file specification beneath its drive's folder. Fails with
// BadPath for what host_path.h refuses, a name outside every drive, a link
// that leads out and a folder on the way that is missing or no folder; with
// AccessDenied for a reserved file; with the mapped error of a failed call.
FileErrorKind resolveConfined(const DriveTable& drives, std::string_view fileSpecification, LastLink lastLink,
                              ConfinedName& out, const ReservedFiles* reserved = nullptr);

// Opens `name` in `folderFd` (an O_PATH descriptor) without following a
// link; -1 with errno set.
int openBeneath(const ConfinedName& name, int flags, unsigned mode = 0);

}  // namespace kov
