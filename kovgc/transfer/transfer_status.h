// Status codes and texts of file transfers. The codes travel to the host in
// error answers; the texts are shown to the user and sent as messages.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "common/status.h"

namespace kov::transfer {

inline constexpr Status kFileNotFound = 0x30010005;      // also: no further file in a batch
inline constexpr Status kCreateFailed = 0x30010004;      // the download file cannot be created
inline constexpr Status kEndOfFile = 0x20010030;
inline constexpr Status kWriteIncomplete = 0x3001010B;
inline constexpr Status kNoFileOpen = 0x30010021;        // data without a header
inline constexpr Status kBadPath = 0x3001000C;           // a folder that cannot be made current
inline constexpr Status kDriveNotChanged = 0x30010017;
inline constexpr Status kAccessDenied = 0x3001000F;      // what the host may not reach
// The client's own codes, from 0xF000 up where the system's file and system
// services table has none, so that a host never takes them for one of its
// own: a download that lost a data packet, a read that failed before the end
// of an upload, and a file of 4 GiB or more, whose size the header cannot carry.
inline constexpr Status kDownloadIncomplete = 0x3001F001;
inline constexpr Status kReadFailed = 0x3001F002;
inline constexpr Status kFileTooLarge = 0x3001F003;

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
// A download kept whose byte count differs from its header's size.
inline std::string sizeDiffered(std::string_view name, std::uint64_t received, std::uint64_t announced) {
    return std::string(name) + ": " + std::to_string(received) + " bytes received, " + std::to_string(announced) +
           " announced";
}
// Answers to host command lines.
inline constexpr std::string_view kInvalidArgument = "Invalid argument";
inline constexpr std::string_view kFileNotFound = "File not found";
inline constexpr std::string_view kInvalidCommand = "Invalid command";
}  // namespace text

// The texts of the client's own codes, shown in place of the system's.
inline constexpr MessageRow kOwnMessages[] = {
    {kDownloadIncomplete, "File incomplete: a data packet was lost"},
    {kReadFailed, "Unable to read file"},
    {kFileTooLarge, "File too large to send (4 GiB or more)"},
};
inline std::span<const MessageRow> ownMessages() { return kOwnMessages; }

}  // namespace kov::transfer
