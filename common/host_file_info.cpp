/*
 * Reads one host entry with statx and turns its mode, owner and times into a node's attributes.
 * Read-only is decided from permission bits against the process's effective user and groups. These
 * are read once and kept in a function-local static. readFileMetadataAt() stats the entry without
 * following links, then follows a link and uses the target when that succeeds. readFileMetadata()
 * is the same call relative to the current directory.
 */
#include "common/host_file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kov {

bool isHiddenName(std::string_view name) { return name.starts_with('.') && name != "." && name != ".."; }

const ProcessIdentity& processIdentity() {
    static const ProcessIdentity identity = [] {
        ProcessIdentity read;
        read.user = ::geteuid();
        read.group = ::getegid();
        // The first getgroups call only counts the groups; a failure (-1) is treated as no
        // supplementary groups.
        int count = ::getgroups(0, nullptr);
        std::vector<gid_t> groups(static_cast<std::size_t>(count > 0 ? count : 0));
        count = groups.empty() ? 0 : ::getgroups(static_cast<int>(groups.size()), groups.data());
        // The count the second call returns is used, so only the entries it actually filled are
        // kept.
        read.supplementaryGroups.assign(groups.begin(), groups.begin() + (count > 0 ? count : 0));
        return read;
    }();
    return identity;
}

bool readOnlyFor(const ProcessIdentity& identity, std::uint32_t mode, std::uint32_t owner, std::uint32_t group) {
    // Effective user 0 is never reported read-only.
    if (identity.user == 0) return false;
    // The owner's bits decide alone, even when the group or other bits would allow writing: mode
    // 0577 is read-only for its owner.
    if (identity.user == owner) return (mode & S_IWUSR) == 0;
    if (identity.group == group || std::ranges::find(identity.supplementaryGroups, group) !=
                                       identity.supplementaryGroups.end())
        return (mode & S_IWGRP) == 0;
    return (mode & S_IWOTH) == 0;
}

FileErrorKind readFileMetadataAt(int folderFd, const std::string& name, FileMetadata& out) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx info {};
    if (::statx(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &info) != 0) return fileErrorKindFromErrno(errno);
    bool link = S_ISLNK(info.stx_mode);
    struct statx target {};
    // When following the link fails, the link's own status is kept. A dangling link thus comes out
    // as a system entry with symbolicLink set.
    if (link && ::statx(folderFd, name.c_str(), 0, kWanted, &target) == 0) info = target;  // else the link is gone

    FileMetadata metadata;
    metadata.size = info.stx_size;
    // stx_blocks counts 512-byte units whatever the file system's block size: 8 blocks give 4096
    // allocated bytes.
    metadata.allocatedSize = info.stx_blocks * 512;
    metadata.lastWriteSeconds = info.stx_mtime.tv_sec;
    // A creation time is used only when the file system reported STATX_BTIME in the returned mask.
    metadata.creationKnown = (info.stx_mask & STATX_BTIME) != 0;
    if (metadata.creationKnown) metadata.creationSeconds = info.stx_btime.tv_sec;
    metadata.directory = S_ISDIR(info.stx_mode);
    metadata.archive = S_ISREG(info.stx_mode);
    metadata.system = !metadata.directory && !metadata.archive;
    // From the status at hand: a second call per entry (faccessat) would
    // cost a listing about half its system time.
    metadata.readOnly = readOnlyFor(processIdentity(), info.stx_mode, info.stx_uid, info.stx_gid);
    std::string_view base = name;
    // Hiddenness is judged on the last component only, so "dir/.x" is hidden and ".cfg/x" is not.
    if (std::size_t slash = base.find_last_of('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
    metadata.hidden = isHiddenName(base);
    metadata.symbolicLink = link;
    out = metadata;
    return FileErrorKind::None;
}

FileErrorKind readFileMetadata(const std::string& hostPath, FileMetadata& out) {
    return readFileMetadataAt(AT_FDCWD, hostPath, out);
}

}  // namespace kov
