/*
 * Writes disk-space items into an item list. Selector 0 writes items 16 to 19 together; a selector
 * from 16 to 19 writes that one item; any other selector fails with an empty result. Values wider
 * than 32 bits are capped at UINT32_MAX instead of wrapping.
 */
#include "common/disk_information.h"

#include <algorithm>

#include "common/ascii_case.h"
#include "common/file_status.h"

namespace kov {
namespace {

std::uint32_t saturated(std::uint64_t value) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, UINT32_MAX));
}

std::uint32_t bytesFree(const DiskSpace& space) {
    // At most 2^96 in the worst case: multiply step by step, stopping at the cap.
    std::uint64_t perCluster = std::uint64_t{space.sectorsPerCluster} * space.bytesPerSector;
    // The overflow is tested before multiplying: 4096 bytes per cluster times 2^53 free clusters
    // would pass 2^64, so the result is capped.
    if (space.freeClusters != 0 && perCluster > UINT64_MAX / space.freeClusters) return UINT32_MAX;
    return saturated(perCluster * space.freeClusters);
}

std::uint32_t freeBlocksInSectors(const DiskSpace& space) {
    // The division truncates before the multiply: 8 sectors per cluster, 1000 free clusters and
    // 512-byte sectors give 8000/512 = 15, then 15×512 = 7680.
    std::uint64_t blocks = std::uint64_t{space.sectorsPerCluster} * space.freeClusters / 512;
    if (space.bytesPerSector != 0 && blocks > UINT64_MAX / space.bytesPerSector) return UINT32_MAX;
    return saturated(blocks * space.bytesPerSector);
}

}  // namespace

char driveLetterOfName(std::string_view name) {
    // "d:\x" gives 'D'; an empty name or a first character that is not a letter gives 'C'.
    char first = name.empty() ? 'C' : upperAscii(name.front());
    return first >= 'A' && first <= 'Z' ? first : 'C';
}

Status writeDiskInformation(std::span<std::uint8_t> out, const DiskSpace& space, std::uint32_t selector,
                            ItemListResult& result) {
    ItemListWriter writer(out);
    switch (selector) {
    case 0:
        writer.item(16, bytesFree(space));
        writer.item(17, space.bytesPerSector);
        writer.item(18, space.sectorsPerCluster);
        writer.item(19, space.totalClusters);
        break;
    case 16:
        writer.item(16, freeBlocksInSectors(space));
        break;
    case 17:
        writer.item(17, space.bytesPerSector);
        break;
    case 18:
        writer.item(18, space.sectorsPerCluster);
        break;
    case 19:
        writer.item(19, space.totalClusters);
        break;
    default:
        // The result is cleared so that the caller sees no items written.
        result = {};
        return file_status::kItemNotKnown;
    }
    result = writer.finish();
    return kSuccess;
}

}  // namespace kov
