// The function codes that the server serves; every other code is answered
// with kNotServed without reaching an operation.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kov::net {

// The wire values of the served functions. The dispatch table holds one row for each of these
// twenty codes, and servedFunction accepts a code only through that table.
enum class FunctionCode : std::uint32_t {
    Lookup = 5,
    Create = 6,
    CloseChannel = 7,
    Delete = 9,
    Rename = 10,
    CreateDirectory = 16,
    Information = 18,
    OpenSearch = 22,
    NextSearchEntry = 23,
    CloseSearch = 24,
    // BlockRead and ByteRead are the two codes isRead treats as reads: their first output buffer
    // goes back cut to the count of bytes read.
    BlockRead = 26,
    BlockWrite = 28,
    LockRange = 29,
    UnlockRange = 30,
    ChannelName = 38,
    DeviceOrJobInformation = 66,
    ByteRead = 67,
    ByteWrite = 68,
    Seek = 69,
    SetDefaultDirectory = 106,
};

// Pairs a code with a text for people; servedFunction reads only `code`, never `operation`.
struct DispatchRow {
    FunctionCode code;
    const char* operation;
};

// clang-format off
inline constexpr std::array kDispatchTable{
    //          code                                   operation
    DispatchRow{FunctionCode::Lookup,                 "open existing file on a channel"},
    DispatchRow{FunctionCode::Create,                 "create file on a channel"},
    DispatchRow{FunctionCode::CloseChannel,           "close channel"},
    DispatchRow{FunctionCode::Delete,                 "delete file or directory"},
    DispatchRow{FunctionCode::Rename,                 "rename"},
    DispatchRow{FunctionCode::CreateDirectory,        "create directory (all levels)"},
    DispatchRow{FunctionCode::Information,            "get file or disk information by name"},
    DispatchRow{FunctionCode::OpenSearch,             "open directory search"},
    DispatchRow{FunctionCode::NextSearchEntry,        "next directory search entry"},
    DispatchRow{FunctionCode::CloseSearch,            "close directory search"},
    DispatchRow{FunctionCode::BlockRead,              "read blocks"},
    DispatchRow{FunctionCode::BlockWrite,             "write blocks"},
    DispatchRow{FunctionCode::LockRange,              "lock byte range"},
    DispatchRow{FunctionCode::UnlockRange,            "unlock byte range"},
    DispatchRow{FunctionCode::ChannelName,            "get file name of channel"},
    DispatchRow{FunctionCode::DeviceOrJobInformation, "device information or job information"},
    DispatchRow{FunctionCode::ByteRead,               "read bytes"},
    DispatchRow{FunctionCode::ByteWrite,              "write bytes"},
    DispatchRow{FunctionCode::Seek,                   "seek"},
    DispatchRow{FunctionCode::SetDefaultDirectory,    "set default directory"},
};
// clang-format on

// The served function for a code from the wire, or nullopt.
constexpr std::optional<FunctionCode> servedFunction(std::uint32_t code) {
    // A plain scan over twenty rows, so it also works at compile time; for example, 26 stops at
    // the BlockRead row and 27 matches no row.
    for (const DispatchRow& row : kDispatchTable)
        if (static_cast<std::uint32_t>(row.code) == code) return row.code;
    // Any code absent from the table, such as 0 or 8, ends here; the dispatcher answers it with
    // kNotServed and calls no operation.
    return std::nullopt;
}

// The reads, whose first output buffer carries only the bytes actually read.
constexpr bool isRead(FunctionCode code) { return code == FunctionCode::BlockRead || code == FunctionCode::ByteRead; }

}  // namespace kov::net
