// Status codes of the file services: the answers of channel, name and
// search operations, and of the file attribute and disk information lists.
#pragma once

#include "common/status.h"

namespace kov::file_status {

inline constexpr Status kInvalidChannel = 0x3001001A;        // channel outside 0..499; also an invalid file
inline constexpr Status kChannelNotOpen = 0x3001002F;
inline constexpr Status kFileNotFound = 0x30010005;          // also: open failure without a known cause,
                                                             // search finds nothing or has ended
inline constexpr Status kEndOfFile = 0x20010030;             // also: seek, read or write failure
inline constexpr Status kCreateFailed = 0x30010032;          // create, close or seek failure
inline constexpr Status kBadPath = 0x3001000C;               // also: default directory cannot be set
inline constexpr Status kTooManyOpenFiles = 0x3001000D;
inline constexpr Status kAccessDenied = 0x3001000F;          // also: sharing or lock violation
inline constexpr Status kDirectoryFull = 0x30010007;
inline constexpr Status kDiskFull = 0x30010008;
inline constexpr Status kCannotDelete = 0x3001007C;
inline constexpr Status kCannotRemoveDirectory = 0x3001007A;
inline constexpr Status kRenameImpossible = 0x30010004;
inline constexpr Status kCannotCreateDirectory = 0x40010002;
inline constexpr Status kBadSeekOrigin = 0x300100C0;
inline constexpr Status kLockFailed = 0x30010156;
inline constexpr Status kBadSearchContext = 0x300100EE;
inline constexpr Status kWildcardInName = 0x2001002B;
inline constexpr Status kOutputTooSmall = 0x30010027;
inline constexpr Status kItemNotKnown = 0x3001005F;          // device or job item, disk selector
inline constexpr Status kJobIndexBeyondEnd = 0x300101A3;
inline constexpr Status kNoSuchJob = 0x3001006C;
inline constexpr Status kSubCodeNotKnown = 0x30010015;

}  // namespace kov::file_status
