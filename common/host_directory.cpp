#include "common/host_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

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
        // Name order of an NTFS folder: compared in upper case; names that
        // differ only in case (possible here, not there) follow in byte order.
        std::vector<std::pair<std::string, std::size_t>> keys;
        keys.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) keys.emplace_back(upperCase(names[i].text), i);
        std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
            if (int order = a.first.compare(b.first); order != 0) return order < 0;
            return names[a.second].text < names[b.second].text;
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
