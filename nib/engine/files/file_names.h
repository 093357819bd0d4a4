// File names of the editor: merging a typed name with a default, the
// reserved device names, and turning a merged name into a host path.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/status.h"

namespace nib {

// A merged name may be as long as a host path.
inline constexpr std::size_t kMaxFileNameLength = 4095;

// The four parts of a file specification. The type is the part after the
// name's last "." that is not the name's first character ("a.tar.gz" has
// type ".gz", ".bashrc" has none); a bare ".BAK" with no folder is a type.
struct FileSpecParts {
    std::string_view device;     // "C:" (with its colon) or empty
    std::string_view directory;  // up to and including the last "/" or "\"
    std::string_view name;
    std::string_view type;       // with its "."
};
FileSpecParts splitFileSpec(std::string_view spec);

// Each part from `name` when it has one, else from `defaultName`.
// "Output buffer is too small" when the result would pass kMaxFileNameLength.
kov::Status mergeFileSpec(std::string_view name, std::string_view defaultName, std::string& merged);

enum class DeviceName { None, Nul, Printer, Console, Auxiliary };
// The reserved device a whole output name names (compared in upper case).
DeviceName reservedDevice(std::string_view name);

// The host path of a merged name: drive forms ("C:\etc\hosts"), host paths
// ("/etc/hosts") and names relative to the current directory all work.
// "File does not exist" for a name that names no place on the host.
kov::Status hostPathOf(std::string_view name, std::string& hostPath);

}  // namespace nib
