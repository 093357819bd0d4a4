/*
 * Opens, steps through and closes wildcard searches over Kov-32 names. startSearch splits a name
 * into folder and wildcard, resolves the folder within its drive and opens a listing of it.
 * SearchContext keeps one level per depth, and next walks them depth first: it enters each real
 * directory it meets and goes back up to the parent when a listing runs out. open reads the first
 * entry at once, so that a search with no match fails on opening, and holds that entry until the
 * first next. Reserved files are screened at every level by the folder's device and inode.
 */
#include "common/directory_search.h"

#include <sys/stat.h>

#include <climits>

#include "common/file_status.h"
#include "common/host_path.h"
#include "common/kov_names.h"
#include "common/name_pattern.h"

namespace kov {
namespace {

struct StartedSearch {
    HostDirectoryListing listing;
    std::string hostFolder;
    std::string prefix;
    dev_t device = 0;
    ino_t inode = 0;
};

void identify(const HostDirectoryListing& listing, dev_t& device, ino_t& inode) {
    struct stat info {};
    if (::fstat(listing.folderFd(), &info) != 0) return;
    device = info.st_dev;
    inode = info.st_ino;
}

// Starts the search of one folder on a Kov-32 name: the folder is the text
// up to its last "\" or ":", the wildcard is the rest. The prefix that
// entry names get is that folder text (a ":" gets a "\").
Status startSearch(const DriveTable& drives, std::string_view path, const ReservedFiles* reserved,
                   StartedSearch& out) {
    // For "C:\DATA\*.TXT" the folder is "C:\DATA\" and the wildcard is "*.TXT". For "D:*.X" the
    // folder is "D:". With no "\" or ":", the folder is empty text and the whole name is the
    // wildcard.
    std::size_t cut = path.find_last_of("\\:");
    std::string_view folder = cut == std::string_view::npos ? std::string_view() : path.substr(0, cut + 1);
    std::string_view wildcard = path.substr(folder.size());
    ConfinedName host;
    FileErrorKind kind = resolveConfined(drives, folder, LastLink::Follow, host, reserved);
    if (kind == FileErrorKind::None) kind = out.listing.openBeneath(host.folder.get(), host.name, wildcard, !host.driveRoot);
    if (kind != FileErrorKind::None) return statusForFileError(kind, file_status::kFileNotFound);
    identify(out.listing, out.device, out.inode);
    out.hostFolder = std::move(host.hostPath);
    out.prefix = folder;
    // "D:" becomes the prefix "D:\", so the full names read "D:\NAME".
    if (out.prefix.ends_with(':')) out.prefix += '\\';
    return kSuccess;
}

}  // namespace

Status SearchContext::open(const DriveTable& drives, std::string_view path, std::optional<std::string_view> defaultName,
                           std::uint32_t flags, const ReservedFiles* reserved) {
    // Closing first means that a failed open leaves the context closed.
    close();
    std::string text(path);
    bool recursive = false;
    // "\...\" asks for the subtree: keep one "\" of it and search recursively.
    if (std::size_t at = text.find("\\...\\"); at != std::string::npos) {
        // Erasing 4 of the 5 characters keeps the last "\": "C:\DATA\...\*.TXT" becomes
        // "C:\DATA\*.TXT".
        text.erase(at, 4);
        recursive = true;
    }
    if (defaultName) text = mergeNames(text, *defaultName, kMergeRoom);
    if (text.ends_with(':')) text += "\\*.*";

    // A subtree search reads every entry of each folder and picks the ones
    // its name pattern matches itself.
    std::string pattern;
    if (recursive) {
        // The name part becomes the pattern, and the folder is listed with "*.*" so that
        // directories which do not match still come back to be entered: "C:\DATA\*.TXT" gives
        // pattern "*.TXT" and text "C:\DATA\*.*".
        std::size_t last = text.rfind('\\');
        std::size_t start = last == std::string::npos ? 0 : last + 1;
        pattern = text.substr(start);
        if (pattern.size() > kMaxNamePatternLength) return file_status::kBadPath;
        text.replace(start, std::string::npos, "*.*");
    }

    StartedSearch started;
    if (Status status = startSearch(drives, text, reserved, started); status != kSuccess) return status;
    reserved_ = reserved;
    // Reserved entries are skipped here as well, so the held first entry is never one of them.
    do {
        if (!started.listing.next(firstEntry_)) return file_status::kFileNotFound;  // all gone meanwhile
    } while (reserved != nullptr && reserved->holds(started.device, started.inode, firstEntry_.name));

    Level& top = levels_[0];
    top.listing = std::move(started.listing);
    top.hostFolder = std::move(started.hostFolder);
    top.prefix = std::move(started.prefix);
    top.device = started.device;
    top.inode = started.inode;
    namePattern_ = std::move(pattern);
    firstEntryPending_ = true;
    depth_ = 0;
    recursive_ = recursive;
    flags_ = flags;
    open_ = true;
    return kSuccess;
}

Status SearchContext::next(SearchEntry& entry) {
    while (open_) {
        Level& level = levels_[depth_];
        HostEntry found;
        if (firstEntryPending_) {
            found = std::move(firstEntry_);
            firstEntryPending_ = false;
        } else if (!level.listing.next(found)) {
            // Resetting the spent level releases its listing; the parent's listing then goes on
            // from where it stopped.
            level = Level{};
            if (depth_ == 0) break;
            --depth_;
            continue;
        }

        if (reservedEntry(level, found.name)) continue;
        std::string fullName = level.prefix + found.name;
        if (recursive_) {
            bool dots = found.name == "." || found.name == "..";
            // At depth 9, and for links and "." or "..", nothing is entered, and the entry is
            // matched against the pattern like a file. A directory that cannot be entered is
            // returned only with kReturnUnsearchableDirectories, and in that case the pattern is
            // not checked.
            if (found.metadata.directory && !dots && !found.metadata.symbolicLink && depth_ < kSearchLevels - 1) {
                if (descend(found.name, fullName)) continue;  // the directory itself is not returned
                if ((flags_ & search_flags::kReturnUnsearchableDirectories) == 0) continue;
            } else if (!matchNamePattern(namePattern_, found.name)) {
                continue;
            }
        }
        if (passedOver(found.metadata)) continue;

        entry.nameOffset = level.prefix.size();
        entry.fullName = std::move(fullName);
        entry.metadata = found.metadata;
        entry.depth = depth_;
        return kSuccess;
    }
    // Ending closes the context, so later calls to next return file-not-found at once.
    close();
    return file_status::kFileNotFound;
}

bool SearchContext::descend(const std::string& entryName, const std::string& fullName) {
    Level& parent = levels_[depth_];
    Level& child = levels_[depth_ + 1];
    child.hostFolder = joinHostPath(parent.hostFolder, entryName);
    // A folder whose host path is longer than the host accepts could not be
    // named again by what the search returns from it, so it is not entered.
    if (child.hostFolder.size() >= PATH_MAX ||
        child.listing.openBeneath(parent.listing.folderFd(), entryName, "*.*", true) != FileErrorKind::None) {
        child = Level{};
        return false;
    }
    identify(child.listing, child.device, child.inode);
    // The child's ".." is not dropped, so it comes back through the pattern test like any other
    // name.
    child.prefix = fullName + "\\";
    HostEntry self;
    child.listing.next(self);  // its "." entry, which the subtree does not return
    ++depth_;
    return true;
}

bool SearchContext::reservedEntry(const Level& level, std::string_view name) const {
    return reserved_ != nullptr && reserved_->holds(level.device, level.inode, name);
}

bool SearchContext::passedOver(const FileMetadata& metadata) const {
    // With both pass-over flags set, every entry is passed over; hidden entries are dropped unless
    // kIncludeHidden is set.
    if (!metadata.directory && (flags_ & search_flags::kPassOverFiles) != 0) return true;
    if (metadata.directory && (flags_ & search_flags::kPassOverDirectories) != 0) return true;
    return metadata.hidden && (flags_ & search_flags::kIncludeHidden) == 0;
}

void SearchContext::close() {
    // Resetting each level releases every listing still open.
    for (Level& level : levels_) level = Level{};
    namePattern_.clear();
    firstEntry_ = HostEntry{};
    firstEntryPending_ = false;
    depth_ = 0;
    recursive_ = false;
    open_ = false;
    flags_ = 0;
    reserved_ = nullptr;
}

// No flags apply here: hidden entries and directories are returned, and the first listed entry
// that is not reserved wins.
Status findFirstEntry(const DriveTable& drives, std::string_view name, SearchEntry& entry,
                      const ReservedFiles* reserved) {
    StartedSearch started;
    if (Status status = startSearch(drives, name, reserved, started); status != kSuccess) return status;
    HostEntry found;
    do {
        if (!started.listing.next(found)) return file_status::kFileNotFound;
    } while (reserved != nullptr && reserved->holds(started.device, started.inode, found.name));
    entry.nameOffset = started.prefix.size();
    entry.fullName = started.prefix + found.name;
    entry.metadata = found.metadata;
    entry.depth = 0;
    return kSuccess;
}

}  // namespace kov
