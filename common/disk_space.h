// A drive's free-space report in the form a node asks for it, made from
// statvfs: 512 bytes per sector, a cluster is one fragment (sectors per
// cluster = fragment size / 512), free clusters = fragments available to
// the process, total clusters = all fragments. Counts too large for 32 bits
// read as 0xFFFFFFFF.
#pragma once

#include <cstdint>
#include <string>

#include "common/file_error.h"

namespace kov {

struct DiskSpace {
    std::uint32_t sectorsPerCluster = 0;
    std::uint32_t bytesPerSector = 0;
    std::uint32_t freeClusters = 0;
    std::uint32_t totalClusters = 0;
};

FileErrorKind readDiskSpace(const std::string& hostPath, DiskSpace& out);

}  // namespace kov
