// Opening host files for channels, with the share modes a node expects:
// "Lookup" opens share the file with other openers, "Create" holds it alone.
// Names are opened beneath their resolved folder, never through a link.
// Only regular files are opened; a folder, a device or a pipe is refused as
// access denied, so that no request can hang the connection on a pipe or a
// terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "common/file_error.h"
#include "common/confined_path.h"
#include "common/posix_io.h"
#include "common/share_table.h"
#include "kovhub/files/host_file_system.h"

namespace kov::hub {

struct OpenedFile {
    FileIdentity identity;  // the key of its share and of its range locks
    ShareTable::Lease share;
    UniqueFd file;
    std::uint64_t size = 0;  // the file's length when it was opened
};

// Opens an existing file, read-only or for reading and writing, shared.
FileErrorKind openSharedFile(HostFileSystem& disk, ShareTable& shares, const ConfinedName& name, bool readOnly,
                             OpenedFile& opened);

// Creates the file, or empties an existing one, write-only and not shared.
// The file is emptied only once the share table has granted it, so that a
// refused create leaves another opener's data alone.
FileErrorKind createExclusiveFile(HostFileSystem& disk, ShareTable& shares, const ConfinedName& name, OpenedFile& opened);

}  // namespace kov::hub
