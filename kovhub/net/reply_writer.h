// Builds a reply (header, then per output buffer its 8-byte header and its
// padded contents) and sends it: a reply of at most kGatherLimit bytes is
// gathered into one block and goes out in one call, a larger one piece by
// piece without copying (Transport::sendPieces: in calls of at most
// kSendChunk bytes, or gathered by a transport that can). A read that left
// its bytes in the file has them sent from there in place of its first
// buffer's; the bytes on the wire are the same either way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "common/status.h"
#include "kovhub/net/request_decoder.h"
#include "kovhub/net/transport.h"
#include "kovhub/protocol/services.h"

namespace kov::net {

struct ReplyHeader {
    std::uint32_t kind = 0;        // the request's word at offset 4
    std::uint32_t identifier = 0;  // the request's word at offset 8
    Status status = kSuccess;
    std::uint32_t extra = 0;
};

// `firstBufferLength`, when given, replaces the first buffer's size (a read
// sends only the bytes it read); it is capped at that size, and the filler
// behind it is zeroed. `firstBufferFile`, when given, holds those bytes.
// Returns false when a send call failed or fell short: the rest of the
// reply was dropped.
bool sendReply(Transport& transport, const ReplyHeader& header, std::span<const OutputBuffer> outputs,
               std::optional<std::uint32_t> firstBufferLength = std::nullopt,
               std::optional<FileBytes> firstBufferFile = std::nullopt);

}  // namespace kov::net
