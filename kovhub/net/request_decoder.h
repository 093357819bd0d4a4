// Turns a request frame into the function code, the modifier, the argument
// words A1..A20 and the buffers bound to them. Every list entry, length and
// pad is checked against the end of the frame, and the whole request against
// the named limits, before any output buffer is allocated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "kovhub/protocol/arguments.h"
#include "kovhub/net/block.h"
#include "kovhub/net/reply_budget.h"
#include "kovhub/protocol/wire.h"

namespace kov::net {

struct OutputBuffer {
    std::uint32_t clientTag = 0;
    std::uint32_t size = 0;
    std::size_t argument = 0;  // the n of the word An it is bound to
    // Size rounded up to a multiple of 4, zeroed; but for the first buffer
    // of a read bound to the read's data word, which the read fills as far
    // as it sends it (the reply writer zeroes the filler behind the bytes).
    Block memory;
};

struct DecodedRequest {
    ReplyBudget::Lease budget;  // given back after the buffers below
    std::uint32_t code = 0;  // 0 when the frame has no slot words
    std::uint32_t modifier = 0;
    Arguments arguments;  // its input buffers point into the frame
    std::array<OutputBuffer, kMaxOutputBuffers> outputs;
    std::size_t outputCount = 0;

    std::span<const OutputBuffer> outputBuffers() const { return {outputs.data(), outputCount}; }
};

enum class Decoding {
    Decoded,
    // The request cannot be served as sent: answered with kNotServed, the
    // connection goes on.
    NotServed,
    // The frame is shorter than its own slot words, or the memory for an
    // output buffer cannot be had: the connection ends.
    EndConnection,
};

// `frame` is a whole request frame of at least kSlotWordsOffset bytes. The
// output buffers are taken from `cache` when one is given, else allocated
// from `memory`, and counted against `budget` when one is given; a request
// whose buffers it cannot hold now is not served.
Decoding decodeRequest(std::span<const std::uint8_t> frame, const FrameLimits& limits, DecodedRequest& request,
                       hub::CheckedAllocator& memory, ReplyBudget* budget = nullptr, BlockCache* cache = nullptr);

// True when the request's first buffer is where a read puts its bytes.
bool firstBufferTakesReadBytes(const DecodedRequest& request);

}  // namespace kov::net
