// Names from a node turned into host paths: completed from the default name
// when one is given, then resolved through the drive table (which keeps a
// name inside the folder its drive maps to).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/confined_path.h"
#include "common/drive_table.h"
#include "common/host_path.h"
#include "kovhub/files/operation_call.h"

namespace kov::hub {

// The name completed from the default; the name alone without a default.
std::string mergedName(const Text& name, const Text& defaultName, std::size_t room);

// Resolves a node's name beneath its drive's folder (confined_path.h). A
// name that lands outside every drive (a relative name while the current
// directory lies outside them, as the data directory may) is a bad path:
// nodes reach only the folders that drives map; the server's own files
// are refused as access denied.
FileErrorKind resolveNodeName(const FileServices& services, std::string_view name, LastLink lastLink,
                              ConfinedName& resolved);

// The same check for names that another component resolves (searches):
// BadPath when the name would land outside every drive, else None.
FileErrorKind checkNodeName(const DriveTable& drives, std::string_view name);

// A host path in the form a node is given names: "C:\dir\NAME.TYP" when a
// drive holds it, else the host path itself.
std::string nodeFormOf(const DriveTable& drives, const std::string& hostPath);

}  // namespace kov::hub
