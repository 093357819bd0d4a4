// The host's file system as the operations see it: every call they make on
// a node's names goes through this one interface (resolve, open, look at,
// rename, remove, create a folder, enter a folder, list). The server, the
// tests and the fuzzers use the confined implementation behind it
// (confined_file_system.h), which keeps every name beneath its drive's
// folder. Calls on a channel's open descriptor (reads, writes, locks) are
// not name calls and stay with the channel.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/confined_path.h"
#include "common/directory_search.h"
#include "common/file_error.h"
#include "common/file_metadata.h"
#include "common/posix_io.h"
#include "common/share_table.h"
#include "common/status.h"

namespace kov::hub {

class HostFileSystem {
public:
    virtual ~HostFileSystem() = default;

    // A node's file specification resolved beneath its drive's folder.
    virtual FileErrorKind resolve(std::string_view name, LastLink lastLink, ConfinedName& resolved) = 0;

    // The calls below return 0 or the host's errno.
    // Opens the resolved name within the descriptor budget, never through a link.
    virtual int open(const ConfinedName& name, int flags, unsigned mode, UniqueFd& file) = 0;
    // Renames; without `replace`, EEXIST when the new name is taken.
    virtual int rename(const ConfinedName& from, const ConfinedName& to, bool replace) = 0;
    // Removes a file, or an empty folder.
    virtual int remove(const ConfinedName& name, bool folder) = 0;
    virtual int makeDirectory(const ConfinedName& name) = 0;
    // Makes the folder the current directory of the process.
    virtual int enterFolder(const ConfinedName& name) = 0;

    // What the name itself is (a link is not followed); nullopt when it is not there.
    virtual std::optional<FileIdentity> identify(const ConfinedName& name) = 0;
    // The attributes of the resolved name.
    virtual FileErrorKind metadata(const ConfinedName& name, FileMetadata& metadata) = 0;

    // Listing: a search context opened on a name with wildcards, and the
    // first entry a name finds.
    virtual Status openSearch(SearchContext& context, std::string_view path,
                              std::optional<std::string_view> defaultName, std::uint32_t flags) = 0;
    virtual Status findFirst(std::string_view name, SearchEntry& entry) = 0;
};

}  // namespace kov::hub
