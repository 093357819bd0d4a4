#include "common/host_file_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kov {

bool isHiddenName(std::string_view name) { return name.starts_with('.') && name != "." && name != ".."; }

FileErrorKind readFileMetadataAt(int folderFd, const std::string& name, FileMetadata& out) {
    constexpr unsigned kWanted = STATX_BASIC_STATS | STATX_BTIME;
    struct statx info {};
    if (::statx(folderFd, name.c_str(), AT_SYMLINK_NOFOLLOW, kWanted, &info) != 0) return fileErrorKindFromErrno(errno);
    bool link = S_ISLNK(info.stx_mode);
    struct statx target {};
    if (link && ::statx(folderFd, name.c_str(), 0, kWanted, &target) == 0) info = target;  // else the link is gone

    FileMetadata metadata;
    metadata.size = info.stx_size;
    metadata.allocatedSize = info.stx_blocks * 512;
    metadata.lastWriteSeconds = info.stx_mtime.tv_sec;
    metadata.creationKnown = (info.stx_mask & STATX_BTIME) != 0;
    if (metadata.creationKnown) metadata.creationSeconds = info.stx_btime.tv_sec;
    metadata.directory = S_ISDIR(info.stx_mode);
    metadata.archive = S_ISREG(info.stx_mode);
    metadata.system = !metadata.directory && !metadata.archive;
    metadata.readOnly = ::faccessat(folderFd, name.c_str(), W_OK, AT_EACCESS) != 0;
    std::string_view base = name;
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
