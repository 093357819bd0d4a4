/*
 * freeSpaceLine builds the free-space line for a device, in bytes or in 512-byte blocks.
 */
#include "kovdir/lister/free_space.h"

#include "kovdir/lister/number_field.h"

namespace kov::lister {

namespace {
constexpr std::uint64_t kLargestByteCount = 2147483647;
constexpr std::uint64_t kBlockSize = 512;
}  // namespace

std::string freeSpaceLine(std::string_view device, std::uint64_t freeBytes, bool blocks) {
    std::string line = "Drive ";
    line.append(device).append(": ");
    // Above 2147483647 bytes the count switches to blocks, with any remainder dropped: 3000000000
    // bytes show as 5859375 blocks.
    if (!blocks && freeBytes <= kLargestByteCount)
        return line + numberField(static_cast<std::int64_t>(freeBytes), 0) + " free bytes";
    return line + numberField(static_cast<std::int64_t>(freeBytes / kBlockSize), 0) + " free blocks";
}

}  // namespace kov::lister
