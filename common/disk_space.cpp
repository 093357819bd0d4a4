/*
 * Fills a DiskSpace report for a host path from one statvfs call. Sectors are fixed at 512 bytes,
 * and each count is clamped to 32 bits by saturated().
 */
#include "common/disk_space.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <cerrno>

namespace kov {
namespace {

constexpr std::uint64_t kSectorSize = 512;

std::uint32_t saturated(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

}  // namespace

FileErrorKind readDiskSpace(const std::string& hostPath, DiskSpace& out) {
    struct statvfs info {};
    if (::statvfs(hostPath.c_str(), &info) != 0) return fileErrorKindFromErrno(errno);
    // A zero f_frsize falls back to f_bsize, so file systems that leave it zero still report a
    // fragment size.
    std::uint64_t fragment = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    DiskSpace space;
    space.bytesPerSector = kSectorSize;
    if (fragment >= kSectorSize) {
        space.sectorsPerCluster = saturated(fragment / kSectorSize);
        space.freeClusters = saturated(info.f_bavail);
        space.totalClusters = saturated(info.f_blocks);
    } else {
        // Fragments smaller than a sector: count whole sectors instead.
        space.sectorsPerCluster = 1;
        // Fragments smaller than a sector are converted to whole sectors: fragment 256 with 2048
        // available fragments gives 2048 / 512 * 256 = 1024 sectors.
        space.freeClusters = saturated(info.f_bavail / kSectorSize * fragment);
        space.totalClusters = saturated(info.f_blocks / kSectorSize * fragment);
    }
    // The caller's report is written only on success; on a statvfs failure it is left as it was.
    out = space;
    return FileErrorKind::None;
}

}  // namespace kov
