#include "kovdir/lister/scan.h"

#include <unistd.h>

#include <climits>

#include "common/attribute_list.h"
#include "common/disk_space.h"
#include "common/file_status.h"
#include "common/host_path.h"
#include "common/kov_names.h"
#include "common/name_pattern.h"
#include "kovdir/lister/lister_status.h"

namespace kov::lister {

namespace {

constexpr std::string_view kSubtreeMark = "\\...\\";
constexpr std::string_view kEveryName = "*.*";
constexpr int kDeepestLevel = kSearchLevels - 1;
constexpr std::int64_t kBlockSize = 512;

bool hasWildcard(std::string_view text) { return text.find_first_of("*?%") != std::string_view::npos; }

// Control characters in host names would break the listing's lines; they
// are shown as "?".
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The directory an entry lies in: its prefix without the closing "\",
// except for a drive's root ("C:\").
std::string directoryOf(std::string_view prefix) {
    if (prefix.size() > 1 && prefix.back() == '\\' && prefix[prefix.size() - 2] != ':') prefix.remove_suffix(1);
    return std::string(prefix);
}

EntryDate entryDateOf(const FileMetadata& metadata) {
    AttributeDate when = attributeDateOf(metadata);
    if (when.date == 0) return {};
    return EntryDate{static_cast<std::uint8_t>(when.date & 0xFF), static_cast<std::uint8_t>(when.date >> 8 & 0xFF),
                     static_cast<std::int16_t>(when.date >> 16), when.milliseconds};
}

}  // namespace

std::string currentDirectoryInDriveForm(const DriveTable& drives) {
    std::vector<char> buffer(PATH_MAX + 1);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return {};
    return drives.driveForm(buffer.data()).value_or(std::string());
}

std::string completeSpecification(const DriveTable& drives, std::string_view fileSpecification,
                                  std::string_view currentDirectory) {
    std::string text(fileSpecification);
    NameParts parts = splitName(text);
    if (parts.node.empty() && parts.device.empty()) {
        if (text.starts_with('\\')) {
            text = std::string(1, DriveTable::kCurrentDrive) + ":" + text;
        } else {
            std::string base(currentDirectory);
            if (!base.ends_with('\\')) base += '\\';
            text = base + text;
        }
    }
    if (text.ends_with("\\...")) text += '\\';
    if (text.ends_with('\\')) return text + std::string(kEveryName);
    // A directory named without wildcards stands for its entries.
    if (!hasWildcard(text) && text.find(kSubtreeMark) == std::string::npos && !text.ends_with(':')) {
        SearchEntry found;
        if (findFirstEntry(drives, text, found) == kSuccess && found.metadata.directory)
            return text + "\\" + std::string(kEveryName);
    }
    return text;
}

Scanner::Scanner(const ListingSettings& settings, const DriveTable& drives, std::string currentDirectory,
                 StatusChain& chain)
    : settings_(settings),
      drives_(drives),
      currentDirectory_(std::move(currentDirectory)),
      chain_(chain),
      selection_(settings, currentDirectory_) {}

void Scanner::report(Status status, const std::string& shownName) {
    // The file specification's own status first, so that it prints after the
    // line that names the file specification.
    chain_.push(status);
    chain_.push(kErrorListingFiles, {shownName});
    reportedErrors_ = true;
}

bool Scanner::openSearch(const std::string& path, const std::string& shownName) {
    Status status = search_.open(drives_, path, std::nullopt, search_flags::kIncludeHidden);
    if (status == kSuccess) return true;
    if (status != file_status::kFileNotFound) report(status, shownName);
    return false;
}

bool Scanner::openNextSpecification() {
    while (nextSpecification_ < settings_.fileSpecifications.size()) {
        const std::string& given = settings_.fileSpecifications[nextSpecification_++];
        std::string path = completeSpecification(drives_, given, currentDirectory_);
        levels_.clear();
        std::size_t mark = path.find(kSubtreeMark);
        subtree_ = mark != std::string::npos;
        if (!subtree_) {
            if (openSearch(path, given)) return true;
            continue;
        }
        // The subtree starts where the first "\..." stands (the levels named
        // after it, if any, are kept); its name pattern is the last part.
        path.erase(mark, kSubtreeMark.size() - 1);
        std::size_t last = path.rfind('\\');
        namePattern_ = path.substr(last + 1);
        if (namePattern_.size() > kMaxNamePatternLength) {
            report(file_status::kBadPath, given);
            continue;
        }
        std::string prefix = path.substr(0, last + 1);
        if (openSearch(prefix + std::string(kEveryName), given)) {
            levels_.push_back(Level{prefix, 0, {}, 0});
            return true;
        }
    }
    return false;
}

// The next subdirectory of the walk, depth first: the deepest level that
// still has subdirectories to enter gives it.
bool Scanner::openNextDirectory() {
    while (!levels_.empty()) {
        Level& level = levels_.back();
        if (level.nextSubdirectory == level.subdirectories.size()) {
            levels_.pop_back();
            continue;
        }
        std::string prefix = level.prefix + level.subdirectories[level.nextSubdirectory++] + "\\";
        int depth = level.depth + 1;
        // A subdirectory that cannot be searched is passed over quietly, as
        // the directory search does without its flag 0x01.
        if (search_.open(drives_, prefix + std::string(kEveryName), std::nullopt, search_flags::kIncludeHidden) ==
            kSuccess) {
            levels_.push_back(Level{std::move(prefix), depth, {}, 0});
            return true;
        }
    }
    return false;
}

bool Scanner::accept(SearchEntry& found, Entry& entry) {
    std::string_view name = found.name();
    if (name == "." || name == "..") return false;
    const FileMetadata& metadata = found.metadata;
    if (subtree_) {
        // Every directory is entered, hidden ones too (the hidden rule picks
        // the entries listed, not the folders searched). One that is not
        // entered, at the deepest level or behind a link, is an entry like
        // any other.
        Level& level = levels_.back();
        if (metadata.directory && !metadata.symbolicLink && level.depth < kDeepestLevel) {
            level.subdirectories.emplace_back(name);
            return false;
        }
        if (!matchNamePattern(namePattern_, name)) return false;
    }
    entry.directoryPath = directoryOf(found.prefix());
    entry.setFullName(printable(std::move(found.fullName)), found.nameOffset);
    entry.date = entryDateOf(metadata);
    entry.usedSize = static_cast<std::int64_t>(metadata.size);
    entry.allocatedSize = static_cast<std::int64_t>(metadata.allocatedSize);
    entry.directory = metadata.directory;
    entry.hidden = metadata.hidden;
    entry.archive = metadata.archive;
    entry.isProtected = metadata.readOnly;
    if (!selection_.keeps(entry)) return false;
    if (settings_.lowercase)
        for (std::size_t i = entry.nameOffset; i < entry.fullName.size(); ++i) entry.fullName[i] = lower(entry.fullName[i]);
    if (settings_.has(mode::kBlocks)) {
        entry.usedSize = (entry.usedSize + kBlockSize - 1) / kBlockSize;
        entry.allocatedSize = (entry.allocatedSize + kBlockSize - 1) / kBlockSize;
    }
    return true;
}

bool Scanner::next(Entry& entry) {
    for (;;) {
        if (search_.isOpen()) {
            SearchEntry found;
            if (search_.next(found) == kSuccess) {
                if (accept(found, entry)) return true;
                continue;
            }
        }
        if (subtree_ && openNextDirectory()) continue;
        if (!openNextSpecification()) return false;
    }
}

std::optional<std::uint64_t> HostFreeSpace::freeBytes(std::string_view directory) {
    // The file system that holds the directory; the drive's own folder when
    // the directory cannot be had.
    HostPath host;
    DiskSpace space;
    FileErrorKind kind = resolveFileSpecification(drives_, directory, host);
    if (kind == FileErrorKind::None) kind = readDiskSpace(host.path, space);
    if (kind != FileErrorKind::None) {
        std::string root(directory.substr(0, directory.find(':') + 1));
        if (root.empty() || resolveFileSpecification(drives_, root + "\\", host) != FileErrorKind::None ||
            readDiskSpace(host.path, space) != FileErrorKind::None)
            return std::nullopt;
    }
    return static_cast<std::uint64_t>(space.freeClusters) * space.sectorsPerCluster * space.bytesPerSector;
}

}  // namespace kov::lister
