// The format listing (B or FORMAT): one line per entry made of the chosen
// parts of its full name, no heading and no totals.
#pragma once

#include <cstdint>
#include <string>

#include "kovdir/lister/entry.h"

namespace kov::lister {

// The entry's line: node "::", device ":", directory (ending in "\"), name,
// "." and type, then the size between "[" and "]", each when its part bit is
// set. Parts the entry does not have are left out; the host keeps no file
// versions, so the version part (0x20) has nothing to show.
std::string formatLine(const Entry& entry, std::uint8_t parts);

}  // namespace kov::lister
