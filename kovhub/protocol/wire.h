// The fixed facts of the node protocol: frame layouts, status codes and the
// limits that every length read from the wire is checked against.
// Every integer on the wire is a 32-bit little-endian word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/status.h"

namespace kov::net {

// Status codes that this layer itself puts on the wire.
inline constexpr Status kLoginAccepted = 0x200101E9;
inline constexpr Status kLoginRefused = 0x30010177;
// Function code not served; also every request whose frame cannot be decoded.
inline constexpr Status kNotServed = 0x30010015;

// Request frame layout.
inline constexpr std::size_t kLengthOffset = 0;
inline constexpr std::size_t kKindOffset = 4;
inline constexpr std::size_t kIdentifierOffset = 8;
inline constexpr std::size_t kSlotCountOffset = 32;
inline constexpr std::size_t kSlotWordsOffset = 36;  // the header a request frame cannot be shorter than

// Request kinds.
inline constexpr std::uint32_t kKindNoReply = 0;
inline constexpr std::uint32_t kKindReply = 1;
inline constexpr std::uint32_t kKindReplyWithCount = 2;

// Login frame layout: the user name field holds at most 8 characters and a NUL.
inline constexpr std::size_t kLoginUserOffset = 49;
inline constexpr std::size_t kLoginUserField = 9;
inline constexpr std::size_t kLoginHashOffset = 58;
inline constexpr std::size_t kPasswordHashSize = 32;
inline constexpr std::size_t kLoginFrameMinimum = kLoginHashOffset + kPasswordHashSize;  // 90
inline constexpr std::size_t kLoginReplySize = 20;

// Reply layout: a 20-byte header, then per output buffer an 8-byte header
// (client tag, length) and the contents padded to a multiple of 4.
inline constexpr std::size_t kReplyHeaderSize = 20;
inline constexpr std::size_t kBufferHeaderSize = 8;

// Small frames are read into a first buffer of this size without a second allocation.
inline constexpr std::size_t kFirstBufferSize = 512;
// Replies up to this size go out gathered in one send; no send call is larger.
inline constexpr std::size_t kGatherLimit = 8192;
inline constexpr std::size_t kSendChunk = 8192;

// The reply carries at most this many output buffers; an operation takes at
// most this many argument words after the function code and the modifier.
inline constexpr std::size_t kMaxOutputBuffers = 4;
inline constexpr std::size_t kMaxArguments = 20;
// Slot 1 is the function code, slot 2 the modifier, slots 3..22 are A1..A20.
inline constexpr std::uint32_t kFirstArgumentSlot = 3;
inline constexpr std::uint32_t kMaxSlotCount = kFirstArgumentSlot - 1 + kMaxArguments;

// The largest data a request may carry or ask for, and the room its header,
// argument words and list entries may take beside it.
inline constexpr std::uint32_t kDefaultMaxData = 16u * 1024 * 1024;
inline constexpr std::uint32_t kFrameHeaderAllowance = 4096;
// Only the first 90 bytes of a login frame mean anything; a peer that has not
// logged in yet cannot make the server hold more than this.
inline constexpr std::uint32_t kDefaultMaxLoginFrame = 4096;

// The bounds a connection checks every length word against before allocating.
struct FrameLimits {
    std::uint32_t maxLoginFrame = kDefaultMaxLoginFrame;
    std::uint32_t maxRequestFrame = kDefaultMaxData + kFrameHeaderAllowance;
    std::uint32_t maxOutputBytes = kDefaultMaxData;  // the output buffers of one request together
};

constexpr std::uint64_t roundUpToWord(std::uint64_t size) { return (size + 3) & ~std::uint64_t{3}; }

inline std::uint32_t loadWord(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

inline void storeWord(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
    at[3] = static_cast<std::uint8_t>(value >> 24);
}

}  // namespace kov::net
