// One folder's entries that match a host wildcard, delivered the way a
// Windows search of an NTFS folder delivers them: in name order compared in
// upper case, with "." and ".." first in a folder that is not a drive root.
//
// The folder is read once when the listing opens (the names, sorted); the
// metadata of each entry is read when the entry is delivered, so a listing
// of a large folder costs one pass over its names plus one look per entry
// taken. An entry that has gone meanwhile is passed over.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_error.h"
#include "common/file_metadata.h"
#include "common/posix_io.h"

namespace kov {

struct HostEntry {
    std::string name;
    FileMetadata metadata;
};

class HostDirectoryListing {
public:
    // Reads the folder's names that match `wildcard` (matchHostWildcard);
    // `withDotEntries` puts "." and ".." first when they match too. Fails
    // with the kind of the failure to open the folder, or NotFound when no
    // name matches; the listing is then empty.
    FileErrorKind open(const std::string& hostFolder, std::string_view wildcard, bool withDotEntries);
    // The same for the folder `name` of the folder open at `parentFd`, a
    // link there not followed (BadPath), so nothing can be swapped in
    // between looking at an entry and entering it.
    FileErrorKind openBeneath(int parentFd, const std::string& name, std::string_view wildcard,
                              bool withDotEntries);

    // The next entry; false at the end.
    bool next(HostEntry& entry);

    // Gives back the folder and the names.
    void close();

    bool isOpen() const { return static_cast<bool>(folder_); }
    // The folder's descriptor, for opening an entry relative to it.
    int folderFd() const { return folder_.get(); }

private:
    struct Name {
        std::string text;
        unsigned char type = 0;  // DT_* from the folder's own record, used when the entry cannot be looked at
    };

    FileErrorKind read(UniqueFd folder, std::string_view wildcard, bool withDotEntries);

    UniqueFd folder_;
    std::vector<Name> names_;
    std::size_t position_ = 0;
};

}  // namespace kov
