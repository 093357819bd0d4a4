// The statuses that kovdir itself raises, and its message table.
#pragma once

#include <span>

#include "common/messages.h"
#include "common/status.h"

namespace kov::lister {

inline constexpr Status kErrorListingFiles = 0x300A0004;
inline constexpr Status kInvalidFileNameField = 0x300A0006;
inline constexpr Status kInvalidSortDirection = 0x300A0008;
inline constexpr Status kInvalidSortKey = 0x300A0009;
inline constexpr Status kErrorOpeningOutput = 0x300A000B;
inline constexpr Status kFieldWidthTooWide = 0x300A000C;
inline constexpr Status kWidthTooSmall = 0x300A000D;
inline constexpr Status kSortByDirectoryIgnored = 0x200A0002;
inline constexpr Status kAllFilesScanned = 0x100A0001;
inline constexpr Status kEndOfDirectory = 0x100A0003;
inline constexpr Status kIntegerConversionError = 0x301E0002;
inline constexpr Status kFileDoesNotExist = 0x30010005;
inline constexpr Status kInsufficientMemory = 0x30010041;
inline constexpr Status kCurrentDirectoryInvalid = 0x300100C3;

// kovdir's own rows; the shared system texts follow them.
std::span<const MessageRow> listerMessages();

}  // namespace kov::lister
