#include "common/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>

#include "common/ascii_case.h"
#include "common/descriptor_budget.h"
#include "common/host_file_info.h"
#include "common/name_pattern.h"

namespace kov {
namespace {

unsigned char typeOf(mode_t mode) {
    if (S_ISDIR(mode)) return DT_DIR;
    if (S_ISREG(mode)) return DT_REG;
    return DT_UNKNOWN;
}

// Name order of an NTFS folder: compared in upper case; names that differ
// only in case (possible here, not there) follow in byte order. Compared in
// place, without upper-case copies of every name.
bool beforeInFolderOrder(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        auto x = static_cast<unsigned char>(upperAscii(a[i])), y = static_cast<unsigned char>(upperAscii(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// The first 16 bytes of a name in upper case, as two numbers that order
// as those bytes do (a shorter name, padded with zero bytes, first). Most
// names of a folder differ within them, and numbers compare faster than
// texts; names with equal keys are compared in full.
struct FolderOrderKey {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    auto operator<=>(const FolderOrderKey&) const = default;
};

FolderOrderKey folderOrderKey(std::string_view name) {
    FolderOrderKey key;
    for (std::size_t i = 0; i < 16; ++i) {
        std::uint64_t byte = i < name.size() ? static_cast<unsigned char>(upperAscii(name[i])) : 0;
        std::uint64_t& half = i < 8 ? key.high : key.low;
        half = half << 8 | byte;
    }
    return key;
}

}  // namespace

FileErrorKind HostDirectoryListing::open(const std::string& hostFolder, std::string_view wildcard,
                                          bool withDotEntries) {
    close();
    UniqueFd folder(withinDescriptorBudget(::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
    if (!folder) return fileErrorKindFromErrno(errno);
    return read(std::move(folder), wildcard, withDotEntries);
}

FileErrorKind HostDirectoryListing::openBeneath(int parentFd, const std::string& name, std::string_view wildcard,
                                                 bool withDotEntries) {
    close();
    UniqueFd folder(
        withinDescriptorBudget(::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    if (!folder) return fileErrorKindFromErrno(errno);
    return read(std::move(folder), wildcard, withDotEntries);
}

FileErrorKind HostDirectoryListing::read(UniqueFd folder, std::string_view wildcard, bool withDotEntries) {

    std::vector<Name> names;
    // A name without wildcards is looked up directly when it exists as
    // written; only otherwise is the folder read for a match in other case.
    bool literal = wildcard.find_first_of("*?/") == std::string_view::npos && wildcard != "." && wildcard != "..";
    struct stat info {};
    if (literal && !wildcard.empty() &&
        ::fstatat(folder.get(), std::string(wildcard).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        names.push_back({std::string(wildcard), typeOf(info.st_mode)});
    } else {
        int copy = ::dup(folder.get());
        DIR* reader = copy < 0 ? nullptr : ::fdopendir(copy);
        if (reader == nullptr) {
            int error = errno;
            if (copy >= 0) ::close(copy);
            return fileErrorKindFromErrno(error);
        }
        errno = 0;
        while (const dirent* entry = ::readdir(reader)) {
            std::string_view name = entry->d_name;
            if (name != "." && name != ".." && matchHostWildcard(wildcard, name))
                names.push_back({std::string(name), entry->d_type});
            errno = 0;
        }
        int error = errno;
        ::closedir(reader);
        if (error != 0) return fileErrorKindFromErrno(error);
        std::vector<std::pair<FolderOrderKey, std::size_t>> keys;
        keys.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(folderOrderKey(names[i].text), i);
        std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first < b.first;
            return beforeInFolderOrder(names[a.second].text, names[b.second].text);
        });
        std::vector<Name> sorted;
        sorted.reserve(names.size());
        for (const auto& key : keys) sorted.push_back(std::move(names[key.second]));
        names = std::move(sorted);
    }

    if (withDotEntries) {
        std::vector<Name> dots;
        for (const char* dot : {".", ".."})
            if (matchHostWildcard(wildcard, dot)) dots.push_back({dot, DT_DIR});
        names.insert(names.begin(), dots.begin(), dots.end());
    }
    if (names.empty()) return FileErrorKind::NotFound;
    folder_ = std::move(folder);
    names_ = std::move(names);
    return FileErrorKind::None;
}

bool HostDirectoryListing::next(HostEntry& entry) {
    while (position_ < names_.size()) {
        Name& name = names_[position_++];
        FileMetadata metadata;
        FileErrorKind kind = readFileMetadataAt(folder_.get(), name.text, metadata);
        if (kind == FileErrorKind::NotFound) continue;  // removed since the folder was read
        if (kind != FileErrorKind::None) {
            // Listed but not to be looked at (a folder readable but not
            // searchable): what the folder's record says is all there is.
            metadata = FileMetadata{};
            metadata.directory = name.type == DT_DIR;
            metadata.archive = name.type == DT_REG;
            metadata.system = !metadata.directory && !metadata.archive;
            metadata.readOnly = true;
            metadata.hidden = isHiddenName(name.text);
        }
        entry.name = std::move(name.text);
        entry.metadata = metadata;
        return true;
    }
    return false;
}

void HostDirectoryListing::close() {
    folder_.reset();
    names_.clear();
    names_.shrink_to_fit();
    position_ = 0;
}

}  // namespace kov
