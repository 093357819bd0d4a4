// Disk information items of a drive's free-space report (item list form):
//
//   selector  items written
//    0        16 = bytes free (sectors per cluster * bytes per sector * free
//                  clusters), 17 = bytes per sector, 18 = sectors per
//                  cluster, 19 = total clusters
//   16        16 = (sectors per cluster * free clusters / 512) * bytes per sector
//   17        17 = bytes per sector
//   18        18 = sectors per cluster
//   19        19 = total clusters
//   other     nothing; status 0x3001005F
//
// Products that do not fit 32 bits read as 0xFFFFFFFF rather than wrapping
// round to a small number: a big disk must never look nearly full.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/disk_space.h"
#include "common/item_list.h"
#include "common/status.h"

namespace kov {

// The drive a disk information request names: the first character of the
// name, a letter folded to upper case; anything else (or nothing) means C.
char driveLetterOfName(std::string_view name);

Status writeDiskInformation(std::span<std::uint8_t> out, const DiskSpace& space, std::uint32_t selector,
                            ItemListResult& result);

}  // namespace kov
