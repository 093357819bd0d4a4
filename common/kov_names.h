// Kov-32 file specifications: node::device:\directory\name.type
//
// A name given by a node is completed from a default name component by
// component (for example REPORT with the default C:\DATA\*.TXT is
// C:\DATA\REPORT.TXT). Pure text work, no I/O.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kov {

// Each component as found in the text, before any cutting.
struct NameParts {
    std::string_view node;       // before the first "::" or "\\"
    std::string_view device;     // before the first ":" of the rest
    std::string_view directory;  // before the last "\" of the rest ("\X" has none: it reads as empty)
    std::string_view name;       // last component, up to its first "."
    std::string_view type;       // last component, after its first "."
};

// Longest text each component keeps when names are merged.
inline constexpr std::size_t kMaxNodeLength = 20;
inline constexpr std::size_t kMaxDeviceLength = 40;
inline constexpr std::size_t kMaxDirectoryLength = 400;
inline constexpr std::size_t kMaxNamePartLength = 40;  // the name and the type each

// Room for a merged name: channel opens and creates have 300 bytes, every
// other name operation 400.
inline constexpr std::size_t kChannelMergeRoom = 300;
inline constexpr std::size_t kMergeRoom = 400;

NameParts splitName(std::string_view text);

// `name` completed from `defaultName`: each component is the name's when it
// is not empty, else the default's. A component empty in both adds nothing,
// and one that would not fit (with its separator) in the room still left is
// left out, so the result is never longer than `room`.
std::string mergeNames(std::string_view name, std::string_view defaultName, std::size_t room);

}  // namespace kov
