// The function codes that the server serves, in one table: the network
// front finds a served code and how its reply is laid out here, and the
// file services find the operation's modifier bits and its event here.
// Every other code is answered with kNotServed without reaching an
// operation.
//
// Argument layout: one letter per argument word A1, A2, ...: "c" a channel
// number, "w" a plain word, "t" a text in an input buffer, "d" data in an
// input buffer, "o" an output buffer; words past the layout are plain.
// Buffer arguments may be 0 where the operation says "or 0".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kov::net {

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

// Bits of the event class mask; kAlways marks events logged whatever the mask.
namespace event_class {
inline constexpr std::uint32_t kAlways = 0;
inline constexpr std::uint32_t kThreads = 0x01;  // "Thread creation and termination"
inline constexpr std::uint32_t kMiscellaneous = 0x02;
inline constexpr std::uint32_t kInputOutput = 0x04;
inline constexpr std::uint32_t kAuthentication = 0x08;
}  // namespace event_class

// Modifier bits that the operations read.
namespace modifier {
inline constexpr std::uint32_t kReadOnly = 0x01;          // 5: open for reading only
inline constexpr std::uint32_t kDeleteAfterClose = 0x01;  // 7
inline constexpr std::uint32_t kDiskInformation = 0x01;   // 18
inline constexpr std::uint32_t kAtCurrentPosition = 0x02; // 26, 28, 67, 68: A4 ignored
inline constexpr std::uint32_t kJobByIndex = 0x04;        // 66: A5 is an index
inline constexpr std::uint32_t kRemoveDirectory = 0x08;   // 9
// 22: the whole word is kept as the search flags.
inline constexpr std::uint32_t kSearchFlags = 0xFFFFFFFF;
}  // namespace modifier

struct FunctionRow {
    FunctionCode code;
    const char* operation;
    std::string_view arguments;   // the layout, one letter per argument
    std::uint32_t modifierBits;   // the bits the operation reads
    std::uint32_t eventClass;
    const char* event;            // printf format; nullptr: no event, or one per sub-code
    bool countsFirstBuffer;       // a read: its first output buffer goes back as long as the count
};

namespace detail {
using namespace modifier;
using namespace event_class;
// clang-format off
inline constexpr std::array kFunctionTable{
    //          code                                  operation                                   arguments  modifier bits                           event class      event                                    reads
    FunctionRow{FunctionCode::Lookup,                 "open existing file on a channel",         "cttoow",  kReadOnly,                              kMiscellaneous, "Lookup channel %d name %s(%s)",         false},
    FunctionRow{FunctionCode::Create,                 "create file on a channel",                "ctt",     0,                                      kMiscellaneous, "Create channel %d name %s(%s)",         false},
    FunctionRow{FunctionCode::CloseChannel,           "close channel",                           "cw",      kDeleteAfterClose,                      kMiscellaneous, "Close channel %d",                      false},
    FunctionRow{FunctionCode::Delete,                 "delete file or directory",                "tt",      kRemoveDirectory,                       kMiscellaneous, "Delete file %s(%s)",                    false},
    FunctionRow{FunctionCode::Rename,                 "rename",                                  "ttt",     0,                                      kMiscellaneous, "Rename %s(%s) to %s",                   false},
    FunctionRow{FunctionCode::CreateDirectory,        "create directory (all levels)",           "tt",      0,                                      kMiscellaneous, "Create directory %s(%s)",               false},
    FunctionRow{FunctionCode::Information,            "get file or disk information by name",    "ttoww",   kDiskInformation,                       kAlways,        nullptr,                                 false},
    FunctionRow{FunctionCode::OpenSearch,             "open directory search",                   "ttw",     kSearchFlags,                           kAlways,        nullptr,                                 false},
    FunctionRow{FunctionCode::NextSearchEntry,        "next directory search entry",             "owowww",  0,                                      kAlways,        nullptr,                                 false},
    FunctionRow{FunctionCode::CloseSearch,            "close directory search",                  "w",       0,                                      kAlways,        nullptr,                                 false},
    FunctionRow{FunctionCode::BlockRead,              "read blocks",                             "coww",    kAtCurrentPosition,                     kInputOutput,   "Bread channel %d size %d position %d",  true},
    FunctionRow{FunctionCode::BlockWrite,             "write blocks",                            "cdww",    kAtCurrentPosition,                     kInputOutput,   "Bwrite channel %d size %d position %d", false},
    FunctionRow{FunctionCode::LockRange,              "lock byte range",                         "cwwwwwo", 0,                                      kMiscellaneous, "Lock channel %d start %d size %d",      false},
    FunctionRow{FunctionCode::UnlockRange,            "unlock byte range",                       "cww",     0,                                      kMiscellaneous, "Unlock channel %d start %d size %d",    false},
    FunctionRow{FunctionCode::ChannelName,            "get file name of channel",                "co",      0,                                      kMiscellaneous, "Get name for channel %d",               false},
    // Sub-code in A1: 1..4 job information ("Get job info %d"), 5 device information ("Get device info %d for %s").
    FunctionRow{FunctionCode::DeviceOrJobInformation, "device information or job information",   "wwowwt",  kJobByIndex,                            kMiscellaneous, nullptr,                                 false},
    FunctionRow{FunctionCode::ByteRead,               "read bytes",                              "coww",    kAtCurrentPosition,                     kInputOutput,   "Bread channel %d size %d position %d",  true},
    FunctionRow{FunctionCode::ByteWrite,              "write bytes",                             "cdww",    kAtCurrentPosition,                     kInputOutput,   "Bwrite channel %d size %d position %d", false},
    FunctionRow{FunctionCode::Seek,                   "seek",                                    "cwwo",    0,                                      kMiscellaneous, "Seek channel %d position %d origin %d", false},
    // The path text is carried in the argument words themselves.
    FunctionRow{FunctionCode::SetDefaultDirectory,    "set default directory",                   "",        0,                                      kMiscellaneous, "CD to %s",                              false},
};
// clang-format on
}  // namespace detail
using detail::kFunctionTable;

// The row of a code from the wire, or nullptr when the code is not served.
constexpr const FunctionRow* functionRow(std::uint32_t code) {
    for (const FunctionRow& row : kFunctionTable)
        if (static_cast<std::uint32_t>(row.code) == code) return &row;
    return nullptr;
}

// The row of a served function.
constexpr const FunctionRow& functionRow(FunctionCode code) { return *functionRow(static_cast<std::uint32_t>(code)); }

// The served function for a code from the wire, or nullopt.
constexpr std::optional<FunctionCode> servedFunction(std::uint32_t code) {
    if (const FunctionRow* row = functionRow(code)) return row->code;
    return std::nullopt;
}

// The reads, whose first output buffer carries only the bytes actually read.
constexpr bool isRead(FunctionCode code) { return functionRow(code).countsFirstBuffer; }

// The argument word whose buffer a read's bytes go into (A2).
inline constexpr std::size_t kReadDataArgument = 2;

}  // namespace kov::net
