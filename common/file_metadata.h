// What a directory search or a file information request knows of one entry:
// the facts the file attribute list and the lister's columns are made of.
#pragma once

#include <cstdint>

namespace kov {

struct FileMetadata {
    std::uint64_t size = 0;
    std::uint64_t allocatedSize = 0;     // bytes the entry takes on its disk
    std::int64_t lastWriteSeconds = 0;   // since 1970-01-01 00:00 UTC
    std::int64_t creationSeconds = 0;    // valid when creationKnown
    bool creationKnown = false;
    bool directory = false;
    // Attributes as a node sees them.
    bool readOnly = false;  // the process may not write it
    bool hidden = false;    // its name begins with "." ("." and ".." are not hidden)
    bool system = false;    // neither a regular file nor a directory
    bool archive = false;   // a regular file
    bool symbolicLink = false;  // the entry is a link; the facts above are its target's
};

}  // namespace kov
