// The scan: each file specification in turn, searched with the common
// directory search, its entries selected and turned into listing entries.
//
// A subtree ("\...\") is walked one directory at a time: a directory's
// entries are all delivered before those of its subdirectories, so every
// directory forms one group (the search's own recursion enters a
// subdirectory as soon as it meets it, which would split its parent's
// entries around it). Subdirectories are entered in name order down to the
// search's depth limit, hidden ones too; linked ones never. A directory that
// is not entered is matched and listed like a file; one that cannot be
// searched is passed over without a message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/directory_search.h"
#include "common/drive_table.h"
#include "kovdir/lister/listing.h"
#include "kovdir/lister/selection.h"

namespace kov::lister {

// The process's current directory in drive form ("C:\home\user"), or an
// empty text when it has no name: deleted, longer than a host path may be,
// or outside every drive.
std::string currentDirectoryInDriveForm(const DriveTable& drives);

// A file specification made absolute in drive form against the current
// directory, and completed: a directory named without wildcards, a trailing
// "\" or a trailing "\..." get "*.*" (after a "\").
std::string completeSpecification(const DriveTable& drives, std::string_view fileSpecification,
                                  std::string_view currentDirectory);

class Scanner : public EntrySource {
public:
    Scanner(const ListingSettings& settings, const DriveTable& drives, std::string currentDirectory,
            StatusChain& chain);

    bool next(Entry& entry) override;
    bool reportedErrors() const override { return reportedErrors_; }

private:
    // One directory of a subtree walk: its prefix (ends in "\"), its depth
    // below the start, and the subdirectories found in it, entered after it.
    struct Level {
        std::string prefix;
        int depth = 0;
        std::vector<std::string> subdirectories;
        std::size_t nextSubdirectory = 0;
    };

    bool openNextSpecification();
    bool openNextDirectory();
    bool openSearch(const std::string& path, const std::string& shownName);
    void report(Status status, const std::string& shownName);
    // Takes the found entry's name when it keeps the entry.
    bool accept(SearchEntry& found, Entry& entry);

    const ListingSettings& settings_;
    const DriveTable& drives_;
    std::string currentDirectory_;
    StatusChain& chain_;
    Selection selection_;
    std::size_t nextSpecification_ = 0;
    SearchContext search_;
    bool subtree_ = false;
    std::string namePattern_;
    std::vector<Level> levels_;
    bool reportedErrors_ = false;
};

// Free space of the drive that holds a drive-form directory, from statvfs.
class HostFreeSpace : public FreeSpaceSource {
public:
    explicit HostFreeSpace(const DriveTable& drives) : drives_(drives) {}
    std::optional<std::uint64_t> freeBytes(std::string_view directory) override;

private:
    const DriveTable& drives_;
};

}  // namespace kov::lister
