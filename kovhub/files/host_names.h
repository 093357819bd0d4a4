// Names from a node turned into host paths: completed from the default name
// when one is given, then resolved through the drive table (which keeps a
// name inside the folder its drive maps to).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/drive_table.h"
#include "common/host_path.h"
#include "kovhub/files/operation_call.h"

namespace kov::hub {

// The name completed from the default; the name alone without a default.
std::string mergedName(const Text& name, const Text& defaultName, std::size_t room);

// A host path in the form a node is given names: "C:\dir\NAME.TYP" when a
// drive holds it, else the host path itself.
std::string nodeFormOf(const DriveTable& drives, const std::string& hostPath);

}  // namespace kov::hub
