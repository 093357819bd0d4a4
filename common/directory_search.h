// Wildcard directory searches over Kov-32 names, one level or a whole
// subtree: the search contexts of the file server (open, next entry, close)
// and the scan of the directory lister.
//
// A search is opened on a name such as C:\DATA\*.TXT, C:\DATA\...\*.TXT (the
// subtree: C:\DATA and every directory below it, down to 9 levels deeper) or
// D: (all of the drive's top level). Entries come back as full names in the
// Kov-32 form of the search: the level's prefix (the directory, ending in
// "\") followed by the entry's host name. A non-recursive search returns
// what a Windows search of the folder returns, "." and ".." included. A
// recursive one enters each directory it meets instead of returning it, and
// returns the other entries that match the name pattern ("." and ".." of
// the starting folder and ".." of the others among them).
//
// The folder searched is resolved beneath its drive's folder (a link that
// leads out of the drive is refused), and directories reached through
// symbolic links are not entered: a link that points back up the tree would
// otherwise repeat it at every level, and one that leads out would leave
// the drive. Reserved files never appear among the entries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/confined_path.h"
#include "common/drive_table.h"
#include "common/file_metadata.h"
#include "common/host_directory.h"
#include "common/status.h"

namespace kov {

inline constexpr int kSearchLevels = 10;                  // depths 0..9
inline constexpr std::size_t kMaxNamePatternLength = 200;  // the pattern of a recursive search

// Search flags: the modifier word of the open request.
namespace search_flags {
inline constexpr std::uint32_t kReturnUnsearchableDirectories = 0x01;
inline constexpr std::uint32_t kIncludeHidden = 0x02;
inline constexpr std::uint32_t kPassOverFiles = 0x40;
inline constexpr std::uint32_t kPassOverDirectories = 0x100;
}  // namespace search_flags

struct SearchEntry {
    std::string fullName;     // prefix + entry name, for example C:\DATA\SUB\REPORT.TXT
    std::size_t nameOffset = 0;  // where the entry's own name begins (the prefix's length)
    FileMetadata metadata;
    int depth = 0;            // 0 for the folder the search began in

    std::string_view prefix() const { return std::string_view(fullName).substr(0, nameOffset); }
    std::string_view name() const { return std::string_view(fullName).substr(nameOffset); }
};

class SearchContext {
public:
    // Opens a search on `path`, completed from `defaultName` when one is
    // given (in a room of 400 bytes); a result ending in ":" gets "\*.*".
    // Fails with 0x30010005 when nothing matches or the folder is missing,
    // the mapped error of other failures (a drive that is not mapped is a
    // bad path, a folder that may not be read is access denied), and
    // 0x3001000C for a subtree pattern longer than 200 bytes. A context that
    // was open is closed first.
    Status open(const DriveTable& drives, std::string_view path, std::optional<std::string_view> defaultName,
                std::uint32_t flags, const ReservedFiles* reserved = nullptr);

    // The next entry; 0x30010005 when the search is over (the context is
    // then closed).
    Status next(SearchEntry& entry);

    // Releases every level still open. Closing a closed context does nothing.
    void close();

    bool isOpen() const { return open_; }
    bool recursive() const { return recursive_; }
    int depth() const { return depth_; }
    std::uint32_t flags() const { return flags_; }
    const std::string& namePattern() const { return namePattern_; }

private:
    struct Level {
        HostDirectoryListing listing;
        std::string hostFolder;
        std::string prefix;  // Kov-32 form, ends in "\" (or is empty)
        dev_t device = 0;    // the folder's identity, for the reserved files
        ino_t inode = 0;
    };

    // Starts the level below the current one on a directory entry; false
    // when its search cannot be started.
    bool descend(const std::string& entryName, const std::string& fullName);
    bool passedOver(const FileMetadata& metadata) const;
    bool reservedEntry(const Level& level, std::string_view name) const;

    std::array<Level, kSearchLevels> levels_;
    std::string namePattern_;
    HostEntry firstEntry_;
    bool firstEntryPending_ = false;
    int depth_ = 0;
    bool recursive_ = false;
    bool open_ = false;
    std::uint32_t flags_ = 0;
    const ReservedFiles* reserved_ = nullptr;
};

// The first entry a name finds, hidden or not, as a file information
// request wants it (wildcards allowed; no default, no subtree form).
Status findFirstEntry(const DriveTable& drives, std::string_view name, SearchEntry& entry,
                      const ReservedFiles* reserved = nullptr);

}  // namespace kov
