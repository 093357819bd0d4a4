// The file attribute list: what a node learns of a file or a search entry.
//
//   item  value
//    1    date of the last write, local time: year * 65536 + month * 256 + day
//    2    time of day of the same instant in milliseconds (whole seconds)
//    3    0x7F7F
//    4    size in bytes (low 32 bits)
//    5    0
//    6    size in bytes (low 32 bits)
//    7    1 when the system attribute is set
//    8    1 when the hidden attribute is set
//   10    1 for a directory
//   25    1 when the archive attribute is set
//   29    attribute bits: read-only 0x01, hidden 0x02, system 0x04, directory 0x10
//   30    0
//
// Selector 0 writes items 1 2 3 4 5 6 7 8 10 25 30 29 in that order; any
// other selector writes that item alone (an item not in the table gets its
// code and count, its value word left as it was); an end mark follows.
//
// The date and time come from the last-write time. (A Windows file whose
// last-write time is nearly zero, its high 32 bits 0, reports its creation
// time instead; host modification times are never that small, so the
// modification time is always used.)
#pragma once

#include <cstdint>
#include <span>

#include "common/file_metadata.h"
#include "common/item_list.h"

namespace kov {

struct AttributeDate {
    std::uint32_t date = 0;          // item 1
    std::uint32_t milliseconds = 0;  // item 2
};

// The local date and time of the entry's last write (TZ decides the zone).
AttributeDate attributeDateOf(const FileMetadata& metadata);

// Item 29.
std::uint32_t attributeBitsOf(const FileMetadata& metadata);

ItemListResult writeAttributeList(std::span<std::uint8_t> out, const FileMetadata& metadata, std::uint32_t selector);

}  // namespace kov
