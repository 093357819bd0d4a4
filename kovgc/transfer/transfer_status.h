// Status codes and texts of file transfers. The codes travel to the host in
// error answers; the texts are shown to the user and sent as messages.
#pragma once

#include <string_view>

#include "common/status.h"

namespace kov::transfer {

inline constexpr Status kFileNotFound = 0x30010005;      // also: no further file in a batch
inline constexpr Status kCreateFailed = 0x30010004;      // the download file cannot be created
inline constexpr Status kEndOfFile = 0x20010030;
inline constexpr Status kWriteIncomplete = 0x3001010B;
inline constexpr Status kNoFileOpen = 0x30010021;        // data without a header
inline constexpr Status kBadPath = 0x3001000C;           // a folder that cannot be made current
inline constexpr Status kDriveNotChanged = 0x30010017;
// Our own: a download whose byte count differs from its header's size, and a
// read that failed before the end of an upload.
inline constexpr Status kSizeMismatch = 0x3001010C;
inline constexpr Status kReadFailed = 0x3001010D;
// Our own: a file of 4 GiB or more, whose size the header cannot carry.
inline constexpr Status kFileTooLarge = 0x3001010E;

// The host answers with code 1 for a host command carried out.
inline constexpr Status kHostCommandDone = 1;

namespace text {
inline constexpr std::string_view kNotFoundOrInvalid = "File not found or invalid filespec";
inline constexpr std::string_view kUnableToOpen = "Unable to open file";
inline constexpr std::string_view kUnableToCreate = "Unable to create file";
inline constexpr std::string_view kRetryCountExceeded = "Retry count exceeded";
inline constexpr std::string_view kTransferAborted = "Transfer aborted";
// An upload's size travels as 8 hexadecimal digits.
inline constexpr std::string_view kTooLarge = "File too large to send (4 GiB or more)";
inline constexpr std::string_view kUnableToRead = "Unable to read file";
inline constexpr std::string_view kUnableToWrite = "Unable to write file";
inline constexpr std::string_view kIncomplete = "File incomplete";
// Answers to host command lines.
inline constexpr std::string_view kInvalidArgument = "Invalid argument";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kInvalidCommand = "Invalid command";
}  // namespace text

}  // namespace kov::transfer
