// The free-space line: "Drive C: 1,234 free bytes", or in 512-byte blocks
// when the byte count does not fit 31 bits or BLOCKS is on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kov::lister {

std::string freeSpaceLine(std::string_view device, std::uint64_t freeBytes, bool blocks);

}  // namespace kov::lister
