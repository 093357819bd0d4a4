// The node's side of the file server protocol in memory: building login and
// request frames, reading replies. Every integer is a 32-bit little-endian word.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/status.h"

namespace kov::netclient {

inline constexpr std::size_t kPasswordHashSize = 32;
using PasswordHash = std::array<std::uint8_t, kPasswordHashSize>;

inline constexpr std::uint32_t kKindNoReply = 0;
inline constexpr std::uint32_t kKindReply = 1;
inline constexpr std::uint32_t kKindReplyWithCount = 2;

inline constexpr std::size_t kLoginFrameSize = 90;
inline constexpr std::size_t kReplyHeaderSize = 20;

// The slot index that names argument An (slot 1 is the code, 2 the modifier).
constexpr std::uint32_t slotOf(std::uint32_t argument) { return argument + 2; }

// An output buffer the server allocates for argument An and sends back.
struct OutputRequest {
    std::uint32_t argument = 0;
    std::uint32_t size = 0;
    std::uint32_t clientTag = 0;
};

// Bytes carried in the frame for argument An (texts with their NUL).
struct InputBuffer {
    std::uint32_t argument = 0;
    std::vector<std::uint8_t> data;
};

struct Request {
    std::uint32_t kind = kKindReplyWithCount;
    std::uint32_t identifier = 0;
    std::uint32_t code = 0;
    std::uint32_t modifier = 0;
    std::vector<std::uint32_t> arguments;  // A1, A2, ...
    std::vector<OutputRequest> outputs;
    std::vector<InputBuffer> inputs;
};

struct ReplyBuffer {
    std::uint32_t clientTag = 0;
    std::vector<std::uint8_t> data;  // the length its header gave, without filler
};

struct Reply {
    std::uint32_t length = 0;
    std::uint32_t kind = 0;
    std::uint32_t identifier = 0;
    Status status = kSuccess;
    std::uint32_t extra = 0;
    std::vector<ReplyBuffer> buffers;
};

// A text as an inline input buffer: its bytes and a NUL.
std::vector<std::uint8_t> textBuffer(std::string_view text);

// A 90-byte login frame; the user name is cut to the 8 characters its field holds.
std::vector<std::uint8_t> buildLoginFrame(std::string_view user, const PasswordHash& hash, std::uint32_t word4 = 0,
                                          std::uint32_t word8 = 0);

std::vector<std::uint8_t> buildRequestFrame(const Request& request);

// A whole reply frame (its length word included) read back; nullopt when it
// is shorter than its header or a buffer runs past its end.
std::optional<Reply> parseReply(std::span<const std::uint8_t> frame);

}  // namespace kov::netclient
